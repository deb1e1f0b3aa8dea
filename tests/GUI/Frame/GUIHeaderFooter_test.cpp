// The header and the footer drawn headless: where their panes lie, what they show of the console,
// what they request, and how the footer's message, progress, snapshot, time-code and rack-status
// areas follow the console.
#include "GUI/Settings/GUI_Mixcore.h"
#include "GUI/Toolkit/Panes/GUI_ProgressBarPane.h"
#include "Platform/GUI/Plt_DC.h"
#include "tests/GUI/Kt_HeaderFooterDesk.h"
#include "tests/GUI/Kt_TextLayout.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace
{
// Runs the header and the footer on properties that the tests assign themselves, so any console
// state can be set up directly. A test assigns its starting values, calls Create, and reads the
// panes or the screen's pixels. Later changes mostly go in two steps, the value first and then the
// footer's handler or page command that makes it look again. Pointer input passes through the desk
// and is pumped before its effects are read; the requests it causes gather in the writer until
// Take hands them over and empties it. Timed behaviour is reached by advancing the desk's clock,
// not by waiting.
class GUIHeaderFooterTest : public KtGUI::HeaderFooterDesk
{
protected:
    // The screen's pixels under the rectangle equal picture inPicture of the bitmap drawn alone
    // on black (the header has no background of its own).
    void ExpectPicture(const Plt_Rect& inScreenRect, int32_t inBitmapID, int32_t inPicture)
    {
        GUI_Bitmap* bitmap = gBitmapMap.GetBitmap(inBitmapID);
        Plt_Bitmap expected =
            Plt_DC::CreateCompatibleBitmap(inScreenRect.Width(), inScreenRect.Height());
        Plt_DC dc(&expected);
        // A bitmap holds its pictures side by side, each as wide as the rectangle, so the picture
        // number times the width gives the source column: picture 3 of a 146-pixel tab starts at
        // 438.
        bitmap->Draw(&dc, 0, 0, inScreenRect.Width(), inScreenRect.Height(),
                     inPicture * inScreenRect.Width(), 0);
        for (int32_t y = 0; y < inScreenRect.Height(); ++y)
        {
            for (int32_t x = 0; x < inScreenRect.Width(); ++x)
            {
                // The mask leaves the top byte out, so colours alone are compared. A failed ASSERT
                // leaves this helper at the first wrong pixel instead of reporting thousands, but
                // the calling test goes on.
                ASSERT_EQ(mDisplay.Screen().GetPixel(inScreenRect.left + x, inScreenRect.top + y) &
                              0xFFFFFF,
                          expected.GetPixel(x, y) & 0xFFFFFF)
                    << "picture " << inPicture << " at " << x << "," << y;
            }
        }
    }
    GUI_MultiStatePane* Tab(int32_t inIndex)
    {
        // The cast is unchecked and relies on the header's root holding nothing but tabs; an index
        // beyond the last one makes at() throw.
        return static_cast<GUI_MultiStatePane*>(mHeader->GetRootPane()->GetSubPanes().at(inIndex));
    }
};
} // namespace

TEST_F(GUIHeaderFooterTest, TheHeaderLinesUpItsSevenTabsAndDrawsTheActivePageSelected)
{
    // Assigned before Create, so the tab must come up selected without a refresh.
    mProperties.activePage.AssignValue(2);
    Create();
    EXPECT_EQ(mHeader->GetWindowRect(), (Plt_Rect{0, 0, 1024, 48}));
    ASSERT_EQ(mHeader->GetRootPane()->GetSubPanes().size(), 7u);
    for (int32_t i = 0; i < 7; ++i)
    {
        EXPECT_EQ(Tab(i)->GetWindowRect(), (Plt_Rect{146 * i, 0, 146 * (i + 1), 48})) << i;
        // Normal row: columns 2 (not selected) and 3 (selected).
        EXPECT_EQ(Tab(i)->GetCurrentState(), i == 2 ? 3 : 2) << i;
    }
    // The picture drawn is the state checked above: tab 2 is selected and shows picture 3, tab 5
    // is not and shows picture 2.
    ExpectPicture({146 * 2, 0, 146 * 3, 48}, -334, 3);
    ExpectPicture({146 * 5, 0, 146 * 6, 48}, -336, 2);
}

