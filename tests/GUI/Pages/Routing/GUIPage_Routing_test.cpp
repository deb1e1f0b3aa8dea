// The Routing page over a console of the test's making: its looks on a two-card and on a five-card
// front-of-house system, the inputs panel's click, conflict question, drags and keys as the
// requests they send, the card captions of the column labels and the route display's words.
#include "GUI/Pages/Routing/GUIPage_Routing.h"

#include "GUI/Pages/Routing/GUI_InputsRoutingPanel.h"
#include "GUI/Toolkit/Alerts/GUI_Alert.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Menus/GUI_TabListPane.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Strips/DM_InputStrips.h"
#include "Platform/GUI/Plt_DC.h"
#include "Platform/GUI/Plt_WindowMessages.h"
#include "Platform/GUI/Plt_WindowSystem.h"
#include "Platform/Plt_SystemActions.h"
#include "tests/GUI/Kt_TextLayout.h"
#include "tests/GUI/Pages/Options/Kt_HTMLCheck.h"
#include "tests/GUI/Pages/Routing/Kt_RoutingPageTest.h"
#include "tests/GUI/Strips/Kt_StripPaneTest.h"
#include "tests/Mixcore/Public/Kt_VocabularyFakes.h"
#include "tests/Platform/GUI/Kt_Pictures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
using namespace KtRouting;
// The fixture adds nothing of its own. Members the tests use, such as mDesk, mConsole and
// mHardware, are inherited from KtRouting::PageTest.
class GUIPage_RoutingTest : public KtRouting::PageTest
{
};
} // namespace

TEST_F(GUIPage_RoutingTest, TheInputsPanelLooksAsItsGoldenPicturesOnTwoAndFiveCards)
{
    EXPECT_EQ(Grid().GetColumnCount(), 48);

    EXPECT_TRUE(Kt::MatchesGolden(PageImage(), "routing_page_foh_two_card"));
    MakeFiveCardSystem();
    // The group setting is a bit mask, so 1 | 2 | 4 | 8 shows four input groups side by side. That
    // is what takes the grid past 96 columns. The front of house alone is 4.
    Settings().mHorizontalTab.Set(1 | 2 | 4 | 8);
    Draw();
    EXPECT_GT(Grid().GetColumnCount(), 96);
    // Over stage 2's last cards and the option cards, the crosshair on Ch 3 R.
    Panel().GetColumnTable()->SelectIO(Input(ePatchBayType_Assignables, 15), true);
    // mPosition holds row and column, both from 0. Only the row is replaced here; reading mSecond
    // back keeps the column that is already set.
    Settings().mPosition.Set({3, Settings().mPosition.Get().mSecond});
    EXPECT_TRUE(Kt::MatchesGolden(PageImage(), "routing_page_foh_five_card"));
}

// ---- The grid

