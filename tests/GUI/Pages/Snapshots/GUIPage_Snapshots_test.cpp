// The Snapshots page over a data model's console: how it looks with no, 20 and 999 snapshots, what
// its buttons, list, keys, scope buttons and cross-fade entry send, their enable rules, the mode
// alerts, the row layout, find and the typed position, and a long list that scrolls without
// losing a row.
#include "GUI/Pages/Snapshots/GUIPage_Snapshots.h"

#include "GUI/Pages/Snapshots/GUI_DataScopeButton.h"
#include "GUI/Pages/Snapshots/GUI_GlobalSnapshotSafe.h"
#include "GUI/Pages/Snapshots/GUI_SnapshotActions.h"
#include "GUI/Pages/Snapshots/GUI_SnapshotTable.h"
#include "GUI/Pages/Snapshots/GUI_SnapshotTimeEntries.h"
#include "GUI/Toolkit/Alerts/GUI_Alert.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenu.h"
#include "GUI/Toolkit/Tables/GUI_ScrollBar.h"
#include "GUI/Toolkit/Tables/GUI_ScrollPane.h"
#include "GUI/Toolkit/Text/GUI_TextPane.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Platform/GUI/Plt_DC.h"
#include "Platform/GUI/Plt_WindowMessages.h"
#include "tests/GUI/Kt_TextLayout.h"
#include "tests/GUI/Pages/Snapshots/Kt_SnapshotsPage.h"
#include "tests/GUI/Strips/Kt_StripPaneTest.h"
#include "tests/Platform/GUI/Kt_Pictures.h"

#include <cstring>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>

using KtSnapshots::cListTop;
using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
// Adds no members of its own: MakeSnapshots, Row, Input, Sent, Button, Disabled and TakeReports
// come from KtSnapshots::PageTest. GoogleTest builds a new fixture object for each test, so
// console values set in one test do not reach the next through the fixture.
class GUIPage_SnapshotsTest : public KtSnapshots::PageTest
{
};
} // namespace

// ---- How it looks

TEST_F(GUIPage_SnapshotsTest, TheListOfNoneTwentyAndAllSnapshotsLooksAsItsGoldenPictures)
{
    EXPECT_TRUE(Kt::MatchesGolden(PageImage(), "snapshots_page_empty"));

    // The first digit string marks the selected snapshots and the second the locked ones, a digit
    // per snapshot from number 1; the last argument is the target. Here 3, 4 and 5 are selected,
    // 13 is locked and 4 is the target.
    MakeSnapshots(20, "00111", "0000000000001", 4);
    mConsole->mLastRecalledSnapshotNumber.SetValue(2);
    mConsole->mLastRecalledSnapshotDirty.SetValue(true);
    {
        // The block ends the lock's life before PageImage draws, so it is held only while the
        // records change.
        DM_SnapshotsLock lock;
        mConsole->GetSnapshotRecordForEdit(7)->SetName(
            Cmn_String("A name that runs on far past its column"));
        // The time counts tenths of a second: 125 is shown as "12.5 s".
        mConsole->GetSnapshotRecordForEdit(4)->SetXFadeTime(125);
    }
    EXPECT_TRUE(Kt::MatchesGolden(PageImage(), "snapshots_page_twenty"));

    MakeSnapshots(999, "", "", 500);
    EXPECT_TRUE(Kt::MatchesGolden(PageImage(), "snapshots_page_full"));
}

TEST_F(GUIPage_SnapshotsTest, EveryTextStandsWholeAndClearWithShortAndLongLists)
{
    // The name cell ends long names with an ellipsis, which is its purpose.
    const std::vector<KtGUI::TextAllowance> ellipsis = {
        {"a snapshot name ends in an ellipsis", [](const GUI_DrawLedger::Text& inText)
         {
             // The cast gives null for a text drawn by another kind of pane, and such a text then
             // gets no allowance. Only a text pane with the end-ellipsis format may cut its text
             // short.
             const auto* pane = dynamic_cast<const GUI_TextPane*>(inText.pane);
             return pane != nullptr && (pane->GetFormat() & cPlt_DT_EndEllipsis) != 0;
         }}};
    GUI_DrawLedger ledger;
    // Two lengths, so that row numbers of two and of three digits are both laid out. The target
    // sits in the middle: 20 / 2 is snapshot 10 and 999 / 2 is snapshot 499, and that row gets a
    // very wide name.
    for (int32_t count : {20, 999})
    {
        SCOPED_TRACE(count);
        MakeSnapshots(count, "01", "", count / 2);
        {
            DM_SnapshotsLock lock;
            mConsole->GetSnapshotRecordForEdit(count / 2)->SetName(
                Cmn_String("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"));
        }
        Draw();
        // Drops what the first draw recorded, so the faults are judged from the second draw alone,
        // after the new list has settled.
        ledger.Clear();
        Draw();
        EXPECT_THAT(KtGUI::TextLayoutFaults(ledger, ellipsis), IsEmpty());
    }
}

// ---- The list

TEST_F(GUIPage_SnapshotsTest, APressTargetsItsRowAndModifiersEditTheSelection)
{
    MakeSnapshots(20, "001", "", 3);
    // Row counts from 0 and snapshots from 1, so Row(4) is snapshot 5. In "target 1 5" the 1 marks
    // an absolute number; the arrow keys send "target 2" with a step instead.
    const Plt_Point fifth = Row(4);
    Input().Click(fifth.x, fifth.y);
    Draw();
    EXPECT_THAT(Sent(), ElementsAre("target 1 5"));

    // Control selects another snapshot or deselects it; the target is never deselected.
    Input().KeyDown(kVK_LControl);
    // Requests are only recorded here, not applied to the console, so snapshot 3 is still the
    // target after "target 1 5" was sent. That is why this click selects 5 with command 36, while
    // the click on the third row, the target, sends nothing.
    Input().Click(fifth.x, fifth.y);
    const Plt_Point third = Row(2);
    Input().Click(third.x, third.y);
    Input().KeyUp(kVK_LControl);
    Draw();
    EXPECT_THAT(Sent(), ElementsAre("command 5 36 5 1 0"));

    // Shift: the range goes, the target stays, then target to row is selected.
    Input().KeyDown(kVK_LShift);
    const Plt_Point ninth = Row(8);
    Input().Click(ninth.x, ninth.y);
    Input().KeyUp(kVK_LShift);
    Draw();
    // Command 37 takes the first snapshot, the last one and on or off. With target 3 and a press
    // on 9, the range 3 to 3 is cleared, 3 is targeted again and 3 to 9 is selected; in another
    // order the clearing or the targeting would undo the new range.
    EXPECT_THAT(Sent(), ElementsAre("command 5 37 3 3 0", "target 1 3", "command 5 37 3 9 1"));
}

TEST_F(GUIPage_SnapshotsTest, APressOnOneOfSeveralSelectedWaitsForTheRelease)
{
    // Snapshots 5, 6 and 7 are selected. A press on 6 may be the start of a drag of the three, and
    // targeting 6 at once would reduce the selection to it, so the target request waits until the
    // button comes up without a move.
    MakeSnapshots(20, "0000111", "", 5);
    const Plt_Point sixth = Row(5);
    Input().Press(sixth.x, sixth.y);
    Draw();
    EXPECT_THAT(Sent(), IsEmpty());
    Input().Release(sixth.x, sixth.y);
    Draw();
    EXPECT_THAT(Sent(), ElementsAre("target 1 6"));
}