TEST_F(GUIHeaderFooterTest, ATabRequestsItsPageEvenWhenItIsActiveAndFollowsTheActivePage)
{
    mProperties.activePage.AssignValue(4);
    Create();
    mDesk.Move(146 * 3 + 20, 20);
    mDesk.Click(146 * 3 + 20, 20); // Snapshots, page 3
    // The pointer stays here after the click, which is why tab 4 shows its hovered state at the
    // end.
    mDesk.Move(146 * 4 + 20, 20);
    mDesk.Click(146 * 4 + 20, 20); // Routing, already active
    mDesk.Pump();
    // The clicks leave the active page at 4, since a tab only asks for a change. The second click
    // therefore does hit the active tab, and it still sends its request.
    EXPECT_THAT(mWriter.Take(),
                ElementsAre(KtGUI::Request<int32_t>(1, 3), KtGUI::Request<int32_t>(1, 4)));
    // The data model answers: the tab of page 3 shows selected (and hovered under the pointer
    // on the Routing tab, which is no longer selected).
    mProperties.activePage.AssignValue(3);
    mHeader->RefreshTabs();
    mDesk.Pump();
    EXPECT_EQ(Tab(3)->GetCurrentState(), 3);
    EXPECT_EQ(Tab(4)->GetCurrentState(), 4);
}

TEST_F(GUIHeaderFooterTest, ARightClickOnTheHeaderDoesNothing)
{
    Create();
    mDesk.Press(20, 20, Kt::Raw::eButton_Right);
    mDesk.Release(20, 20, Kt::Raw::eButton_Right);
    mDesk.Pump();
    EXPECT_THAT(mWriter.Take(), IsEmpty());
    // A capture left behind by the press would keep drawing later mouse input to that pane, so its
    // absence is checked after the release.
    EXPECT_EQ(GUI_Pane::GetMouseCapture(), nullptr);
}

TEST_F(GUIHeaderFooterTest, TheFooterPlacesItsPanesAsTheLayoutSays)
{
    // Source 2 shows the time-code group with both generator buttons, so that the table can check
    // their places too. Without a source the group is hidden and the snapshot texts are wider.
    mProperties.timeCodeSource.AssignValue(2);
    Create();
    GUIFooter& footer = *mFooter;
    // The footer is 45 pixels high and ends at the bottom of the 768-pixel screen. Some text panes
    // in the table reach down to 48, three pixels past its lower edge.
    EXPECT_EQ(footer.GetWindowRect(), (Plt_Rect{0, 723, 1024, 768}));
    const struct
    {
        const char* name;
        GUI_Pane* pane;
        Plt_Rect rect; // footer window coordinates
        bool visible;
    } cases[] = {
        {"message", footer.GetMessagePane(), {4, 4, 503, 40}, true},
        {"progress", footer.GetProgressBar(), {403, 6, 503, 18}, false},
        {"cancel", footer.GetCancelButton(), {403, 22, 463, 40}, false},
        {"last recalled", footer.GetLastRecalledPane(), {513, 20, 750, 48}, true},
        {"current", footer.GetCurrentSnapshotPane(), {603, 2, 750, 30}, true},
        {"script", footer.GetScriptIndicator(), {496, 1, 691, 29}, true},
        {"time-code group", footer.GetTimeCodeGroup(), {753, 0, 859, 43}, true},
        {"time code", footer.GetTimeCodePane(), {758, 20, 859, 48}, true},
        {"source", footer.GetTimeCodeSourceIndicator(), {795, 2, 825, 16}, true},
        {"first button", footer.GetTimeCodeButton(0), {830, 4, 845, 19}, true},
        {"second button", footer.GetTimeCodeButton(1), {846, 4, 859, 19}, true},
        {"config", footer.GetConfigModePane(), {867, 20, 947, 48}, true},
        {"indicator", footer.GetIndicator(), {914, 4, 940, 17}, true},
        {"rack status", footer.GetRackStatusPane(), {947, 20, 1010, 40}, true},
        {"clock", footer.GetClockGroup(), {947, 4, 1024, 43}, false},
    };
    for (const auto& c : cases)
    {
        // A pane answers in the coordinates of its window, whereas the footer itself answered
        // above in screen coordinates.
        EXPECT_EQ(c.pane->GetWindowRect(), c.rect) << c.name;
        EXPECT_EQ(c.pane->IsVisible(false), c.visible) << c.name;
    }
    // The background is the footer's picture, where no pane draws (between the wells).
    GUI_Bitmap* background = gBitmapMap.GetBitmap(-111);
    Plt_Bitmap expected = Plt_DC::CreateCompatibleBitmap(1024, 45);
    Plt_DC dc(&expected);
    background->Draw(&dc, 0, 0, 1024, 45, 0, 0);
    // The points lie in gaps of the table above: x = 507 between the message and the last recalled
    // snapshot, x = 862 between the time code and the config pane. The first is in the corner
    // outside the message.
    for (const Plt_Point point : {Plt_Point{1, 1}, Plt_Point{507, 43}, Plt_Point{862, 20}})
    {
        // The footer's top is at screen row 723, so its row 20 is read at 743, while the expected
        // bitmap starts at row 0.
        EXPECT_EQ(mDisplay.Screen().GetPixel(point.x, point.y + 723) & 0xFFFFFF,
                  expected.GetPixel(point.x, point.y) & 0xFFFFFF)
            << point.x << "," << point.y;
    }
}

