// Selecting snapshots and events on the server console: the range checks, the selection range
// kept tight, the recall guard of the edit modes, and the texts that name a selection.
#include "tests/Mixcore/ServerConsole/Kt_SnapshotConsole.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
using testing::HasSubstr;

// Drives SelectSnapshot and SelectSnapshots and watches what they leave behind: the flags of the
// snapshots, the range from the first to the last selected one, the change counter, the list
// notifications and the current snapshot. The range is only an envelope, so unselected snapshots
// may lie inside it, and an empty selection has the default DM_Range. The remaining tests cover
// the range checks these calls rely on, the guard asked before a recall, and the texts that name a
// selection in runs of numbers.
class DM_SnapshotSelection : public Kt::SnapshotConsole
{
protected:
    std::string Describe(int32_t inMax, bool inOnlyEditable, bool inNames)
    {
        // The characters are copied into the returned std::string before a temporary from the call
        // could go away.
        return mConsole->DescribeSnapshots(inMax, inOnlyEditable, inNames).c_str();
    }
};

TEST_F(DM_SnapshotSelection, RangesAreCheckedAgainstTheirList)
{
    MakeSnapshots("000000");
    EXPECT_TRUE(mConsole->IsValidSnapshotRange(DM_Range{2, 6}));
    // The default range means nothing is selected; it is not valid, but it is no error either and
    // leaves no report.
    EXPECT_FALSE(mConsole->IsValidSnapshotRange(DM_Range{}));
    EXPECT_EQ(TakeReports(), "");
    // Each range breaks one rule only, so each report can be tied to its check: a start below 1,
    // an end past the six snapshots, and a start behind the end.
    const struct
    {
        DM_Range mRange;
        const char* mReport;
    } cases[] = {{{0, 3}, "'inRange.mStartNumber >= 1'"},
                 {{2, 7}, "'inRange.mEndNumber <= this->GetNumberSnapshots()'"},
                 {{4, 3}, "'inRange.mStartNumber <= inRange.mEndNumber'"}};
    for (const auto& c : cases)
    {
        EXPECT_FALSE(mConsole->IsValidSnapshotRange(c.mRange));
        EXPECT_THAT(TakeReports(), HasSubstr(c.mReport));
    }
    MakeEvents(2, {1});
    EXPECT_FALSE(mConsole->IsValidEventRange(DM_Range{1, 3}));
    EXPECT_THAT(TakeReports(), HasSubstr("'inRange.mEndNumber <= this->GetNumberEvents()'"));
}

TEST_F(DM_SnapshotSelection, DeselectingKeepsTheRangeTightAroundWhatIsStillSelected)
{
    MakeSnapshots("0101101");
    ASSERT_EQ(Range(), (DM_Range{2, 7}));
    // Snapshots 2, 4, 5 and 7 are selected. Dropping 7 must move the end back past the unselected
    // 6 to 5, and dropping 2 moves the start past 3 to 4; stepping by one would leave the range
    // ending on an unselected snapshot.
    mConsole->SelectSnapshot(7, false, true);
    EXPECT_EQ(Range(), (DM_Range{2, 5}));
    mConsole->SelectSnapshot(2, false, true);
    EXPECT_EQ(Range(), (DM_Range{4, 5}));
    mConsole->SelectSnapshot(6, true, true);
    EXPECT_EQ(Range(), (DM_Range{4, 6}));
    for (int32_t number : {4, 5})
        mConsole->SelectSnapshot(number, false, true);
    EXPECT_EQ(Range(), (DM_Range{6, 6}));
    mConsole->SelectSnapshot(6, false, true);
    EXPECT_EQ(Range(), (DM_Range{}));
    EXPECT_EQ(Selected(), "0000000");
}

TEST_F(DM_SnapshotSelection, EachSelectionIsCountedAndToldWhenAsked)
{
    MakeSnapshots("000");
    const uint32_t counter = mConsole->mChangeCounter;
    mConsole->SelectSnapshot(2, true, true);
    // The announced selection raises the counter by two, the silent one below by one.
    EXPECT_EQ(mConsole->mChangeCounter, counter + 2);
    EXPECT_EQ(ListNotifications(), 1);
    mConsole->SelectSnapshot(3, true, false);
    EXPECT_EQ(mConsole->mChangeCounter, counter + 3);
    EXPECT_EQ(ListNotifications(), 1);
    // A snapshot that is selected already changes nothing.
    mConsole->SelectSnapshot(3, true, true);
    EXPECT_EQ(mConsole->mChangeCounter, counter + 3);
    EXPECT_EQ(Range(), (DM_Range{2, 3}));
}