TEST_F(GUIPage_SnapshotsTest, DraggingTheSelectionSendsTheMoveToTheInsertionPoint)
{
    const struct
    {
        const char* name;
        int32_t dropRow; // the row whose lower half the pointer ends on
        // Rows are 20 high, so 15 and 18 lie in the lower half and insert after the row, while 2
        // lies in the upper half and inserts before it.
        int32_t dropY;   // within that row
        // The number sent is the position the block goes in front of, counted from 1. Below row
        // index 9 is after snapshot 10, so 11; after the last of 12 it is 13; above the first row
        // it is 1. Between 6 and 7, both part of the dragged block 5 to 7, nothing would change
        // and nothing is sent.
        std::vector<std::string> sent;
        int32_t dropX = 100; // across the row; the list is 360 wide
    } cases[] = {
        {"below row 10", 9, 15, {"command 5 27 11 0 0"}},
        {"into the block's own gap", 5, 15, {}},
        {"after the last row", 11, 18, {"command 5 27 13 0 0"}},
        {"above the first row", 0, 2, {"command 5 27 1 0 0"}},
        {"beside the list", 9, 15, {}, 380},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        MakeSnapshots(12, "0000111", "", 5);
        const Plt_Point from = Row(5);
        Input().Press(from.x, from.y);
        // A short move starts the drag before the pointer goes to the drop point. The pressed row
        // is one of several selected, so no target request comes before the move command.
        Input().Move(from.x, from.y + 5);
        const Plt_Point to = Row(c.dropRow, c.dropX);
        // Row gives the middle of a row, so taking off 10 leads to its top edge and dropY counts
        // from there: for dropRow 9 and dropY 15 the pointer ends 5 below the middle of the tenth
        // row.
        Input().Move(to.x, to.y - 10 + c.dropY);
        Draw();
        // Holds for the drop beside the list too: leaving the list does not end the drag, it only
        // makes the release send nothing.
        EXPECT_TRUE(mPage->GetTable()->IsDragging());
        Input().Release(to.x, to.y - 10 + c.dropY);
        Draw();
        EXPECT_FALSE(mPage->GetTable()->IsDragging());
        // Compares the whole list of sent lines, so a stray target request would fail the case as
        // well as a wrong position.
        EXPECT_EQ(Sent(), c.sent);
    }
}

TEST_F(GUIPage_SnapshotsTest, HoldingTheDragBelowTheListScrollsItARowATime)
{
    // Only the first snapshot is selected, so the press targets it at once instead of waiting for
    // the release as it does within a larger selection.
    MakeSnapshots(60, "1", "", 1);
    const Plt_Point from = Row(0);
    Input().Press(from.x, from.y);
    Input().Move(from.x, from.y + 5);
    // Below the list's last visible row.
    Input().Move(from.x, cListTop + 330);
    Draw();
    // Reaching the place below the list does not scroll by itself; the first step needs time to
    // pass.
    EXPECT_EQ(mPage->GetListScrollBar()->GetValue(), 0);
    // Moves the test's clock on, draws and returns the list's top row, so each check below reads
    // as time passed and rows scrolled.
    const auto tick = [&](uint64_t inMs)
    {
        Input().Advance(inMs);
        Draw();
        return mPage->GetListScrollBar()->GetValue();
    };
    // 329 ms and then 1 ms pin the first step to exactly 330 ms. Two more steps follow at that
    // pace before the quicker ones.
    EXPECT_EQ(tick(329), 0);
    EXPECT_EQ(tick(1), 1);
    EXPECT_EQ(tick(330), 2);
    EXPECT_EQ(tick(330), 3);
    // Then every 110 ms.
    EXPECT_EQ(tick(110), 4);
    EXPECT_EQ(tick(110), 5);
    // Five steps have scrolled the list to top row 5. The view holds 16 rows, so its last is row
    // index 20, snapshot 21, and a drop below it inserts at 22.
    Input().Release(from.x, cListTop + 330);
    Draw();
    // The press targeted the row it started on.
    EXPECT_THAT(Sent(), ElementsAre("target 1 1", "command 5 27 22 0 0"));
}

TEST_F(GUIPage_SnapshotsTest, TheKeysStepTheTargetAndPressTheButtons)
{
    MakeSnapshots(20, "0001", "", 4);
    // Undo is enabled only while there is a description of what to undo, so without this text
    // Control+U would have nothing to press.
    mConsole->mUndoDescription.SetValue(DM_Name<300>("storing Song 4"));
    Draw();
    Take();
    // The keys press the page's buttons, so the clock runs on 60 ms, as it does after the button
    // clicks in the tests below, before the sent lines are read.
    const auto control = [&](uint8_t inKey)
    {
        Input().Control(inKey);
        Input().Advance(60);
        Draw();
        return Sent();
    };
    EXPECT_THAT(control('N'), ElementsAre("command 5 0 0 0 0"));
    EXPECT_THAT(control('R'), ElementsAre("command 5 3 0 0 0"));
    // Store goes out as a pending command, which asks for confirmation first; "bypass 0" means
    // that the question is not skipped.
    EXPECT_THAT(control('S'), ElementsAre("pending 5 4 bypass 0"));
    EXPECT_THAT(control('U'), ElementsAre("command 5 16 0 0 0"));
    EXPECT_THAT(control(kVK_Subtract), IsEmpty()); // no snapshot recalled yet
    EXPECT_THAT(control(kVK_Add), ElementsAre("command 5 10 0 0 0"));
    EXPECT_THAT(control('A'), ElementsAre("command 5 37 0 0 1"));

    // The list has the focus: the arrows and page keys step the target, clamped by the data
    // model.
    const auto key = [&](uint8_t inKey)
    {
        Input().Key(inKey);
        Draw();
        return Sent();
    };
    EXPECT_THAT(key(kVK_Down), ElementsAre("target 2 1"));
    EXPECT_THAT(key(kVK_Up), ElementsAre("target 2 -1"));
    // A page is 15 rows, one less than the 16 in view, so one row stays in sight across the step.
    EXPECT_THAT(key(kVK_Next), ElementsAre("target 2 15"));
    // Home steps back by the list's full count of 20. From target 4 that is further than needed,
    // and the clamp brings it to the first snapshot.
    EXPECT_THAT(key(kVK_Home), ElementsAre("target 2 -20"));
}

TEST_F(GUIPage_SnapshotsTest, FindByNameWalksFromTheTargetRoundTheList)
{
    MakeSnapshots(3, "", "", 0, {"Intro", "Kick Drum", "KICKS"});
    GUI_SnapshotTable* table = mPage->GetTable();
    // The search ignores case: "kick" matches both "Kick Drum" and "KICKS". A match is reported by
    // the return value and targeted with a request.
    EXPECT_EQ(table->FindByName("kick", eGUI_FindMode_First), eGUI_Find_Found);
    EXPECT_THAT(Sent(), ElementsAre("target 1 2"));
    // The find only sent a request, so the test moves the target itself. Without this, the next
    // search would start from the old target and find the same snapshot again.
    mConsole->mCurrentSnapshot.SetValue(DM_SnapshotTarget{2});
    EXPECT_EQ(table->FindByName("kick", eGUI_FindMode_Next), eGUI_Find_Found);
    EXPECT_THAT(Sent(), ElementsAre("target 1 3"));
    mConsole->mCurrentSnapshot.SetValue(DM_SnapshotTarget{3});
    // From the last snapshot the walk goes on at the first, passes "Intro" and finds snapshot 2
    // again.
    EXPECT_EQ(table->FindByName("kick", eGUI_FindMode_Next), eGUI_Find_Found);
    EXPECT_THAT(Sent(), ElementsAre("target 1 2"));
    EXPECT_EQ(table->FindByName("snare", eGUI_FindMode_First), eGUI_Find_NoMatch);
    EXPECT_EQ(table->FindByNumber("3", 0), eGUI_Find_Found);
    EXPECT_EQ(table->FindByNumber("4", 0), eGUI_Find_NoMatch);
    // Covers the three searches above together: the two without a match sent nothing, and the
    // number 3 was targeted.
    EXPECT_THAT(Sent(), ElementsAre("target 1 3"));
}