// Every text of the header and the footer lies whole in its pane, clear of the others: the tabs,
// Config/Show, the snapshots, the time code with its generator, and the footer messages with and
// without the progress bar: a long one, and a knob's value in the large look of priority 3.
TEST_F(GUIHeaderFooterTest, NoTextOfTheHeaderOrTheFooterIsCutOrCovered)
{
    // The values are chosen for long texts: a time code with two full digits in each field and
    // three-digit snapshot numbers.
    mProperties.timeCodeSource.AssignValue(2);
    mProperties.currentTimeCode.AssignValue(DM_TimeCode::Make(23, 59, 59, 29, 0));
    mProperties.currentSnapshot.AssignValue(DM_SnapshotTarget{998});
    mProperties.lastRecalled.AssignValue(999);
    Create();
    mFooter->OnSnapshotPositionChanged(0);
    GUI_DrawLedger ledger;
    const auto faults = [&]
    {
        // What earlier paints recorded is dropped, then both windows are invalidated whole, so the
        // faults describe one complete paint of the present state.
        ledger.Clear();
        mHeader->Invalidate();
        mFooter->Invalidate();
        mDesk.Pump();
        return KtGUI::TextLayoutFaults(ledger);
    };
    EXPECT_THAT(faults(), IsEmpty());
    const struct
    {
        int32_t priority;
        const char* text;
    } messages[] = {{0, "Snapshot 999 recalled: Main Stage Changeover"}, {3, "-12.5 dB"}};
    for (const auto& message : messages)
    {
        SCOPED_TRACE(message.priority);
        mFooter->SetMessage(message.priority, message.text);
        // The layout is checked with the bar first and then without it, so the message must fit
        // its narrowed pane and also return cleanly to its full width.
        mFooter->ShowProgress(true);
        EXPECT_THAT(faults(), IsEmpty());
        mFooter->ShowProgress(false);
        EXPECT_THAT(faults(), IsEmpty());
    }
}

TEST_F(GUIHeaderFooterTest, WithoutTimeCodeTheGroupHidesAndTheSnapshotTextsWiden)
{
    Create();
    EXPECT_FALSE(mFooter->GetTimeCodeGroup()->IsVisible(false));
    // Hiding the group gives both snapshot texts 111 more pixels: 237 becomes 348 and 147 becomes
    // 258.
    EXPECT_EQ(mFooter->GetLastRecalledPane()->GetWidth(), 348);
    EXPECT_EQ(mFooter->GetCurrentSnapshotPane()->GetWidth(), 258);
    // The external source shows the group without the generator's buttons.
    mProperties.timeCodeSource.AssignValue(1);
    // The command makes the footer lay itself out again for the source just assigned.
    mFooter->OnPageCommand(88);
    EXPECT_TRUE(mFooter->GetTimeCodeGroup()->IsVisible(false));
    EXPECT_FALSE(mFooter->GetTimeCodeButton(0)->IsVisible(false));
    EXPECT_FALSE(mFooter->GetTimeCodeButton(1)->IsVisible(false));
    EXPECT_EQ(mFooter->GetLastRecalledPane()->GetWidth(), 237);
    EXPECT_EQ(mFooter->GetCurrentSnapshotPane()->GetWidth(), 147);
    EXPECT_EQ(mFooter->GetTimeCodeSourceIndicator()->GetCurrentState(), 1);
}