TEST_F(GUIPage_RoutingTest, AClickSendsTheSidesNewPatchAndAskesBeforeItReplacesASource)
{
    // A free side takes the input at once: its two-byte patch.
    Click({1, 2});
    // Cells are {row, column}, so {1, 2} pairs Channel(1) with Input(1, 2). ElementsAre also fails
    // on an extra request, so this proves that a single side was patched.
    EXPECT_THAT(Take(), ElementsAre(KtStrip::Raw(Channel(1).mInput[0], Input(1, 2))));
    // A lit cell unpatches its side.
    Click({0, 0});
    // A default-made DM_PatchBayIO means no source. The click only sends a request: the test's
    // console still holds input 1 for Kick afterwards, and the next click relies on that to raise
    // the question.
    EXPECT_THAT(Take(), ElementsAre(KtStrip::Raw(Channel(0).mInput[0], DM_PatchBayIO())));
    EXPECT_FALSE(Asking());

    // Kick has input 1: another input asks first.
    Click({0, 3});
    ASSERT_TRUE(Asking());
    GUI_Alert& question = *GUIPatchbayGrid::GetConfirmation();
    EXPECT_STREQ(question.GetTitle().c_str(), "Confirm Assignment");
    const DM_PatchBayIO first = Input(1, 0);
    // The label comes from the formatter, with the same input as both ends of the range, so this
    // checks the sentence around it and not how an input is spelled.
    EXPECT_EQ(question.GetText(),
              Cmn_String("\"Kick\" (Ch 1) is already assigned to ") +
                  DM_PatchBayIO::FormatRangeLabel(first, first, false, false, false) +
                  ". Do you wish to change this assignment?");
    // Nothing may go out while the question is open. The request waits for the answer, and Cancel
    // below drops it.
    EXPECT_THAT(Take(), IsEmpty());
    question.OnLeftButton(); // Cancel
    EXPECT_THAT(Take(), IsEmpty());
    // The same click has to ask again, since a cancelled question changes neither the patch nor
    // what the grid asks next time.
    Click({0, 3});
    ASSERT_TRUE(Asking());
    GUIPatchbayGrid::GetConfirmation()->OnRightButton(); // Assign
    EXPECT_THAT(Take(), ElementsAre(KtStrip::Raw(Channel(0).mInput[0], Input(1, 3))));

    // A plug-in's output counts as a source too, named by its rack slot; Alt skips the question.
    Channel(3).mFXInputSourceRackPos.SetValue(25);
    // A drag that ends on its own cell patches that one cell. Row 4 is Ch 4, not Ch 5, because the
    // stereo Ch 3 takes rows 2 and 3; column 7 is input 8, hence "ch4L 1.8" below.
    Drag({4, 7}, {4, 7});
    ASSERT_TRUE(Asking());
    EXPECT_EQ(GUIPatchbayGrid::GetConfirmation()->GetText(),
              Cmn_String("Ch 4 is already assigned to PI 1-25: None. Do you wish to change this "
                         "assignment?"));
    GUIPatchbayGrid::GetConfirmation()->OnLeftButton();
    // This console switch has the effect of Alt. The plug-in source is still set on Ch 4, so the
    // repeated drag would ask again without it.
    mConsole->mStateSwitches[cDM_FirstResetToDefaultSwitch].SetValue(true);
    Drag({4, 7}, {4, 7});
    EXPECT_FALSE(Asking());
    EXPECT_THAT(Patches(), ElementsAre("ch4L 1.8"));
}

TEST_F(GUIPage_RoutingTest, ADragPatchesOneCellARowStraightDownOrDiagonally)
{
    // Each case gives the cell where the drag starts, the cell where it ends and the patches
    // expected, in the order the drag crosses the rows. In the last case the diagonal goes from
    // column 2 at row 4 to column 0 at row 2. Row 1 would need column -1, so Ch 2 gets nothing.
    const struct
    {
        const char* name;
        GUI_PatchbayCell from, to;
        // Each entry reads as strip, side and source, with the input counted from 1: column 10
        // appears as 1.11.
        std::vector<std::string> patches;
    } cases[] = {
        {"along its own row: nothing", {6, 2}, {6, 9}, {}},
        {"one column off over four rows stays in the column",
         {4, 10},
         {8, 11},
         {"ch4L 1.11", "ch5L 1.11", "ch6L 1.11", "ch7L 1.11", "ch8L 1.11"}},
        {"three columns off over four rows runs diagonally past them",
         {4, 10},
         {8, 13},
         {"ch4L 1.11", "ch5L 1.12", "ch6L 1.13", "ch7L 1.14", "ch8L 1.15"}},
        {"up and left over a stereo pair, stopped at the grid's left edge",
         {4, 2},
         {1, 0},
         {"ch4L 1.3", "ch3R 1.2", "ch3L 1.1"}},
    };
    // Some rows crossed here already have a source, such as Ch 3 R with input 6. With the switch
    // off, the question would hold back their patches.
    mConsole->mStateSwitches[cDM_FirstResetToDefaultSwitch].SetValue(true);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Drag(c.from, c.to);
        EXPECT_EQ(Patches(), c.patches);
        // The cases share one grid, so a finished drag must leave no pending cells for the next
        // one to start with.
        EXPECT_THAT(Grid().GetPending(), IsEmpty());
    }
}