TEST_F(DM_SnapshotSelection, ASelectionCancelsAPendingSelectionCommand)
{
    MakeSnapshots("000");
    DM_ConfirmedCommand pending;
    pending.mID = 5;
    pending.mCommand = 2;
    mConsole->mConfirmedCommand.SetValue(pending);
    // Both commands carry the same mCommand, so it is mID that decides: 5 is dropped, 4 stays. The
    // second selection takes snapshot 2, because selecting 1 again would change nothing and prove
    // nothing.
    mConsole->SelectSnapshot(1, true, false);
    EXPECT_EQ(mConsole->mConfirmedCommand.GetValue().mID, 0);
    // Commands of other kinds stay.
    pending.mID = 4;
    mConsole->mConfirmedCommand.SetValue(pending);
    mConsole->SelectSnapshot(2, true, false);
    EXPECT_EQ(mConsole->mConfirmedCommand.GetValue().mID, 4);
}

TEST_F(DM_SnapshotSelection, DeselectingTheCurrentSnapshotLeavesNoCurrentSnapshot)
{
    MakeSnapshots("0110");
    SetCurrent(3);
    // Deselecting one snapshot clears the current number only because it is the current one;
    // snapshot 2 stays selected and does not take its place.
    mConsole->SelectSnapshot(3, false, true);
    EXPECT_EQ(mConsole->mCurrentSnapshot.GetValue().mValue, 0);
    EXPECT_EQ(Selected(), "0100");

    SetCurrent(2);
    mConsole->SelectSnapshots(0, 0, false, true);
    EXPECT_EQ(mConsole->mCurrentSnapshot.GetValue().mValue, 0);
}

TEST_F(DM_SnapshotSelection, SelectingAllOrNone)
{
    MakeSnapshots("0011110");
    mConsole->mMIDIRowsSelected[3].SetValue(true);
    mConsole->mSelectedPlugInRow.SetValue(7);
    // Start and end 0 stand for the whole list.
    mConsole->SelectSnapshots(0, 0, false, true);
    EXPECT_EQ(Selected(), "0000000");
    EXPECT_EQ(Range(), (DM_Range{}));
    EXPECT_EQ(ListNotifications(), 1);
    // The list rows went with the selection, unannounced.
    EXPECT_FALSE(mConsole->mMIDIRowsSelected[3].GetValue());
    EXPECT_EQ(mConsole->mSelectedPlugInRow.GetValue(), -1);

    // Nothing selected: nothing to change, nothing told or counted.
    const uint32_t counter = mConsole->mChangeCounter;
    mConsole->SelectSnapshots(0, 0, false, true);
    EXPECT_EQ(mConsole->mChangeCounter, counter);
    EXPECT_EQ(ListNotifications(), 1);

    mConsole->SelectSnapshots(0, 0, true, true);
    EXPECT_EQ(Selected(), "1111111");
    EXPECT_EQ(Range(), (DM_Range{1, 7}));
    // A hole inside the selection leaves the range alone. Once 1 goes as well, the start jumps
    // over the hole at 2 and 3 to 4.
    mConsole->SelectSnapshots(2, 3, false, false);
    EXPECT_EQ(Selected(), "1001111");
    EXPECT_EQ(Range(), (DM_Range{1, 7}));
    mConsole->SelectSnapshots(1, 1, false, false);
    EXPECT_EQ(Range(), (DM_Range{4, 7}));
    EXPECT_EQ(TakeReports(), "");
}