TEST_F(GUIHeaderFooterTest, EachMessagePriorityHasItsColourFontAndWidth)
{
    Create();
    GUI_TextPane* message = mFooter->GetMessagePane();
    // Priority 3 alone differs in size: its text is 30 high instead of 15, its pane is 479 wide
    // instead of 499, and its format is 0x12. The other rows differ from one another only in
    // colour.
    const struct
    {
        int32_t priority;
        Plt_Colour colour;
        int32_t height;
        uint32_t format;
        int32_t width;
    } cases[] = {
        {0, GUIFooter::cRed, 15, 0x10, 499},      {1, GUIFooter::cOrange, 15, 0x10, 499},
        {2, GUIFooter::cBlue, 15, 0x10, 499},     {3, GUIFooter::cPaleBlue, 30, 0x12, 479},
        {4, GUIFooter::cPaleBlue, 15, 0x10, 499}, {5, GUIFooter::cOrange, 15, 0x10, 499},
        {6, GUIFooter::cGreen, 15, 0x10, 499},    {7, GUIFooter::cGreen, 15, 0x10, 499},
        {8, GUIFooter::cPaleBlue, 15, 0x10, 499}, {9, GUIFooter::cGreen, 15, 0x10, 499},
        {10, GUIFooter::cGreen, 15, 0x10, 499},   {11, GUIFooter::cGreen, 15, 0x10, 499},
    };
    for (const auto& c : cases)
    {
        // Each row brings a new priority, so each call has to restyle the pane. The step from 3 to
        // 4 also shows that the large look is taken back.
        mFooter->SetMessage(c.priority, "Text");
        EXPECT_EQ(message->GetColour(), c.colour) << c.priority;
        EXPECT_EQ(message->GetFontHeight(), c.height) << c.priority;
        EXPECT_EQ(message->GetFormat(), c.format) << c.priority;
        EXPECT_EQ(message->GetWidth(), c.width) << c.priority;
    }
    // Showing the progress bar narrows the message, whatever the priority.
    mFooter->SetMessage(3, "Gain");
    mFooter->ShowProgress(true);
    // The bar costs the message 90 pixels, from 479 down to 389, and hiding it gives them back.
    EXPECT_EQ(message->GetWidth(), 389);
    mFooter->ShowProgress(false);
    EXPECT_EQ(message->GetWidth(), 479);
    // The same priority again changes only the text.
    message->SetColour(GUIFooter::cGold, false);
    mFooter->SetMessage(3, "Pan");
    EXPECT_EQ(message->GetColour(), GUIFooter::cGold);
    EXPECT_STREQ(message->GetText().c_str(), "Pan");
}

TEST_F(GUIHeaderFooterTest, FooterMessagesReachTheFooterLineByPriority)
{
    Create();
    mMessages.SetFooterMessage(9, "Help text", -1);
    // The lower number wins: priority 0 displaces the help text of priority 9, which stays held
    // behind it.
    mMessages.SetFooterMessage(0, "Rename failed", -1);
    EXPECT_STREQ(mFooter->GetMessagePane()->GetText().c_str(), "Rename failed");
    EXPECT_EQ(mFooter->GetMessagePriority(), 0);
    // An empty text clears priority 0. The update after it then brings the waiting message of
    // priority 9 forward, in that priority's green.
    mMessages.SetFooterMessage(0, "", 0);
    mMessages.UpdateFooterMessage();
    EXPECT_STREQ(mFooter->GetMessagePane()->GetText().c_str(), "Help text");
    EXPECT_EQ(mFooter->GetMessagePane()->GetColour(), GUIFooter::cGreen);
}

TEST_F(GUIHeaderFooterTest, TheProgressBarFillsItsInsideUpToTheFraction)
{
    Create();
    mFooter->ShowProgress(true);
    const struct
    {
        float fraction;
        int32_t filledTo; // the first inside column left unfilled
    } cases[] = {{0.0f, 1}, {0.004f, 1}, {0.006f, 2}, {0.5f, 50}, {1.0f, 99}};
    // The inside of the bar is columns 1 to 98, so the first unfilled column is 1 plus the
    // fraction of 98 columns, rounded to the nearest. For 0.004 that is 0.39, so nothing is
    // filled; 0.006 gives 0.59, so column 1 is filled; 0.5 gives 49 columns and ends at 50.
    const Plt_Point bar = InFooter(403, 6);
    for (const auto& c : cases)
    {
        mFooter->SetProgress(c.fraction, true);
        mDesk.Pump();
        const Plt_Bitmap& screen = mDisplay.Screen();
        // The frame's own pixel is the reference for a filled column, so the loop needs no colour
        // constant. Columns are sampled six rows down, halfway through the 12-pixel bar.
        const uint32_t green = screen.GetPixel(bar.x, bar.y) & 0xFFFFFF; // the frame
        for (int32_t x = 1; x < 99; ++x)
        {
            EXPECT_EQ((screen.GetPixel(bar.x + x, bar.y + 6) & 0xFFFFFF) == green, x < c.filledTo)
                << c.fraction << " at " << x;
        }
    }
    // Without the redraw flag the old bar stays on the screen.
    mFooter->SetProgress(0.0f, false);
    mDesk.Pump();
    // Column 50 was filled by the last row of the table, at 1.0. A redraw at 0.0 would have
    // emptied it, so it must still match the frame.
    EXPECT_EQ(mDisplay.Screen().GetPixel(bar.x + 50, bar.y + 6),
              mDisplay.Screen().GetPixel(bar.x, bar.y));
}

TEST_F(GUIHeaderFooterTest, TheBusyIndicatorSweepsThroughTheBarUntilItEnds)
{
    Create();
    mFooter->ShowProgress(true);
    mFooter->ShowBusy(true);
    GUI_ProgressBarPane* bar = mFooter->GetProgressBar();
    EXPECT_TRUE(bar->IsBusy());
    // Three intervals let the sweep run and paint before it is switched off. No pixel is checked,
    // just the busy flag before and after.
    mDesk.Advance(GUI_ProgressBarPane::cBusyInterval * 3);
    mDesk.Pump();
    mFooter->ShowBusy(false);
    EXPECT_FALSE(bar->IsBusy());
}