TEST_F(GUIPage_RoutingTest, TheKeysMoveThePointerToTheNextCellsCentre)
{
    Plt_WindowSystem& system = *Plt_WindowSystem::Get();
    mDesk->Desk().Move(Cell(0, 0).x, Cell(0, 0).y);
    Draw();
    ASSERT_EQ(Grid().GetCursor(), (GUI_PatchbayCell{0, 0}));
    // The key goes through the desk, and the page is drawn before the grid's cursor is read. Each
    // call starts from the cell where the previous one ended, so the order of the checks below
    // matters.
    const auto key = [&](uint8_t inKey)
    {
        mDesk->Desk().Key(inKey);
        Draw();
        return Grid().GetCursor();
    };
    EXPECT_EQ(key(kVK_Right), (GUI_PatchbayCell{0, 1}));
    EXPECT_EQ(system.GetCursorPos(), Cell(0, 1));
    EXPECT_EQ(key(kVK_Down), (GUI_PatchbayCell{1, 1}));
    EXPECT_EQ(system.GetCursorPos(), Cell(1, 1));
    EXPECT_EQ(key(kVK_End), (GUI_PatchbayCell{Grid().GetRowCount() - 1, 1}));
    // End changes the row alone: the pointer keeps the x of column 1.
    EXPECT_EQ(system.GetCursorPos().x, Cell(0, 1).x);
    EXPECT_EQ(key(kVK_Home), (GUI_PatchbayCell{0, 1}));
    EXPECT_EQ(system.GetCursorPos(), Cell(0, 1));
    // Up from the first row: onto the column labels, 10 pixels above the grid.
    EXPECT_EQ(key(kVK_Up), (GUI_PatchbayCell{-1, 1}));
    EXPECT_EQ(system.GetCursorPos(), (Plt_Point{Cell(0, 1).x, cPageGridOrigin.y - 10}));
}

// ---- The labels and the read-out

TEST_F(GUIPage_RoutingTest, TheColumnCaptionsNameTheCardsAndGroups)
{
    GUI_RoutingHLabelTable& columns = *Panel().GetColumnTable();
    // Gives each caption as its text and the number of columns it spans, read afresh on each call.
    const auto captions = [&]
    {
        std::vector<std::string> texts;
        for (const GUI_RoutingHLabelTable::CaptionRun& run : columns.GetCaptionRuns())
            texts.push_back(std::string(run.mText.c_str()) + "/" + std::to_string(run.mCount));
        return texts;
    };
    // Slots count from 0, so index 2 is card C and index 5 the sixth card. An empty slot keeps its
    // eight columns under "Unavailable", which leaves the total at 6 x 8 = 48.
    mHardware->mInputCards[2] = eStageIOCard_DigitalInput;
    mHardware->mInputCards[5] = eStageIOCard_None;
    // The card types were written straight into the hardware record, so the table is told to
    // rebuild. The change of group further down needs no such call.
    columns.RebuildColumns();
    EXPECT_THAT(captions(),
                ElementsAre("Analog Card A/8", "Analog Card B/8", "Digital Card C (AES)/8",
                            "Analog Card D/8", "Analog Card E/8", "Unavailable/8"));

    // The front of house: its analog inputs, then the misc ones (2-track, talkback, oscillator).
    Settings().mHorizontalTab.Set(4);
    EXPECT_THAT(captions(), ElementsAre("Analog/8", "2-Track/4", "/1", "/1", "/1"));
    // The runs of 8, 4, 1, 1 and 1 put the first 2-track column at index 8, talkback at 12 and the
    // oscillator at 14.
    EXPECT_EQ(columns.GetColumnLabel(8), Cmn_String("AL"));
    EXPECT_EQ(columns.GetColumnLabel(12), Cmn_String("Talk"));
    EXPECT_TRUE(columns.IsSpecialColumn(12));
    EXPECT_EQ(columns.GetColumnLabel(14), Cmn_String("Osc"));

    // Without the analog front of house the 8 inputs are the AES ones, numbered 1 to 8.
    mHardware->mRackType = eFOHRackType_TN48;
    mHardware->mOptional = {eFeature_FOHAE};
    columns.RebuildColumns();
    // Stops the test here if there are no runs, because front() on an empty vector is undefined.
    ASSERT_FALSE(captions().empty());
    EXPECT_EQ(captions().front(), "AES/8");
    EXPECT_EQ(columns.GetColumnLabel(0), Cmn_String("1"));
    EXPECT_EQ(columns.GetColumnLabel(7), Cmn_String("8"));
}