TEST_F(GUIPage_SnapshotsTest, ATypedPositionMovesTheSelectionToIt)
{
    const struct
    {
        const char* selected;
        // The snapshot whose position was typed. It need not be the first of the selection, as
        // with 10 in a block of 9 and 10.
        int32_t snapshot;
        int32_t typed;
        // The position to insert before, while the moved snapshots still stand in the list. Moving
        // 3 to 12 needs 13, because its own leaving shifts the rest up by one. Typed 30 is held to
        // 20 and gives 21; typed 0 is held to 1. With 9 and 10 selected, 10 lands on 2 only if the
        // pair goes in at 1. With 2 and 5 selected, inserting at 4 gives 1, 3, 2, 5, so 5 stands
        // fourth.
        int32_t sent;
    } cases[] = {
        {"001", 3, 12, 13},
        {"001", 3, 30, 21},
        {"001", 3, 0, 1},
        // Two selected, moved up: the walk skips the selected ones it meets.
        {"0000000011", 10, 2, 1},
        {"0000000011", 9, 3, 3},
        {"0100100000", 5, 4, 4},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.selected) + " " + std::to_string(c.typed));
        MakeSnapshots(20, c.selected, "", c.snapshot);
        // Called directly, the function only works out the position, so the cases need no editor
        // and no sent lines.
        EXPECT_EQ(GUI_SnapshotMovePosition(*mConsole, c.snapshot, c.typed), c.sent);
    }
    // Typed into the row's editor, it is sent.
    MakeSnapshots(20, "001", "", 3);
    GUI_SnapshotPositionEditor* editor = mPage->GetTable()->GetPositionEditor();
    // The editor's row counts from 0, so 2 is snapshot 3. Setting its text commits it, and 12
    // becomes 13 as in the first case above.
    editor->SetRow(2);
    editor->SetText("12");
    EXPECT_THAT(Sent(), ElementsAre("command 5 27 13 0 0"));
}

TEST_F(GUIPage_SnapshotsTest, ADoubleClickedNameIsRenamedThroughTheDataModel)
{
    MakeSnapshots(20, "0001", "", 4);
    const Plt_Point name = Row(3, 60);
    // The last argument is the click count: 1, then 2 at the same point, which makes the pair a
    // double-click.
    Input().Click(name.x, name.y, 1);
    Input().Click(name.x, name.y, 2);
    Draw();
    GUI_SnapshotNameEditor* editor = mPage->GetTable()->GetNameEditor();
    EXPECT_TRUE(editor->IsEditing());
    EXPECT_STREQ(editor->GetText().c_str(), "Song 4");
    // Drops whatever the clicks sent, so that the rename stands alone in the next check.
    Take();
    editor->SetText("Verse 1");
    // The line carries the new name and, after 5 and 19, the number of the snapshot that is
    // renamed.
    EXPECT_THAT(Sent(), ElementsAre("text Verse 1|5|19|4|0|0"));

    // A locked target is not edited: the locked notice fires instead.
    MakeSnapshots(20, "0001", "0001", 4);
    // Ends the edit of the first half, so the IsEditing check below can only speak of the locked
    // row.
    editor->EndEdit();
    // The call returns true although no editor opens, so its result says that the position was
    // dealt with, not that an edit began. The point is in the table's own coordinates, 5 down in
    // row index 3.
    EXPECT_TRUE(mPage->GetTable()->StartEditAt(3, 60, 3 * 20 + 5));
    EXPECT_FALSE(editor->IsEditing());
    EXPECT_THAT(Sent(), ElementsAre("locked notice"));
}

TEST_F(GUIPage_SnapshotsTest, ADoubleClickedTimeCodeOrTempoIsEditedInPlaceForItsSnapshot)
{
    // Snapshot 4 is the unlocked target and snapshot 8 the locked one. The time code mode and tap
    // tempo must both be on below, since their columns show only then.
    MakeSnapshots(20, "0001", "00000001", 4);
    mConsole->mMTCMode.SetValue(1);
    mConsole->mMTCFrameRate.SetValue(1);
    DM_TapTempoEnabled(*mConsole).SetValue(true);
    {
        DM_SnapshotsLock lock;
        mConsole->GetSnapshotRecordForEdit(4)->SetTimeCode(DM_TimeCode::Make(1, 2, 3, 4, 1));
    }
    // Tempo, time code, markers, MIDI status as 0s and 1s.
    const auto show = [&](const std::string& inColumns)
    {
        for (int32_t c = 0; c < 4; ++c)
            mConsole->mSnapshotListColumns[c].SetValue(inColumns[size_t(c)] == '1');
        // The options were written straight to the console, so the page is told to lay its rows
        // out again before the draw.
        mPage->OnSnapshotTableFlagBChanged();
        Draw();
    };
    const auto doubleClick = [&](int32_t inRow, int32_t inX)
    {
        const Plt_Point point = Row(inRow, inX);
        Input().Click(point.x, point.y, 1);
        Input().Click(point.x, point.y, 2);
        Draw();
        // What the presses sent besides targeting the row.
        std::vector<std::string> sent;
        // rfind with position 0 matches only at the start of the line, so just the target requests
        // are left out and an edit command or the locked notice stays in the result.
        for (const std::string& line : Sent())
            if (line.rfind("target ", 0) != 0)
                sent.push_back(line);
        return sent;
    };
    GUI_SnapshotTable* table = mPage->GetTable();
    GUI_SnapshotTimeCodeEntry* timeCode = table->GetTimeCodeEntry();
    GUI_SnapshotTempoEntry* tempo = table->GetTempoEntry();
    // The entries are dereferenced all through the rest of the test, so a null ends it here.
    ASSERT_NE(timeCode, nullptr);
    ASSERT_NE(tempo, nullptr);

    // The time column of markers and time code: x 209, 86 wide.
    show("0110");
    // 250 lies inside the column, which runs from 209 to 295, and row index 3 is snapshot 4.
    EXPECT_THAT(doubleClick(3, 250), IsEmpty());
    EXPECT_TRUE(timeCode->IsVisible(false));
    EXPECT_TRUE(timeCode->IsEditing());
    EXPECT_EQ(timeCode->GetEdited(), DM_TimeCode::Make(1, 2, 3, 4, 1));
    EXPECT_TRUE(Kt::MatchesGolden(PageImage(), "snapshots_page_time_code_entry"));
    timeCode->SelectDefault();
    // Eight digits without separators fill the fields two at a time: 12, 34, 56 and 12.
    Input().Type("12345612");
    Input().Key(kVK_Return);
    Draw();
    EXPECT_THAT(Sent(),
                ElementsAre("command 5 22 4 " +
                            std::to_string(DM_TimeCode::Make(12, 34, 56, 12, 1).mValue) + " 0"));
    // Return has to hide the entry as well as end the edit, or it would go on covering its cell.
    EXPECT_FALSE(timeCode->IsVisible(false));
    EXPECT_FALSE(timeCode->IsEditing());

    // Escape drops the typing and puts back the time code the edit began with; a locked snapshot
    // fires the locked notice instead of editing.
    doubleClick(3, 250);
    Input().Type("5");
    Input().Key(kVK_Escape);
    Draw();
    // Escape sends a command too, with the old value. That is still 01:02:03:04 because the
    // request above was recorded and not applied to the record.
    EXPECT_THAT(Sent(),
                ElementsAre("command 5 22 4 " +
                            std::to_string(DM_TimeCode::Make(1, 2, 3, 4, 1).mValue) + " 0"));
    EXPECT_FALSE(timeCode->IsVisible(false));
    // Row index 7 is snapshot 8, the locked one.
    EXPECT_THAT(doubleClick(7, 250), ElementsAre("locked notice"));
    EXPECT_FALSE(timeCode->IsVisible(false));

    // The tempo column of tempo and markers: x 225, 70 wide; the tempo is typed in its format.
    show("1010");
    EXPECT_THAT(doubleClick(5, 260), IsEmpty());
    EXPECT_TRUE(tempo->IsEditing());
    EXPECT_FALSE(timeCode->IsVisible(false));
    Input().Type("90");
    Input().Key(kVK_Return);
    Draw();
    // Tempo is sent in thousandths, so 90 becomes 90000. Row index 5 is snapshot 6.
    EXPECT_THAT(Sent(), ElementsAre("command 5 40 6 90000 0"));
    EXPECT_FALSE(tempo->IsVisible(false));

    // Without tap tempo the column shows nothing to edit.
    DM_TapTempoEnabled(*mConsole).SetValue(false);
    show("1010");
    EXPECT_THAT(doubleClick(5, 260), IsEmpty());
    EXPECT_FALSE(tempo->IsVisible(false));
}

