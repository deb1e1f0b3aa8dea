// The snapshot and event lists of the "Snapshots" block as the console reads them: counts,
// look-ups, the selected records of a selection range, the range pulled in to its selection, and
// the snapshot-wide questions, over a data model's console in its real blocks.
#include "tests/Mixcore/Public/Kt_ConsoleInBlock.h"

#include <gmock/gmock.h>

#include <cstddef>
#include <cstring>

namespace
{
using testing::HasSubstr;

class DM_ConsoleLists : public Kt::ConsoleInBlock
{
protected:
    // Snapshots 1..n; '1' in inSelected (inLocked) selects (locks) the snapshot of that place.
    void MakeSnapshots(const std::string& inSelected, const std::string& inLocked = "")
    {
        // Held until the end of the function, over both the resize and the writes to the records.
        DM_SnapshotsLock lock;
        DM_SnapshotList& list = *mConsole->GetSnapshotList();
        list.Resize(static_cast<uint32_t>(inSelected.size()));
        for (size_t i = 0; i < inSelected.size(); ++i)
        {
            list[static_cast<uint32_t>(i)].SetIsSelected(inSelected[i] == '1');
            // The length is tested first, so an inLocked that is shorter than inSelected, or
            // empty, leaves the remaining snapshots unlocked.
            list[static_cast<uint32_t>(i)].SetIsLocked(i < inLocked.size() && inLocked[i] == '1');
        }
    }
    // The selected flag of a record place of the block, whether or not it holds a snapshot.
    void SelectSnapshotPlace(int32_t inNumber)
    {
        // Steps through the block in bytes from record 0 instead of indexing the list, because the
        // place may lie past the list's size. Place 4 starts at three times the record size.
        auto* records = reinterpret_cast<uint8_t*>(&(*mConsole->GetSnapshotList())[0]);
        records[(inNumber - 1) * sizeof(DM_Snapshot) + offsetof(DM_Snapshot, mIsSelected)] = 1;
    }
    // inCount events, of which the numbers listed are selected.
    void MakeEvents(uint32_t inCount, std::initializer_list<int32_t> inSelected)
    {
        // The block holds a four-byte count and then the records, each with its selected flag in
        // its first byte. Event 3 therefore has its flag at 4 plus two record sizes.
        auto* list = reinterpret_cast<uint8_t*>(mConsole->GetEventList());
        std::memcpy(list, &inCount, 4);
        // Clears every record place, not just the first inCount, so that no flag of an earlier
        // call is left behind.
        std::memset(list + 4, 0, cDM_MaxNumberEvents * cEventRecordSize);
        for (int32_t number : inSelected)
            list[4 + (number - 1) * cEventRecordSize] = 1;
    }
    void SetSnapshotRange(int32_t inStart, int32_t inEnd)
    {
        // The range is stored as given. Tests rely on this to set ranges that are reversed, start
        // at 0 or run beyond the list.
        mConsole->mSnapshotSelectionRange.SetValue(DM_Range{inStart, inEnd});
    }
    DM_Range SnapshotRange() const { return mConsole->mSnapshotSelectionRange.GetValue(); }
    // The numbers a forward walk from position 0 returns.
    std::vector<int32_t> WalkForward(bool inUnlocked = false)
    {
        // The position is both input and output: each call starts after it and leaves the number
        // of the record found in it. The same variable must therefore be passed on from call to
        // call, and the null result ends the loop.
        std::vector<int32_t> numbers;
        int32_t position = 0;
        while (inUnlocked ? mConsole->GetNextSelectedUnlockedSnapshot(position) != nullptr
                          : mConsole->GetNextSelectedSnapshot(position) != nullptr)
            numbers.push_back(position);
        return numbers;
    }
};

TEST_F(DM_ConsoleLists, AnEmptyListCountsNothingAndWalksNowhere)
{
    EXPECT_EQ(mConsole->GetNumberSnapshots(), 0);
    EXPECT_EQ(mConsole->GetNumberEvents(), 0);
    EXPECT_EQ(mConsole->GetNumberSelectedSnapshots(), 0);
    EXPECT_EQ(mConsole->GetNumberSelectedEvents(), 0);
    // Position 0 starts a walk in either direction: forward from the start of the range, backward
    // from its end.
    int32_t position = 0;
    EXPECT_EQ(mConsole->GetNextSelectedSnapshot(position), nullptr);
    position = 0;
    EXPECT_EQ(mConsole->GetPreviousSelectedEvent(position), nullptr);
    EXPECT_EQ(mConsole->GetSelectedSnapshotIndex(1), -1);
    EXPECT_EQ(mConsole->GetSnapshotRecord(1), nullptr);
    EXPECT_EQ(mConsole->GetEvent(1), nullptr);
    EXPECT_FALSE(mConsole->HasMultipleSnapshotsInSelection());
    // An empty list is a normal state, so none of these calls may leave a report.
    EXPECT_EQ(TakeReports(), "");
}

TEST_F(DM_ConsoleLists, CountsTakeTheSelectedRecordsOfTheRange)
{
    // Snapshots 2 to 5 are selected and 3 is also locked.
    MakeSnapshots("011110", "001000");
    // In 2..5 the unlocked ones are 2, 4 and 5, so the counts are 4, 3 and 1 and the first
    // unlocked is 2. In 3..3 only the locked snapshot is left, so the first unlocked is 0, meaning
    // none. A range that starts at 0 or runs backwards selects nothing, whatever the flags say.
    const struct
    {
        DM_Range mRange;
        int32_t mSelected;
        int32_t mUnlocked;
        int32_t mLocked;
        int32_t mFirstUnlocked;
        bool mMultiple;
    } cases[] = {
        {{2, 5}, 4, 3, 1, 2, true},  {{3, 3}, 1, 0, 1, 0, false}, {{1, 6}, 4, 3, 1, 2, true},
        {{0, 6}, 0, 0, 0, 0, false}, {{5, 2}, 0, 0, 0, 0, false},
    };
    for (const auto& test : cases)
    {
        SetSnapshotRange(test.mRange.mStartNumber, test.mRange.mEndNumber);
        const std::string name = std::to_string(test.mRange.mStartNumber) + ".." +
                                 std::to_string(test.mRange.mEndNumber);
        EXPECT_EQ(mConsole->GetNumberSelectedSnapshots(), test.mSelected) << name;
        EXPECT_EQ(mConsole->CountSelectedSnapshotsFlagClear(), test.mUnlocked) << name;
        EXPECT_EQ(mConsole->CountSelectedSnapshotsFlagSet(), test.mLocked) << name;
        EXPECT_EQ(mConsole->GetFirstSelectedUnlockedSnapshot(), test.mFirstUnlocked) << name;
        EXPECT_EQ(mConsole->HasMultipleSnapshotsInSelection(), test.mMultiple) << name;
    }
    // A start of 0 and a reversed range are accepted as empty selections, without a report.
    EXPECT_EQ(TakeReports(), "");

    // A range beyond the list counts nothing.
    SetSnapshotRange(2, 7);
    EXPECT_EQ(mConsole->GetNumberSelectedSnapshots(), 0);
    EXPECT_THAT(TakeReports(),
                HasSubstr("'Cmn_UInt32(selectionRange.mEndNumber) <= mSnapshots->Size()' failed"));
    // Numbers count from 1 and elements from 0, so snapshot 6 is element 5. Numbers 0 and 7 lie
    // just outside the list and give null.
    EXPECT_EQ(mConsole->GetSnapshotRecord(6), &(*mConsole->GetSnapshotList())[5]);
    EXPECT_EQ(mConsole->GetSnapshotRecordForEdit(7), nullptr);
    EXPECT_EQ(mConsole->GetSnapshotRecord(0), nullptr);
}

TEST_F(DM_ConsoleLists, TheRangeIsPulledInToItsFirstAndLastSelectedSnapshot)
{
    MakeSnapshots("00010");
    SetSnapshotRange(3, 5);
    // Only snapshot 4 is selected. Each call moves one end of 3..5: first the start, to 4..5, then
    // the end, to 4..4. Both return the number they moved to.
    EXPECT_EQ(mConsole->MoveSnapshotSelectionStartToFirstSelected(), 4);
    EXPECT_EQ(SnapshotRange(), (DM_Range{4, 5}));
    EXPECT_EQ(mConsole->MoveSnapshotSelectionEndToLastSelected(), 4);
    EXPECT_EQ(SnapshotRange(), (DM_Range{4, 4}));
    // Already in: the range is not requested again.
    EXPECT_EQ(mConsole->MoveSnapshotSelectionStartToFirstSelected(), 4);
    EXPECT_EQ(TakeReports(), "");

    // Nothing selected: the range starts at 0 and selects nothing.
    MakeSnapshots("00000");
    SetSnapshotRange(3, 5);
    // Only the start is moved here, so the end stays at 5; a start of 0 is enough to make the
    // selection empty.
    EXPECT_EQ(mConsole->MoveSnapshotSelectionStartToFirstSelected(), 0);
    EXPECT_EQ(SnapshotRange(), (DM_Range{0, 5}));
    SetSnapshotRange(3, 5);
    // Moving the end takes the start along: with nothing to select, 3..5 becomes 0..0.
    EXPECT_EQ(mConsole->MoveSnapshotSelectionEndToLastSelected(), 0);
    EXPECT_EQ(SnapshotRange(), (DM_Range{0, 0}));
    // Taking the reports also empties them, so this covers what was reported since the last check,
    // at the end of the first half.
    EXPECT_THAT(TakeReports(),
                HasSubstr("'selectionRange.mStartNumber <= selectionRange.mEndNumber' failed"));
}

TEST_F(DM_ConsoleLists, WalksVisitTheSelectedSnapshotsOfTheRangeInOrder)
{
    // Snapshots 2, 4 and 5 are selected and 4 is locked. The range 2..4 leaves 5 out, so the plain
    // walk gives 2 and 4 and the unlocked walk just 2.
    MakeSnapshots("01011", "00010");
    SetSnapshotRange(2, 4);
    EXPECT_THAT(WalkForward(), testing::ElementsAre(2, 4));
    EXPECT_THAT(WalkForward(true), testing::ElementsAre(2));
    std::vector<int32_t> backward;
    // Starts from 0, as the forward walk does, and the first step goes to the end of the range.
    for (int32_t position = 0; mConsole->GetPreviousSelectedSnapshot(position) != nullptr;)
        backward.push_back(position);
    EXPECT_THAT(backward, testing::ElementsAre(4, 2));
    // Resuming after 2 skips the unselected 3. The variant for editing has to return the same
    // record as the reading look-up.
    int32_t position = 2;
    EXPECT_EQ(mConsole->GetNextSelectedSnapshotForEdit(position), mConsole->GetSnapshotRecord(4));

    // The place among the selected snapshots pulls the range in first.
    EXPECT_EQ(mConsole->GetSelectedSnapshotIndex(4), 1);
    EXPECT_EQ(mConsole->GetSelectedSnapshotIndex(2), 0);
    EXPECT_EQ(mConsole->GetSelectedSnapshotIndex(3), -1);
    EXPECT_EQ(TakeReports(), "");
    // Snapshot 5 is selected but outside 2..4. The answer is again -1, this time with a report,
    // since the number should lie in the range.
    EXPECT_EQ(mConsole->GetSelectedSnapshotIndex(5), -1);
    EXPECT_THAT(TakeReports(), HasSubstr("'inSnapshotNumber >= selectionRange.mStartNumber && "
                                         "inSnapshotNumber <= selectionRange.mEndNumber' failed"));

    // A range that selects nothing has nothing to walk, whatever the records' flags say.
    SetSnapshotRange(0, 4);
    EXPECT_TRUE(WalkForward().empty());
    position = 0;
    EXPECT_EQ(mConsole->GetPreviousSelectedSnapshot(position), nullptr);

    // A position beyond the list is reported and taken back to its end.
    SetSnapshotRange(1, 5);
    // With five snapshots the highest position accepted is 6, one past the end. From 9 the walk
    // restarts at the end and finds snapshot 5, which is selected.
    position = 9;
    EXPECT_EQ(mConsole->GetPreviousSelectedSnapshot(position), mConsole->GetSnapshotRecord(5));
    EXPECT_THAT(TakeReports(), HasSubstr("'position <= mCount + 1' failed"));

    // A range may end at the largest number: the backward walk starts at the list's end.
    SetSnapshotRange(3, 0x7FFFFFFF);
    position = 0;
    EXPECT_EQ(mConsole->GetPreviousSelectedSnapshot(position), mConsole->GetSnapshotRecord(5));
    EXPECT_THAT(TakeReports(), HasSubstr("'position <= mCount + 1' failed"));
}

// The range may reach one past the last record; the walk must still end at the last one.
TEST_F(DM_ConsoleLists, AForwardWalkNeverReadsPastTheLastRecord)
{
    MakeSnapshots("101");
    SelectSnapshotPlace(4); // the place after the list, as a deleted snapshot may leave it
    // The end is one past the three snapshots, which the walk accepts without a report.
    SetSnapshotRange(1, 4);
    EXPECT_THAT(WalkForward(), testing::ElementsAre(1, 3));
    // The next place, 4, is inside the range and has its flag set, so only the list's size can
    // stop the walk. The position stays at 3 when there is nothing more.
    int32_t last = 3;
    EXPECT_EQ(mConsole->GetNextSelectedSnapshot(last), nullptr);
    EXPECT_EQ(last, 3);
    EXPECT_EQ(TakeReports(), "");
    // Further out the range is reported, and the walk still ends at the list's end.
    SetSnapshotRange(1, 9);
    EXPECT_THAT(WalkForward(), testing::ElementsAre(1, 3));
    EXPECT_THAT(TakeReports(), HasSubstr("'Cmn_UInt32(last) <= mSnapshots->Size() + 1' failed"));

    // A full event list: the walk stops at event 999, the block's last record.
    MakeEvents(cDM_MaxNumberEvents, {998, 999});
    mConsole->mEventSelectionRange.SetValue(DM_Range{998, 1000});
    int32_t position = 0;
    // The two variants share the position: the reading one stops at 998 and the editing one goes
    // on to 999.
    EXPECT_NE(mConsole->GetNextSelectedEvent(position), nullptr);
    EXPECT_NE(mConsole->GetNextSelectedEventForEdit(position), nullptr);
    EXPECT_EQ(position, 999);
    EXPECT_EQ(mConsole->GetNextSelectedEvent(position), nullptr);
    EXPECT_EQ(position, 999);
    EXPECT_EQ(TakeReports(), "");
}

TEST_F(DM_ConsoleLists, EventsHaveTheSameSelectionAsSnapshots)
{
    MakeEvents(4, {2, 3});
    mConsole->mEventSelectionRange.SetValue(DM_Range{1, 4});
    EXPECT_EQ(mConsole->GetNumberEvents(), 4);
    EXPECT_EQ(mConsole->GetNumberSelectedEvents(), 2);
    // Event 2 lies one record after the four-byte count, so the returned pointer must be exactly
    // that address in the block.
    EXPECT_EQ(
        mConsole->GetEvent(2),
        reinterpret_cast<const DM_Event*>(
            reinterpret_cast<const uint8_t*>(mConsole->GetEventList()) + 4 + cEventRecordSize));
    EXPECT_EQ(mConsole->GetEventForEdit(5), nullptr);
    // Looking up an index also changes the range: 1..4 is pulled in to 2..3 first, and event 3 is
    // then the second selected one, index 1.
    EXPECT_EQ(mConsole->GetSelectedEventIndex(3), 1);
    EXPECT_EQ(mConsole->mEventSelectionRange.GetValue(), (DM_Range{2, 3}));
    int32_t position = 0;
    EXPECT_NE(mConsole->GetPreviousSelectedEventForEdit(position), nullptr);
    EXPECT_EQ(position, 3);
    // Undoes that pull-in, so that the two moves below have something to do at both ends.
    mConsole->mEventSelectionRange.SetValue(DM_Range{1, 4});
    EXPECT_EQ(mConsole->MoveEventSelectionEndToLastSelected(), 3);
    EXPECT_EQ(mConsole->MoveEventSelectionStartToFirstSelected(), 2);
    EXPECT_EQ(TakeReports(), "");
    // The end is two past the four events, so the count is 0 although events 2 and 3 are selected.
    mConsole->mEventSelectionRange.SetValue(DM_Range{1, 6});
    EXPECT_EQ(mConsole->GetNumberSelectedEvents(), 0);
    EXPECT_THAT(TakeReports(),
                HasSubstr("'Cmn_UInt32(selectionRange.mEndNumber) <= mEvents->Size()' failed"));
}

TEST_F(DM_ConsoleLists, SnapshotWideQuestions)
{
    MakeSnapshots("000");
    {
        // The inner scope releases the lock before the questions below are asked.
        DM_SnapshotsLock lock;
        // Element 1 is the second snapshot, so the search over the snapshots has to look beyond
        // the first one.
        ASSERT_TRUE(
            (*mConsole->GetSnapshotList())[1].SetPlugIn(7, true, DM_EffectPatch(), nullptr));
    }
    EXPECT_TRUE(mConsole->IsRackSlotUsedBySnapshots(7));
    EXPECT_FALSE(mConsole->IsRackSlotUsedBySnapshots(8));
    EXPECT_EQ(TakeReports(), "");
    // Numbers that are not rack slots give false with a report, while slot 8 above, valid but
    // unused, gives false silently.
    for (int32_t slot : {0, 101})
    {
        EXPECT_FALSE(mConsole->IsRackSlotUsedBySnapshots(slot));
        EXPECT_THAT(TakeReports(), HasSubstr("'IsRackSlotValid(inRackSlotPos)' failed"));
    }

    EXPECT_FALSE(mConsole->HasCurrentSnapshot());
    // A target of 3 makes a snapshot current. Disabling the snapshot system then overrides it,
    // though the target itself is still set.
    mConsole->mCurrentSnapshot.SetValue(DM_SnapshotTarget{3});
    EXPECT_TRUE(mConsole->HasCurrentSnapshot());
    mConsole->mSnapshotSystemIsDisabled.SetValue(true);
    EXPECT_FALSE(mConsole->HasCurrentSnapshot());

    const DM_StripType channel(eStripType_Input_MicLine, 0);
    DM_SnapshotRecallSafe grid;
    // Recall safe is kept per data scope and strip: making the fader of this channel safe must not
    // make its mute safe.
    grid.SetSafe(eRecallSafeDataScope_Fader, channel, true);
    mConsole->mRecallSafe[0].SetValue(grid);
    EXPECT_TRUE(mConsole->IsStripRecallSafe(eRecallSafeDataScope_Fader, channel));
    EXPECT_FALSE(mConsole->IsStripRecallSafe(eRecallSafeDataScope_Mute, channel));
    // The console-wide switch turns recall safe off.
    mConsole->mRecallSafeOn.SetValue(true);
    EXPECT_FALSE(mConsole->IsStripRecallSafe(eRecallSafeDataScope_Fader, channel));
}

TEST_F(DM_ConsoleLists, StageInputCommandsReachEverySnapshot)
{
    // From here on the commands the console sends are collected in mCommands, where the test can
    // inspect them.
    RecordCommands();
    const struct
    {
        bool mStage1;
        bool mStage2;
        int32_t mFirst;
        int32_t mLast;
    } cases[] = {{true, false, 0, 47}, {true, true, 0, 95}, {false, true, 48, 95}};
    // Each stage has 48 inputs: 0 to 47 for stage 1 and 48 to 95 for stage 2. The last index is
    // inclusive, and both stages together go out as one command over 0 to 95, not two.
    for (const auto& test : cases)
    {
        mCommands.clear();
        mConsole->ClearSnapshotGainPadPhantom(test.mStage1, test.mStage2);
        ASSERT_EQ(mCommands.size(), 1u);
        const DM_Command& command = mCommands[0];
        EXPECT_EQ(command.mDomain, 5);
        EXPECT_EQ(command.mCommand, 44);
        EXPECT_EQ(command.mArguments[0], test.mFirst);
        EXPECT_EQ(command.mArguments[1], test.mLast);
        EXPECT_EQ(command.mArguments[2], 0);
    }
    mCommands.clear();
    // With neither stage chosen the input range is empty, its start equal to one past its end.
    // That is reported and no command is sent.
    mConsole->ClearSnapshotGainPadPhantom(false, false);
    EXPECT_TRUE(mCommands.empty());
    EXPECT_THAT(TakeReports(), HasSubstr("'inputStartIndex != inputEndIndexPlusOne' failed"));

    MakeSnapshots("00");
    // Here one command goes out per snapshot and input. False picks the second stage, so two
    // snapshots times inputs 48 to 95 make 96 commands, from snapshot 1 with input 48 to snapshot
    // 2 with input 95. Snapshots are numbered from 1, inputs from 0.
    mConsole->ConvertSnapshotStageInputGains(false);
    ASSERT_EQ(mCommands.size(), 96u);
    EXPECT_EQ(mCommands.front().mCommand, 43);
    EXPECT_EQ(mCommands.front().mArguments[0], 1);
    EXPECT_EQ(mCommands.front().mArguments[1], 48);
    EXPECT_EQ(mCommands.back().mArguments[0], 2);
    EXPECT_EQ(mCommands.back().mArguments[1], 95);
}

TEST_F(DM_ConsoleLists, PickOffPointsAreNamedLongShortOrByOneLetter)
{
    const DM_StripType channel(eStripType_Input_MicLine, 0);
    const DM_StripType aux(eStripType_Output_Aux, 0);
    mConsole->mConsoleSwitches[0].SetValue(false); // point 2 is post-fader
    // The letters differ by case alone: a small p is pre-fader, a capital P post-fader. The same
    // point number can name different places, as point numbers are read per kind of strip.
    const struct
    {
        DM_StripType mStrip;
        int32_t mPoint;
        const char* mLong;
        const char* mShort;
        const char* mLetter;
    } cases[] = {
        {channel, 0, "Top Of Channel", "TOP", "T"}, {channel, 1, "Insert Return", "INS", "I"},
        {channel, 2, "Post-Fader", "POST", "P"},    {aux, 3, "Pre-Fader", "PRE", "p"},
        {aux, 4, "Post-Fader", "POST", "P"},        {aux, 5, "Bottom Of Aux", "BOT", "B"},
    };
    for (const auto& test : cases)
    {
        // The last two arguments choose the form: false and true give the long name, true and
        // false the short one, and both true the single letter.
        EXPECT_STREQ(mConsole->GetPickOffPointName(test.mStrip, test.mPoint, false, true).c_str(),
                     test.mLong);
        EXPECT_STREQ(mConsole->GetPickOffPointName(test.mStrip, test.mPoint, true, false).c_str(),
                     test.mShort);
        EXPECT_STREQ(mConsole->GetPickOffPointName(test.mStrip, test.mPoint, true, true).c_str(),
                     test.mLetter);
    }
    // The switch turns channel point 2 from post-fader into pre-fader, so its letter changes from
    // P to p.
    mConsole->mConsoleSwitches[0].SetValue(true);
    EXPECT_STREQ(mConsole->GetPickOffPointName(channel, 2, true, true).c_str(), "p");
    EXPECT_EQ(TakeReports(), "");
    // A channel has no point 6: the name is empty and the call is reported.
    EXPECT_STREQ(mConsole->GetPickOffPointName(channel, 6, false, false).c_str(), "");
    EXPECT_THAT(TakeReports(), HasSubstr("'false' failed"));
}
} // namespace