TEST_F(GUIPage_RoutingTest, TheRouteDisplayReadsTheSourceOfTheCurrentSide)
{
    GUI_RouteDisplay& display = *Panel().GetRouteDisplay();
    // The column stays 0 for each row, so a read-out such as input 6 for row 3 must come from the
    // side's own patch and not from the column under the crosshair.
    const auto readOut = [&](int32_t inRow)
    {
        Settings().mPosition.Set({inRow, 0});
        display.UpdateTexts();
        return std::string(display.GetLeftText().c_str()) + " | " +
               display.GetMiddleText().c_str() + " | " + display.GetRightText().c_str();
    };
    const DM_PatchBayIO first = Input(1, 0);
    const DM_PatchBayIO sixth = Input(1, 5);
    EXPECT_EQ(
        readOut(0),
        std::string(DM_PatchBayIO::FormatRangeLabel(first, first, false, false, false).c_str()) +
            " | to | Kick (Ch 1)");
    EXPECT_EQ(
        readOut(3),
        std::string(DM_PatchBayIO::FormatRangeLabel(sixth, sixth, false, false, false).c_str()) +
            " | to | Ch 3 R");
    Channel(3).mFXInputSourceRackPos.SetValue(26);
    // Rack positions count from 1 with 25 to a rack: 25 is PI 1-25, and 26 starts the second rack
    // as PI 2-1.
    EXPECT_EQ(readOut(4), "PI 2-1: None | to | Ch 4");
    // Row -1 is no strip, so both outer texts are empty and only the middle word stays.
    EXPECT_EQ(readOut(-1), " | to | ");
}

TEST_F(GUIPage_RoutingTest, EveryTextStandsWholeAndClearOnBothSystems)
{
    // A card's caption spans its run of columns: where the view shows the run only in part, it
    // cuts the caption, as it cuts the columns.
    const std::vector<KtGUI::TextAllowance> scrolled = {
        {"a caption of a run the view shows in part", [](const GUI_DrawLedger::Text& inText)
         {
             // Text drawn by another kind of pane gets no allowance, so it must still fit whole.
             if (dynamic_cast<const GUI_RoutingHLabelTable*>(inText.pane) == nullptr)
                 return false;
             const Plt_Rect view = inText.pane->GetClipRect();
             return inText.box.left < view.left || inText.box.right > view.right;
         }}};
    // Two cards must come first: the switch to five changes the fixture's own system and is not
    // undone between rounds.
    for (bool fiveCards : {false, true})
    {
        SCOPED_TRACE(fiveCards ? "five cards" : "two cards");
        if (fiveCards)
        {
            MakeFiveCardSystem();
            Settings().mHorizontalTab.Set(1 | 2 | 4 | 8);
            Panel().GetColumnTable()->SelectIO(Input(ePatchBayType_Assignables, 15), true);
        }
        Settings().mPosition.Set({3, 4});
        Draw();
        // The ledger watches the drawing of the page made last.
        GUI_DrawLedger ledger;
        // The page was already drawn once before the ledger existed, so the ledger records a
        // redraw of a settled page.
        Draw();
        EXPECT_THAT(KtGUI::TextLayoutFaults(ledger, scrolled), IsEmpty());
    }
}

// ---- The page