TEST_F(GUIPage_SnapshotsTest, ARowsTempoStepsByItsFormat)
{
    MakeSnapshots(3);
    GUI_SnapshotTempoNI tempo;
    // In thousandths these limits are tempos of 20 and 300.
    EXPECT_EQ(tempo.GetMinimum(), 20000);
    EXPECT_EQ(tempo.GetMaximum(), 300000);
    const struct
    {
        ETapTempoFormat format;
        bool fine;
        // The format sets the size of both steps: 1000 is the fine step in format 0 but the coarse
        // one in format 1.
        int32_t step;
    } cases[] = {{ETapTempoFormat(0), true, 1000},
                 {ETapTempoFormat(0), false, 10000},
                 {ETapTempoFormat(1), true, 67},
                 {ETapTempoFormat(1), false, 1000}};
    for (const auto& c : cases)
    {
        mConsole->mTapTempoFormat.SetValue(c.format);
        EXPECT_EQ(tempo.GetStepSize(c.fine), c.step) << c.format << " " << c.fine;
    }
    // A row beyond the list sends nothing.
    tempo.SetRow(5);
    // The list has rows 0 to 2. The value is within the limits, so the row alone is what stops it.
    tempo.SetValue(100000);
    EXPECT_THAT(Sent(), IsEmpty());
}

TEST_F(GUIPage_SnapshotsTest, TheContextMenuOffersWhatTheConsoleAllowsAndSendsTheChoice)
{
    GUI_SnapshotTable* table = mPage->GetTable();
    const auto items = [&]
    {
        // The caller owns the menu that BuildContextMenu returns. It is built anew for each call,
        // so the console values set between the checks show in the items.
        std::unique_ptr<GUI_PopupMenu> menu(table->BuildContextMenu());
        return KtStrip::MenuItems(*menu);
    };
    MakeSnapshots(20, "01", "", 2);
    // "(off)" marks a disabled item. Deselect All is off because the target is the only snapshot
    // selected, and the time code and tempo items are off until their features are switched on.
    EXPECT_THAT(items(),
                ElementsAre("Rename", "Duplicate", "Delete", "-", "Show MIDI Message Status",
                            "Show Time Code (off)", "Show Tempo (off)", "Show Markers", "-",
                            "Select All", "Deselect All (off)"));
    // The choice is told by the item's text, so a changed label has to change here and in the
    // table together. Delete asks for confirmation, while Duplicate below is sent straight away.
    table->OnPopupText("Delete", 0, 0);
    EXPECT_THAT(Sent(), ElementsAre("pending 5 2 bypass 0"));
    table->OnPopupText("Duplicate", 0, 0);
    table->OnPopupText("Select All", 0, 0);
    EXPECT_THAT(Sent(), ElementsAre("command 5 1 0 0 0", "command 5 37 0 0 1"));

    // Several selected, all of the list: Deselect All leaves the target alone selected.
    MakeSnapshots(3, "111", "", 2);
    EXPECT_THAT(items(),
                ElementsAre("Rename", "Duplicate", "Delete", "-", "Show MIDI Message Status",
                            "Show Time Code (off)", "Show Tempo (off)", "Show Markers", "-",
                            "Select All (off)", "Deselect All"));
    table->OnPopupText("Deselect All", 0, 0);
    EXPECT_THAT(Sent(), ElementsAre("target 1 2"));

    // Edit mode keeps the list as it is; the snapshot system off offers nothing.
    mConsole->mSnapshotEditModeActive.SetValue(true);
    // The three snapshots are still selected, so Deselect All stays on. Renaming is allowed in
    // edit mode; duplicating, deleting and Select All are not.
    EXPECT_THAT(items(),
                ElementsAre("Rename", "Duplicate (off)", "Delete (off)", "-",
                            "Show MIDI Message Status", "Show Time Code (off)", "Show Tempo (off)",
                            "Show Markers", "-", "Select All (off)", "Deselect All"));
    // Cleared before the next switch is set, so that each state is checked on its own.
    mConsole->mSnapshotEditModeActive.SetValue(false);
    mConsole->mSnapshotSystemIsDisabled.SetValue(true);
    // The MIDI status item is the only one that stays enabled with the system off.
    EXPECT_THAT(items(),
                ElementsAre("Rename (off)", "Duplicate (off)", "Delete (off)", "-",
                            "Show MIDI Message Status", "Show Time Code (off)", "Show Tempo (off)",
                            "Show Markers (off)", "-", "Select All (off)", "Deselect All (off)"));
    mConsole->mSnapshotSystemIsDisabled.SetValue(false);

    // A right press on a row acts as a left press first: an unselected row becomes the target.
    MakeSnapshots(20, "01", "", 2);
    const Plt_Point third = Row(2);
    Input().Press(third.x, third.y, Plt_RawInput::eButton_Right);
    Input().Release(third.x, third.y, Plt_RawInput::eButton_Right);
    Draw();
    EXPECT_THAT(Sent(), ElementsAre("target 1 3"));
}