TEST_F(GUIHeaderFooterTest, SnapshotTextsShowNumbersAndMarkTheLastRecalledOneWhenItIsCurrent)
{
    Create();
    // Number 0 means no snapshot and gives an empty text; other numbers are padded to three digits
    // and followed by a space, with no name to add here. Gold depends on the two numbers being
    // equal, so 0 and 0 is gold as well, though nothing is shown.
    const struct
    {
        int32_t current;
        int32_t last;
        const char* currentText;
        const char* lastText;
        Plt_Colour lastColour;
    } cases[] = {
        {5, 5, "005 ", "005 ", GUIFooter::cGold},
        {5, 4, "005 ", "004 ", GUIFooter::cDarkGreen},
        {0, 12, "", "012 ", GUIFooter::cDarkGreen},
        {0, 0, "", "", GUIFooter::cGold},
    };
    for (const auto& c : cases)
    {
        mProperties.currentSnapshot.AssignValue(DM_SnapshotTarget{c.current});
        mProperties.lastRecalled.AssignValue(c.last);
        mFooter->OnSnapshotPositionChanged(0);
        EXPECT_STREQ(mFooter->GetCurrentSnapshotPane()->GetText().c_str(), c.currentText);
        EXPECT_STREQ(mFooter->GetLastRecalledPane()->GetText().c_str(), c.lastText);
        EXPECT_EQ(mFooter->GetLastRecalledPane()->GetColour(), c.lastColour);
        // Without a console no snapshot exists, so the face is never italic.
        EXPECT_STREQ(mFooter->GetLastRecalledPane()->GetFontFace().c_str(), "Arial Bold");
    }
}

TEST_F(GUIHeaderFooterTest, TheTimeCodeTextFollowsTheSourceTheDetectionAndTheFrameRate)
{
    mProperties.currentTimeCode.AssignValue(DM_TimeCode::Make(1, 2, 3, 4, 0));
    Create();
    // Source 0 shows nothing even with a time code detected. Source 1 shows dashes until one is
    // detected, while source 2 shows the time whatever the detection says. Rate 2 puts a semicolon
    // before the frames, in the dashes as well as in the digits.
    const struct
    {
        int32_t source;
        bool detected;
        int32_t rate;
        const char* text;
    } cases[] = {
        {0, true, 0, ""},
        {1, false, 2, "--:--:--;--"},
        {1, false, 3, "--:--:--:--"},
        {1, true, 0, "01:02:03:04"},
        {2, false, 2, "01:02:03;04"},
    };
    for (const auto& c : cases)
    {
        mProperties.timeCodeSource.AssignValue(c.source);
        mProperties.timeCodeDetected.AssignValue(c.detected);
        mProperties.frameRate.AssignValue(c.rate);
        // The three values are assigned first, because the command builds the text from what they
        // hold at that moment.
        mFooter->OnPageCommand(85);
        EXPECT_STREQ(mFooter->GetTimeCodePane()->GetText().c_str(), c.text) << c.source;
    }
}

TEST_F(GUIHeaderFooterTest, TheGeneratorButtonsFollowTheRunStateAndSendTheirCommands)
{
    mProperties.timeCodeSource.AssignValue(2);
    Create();
    GUI_ActionButton* first = mFooter->GetTimeCodeButton(0);
    GUI_ActionButton* second = mFooter->GetTimeCodeButton(1);
    // The group starts at x = 753 and the buttons lie 77 and 93 pixels into it, that is at 830 and
    // 846. The added 5 pixels put the click inside the button, and InFooter turns the point into
    // screen coordinates.
    const Plt_Point firstAt = InFooter(753 + 77 + 5, 4 + 5);
    const Plt_Point secondAt = InFooter(753 + 93 + 5, 4 + 5);
    // Stopped and never run: nothing to return to; the second button offers to run.
    EXPECT_TRUE(first->IsDisabled());
    EXPECT_EQ(second->GetColumn(), 1);
    // The disabled button is clicked on purpose: the single request taken below shows that it sent
    // nothing.
    mDesk.Click(firstAt.x, firstAt.y);
    mDesk.Click(secondAt.x, secondAt.y);
    mDesk.Pump();
    DM_Command run{7, 1, {0, 0, 0}};
    EXPECT_THAT(mWriter.Take(), ElementsAre(KtGUI::Request(13, run)));
    // Running: the second button stops it, the first returns to the start.
    mProperties.generatorState.AssignValue(static_cast<EMTCGenerateState>(2));
    mFooter->OnPageCommand(87);
    // Column 0 is the second button's stop face and column 1 its run face, so the same button now
    // sends the stop command.
    EXPECT_EQ(second->GetColumn(), 0);
    mDesk.Click(firstAt.x, firstAt.y);
    mDesk.Click(secondAt.x, secondAt.y);
    mDesk.Pump();
    DM_Command start{7, 0, {0, 0, 0}};
    DM_Command stop{7, 2, {0, 0, 0}};
    EXPECT_THAT(mWriter.Take(), ElementsAre(KtGUI::Request(13, start), KtGUI::Request(13, stop)));
    // Off the internal generator both are disabled.
    mProperties.timeCodeSource.AssignValue(1);
    // No page command is sent after the source changes, so the disabled state has to be worked out
    // from the current source when it is asked for.
    EXPECT_TRUE(first->IsDisabled());
    EXPECT_TRUE(second->IsDisabled());
}