TEST_F(GUIPage_RoutingTest, ATargetChangeRevealsTheStripAndEveryPanelHasItsTab)
{
    GUI_TabListPane& tabs = *mPage->GetTabs();
    for (int32_t tab = 0; tab < 4; ++tab)
        EXPECT_TRUE(tabs.IsTabVisible(tab)) << tab;
    // Stepping goes round the panels, 0 landing on the first.
    for (const auto& [direction, panel] :
         {std::pair{0, eRoutingPanel_Inputs}, std::pair{-1, eRoutingPanel_Inserts},
          std::pair{1, eRoutingPanel_Inputs}, std::pair{1, eRoutingPanel_Masters}})
    {
        // Each step starts from the panel the last one left: -1 from Inputs wraps to Inserts, 1
        // wraps back to Inputs, and another 1 reaches Masters.
        mPage->StepTab(direction);
        EXPECT_EQ(gGUIMixcore->mRoutingTab.Get(), panel) << direction;
    }
    // Back to the first panel, because the rest of the test reads the rows and columns of the
    // inputs panel.
    mPage->StepTab(0);

    // An FX return as target: its kind's rows join the channels', and its rows come into view.
    Settings().mPosition.Set({0, 0});
    const DM_StripType fxReturn(eStripType_Input_FXReturn, 1);
    mConsole->mLastInputTarget.SetValue(fxReturn);
    // The console value is set first, then the page is told of the change with the old and the new
    // target.
    mPage->OnInputTargetChanged(DM_StripType(eStripType_Input_MicLine, 2), fxReturn);
    Draw();
    EXPECT_EQ(Settings().mVerticalTab.Get(), 1 | 2);
    EXPECT_TRUE(Panel().GetRowTable()->GetRowEntry(Grid().GetCursor().row).mStrip == fxReturn);

    // The data model's reveal command also picks the group of the strip's input.
    mConsole->mStrips.mFXReturnStrips[1].mInput[0].SetValue(Input(ePatchBayType_FOH, 2));
    mPage->RevealStrip(eRoutingPanel_Inputs, 0, true, true, true);
    Draw();
    EXPECT_EQ(Settings().mHorizontalTab.Get(), 4);
    EXPECT_TRUE(Panel().GetColumnTable()->GetIOAt(Grid().GetCursor().column) ==
                Input(ePatchBayType_FOH, 2));
    // The page number is the only request waiting, so revealing a strip patches nothing.
    EXPECT_THAT(Take(), ElementsAre(KtStrip::Raw(mConsole->mGUIActivePage, int32_t(4))));
}

TEST_F(GUIPage_RoutingTest, ARowsStripIsRenamedInPlaceAndTabGoesOnStripByStrip)
{
    GUI_RoutingVLabelTable& rows = *Panel().GetRowTable();
    GUI_RoutingNameEditor& editor = *rows.GetNameEditor();
    // The labels stand at (52, 153) of the panel.
    const Plt_Point kick{194 + 52 + 40, 56 + 153 + 10};
    // The point is the panel's corner (194, 56) plus the labels' corner plus (40, 10) into the
    // first label, which makes (286, 219). Advancing the clock keeps the first click apart from
    // earlier input; the last argument of Click is the click count, so the pair makes a
    // double-click.
    mDesk->Desk().Advance(1000);
    mDesk->Desk().Click(kick.x, kick.y, 1);
    mDesk->Desk().Click(kick.x, kick.y, 2);
    Draw();
    ASSERT_TRUE(editor.IsEditing());
    EXPECT_EQ(editor.GetRow(), 0);
    EXPECT_EQ(editor.GetText(), Cmn_String("Kick"));
    // Empties the queue, so that the checks below see only what the editor sends. SetText sends
    // the name at once, without waiting for the edit to end, and an empty text sends an empty
    // name.
    Take();
    editor.SetText("Bass Drum");
    EXPECT_THAT(Take(), ElementsAre(KtStrip::Raw(Channel(0).mName, DM_Name<16>("Bass Drum"))));
    editor.SetText("");
    EXPECT_THAT(Take(), ElementsAre(KtStrip::Raw(Channel(0).mName, DM_Name<16>())));

    // Tab: the next strip, a stereo pair once (at its left row), and back round from the last.
    const auto next = [&](bool inForward)
    {
        if (inForward)
            editor.EditNextField();
        else
            editor.EditPreviousField();
        Draw();
        return editor.GetRow();
    };
    EXPECT_EQ(next(true), 1);
    EXPECT_EQ(next(true), 2);
    // Row 3 is the right side of Ch 3 and shares its name, so Tab goes from row 2 to row 4, and
    // back the same way.
    EXPECT_EQ(next(true), 4);
    EXPECT_EQ(next(false), 2);
    EXPECT_EQ(next(false), 1);
    EXPECT_EQ(next(false), 0);
    EXPECT_EQ(next(false), rows.GetNumberRows() - 1);
    editor.EndEdit();
}