// The right press posts the menu's command with what the press saw; the menu opens when the
// application runs it, after the press, at the press point and with the time code of the press.
TEST_F(GUIPage_SnapshotsTest, TheContextMenuOpensFromItsDeferredCommandWithThePressesValues)
{
    GUI_SnapshotTable* table = mPage->GetTable();
    MakeSnapshots(20, "01", "", 2);
    mConsole->mMTCMode.SetValue(1);
    DM_SnapshotListColumn(*mConsole, eSnapshotListColumn_TimeCode).SetValue(true);
    mConsole->SetCurrentTimeCodeWord(DM_TimeCode{0x01020304});
    const Plt_Point third = Row(2);
    Input().Press(third.x, third.y, Plt_RawInput::eButton_Right);
    Input().Release(third.x, third.y, Plt_RawInput::eButton_Right);
    Draw();
    EXPECT_FALSE(GUI_PopupMenu::IsMenuOpen()) << "not inside the press";
    // Drops the target request that the press on the unselected row sent.
    Sent();
    // The time code runs on between the press and the command. If the menu read the console when
    // it opens, it would offer 05:06:07:08 instead of the time of the press.
    mConsole->SetCurrentTimeCodeWord(DM_TimeCode{0x05060708});
    // The count shows that press and release together posted one command, not one each.
    EXPECT_EQ(mShell.RunPostedCommands(), 1u);
    ASSERT_TRUE(GUI_PopupMenu::IsMenuOpen());
    // One pixel inside the press point, which is the menu's top left corner, so the window found
    // there is the menu itself.
    const Plt_Window* menu = Input().System().WindowFromPoint({third.x + 1, third.y + 1});
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetWindowRect().left, third.x);
    EXPECT_EQ(menu->GetWindowRect().top, third.y);
    GUI_PopupMenu::CloseOpenMenu();
    Draw();
    table->OnPopupText("Set Time Code to 01:02:03:04", 0, 0);
    // One byte for each field: 0x01020304 reads 01:02:03:04 and is 16909060 in decimal.
    EXPECT_THAT(Sent(), ElementsAre("command 5 23 16909060 0 0"));

    // A malformed command opens nothing.
    TakeReports();
    for (const char* malformed : {"", "12", "\r3\r4\r5"})
    {
        // Dispatch returns true even for malformed text, because the command key has a handler.
        // The failure shows only in the report and in the menu staying closed.
        EXPECT_TRUE(
            GUI_CommandHandler::Dispatch(table->GetMenuCommand().GetCommandKey(), 0, malformed));
        EXPECT_FALSE(GUI_PopupMenu::IsMenuOpen()) << malformed;
        // The report quotes the checked expression word for word, so renaming a variable or
        // changing the order of the Pop calls in the handler means changing this text too.
        EXPECT_THAT(TakeReports(),
                    testing::HasSubstr(
                        "'arg.Pop(row) && arg.Pop(y) && arg.Pop(x) && arg.Pop(raw_tc)' failed"))
            << malformed;
    }
    // The command's own text opens it.
    EXPECT_TRUE(GUI_CommandHandler::Dispatch(table->GetMenuCommand().GetCommandKey(), 0,
                                             GUI_SnapshotTable::MenuCommandText({}, 5, 6, 0)));
    // Text built by MenuCommandText is accepted by the handler, which keeps the writer and the
    // reader of the four values in step.
    EXPECT_TRUE(GUI_PopupMenu::IsMenuOpen());
    // The open menu is reached through static functions, not through the page, so it is closed
    // here rather than left for a later check to find.
    GUI_PopupMenu::CloseOpenMenu();
    Draw();
}

TEST_F(GUIPage_SnapshotsTest, TheContextMenuShowsAndHidesTheColumnsAndSetsTheTimes)
{
    GUI_SnapshotTable* table = mPage->GetTable();
    const auto items = [&](uint32_t inTimeCode = 0)
    {
        std::unique_ptr<GUI_PopupMenu> menu(table->BuildContextMenu(DM_TimeCode{inTimeCode}));
        // The four lines skipped at the front are Rename, Duplicate, Delete and a separator; the
        // three at the end are a separator, Select All and Deselect All.
        std::vector<std::string> lines = KtStrip::MenuItems(*menu);
        // The items between the commands and the selection.
        return std::vector<std::string>(lines.begin() + 4, lines.end() - 3);
    };
    // The console's column options (tempo, time code, markers, MIDI status) as 0s and 1s.
    const auto show = [&](const std::string& inColumns)
    {
        // The page need not be told here, because the menu reads the options when it is built.
        for (int32_t c = 0; c < 4; ++c)
            mConsole->mSnapshotListColumns[c].SetValue(inColumns[size_t(c)] == '1');
    };
    const auto choose = [&](const char* inItem)
    {
        table->OnPopupText(inItem, 0, 0);
        return Sent();
    };
    MakeSnapshots(20, "01", "", 2);
    mConsole->mMTCMode.SetValue(1);
    DM_TapTempoEnabled(*mConsole).SetValue(true);
    // The line gives the column's index and its new state; the indices follow the order tempo 0,
    // time code 1, markers 2, MIDI status 3.
    EXPECT_THAT(choose("Show MIDI Message Status"), ElementsAre("column 3 1"));
    EXPECT_THAT(choose("Show Markers"), ElementsAre("column 2 1"));
    // Time code and tempo share a column, so showing one also sends the other's option as off; a
    // single message could leave both on.
    EXPECT_THAT(choose("Show Time Code"), ElementsAre("column 0 0", "column 1 1"));
    EXPECT_THAT(choose("Show Tempo"), ElementsAre("column 0 1", "column 1 0"));
    show("0011");
    EXPECT_THAT(items(), ElementsAre("Hide MIDI Message Status", "Show Time Code", "Show Tempo",
                                     "Hide Markers"));
    EXPECT_THAT(choose("Hide MIDI Message Status"), ElementsAre("column 3 0"));
    EXPECT_THAT(choose("Hide Markers"), ElementsAre("column 2 0"));

    // Time code and tempo take turns in one column; the time items set the selected snapshots.
    show("0111");
    EXPECT_THAT(items(0x01020304),
                ElementsAre("Set Time Code to 01:02:03:04", "Re-sort All by Time Code", "-",
                            "Hide MIDI Message Status", "Hide Time Code", "Show Tempo",
                            "Hide Markers"));
    EXPECT_THAT(choose("Set Time Code to 01:02:03:04"), ElementsAre("command 5 23 16909060 0 0"));
    EXPECT_THAT(choose("Re-sort All by Time Code"), ElementsAre("command 5 28 0 0 0"));
    // Hiding the shared column switches both options off, whichever of the two was shown.
    EXPECT_THAT(choose("Hide Time Code"), ElementsAre("column 0 0", "column 1 0"));
    show("1011");
    mConsole->mTapTempo.SetValue(100000);
    // The label is put together with the console's own value text, so the check holds whatever
    // format the tempo is shown in.
    const std::string setTempo =
        "Set Tempo to " + std::string(mConsole->mTapTempo.GetValueText(100000).c_str());
    EXPECT_THAT(items(), ElementsAre(setTempo, "-", "Hide MIDI Message Status", "Show Time Code",
                                     "Hide Tempo", "Hide Markers"));
    EXPECT_THAT(choose(setTempo.c_str()), ElementsAre("command 5 41 100000 0 0"));
    EXPECT_THAT(choose("Hide Tempo"), ElementsAre("column 0 0", "column 1 0"));

    // Without time code or tap tempo their items wait, and their column stays hidden.
    show("1100");
    mConsole->mMTCMode.SetValue(0);
    DM_TapTempoEnabled(*mConsole).SetValue(false);
    // Both options are set on, yet the items read "Show" and are off: an option counts only while
    // its feature runs.
    EXPECT_THAT(items(), ElementsAre("Show MIDI Message Status", "Show Time Code (off)",
                                     "Show Tempo (off)", "Show Markers"));
}