TEST_F(GUIHeaderFooterTest, ConfigShowAndTheScriptIndicatorShowTheConsoleAndSendTheirRequests)
{
    Create();
    GUI_TextPane* mode = mFooter->GetConfigModePane();
    EXPECT_STREQ(mode->GetText().c_str(), "SHOW");
    EXPECT_EQ(mode->GetColour(), GUIFooter::cGreen);
    // The handler gets the mode as an argument and changes the display alone. The property is not
    // assigned, so the double click below still finds show mode and asks for true, although the
    // pane reads CONFIG.
    mFooter->OnConfigModeChanged(true);
    EXPECT_STREQ(mode->GetText().c_str(), "CONFIG");
    EXPECT_EQ(mode->GetColour(), GUIFooter::cOrange);

    // A double click asks for the other mode: a 5-byte request.
    const Plt_Point modeAt = InFooter(867 + 20, 20 + 10);
    mDesk.Click(modeAt.x, modeAt.y);
    mDesk.Click(modeAt.x, modeAt.y, 2);
    mDesk.Pump();
    EXPECT_THAT(mWriter.Take(), ElementsAre(KtGUI::Request<bool>(2, true)));

    mFooter->OnStatusCodeChanged(3);
    EXPECT_STREQ(mFooter->GetScriptIndicator()->GetText().c_str(), "S");
    mFooter->OnStatusCodeChanged(2);
    EXPECT_STREQ(mFooter->GetScriptIndicator()->GetText().c_str(), "");
    // The point lies in the script indicator, which starts at 496, just left of the current
    // snapshot at 603 and above the last recalled one. The click resumes the script even though
    // the indicator is showing no text.
    const Plt_Point scriptAt = InFooter(600, 10);
    mDesk.Click(scriptAt.x, scriptAt.y);
    mDesk.Pump();
    DM_Command resume{9, 10, {0, 0, 0}};
    EXPECT_THAT(mWriter.Take(), ElementsAre(KtGUI::Request(13, resume)));

    // Without a console (pages then pass no clicks on) a handler called all the same reports,
    // sends nothing and takes the click.
    mShell.console = false;
    // The handlers are built here and called directly, because a click through the page would not
    // reach them in this state.
    GUI_ScriptIndicatorClickHandler script(mProperties.bindings);
    GUI_ConfigModeClickHandler config(mProperties.bindings);
    EXPECT_TRUE(script.OnLButtonDown(0));
    EXPECT_TRUE(config.OnDoubleClick(0));
    EXPECT_THAT(mWriter.Take(), IsEmpty());
    EXPECT_THAT(mMark.Since(), HasSubstr("gConsole"));
}

TEST_F(GUIHeaderFooterTest, TheRackStatusShowsEachStateOfTheRacks)
{
    Create();
    GUI_RackStatusPane* status = mFooter->GetRackStatusPane();
    // States 2 and 8 share one text. State 12 stands for a value without a text of its own and
    // must stay last, since the help text is read after the loop and belongs to the state set
    // last.
    const struct
    {
        int32_t state;
        const char* text;
        Plt_Colour colour;
    } cases[] = {
        {0, "OK", GUIFooter::cGreen},    {2, "BUSY", GUIFooter::cOrange},
        {3, "OFF", GUIFooter::cOrange},  {4, "HW", GUIFooter::cOrange},
        {5, "SOFT", GUIFooter::cRed},    {6, "INIT", GUIFooter::cOrange},
        {8, "BUSY", GUIFooter::cOrange}, {10, "LOST", GUIFooter::cRed},
        {12, "???", GUIFooter::cRed},
    };
    for (const auto& c : cases)
    {
        mProperties.rackState.AssignValue(static_cast<EFX_RackState>(c.state));
        mFooter->OnSystemStatusChanged();
        EXPECT_STREQ(status->GetText().c_str(), c.text) << c.state;
        EXPECT_EQ(status->GetColour(), c.colour) << c.state;
        EXPECT_EQ(mFooter->GetRackState(), c.state);
    }
    // The unexpected state is not just shown as question marks: it also leaves a report in the
    // log.
    EXPECT_THAT(mMark.Since(), HasSubstr("false"));
    EXPECT_STREQ(status->GetHelpTextObject()->GetText().c_str(),
                 "The plug-in racks are in an unexpected state.");
}