TEST_F(GUIPage_RoutingTest, TheExportWritesThePatchListAsHTMLWithTheNamesEscaped)
{
    // A user's name in the list of what each input feeds.
    Channel(1).mName.SetValue(DM_Name<16>("Vox <B&G>"));
    Channel(1).mInput[0].SetValue(Input(ePatchBayType_Stage1, 1));
    // Has to exist before the click, so that the page's request to open the report is recorded
    // here for the test to read.
    Plt_RecordingSystemActions recorder;
    const Plt_Rect button = mPage->GetExportButton()->GetWindowRect();
    mDesk->Desk().Advance(1000);
    mDesk->Desk().Click((button.left + button.right) / 2, (button.top + button.bottom) / 2);
    Draw();
    const auto requests = recorder.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].mAction, "open");
    EXPECT_THAT(requests[0].mFile, testing::HasSubstr("Patch List "));
    std::ifstream report(requests[0].mFile);
    // Stream-buffer iterators keep the white space, so the string is the file exactly as written.
    const std::string html(std::istreambuf_iterator<char>(report), {});
    EXPECT_EQ(KtHTML::Unbalanced(html), "");
    EXPECT_THAT(html, testing::HasSubstr("Vox &lt;B&amp;G&gt;"));
    // Needed besides the check above: an escaped name in one place would not rule out a raw one in
    // another.
    EXPECT_THAT(html, testing::Not(testing::HasSubstr("Vox <B")));
    std::filesystem::remove(requests[0].mFile);
}

TEST_F(GUIPage_RoutingTest, TypeToFindGoesToAColumnByNumberAndARowByName)
{
    Plt_WindowSystem& system = *Plt_WindowSystem::Get();
    EXPECT_EQ(mPage->FindByNumber("12", eGUI_FindMode_First), eGUI_Find_Found);
    // Typed numbers count from 1 and columns from 0, so "12" lands on 11. The failed search for 99
    // must leave the position there.
    EXPECT_EQ(Settings().mPosition.Get().mSecond, 11);
    EXPECT_EQ(system.GetCursorPos().x, Cell(0, 11).x) << "the pointer over the column's header";
    EXPECT_EQ(mPage->FindByNumber("99", eGUI_FindMode_First), eGUI_Find_NoMatch);
    EXPECT_EQ(Settings().mPosition.Get().mSecond, 11);

    EXPECT_EQ(mPage->FindByName("ch", eGUI_FindMode_First), eGUI_Find_Found);
    EXPECT_EQ(Settings().mPosition.Get().mFirst, 1) << "Ch 2, the first row that begins so";
    // Next searches on from the current row, so the same text moves from row 1 to row 2. The
    // search for "KICK" shows that case is ignored and that the search wraps past the last row.
    EXPECT_EQ(mPage->FindByName("ch", eGUI_FindMode_Next), eGUI_Find_Found);
    EXPECT_EQ(Settings().mPosition.Get().mFirst, 2);
    EXPECT_EQ(mPage->FindByName("KICK", eGUI_FindMode_Next), eGUI_Find_Found);
    EXPECT_EQ(Settings().mPosition.Get().mFirst, 0) << "on round to the first row";
    EXPECT_EQ(mPage->FindByName("snare", eGUI_FindMode_First), eGUI_Find_NoMatch);
    EXPECT_EQ(Settings().mPosition.Get().mFirst, 0);
}