TEST_F(GUIPage_SnapshotsTest, TheColumnOptionsLayTheRowsOut)
{
    MakeSnapshots(20, "01", "", 2);
    {
        DM_SnapshotsLock lock;
        DM_Snapshot* snapshot = mConsole->GetSnapshotRecordForEdit(3);
        snapshot->SetTimeCode(DM_TimeCode{0x0A0B0C0D});
    }
    mConsole->mMTCMode.SetValue(1);
    for (ESnapshotListColumn shown : {eSnapshotListColumn_TimeCode, eSnapshotListColumn_Markers,
                                      eSnapshotListColumn_MIDIStatus})
    {
        // The three options are switched on one after the other, with the page told after each, so
        // the final layout must not depend on passing through the ones in between.
        DM_SnapshotListColumn(*mConsole, shown).SetValue(true);
        mPage->OnSnapshotTableFlagCChanged();
    }
    const GUI_SnapshotRowLayout& layout = mPage->GetTable()->GetRowLayout();
    // The same numbers as the row with markers, time code and MIDI in
    // TheRowLaysOutItsColumnsForTheOptions; here they show that the table reads the console's
    // options.
    EXPECT_EQ(layout.markerX, 321);
    EXPECT_EQ(layout.timeCodeTriggerX, 298);
    EXPECT_EQ(layout.midiStatusX, 186);
    EXPECT_TRUE(Kt::MatchesGolden(PageImage(), "snapshots_page_columns"));
}

TEST_F(GUIPage_SnapshotsTest, ALongListScrollsWithoutLosingARow)
{
    MakeSnapshots(999, "", "", 1);
    GUI_ScrollBar* bar = mPage->GetListScrollBar();
    GUI_SnapshotTable* table = mPage->GetTable();
    EXPECT_EQ(table->GetRowCount(), 999);
    // The steps add up to 832 before the 1000, which would lead to 1832, past the end of 999 rows;
    // -2000 likewise runs past the start. The small steps move by less than a view and the large
    // ones replace its rows altogether.
    for (int32_t step : {1, 15, 16, 300, 500, 1000, -7, -2000})
    {
        SCOPED_TRACE(step);
        bar->ScrollBy(step);
        Draw();
        const int32_t top = mPage->GetListScroller()->GetScrollOffsetSteps().y;
        // The scroller and the bar each hold a position, and a clamp applied to only one of them
        // would part them.
        EXPECT_EQ(top, bar->GetValue());
        // Every row of the view has its pane, showing its own snapshot.
        for (int32_t row = top; row < std::min(top + 16, 999); ++row)
        {
            auto* pane = static_cast<GUI_SnapshotCellPane*>(table->GetCellPane(row, 0));
            ASSERT_NE(pane, nullptr) << row;
            // Row and name are both checked, so a pane that shows another row's snapshot after a
            // jump is caught.
            EXPECT_EQ(pane->GetRow(), row);
            EXPECT_TRUE(pane->IsVisible(true)) << row;
            EXPECT_EQ(pane->GetNameCell()->GetText(),
                      Cmn_String(("Song " + std::to_string(row + 1)).c_str()));
        }
    }
}

TEST_F(GUIPage_SnapshotsTest, APivotRowHoldsTheCurrentSnapshotAtIt)
{
    MakeSnapshots(40, "", "", 1);
    GUI_ScrollBar* bar = mPage->GetListScrollBar();
    GUI_SnapshotTable* table = mPage->GetTable();
    GUI_Pane* marker = mPage->GetNamedPane("mPivotMarker");
    // The row of the view that snapshot n stands in.
    const auto viewRow = [&](int32_t inSnapshot)
    {
        Draw();
        const int32_t top = mPage->GetListScroller()->GetScrollOffsetSteps().y;
        // The table's own offset in rows, plus the snapshot's row, less the rows scrolled away.
        // With pivot 3 the table starts at 60, so snapshot 30 gives 3 + 29 - top, which is 3 when
        // the top is 29.
        return (table->GetPosition().y / GUI_SnapshotTable::cRowHeight + inSnapshot - 1) - top;
    };
    const auto setPivot = [&](int32_t inRow)
    {
        // Writing the setting alone is not enough: page command 96 makes the page take it up.
        DM_SnapshotSetting(*mConsole).SetValue(inRow);
        mPage->OnPageCommand(96);
    };
    const auto recall = [&](int32_t inSnapshot)
    {
        // The console value comes first and the notice second, so the page finds the new number
        // when it is told.
        mConsole->mLastRecalledSnapshotNumber.SetValue(inSnapshot);
        mPage->OnSnapshotPositionChanged(inSnapshot);
    };
    EXPECT_FALSE(marker->IsVisible(false));
    recall(30);
    EXPECT_EQ(bar->GetValue(), 0) << "no pivot: the list stays where it is";

    setPivot(3);
    EXPECT_TRUE(marker->IsVisible(false));
    EXPECT_EQ(table->GetPosition().y, 60);
    // 300 is 15 rows of 20: 3 above the list and 12 below it in a view of 16. This spare room lets
    // the first and the last snapshot reach the pivot row.
    EXPECT_EQ(mPage->GetTableHolder()->GetVerticalOffset(), 300);
    EXPECT_EQ(viewRow(30), 3);
    // 1 and 40 are the ends of the list, which could not stand at row 3 without the added room.
    for (int32_t current : {12, 1, 40})
    {
        SCOPED_TRACE(current);
        recall(current);
        EXPECT_EQ(viewRow(current), 3);
    }
    // A pivot beyond the view is refused and moves nothing.
    setPivot(16);
    // The view's 16 rows count from 0 to 15, so 16 is the first value refused. The refusal is
    // reported and pivot 3 stays in force.
    EXPECT_THAT(TakeReports(), testing::HasSubstr("'pivotIndex < numVisibleRows' failed"));
    EXPECT_EQ(table->GetPosition().y, 60);
    EXPECT_EQ(viewRow(40), 3);

    // -1 switches the pivot off, which also takes the added room away again.
    setPivot(-1);
    EXPECT_FALSE(marker->IsVisible(false));
    EXPECT_EQ(table->GetPosition().y, 0);
    EXPECT_EQ(mPage->GetTableHolder()->GetVerticalOffset(), 0);
    // The global view's list follows the pivot too.
    setPivot(0);
    EXPECT_EQ(mPage->GetGlobalSnapshotSafe()->GetTable()->GetPosition().y, 0);
    // With pivot 0 the table's position is 0, the same as with no pivot, so only the marker proves
    // that it is on.
    EXPECT_TRUE(mPage->GetGlobalSnapshotSafe()->GetNamedPane("mPivotMarker")->IsVisible(false));
}

// ---- Buttons

TEST_F(GUIPage_SnapshotsTest, TheCommandButtonsFollowTheirEnableRules)
{
    // No snapshots: only New and Preview are enabled, Undo follows its text.
    for (const char* name :
         {"mSnapshotRecall", "mSnapshotStore", "mSnapshotPropagate", "mSnapshotEdit",
          "mSnapshotDuplicate", "mSnapshotClear", "mSnapshotDelete", "mPrevButton", "mNextButton",
          "mDataScopeAllButton", "mDataScopeNoneButton", "mSnapshotUndo"})
        EXPECT_TRUE(Disabled(name)) << name;
    EXPECT_FALSE(Disabled("mSnapshotNew"));
    EXPECT_FALSE(Disabled("mPreviewMode"));

    // 999 snapshots fill the list, so New goes off.
    MakeSnapshots(999, "", "", 1);
    EXPECT_TRUE(Disabled("mSnapshotNew"));
    MakeSnapshots(998, "1", "", 1);
    // One copy brings 998 to 999, which still fits. With two selected it would be 1000, so
    // Duplicate goes off below.
    EXPECT_FALSE(Disabled("mSnapshotDuplicate"));
    MakeSnapshots(998, "11", "", 1);
    EXPECT_TRUE(Disabled("mSnapshotDuplicate"));

    // A locked target: Store, Clear and Delete are off, though another selected one is not
    // locked.
    MakeSnapshots(20, "011", "01", 2);
    for (const char* name : {"mSnapshotStore", "mSnapshotClear", "mSnapshotDelete"})
        EXPECT_TRUE(Disabled(name)) << name;
    // The lock guards against changes to the snapshot; recalling it stays possible.
    EXPECT_FALSE(Disabled("mSnapshotRecall"));

    // Edit mode: the commands that recall or change the list are off.
    MakeSnapshots(20, "01", "", 2);
    mConsole->mSnapshotEditModeActive.SetValue(true);
    for (const char* name : {"mSnapshotNew", "mSnapshotRecall", "mSnapshotStore",
                             "mSnapshotDuplicate", "mSnapshotPropagate"})
        EXPECT_TRUE(Disabled(name)) << name;
    // The scope can still be edited in edit mode, unlike when there are no snapshots.
    EXPECT_FALSE(Disabled("mDataScopeAllButton"));
    mConsole->mSnapshotEditModeActive.SetValue(false);

    // The snapshot system switched off disables everything.
    mConsole->mSnapshotSystemIsDisabled.SetValue(true);
    for (const char* name : {"mSnapshotNew", "mPreviewMode", "mSnapshotRecall", "mAbsoluteEdit"})
        EXPECT_TRUE(Disabled(name)) << name;
    mConsole->mSnapshotSystemIsDisabled.SetValue(false);
}