TEST_F(GUIHeaderFooterTest, InitialisingRacksPutTheirMessageInTheFooterUntilTheStateMovesOn)
{
    Create();
    mProperties.rackState.AssignValue(static_cast<EFX_RackState>(6));
    mFooter->OnSystemStatusChanged();
    EXPECT_STREQ(mFooter->GetMessagePane()->GetText().c_str(), "Initializing the plug-in racks...");
    // The message goes through the message list at priority 7 instead of straight to the pane, so
    // a message of a lower number could still cover it.
    EXPECT_EQ(mMessages.GetShownPriority(), 7);
    // Leaving 6 clears priority 7 (its old text stays 400 ms); a failed start ends every rack
    // message at once.
    mMessages.EnableFooterProgress(10, true);
    mProperties.rackState.AssignValue(static_cast<EFX_RackState>(5));
    mFooter->OnSystemStatusChanged();
    // The clock has not been advanced, so the 400 ms for which a cleared text normally stays
    // cannot have run out.
    mMessages.UpdateFooterMessage();
    EXPECT_EQ(mMessages.GetShownPriority(), eFooterPriority_None);
    EXPECT_FALSE(mFooter->GetProgressBar()->IsVisible(false));
}

TEST_F(GUIHeaderFooterTest,
       WithTheTimeInTheStatusBarTheClockReplacesAnIdleRackStatusAfterThreeSeconds)
{
    mProperties.rackState.AssignValue(static_cast<EFX_RackState>(2));
    Create();
    // The racks are busy at this point, so turning the setting on must not bring up the clock.
    mFooter->SetDisplayTimeInStatusBar(true);
    EXPECT_TRUE(mFooter->GetRackStatusPane()->IsVisible(false));
    mProperties.rackState.AssignValue(static_cast<EFX_RackState>(0));
    // Becoming idle starts the delay, and until it has passed the rack status stays up to show its
    // "OK".
    mFooter->OnSystemStatusChanged();
    mDesk.Pump();
    EXPECT_STREQ(mFooter->GetRackStatusPane()->GetText().c_str(), "OK");
    EXPECT_TRUE(mFooter->GetRackStatusPane()->IsVisible(false));
    EXPECT_FALSE(mFooter->GetClockGroup()->IsVisible(false));
    // One unit short of the delay and then one more, so that a switch that comes early fails as
    // surely as one that comes late.
    mDesk.Advance(GUI_ClockFrame::cDelay - 1);
    mDesk.Pump();
    EXPECT_TRUE(mFooter->GetRackStatusPane()->IsVisible(false));
    mDesk.Advance(1);
    mDesk.Pump();
    EXPECT_FALSE(mFooter->GetRackStatusPane()->IsVisible(false));
    EXPECT_TRUE(mFooter->GetClockGroup()->IsVisible(false));
    // Trouble brings the rack status back at once; the setting off keeps it.
    mProperties.rackState.AssignValue(static_cast<EFX_RackState>(9));
    mFooter->OnSystemStatusChanged();
    // Read with neither an advance nor a pump, so the swap back must happen inside the handler
    // itself.
    EXPECT_TRUE(mFooter->GetRackStatusPane()->IsVisible(false));
    EXPECT_FALSE(mFooter->GetClockGroup()->IsVisible(false));
}

// The footer follows the GUI's two time-display settings, set from anywhere.
TEST_F(GUIHeaderFooterTest, TheFooterFollowsTheTimeDisplaySettings)
{
    Cmn_Registry noKey;
    GUI_Mixcore settings(noKey);
    settings.mDisplayTime24Hour.Set(true);
    // The footer finds the settings through this pointer while it is created. It is cleared
    // straight afterwards, so the later changes can reach the footer only through the callbacks it
    // registered, and no pointer to a local object is left behind.
    gGUIMixcore = &settings;
    mProperties.rackState.AssignValue(static_cast<EFX_RackState>(0));
    Create();
    gGUIMixcore = nullptr;
    EXPECT_TRUE(mFooter->IsDisplayTime24Hour());
    EXPECT_FALSE(mFooter->GetClockGroup()->IsVisible(false));
    settings.mDisplayTimeInStatusBar.Set(true);
    // The racks were idle already, so here the clock comes up at once instead of after the
    // three-second delay.
    EXPECT_TRUE(mFooter->GetClockGroup()->IsVisible(false));
    settings.mDisplayTime24Hour.Set(false);
    EXPECT_FALSE(mFooter->IsDisplayTime24Hour());
    // The footer's callbacks go with it.
    mFooter.reset();
    EXPECT_EQ(settings.mDisplayTime24Hour.CountObservers(), 0u);
}