TEST_F(DM_SnapshotSelection, ARangeReachingPastTheListChangesNothing)
{
    MakeSnapshots("0000");
    // The range is refused as a whole: 3 and 4 exist, yet they are not selected either.
    mConsole->SelectSnapshots(3, 6, true, true);
    EXPECT_EQ(Selected(), "0000");
    EXPECT_THAT(TakeReports(), HasSubstr("'this->IsValidSnapshotRange(DM_Range("
                                         "inNthSnapshotStart, inNthSnapshotEnd))'"));
    // Selecting all of an empty list fails the same check.
    MakeSnapshots("");
    // The whole of an empty list comes out as 1 to 0, which passes the checks on start and end and
    // fails only the one on their order.
    mConsole->SelectSnapshots(0, 0, true, true);
    EXPECT_THAT(TakeReports(), HasSubstr("'inRange.mStartNumber <= inRange.mEndNumber'"));
    EXPECT_EQ(Range(), (DM_Range{}));
}

TEST_F(DM_SnapshotSelection, RecallsWaitForTheEditModesToEnd)
{
    MakeSnapshots("000");
    EXPECT_TRUE(mConsole->CanRecallSnapshot(3));
    mConsole->mPropagateModeActive.SetValue(true);
    KtLog::Mark mark;
    EXPECT_FALSE(mConsole->CanRecallSnapshot(3));
    // The number -2 stands for the selected snapshots and has a log text of its own. Number 4 is
    // outside the list and is refused without such a line.
    EXPECT_FALSE(mConsole->CanRecallSnapshot(-2));
    EXPECT_FALSE(mConsole->CanRecallSnapshot(4));
    const std::string log = mark.Since();
    EXPECT_EQ(KtLog::Count(log, "Snapshot #3 would have been recalled, but edit or propagate mode "
                                "is active..."),
              1u);
    EXPECT_EQ(KtLog::Count(log, "Selected snapshots would have been recalled, but edit or "
                                "propagate mode is active..."),
              1u);
    EXPECT_EQ(KtLog::Count(log, "#4"), 0u);

    // The propagate mode is still on here, so it is the online preview mode that lets the recall
    // through. The preview mode is static and not part of the console, hence the step back to off.
    DM_PropertyBase::SetPreviewMode(ePreviewMode_Online, true);
    EXPECT_TRUE(mConsole->CanRecallSnapshot(3));
    DM_PropertyBase::SetPreviewMode(ePreviewMode_Off, true);
    mConsole->mSnapshotSystemIsDisabled.SetValue(true);
    // With the propagate mode off, only the disabled snapshot system is left to refuse the recall.
    mConsole->mPropagateModeActive.SetValue(false);
    EXPECT_FALSE(mConsole->CanRecallSnapshot(3));
}

TEST_F(DM_SnapshotSelection, SelectionsAreDescribedInRunsWithinTheirLength)
{
    MakeSnapshots("110011111001");
    // Two neighbours are listed singly, as 1 and 2 are; from three on a run is written with its
    // ends, as 5 to 9.
    EXPECT_EQ(Describe(80, false, false), "snapshots 1, 2, 5 to 9 and 12");
    MakeSnapshots("000110000");
    EXPECT_EQ(Describe(80, false, true), "snapshots 4 \"S4\" and 5 \"S5\"");
    MakeSnapshots("000111000");
    EXPECT_EQ(Describe(80, false, false), "snapshots 4 to 6");
    // Names that do not fit are left out; numbers that do not fit end the text.
    EXPECT_EQ(Describe(20, false, true), "snapshots 4 to 6");
    MakeSnapshots("1010101010101");
    // The limit ends the list of numbers but does not cap the result, which is 40 characters long
    // here.
    EXPECT_EQ(Describe(20, false, false), "snapshots 1, 3, 5, 7 and 9 and others...");
    // Only the unlocked ones, when they are to be edited.
    MakeSnapshots("11111", "00100");
    // The locked snapshot 3 splits the run of five into two pairs, which are then listed singly.
    EXPECT_EQ(Describe(80, true, false), "snapshots 1, 2, 4 and 5");

    EXPECT_EQ(std::string(mConsole->SnapshotNumberText(2, true).c_str()), "2 \"S2\"");
    EXPECT_EQ(std::string(mConsole->SnapshotNumberText(6, true).c_str()), "");
    MakeEvents(4, {2, 3, 4});
    // In a run only the two ends carry their names, so E3 does not appear.
    EXPECT_EQ(std::string(mConsole->DescribeEvents(80, true).c_str()),
              "events 2 \"E2\" to 4 \"E4\"");
}
} // namespace