TEST_F(GUIPage_SnapshotsTest, StoreClearAndDeleteAskForTheConfirmation)
{
    MakeSnapshots(20, "01", "", 2);
    // Clicks the named button, lets 60 ms pass and returns what was sent since the last check.
    const auto press = [&](const char* inName)
    {
        Button(inName)->Click(0);
        Input().Advance(60);
        Draw();
        return Sent();
    };
    EXPECT_THAT(press("mSnapshotStore"), ElementsAre("pending 5 4 bypass 0"));
    EXPECT_THAT(press("mSnapshotClear"), ElementsAre("pending 5 6 bypass 0"));
    EXPECT_THAT(press("mSnapshotDelete"), ElementsAre("pending 5 2 bypass 0"));

    // Alt held, on the keyboard or the surface: no question.
    for (int32_t which = 0; which < cDM_ResetToDefaultSwitchCount; ++which)
    {
        // Each switch is set alone and cleared again, so each one has to skip the question without
        // help from the others.
        mConsole->mStateSwitches[cDM_FirstResetToDefaultSwitch + which].SetValue(true);
        EXPECT_THAT(press("mSnapshotStore"), ElementsAre("pending 5 4 bypass 1"));
        mConsole->mStateSwitches[cDM_FirstResetToDefaultSwitch + which].SetValue(false);
    }

    // Every selected snapshot locked: nothing is asked, the locked notice fires.
    MakeSnapshots(20, "0011", "0011", 1);
    // Snapshots 3 and 4 are selected and locked while the target, 1, is not. The button follows
    // the target's lock and so stays enabled; the press looks at the selection and finds nothing
    // it may delete.
    EXPECT_THAT(press("mSnapshotDelete"), ElementsAre("locked notice"));
}

TEST_F(GUIPage_SnapshotsTest, EditAndPropagateModesShowTheirButtonsAndAlerts)
{
    MakeSnapshots(5, "1", "", 1);
    EXPECT_TRUE(Button("mSnapshotEdit")->IsVisible(true));
    EXPECT_FALSE(Button("mAbsoluteEdit")->IsVisible(true));
    Button("mSnapshotEdit")->Click(0);
    Input().Advance(60);
    Draw();
    // Only the kind of message is checked: one property request and no snapshot command.
    EXPECT_THAT(Sent(), ElementsAre(testing::StartsWith("property ")));

    // The click only asked for the mode, so the test plays the console's part: it sets the value
    // and then tells the page.
    mConsole->mSnapshotEditModeActive.SetValue(true);
    mPage->OnEditModeChanged(true);
    EXPECT_FALSE(Button("mSnapshotEdit")->IsVisible(true));
    EXPECT_TRUE(Button("mAbsoluteEdit")->IsVisible(true));
    EXPECT_TRUE(Button("mRelativeEdit")->IsVisible(true));
    GUI_Alert* edit = mPage->GetEditModeAlert();
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->IsOpen());
    EXPECT_STREQ(edit->GetTitle().c_str(), "In Edit Mode");
    // The alert's button sends a command and leaves the mode alone. The alert closes once the
    // console reports the mode as off, which the test does next.
    edit->OnRightButton();
    EXPECT_THAT(Sent(), ElementsAre("command 5 17 1 0 0"));
    mConsole->mSnapshotEditModeActive.SetValue(false);
    mPage->OnEditModeChanged(false);
    EXPECT_FALSE(edit->IsOpen());
    EXPECT_TRUE(Button("mSnapshotEdit")->IsVisible(true));

    // Propagate mode: the overlay, the alert and the plug-ins scope button off.
    mConsole->mPropagateModeActive.SetValue(true);
    // Setting the console value is enough here; unlike edit mode, no call to the page is needed.
    EXPECT_TRUE(mPage->GetNamedPane("mPropagateOverlay")->IsVisible(true));
    GUI_Alert* propagate = mPage->GetPropagateModeAlert();
    ASSERT_NE(propagate, nullptr);
    EXPECT_TRUE(propagate->IsOpen());
    // An exact match for each button: the plug-ins one must be disabled and the others must not
    // be.
    for (GUI_DataScopeButton* scope : mPage->GetScopeButtons())
        EXPECT_EQ(scope->IsDisabled(), scope->GetBit() == eSnapshotScopeBit_PlugIns);
    // Drops anything sent while the mode came on, so that only the button's command is left below.
    Take();
    Button("mSnapshotPropagate")->Click(0);
    Input().Advance(60);
    EXPECT_THAT(Sent(), ElementsAre("command 5 7 0 0 0"));
    mConsole->mPropagateModeActive.SetValue(false);
    EXPECT_FALSE(mPage->GetNamedPane("mPropagateOverlay")->IsVisible(true));
    EXPECT_FALSE(propagate->IsOpen());
}

TEST_F(GUIPage_SnapshotsTest, AScopeButtonShowsTheConsolesBitAndAsksForItsToggle)
{
    MakeSnapshots(5, "1", "", 1);
    GUI_DataScopeButton* fader = nullptr;
    for (GUI_DataScopeButton* scope : mPage->GetScopeButtons())
        if (scope->GetBit() == eSnapshotScopeBit_Fader)
            fader = scope;
    ASSERT_NE(fader, nullptr);
    // Starts from the console's current scope and changes one bit of it, so the other scope
    // buttons keep their state.
    DM_SnapshotDataTypeScope scope = mConsole->mEditedDataTypeScope.GetValue();
    for (bool on : {false, true})
    {
        scope.Set(eSnapshotScopeBit_Fader, on);
        mConsole->mEditedDataTypeScope.SetValue(scope);
        EXPECT_EQ(fader->GetValue(), on);
        fader->OnPress(0);
        fader->OnRelease();
        // The command names the bit, 7, and the state asked for, the opposite of the one shown: 1
        // while it is off and 0 while it is on.
        EXPECT_THAT(Sent(), ElementsAre("command 5 38 7 " + std::to_string(on ? 0 : 1) + " 0"));
        // The button shows what the console reports, not its own toggle.
        EXPECT_EQ(fader->GetValue(), on);
    }
}