TEST_F(GUIHeaderFooterTest, TheRackStatusPulsesInStepWithTheAlertIndicator)
{
    struct Target : GUI_BlinkPhaseTarget
    {
        // Keeps each phase in order, so the test can check both the values and how often the timer
        // fired.
        void SetBlinkPhase(int32_t inPhase) override { phases.push_back(inPhase); }
        std::vector<int32_t> phases;
    } target;
    Create();
    GUI_RackStatusPane* status = mFooter->GetRackStatusPane();
    status->StartPulse();
    mFooter->SetAlertIndicatorWindow(&target);
    // The phase climbs from 0 to 8 and falls back to 0, one step per interval, which takes 16
    // steps. Eighteen intervals therefore cover a full cycle and the first two steps of the next.
    for (int32_t i = 0; i < 18; ++i)
    {
        mDesk.Advance(GUI_RackStatusPane::cPulseInterval);
        mDesk.Pump();
    }
    EXPECT_THAT(target.phases, ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2));
    // Without pulse the indicator window keeps the timer; without either it stops.
    status->StopPulse();
    mDesk.Advance(GUI_RackStatusPane::cPulseInterval);
    mDesk.Pump();
    // One more phase has arrived although the pulse is off, so the timer was still running for the
    // indicator.
    EXPECT_EQ(target.phases.size(), 19u);
    // The target is local while the footer belongs to the fixture, so the pointer has to be
    // withdrawn before the test ends.
    mFooter->SetAlertIndicatorWindow(nullptr);
    mDesk.Advance(GUI_RackStatusPane::cPulseInterval);
    mDesk.Pump();
    EXPECT_EQ(target.phases.size(), 19u);
}

TEST_F(GUIHeaderFooterTest, TheIndicatorMapsItsValuesToFourStates)
{
    Create();
    const struct
    {
        int32_t value;
        int32_t state;
    } cases[] = {{1, 0}, {2, 1}, {3, 2}, {0, 3}, {7, 3}, {2, 1}};
    // The values 1 to 3 map to one less, and the others tried, 0 and 7, fall to state 3. The
    // closing 2 shows that the indicator leaves that last state again.
    for (const auto& c : cases)
    {
        mFooter->SetIndicatorState(c.value);
        mDesk.Pump();
        EXPECT_EQ(mFooter->GetIndicator()->GetCurrentState(), c.state) << c.value;
    }
}

TEST_F(GUIHeaderFooterTest, TheClockShowsTheLocalTimeInTheChosenForm)
{
    // Static, because the lambda below captures nothing and so could not reach an ordinary local
    // variable.
    static Plt_SystemTime sTime{};
    GUIFooter::SetLocalTimeSource([] { return sTime; });
    Create();
    GUI_Pane* clock = mFooter->GetClockGroup();
    // The clock group holds the digits as its first pane and the AM or PM suffix as its second;
    // the unchecked casts depend on that order.
    auto* text = static_cast<GUI_TextPane*>(clock->GetSubPanes().at(0));
    auto* amPm = static_cast<GUI_TextPane*>(clock->GetSubPanes().at(1));
    // In the 12-hour form both midnight and noon read 12, told apart by the suffix, and 13 becomes
    // 01. In the 24-hour form the hour stays as it is and the suffix is empty.
    const struct
    {
        uint16_t hour;
        bool full;
        const char* text;
        const char* suffix;
    } cases[] = {
        {0, false, "12:05:09", " AM"},  {11, false, "11:05:09", " AM"},
        {12, false, "12:05:09", " PM"}, {13, false, "01:05:09", " PM"},
        {13, true, "13:05:09", ""},     {0, true, "00:05:09", ""},
    };
    for (const auto& c : cases)
    {
        sTime.wHour = c.hour;
        sTime.wMinute = 5;
        sTime.wSecond = 9;
        // The setter is also what refreshes the text. The first four rows pass the same false, yet
        // each must show its new hour, so an unchanged setting may not be skipped.
        mFooter->SetDisplayTime24Hour(c.full);
        EXPECT_STREQ(text->GetText().c_str(), c.text) << c.hour;
        EXPECT_STREQ(amPm->GetText().c_str(), c.suffix) << c.hour;
    }
    // The time source is static and would carry over into later tests, so it is put back here.
    GUIFooter::SetLocalTimeSource(nullptr);
}