TEST_F(GUIPage_SnapshotsTest, TheConfigurationChoosesTheMatrixZKVCAAndInsertButtons)
{
    const auto shown = [&](int32_t inBit, bool inWide)
    {
        // Matrix and VCA each have a narrow and a wide button for the same bit, so the width tells
        // them apart, with 58 as the widest narrow one. A bit without a button of the asked kind
        // counts as not shown.
        for (GUI_DataScopeButton* scope : mPage->GetScopeButtons())
            if (scope->GetBit() == inBit && (scope->GetWidth() > 58) == inWide)
                return scope->IsVisible(true);
        return false;
    };
    CME_HWEnvironment environment = mConsole->mCurrentHWEnvironment.GetValue();
    mPage->OnHWEnvironmentChanged(&environment);
    // The expected values come from the console and its environment, so the checks hold whichever
    // configuration the fixture starts with.
    const bool zk = mConsole->GetNumberStrips(eStripType_Output_ZK) >= 1;
    EXPECT_EQ(shown(eSnapshotScopeBit_ZK, false), zk);
    // The wide Matrix button is shown when there is no ZK; otherwise the narrow one stands beside
    // the ZK button.
    EXPECT_EQ(shown(eSnapshotScopeBit_Matrix, true), !zk);
    EXPECT_EQ(shown(eSnapshotScopeBit_Matrix, false), zk);
    const bool inserts = environment.FeatureIsSupported(20);
    EXPECT_EQ(shown(eSnapshotScopeBit_HWInsert, false), inserts);
    EXPECT_EQ(shown(eSnapshotScopeBit_VCA, true), !inserts);
    EXPECT_EQ(shown(eSnapshotScopeBit_VCA, false), inserts);
}

// ---- Rows

TEST_F(GUIPage_SnapshotsTest, TheRowLaysOutItsColumnsForTheOptions)
{
    const struct
    {
        const char* name;
        // In the order tempo, time code, markers, MIDI status.
        GUI_SnapshotColumns columns;
        int32_t timeCodeMode;
        // -1 stands for a column that is not shown. The numbers hang together: events start 39
        // after the name's width (280 and 319, 147 and 186, 124 and 163), and adding the MIDI
        // column takes 23 from the name.
        int32_t nameWidth, events, midi, time, timeWidth, trigger, marker;
    } cases[] = {
        {"none", {}, 1, 280, 319, -1, -1, 0, -1, -1},
        {"markers and time code", {false, true, true, false}, 1, 147, 186, -1, 209, 86, 298, 321},
        {"markers, time code and MIDI",
         {false, true, true, true},
         1,
         124,
         163,
         186,
         209,
         86,
         298,
         321},
        {"time code while the mode is off",
         {false, true, false, false},
         0,
         280,
         319,
         -1,
         -1,
         0,
         -1,
         -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const GUI_SnapshotRowLayout layout =
            GUI_LayOutSnapshotRow(c.columns, false, c.timeCodeMode);
        EXPECT_EQ(layout.nameWidth, c.nameWidth);
        EXPECT_EQ(layout.eventsX, c.events);
        EXPECT_EQ(layout.midiStatusX, c.midi);
        EXPECT_EQ(layout.timeX, c.time);
        // Without a time column its width has no meaning, so the 0 in those cases is not compared.
        if (c.time >= 0)
        {
            EXPECT_EQ(layout.timeWidth, c.timeWidth);
        }
        EXPECT_EQ(layout.timeCodeTriggerX, c.trigger);
        EXPECT_EQ(layout.markerX, c.marker);
    }
    // Tempo wins over time code, and only while tap tempo is on.
    const GUI_SnapshotRowLayout tempo = GUI_LayOutSnapshotRow({true, true, false, false}, true, 1);
    EXPECT_EQ(tempo.tempoScopeX, 319);
    EXPECT_EQ(tempo.timeCodeTriggerX, -1);
    // The column ends 3 before its scope mark: 246 + 70 + 3 is 319. Time code keeps the same gap,
    // with 209 + 86 + 3 giving 298.
    EXPECT_EQ(tempo.timeX, 246);
    EXPECT_EQ(tempo.timeWidth, 70);
}

TEST_F(GUIPage_SnapshotsTest, AStateCellPressTargetsItsRowFirstThenSendsItsCommand)
{
    MakeSnapshots(20, "1", "", 1);
    // The lock of snapshot 6, which is not selected.
    const Plt_Point lock = Row(5, 350);
    Input().Click(lock.x, lock.y);
    Draw();
    // The lock command names no snapshot, so the target has to change first; sent the other way
    // round, the lock would not reach snapshot 6. The 1 locks and the 0 in the check below
    // unlocks.
    EXPECT_THAT(Sent(), ElementsAre("target 1 6", "command 5 26 0 1 0"));
    // Of a selected snapshot: no target change; a locked one is unlocked.
    {
        DM_SnapshotsLock lock2;
        mConsole->GetSnapshotRecordForEdit(1)->SetIsLocked(true);
    }
    const Plt_Point first = Row(0, 350);
    Input().Click(first.x, first.y);
    Draw();
    EXPECT_THAT(Sent(), ElementsAre("command 5 26 0 0 0"));
}

// ---- Cross-fade time

TEST_F(GUIPage_SnapshotsTest, TheCrossFadeTimeShowsTheTargetsAndStepsThroughTheDataModel)
{
    GUI_SnapshotXFadeDisplay* display = mPage->GetXFadeDisplay();
    GUI_NumericEditInterface* time = display->GetInterface();
    // No target: empty, and both buttons off.
    EXPECT_STREQ(time->GetText().c_str(), "");
    EXPECT_TRUE(mPage->GetXFadeStep(true)->IsDisabled());
    EXPECT_TRUE(mPage->GetXFadeStep(false)->IsDisabled());

    MakeSnapshots(5, "1", "", 1);
    EXPECT_STREQ(time->GetText().c_str(), "0.0 s");
    // The second argument picks the fine step: 10 is a whole second and 1 a tenth. Each step
    // starts from the record's 0.0 because the requests are not applied, so the second gives 1 and
    // not 11, and the step down is held at 0.
    time->Step(true, false);
    time->Step(true, true);
    time->Step(false, false);
    EXPECT_THAT(Sent(),
                ElementsAre("command 5 21 10 0 0", "command 5 21 1 0 0", "command 5 21 0 0 0"));
    {
        DM_SnapshotsLock lock;
        mConsole->GetSnapshotRecordForEdit(1)->SetXFadeTime(125);
    }
    EXPECT_STREQ(time->GetText().c_str(), "12.5 s");
    time->SetValue(999);
    EXPECT_THAT(Sent(), ElementsAre("command 5 21 999 0 0"));

    // Typed after a double-click: 2.5 seconds.
    const Plt_Point at{902 + 40, 56 + 12 + 16};
    Input().Click(at.x, at.y, 1);
    Input().Click(at.x, at.y, 2);
    Draw();
    EXPECT_TRUE(display->IsEditing());
    // Typed in seconds and sent in tenths, so 2.5 becomes 25.
    Input().Type("2.5");
    Input().Key(kVK_Return);
    Draw();
    EXPECT_THAT(Sent(), ElementsAre("command 5 21 25 0 0"));

    // A locked target: the buttons are off and a double-click fires the locked notice.
    MakeSnapshots(5, "1", "1", 1);
    EXPECT_TRUE(mPage->GetXFadeStep(true)->IsDisabled());
    Input().Click(at.x, at.y, 1);
    Input().Click(at.x, at.y, 2);
    Draw();
    // The notice alone would not do: the display must also stay out of editing, or typing could
    // still reach a locked snapshot.
    EXPECT_FALSE(display->IsEditing());
    EXPECT_THAT(Sent(), ElementsAre("locked notice"));
}
