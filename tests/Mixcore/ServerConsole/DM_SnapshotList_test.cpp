// The snapshot list's edits: where new records go, what a duplicate and a delete leave selected,
// moves and resorts that keep the current and the last recalled snapshot by identity.
#include "tests/Mixcore/ServerConsole/Kt_SnapshotConsole.h"

#include <gmock/gmock.h>

namespace
{
class DM_SnapshotList : public Kt::SnapshotConsole
{
protected:
    // The names in list order, separated by blanks.
    std::string Names() const
    {
        std::string names;
        for (int32_t n = 1; n <= mConsole->GetNumberSnapshots(); ++n)
            names +=
                (n > 1 ? " " : "") + std::string(mConsole->GetSnapshotRecord(n)->GetName().c_str());
        return names;
    }
    int32_t Current() const { return mConsole->mCurrentSnapshot.GetValue().mValue; }
    int32_t LastRecalled() const { return mConsole->mLastRecalledSnapshotNumber.GetValue(); }
    // Snapshot inCurrent current and inRecalled last recalled, by number.
    void Mark(int32_t inCurrent, int32_t inRecalled)
    {
        mConsole->RefreshSnapshotMaps();
        SetCurrent(inCurrent);
        mConsole->mLastRecalledSnapshotNumber.SetValue(inRecalled);
    }
};

TEST_F(DM_SnapshotList, ANewSnapshotFollowsTheLastSelectedOneAndHoldsTheConsole)
{
    MakeSnapshots("00");
    Channel(5).mFader.SetValue(-70);
    EXPECT_EQ(mConsole->CreateSnapshot(), 3);
    EXPECT_EQ(static_cast<int16_t>(*Snapshot(3).GetStripData().GetStripVolume(5)), -70);

    MakeSnapshots("00101");
    EXPECT_EQ(mConsole->CreateSnapshot(), 6);
    EXPECT_EQ(Selected(), "000001");
    EXPECT_EQ(Current(), 6);
    EXPECT_EQ(Names(), "S1 S2 S3 S4 S5 <Untitled>");
    // It takes the scopes the console shows for the current snapshot.
    EXPECT_EQ(*Snapshot(6).GetDataTypeScope(), mConsole->mEditedDataTypeScope.GetValue());

    // The 1,000th is refused and changes nothing.
    MakeSnapshots(std::string(cMaxNumberSnapshots, '0'));
    EXPECT_EQ(mConsole->CreateSnapshot(), 0);
    EXPECT_EQ(mConsole->GetNumberSnapshots(), static_cast<int32_t>(cMaxNumberSnapshots));
}

TEST_F(DM_SnapshotList, DuplicatesFollowTheLastSelectedAndBecomeTheSelection)
{
    MakeSnapshots("01010", "00010");
    mConsole->DuplicateSelectedSnapshots();
    EXPECT_EQ(Names(), "S1 S2 S3 S4 S2+ S4+ S5");
    EXPECT_EQ(Selected(), "0000110");
    EXPECT_EQ(Current(), 5);
    EXPECT_FALSE(Snapshot(6).IsLocked());
    EXPECT_NE(Snapshot(6).GetSnapshotUID(), Snapshot(4).GetSnapshotUID());
}

TEST_F(DM_SnapshotList, ALockedSnapshotSurvivesItsDeletionAndTakesTheCurrentPlace)
{
    MakeSnapshots("01110", "00100");
    Mark(2, 4);
    mConsole->DeleteSelectedSnapshots();
    EXPECT_EQ(Names(), "S1 S3 S5");
    EXPECT_EQ(Selected(), "010");
    EXPECT_EQ(Current(), 2);
    EXPECT_EQ(LastRecalled(), 0);
}

TEST_F(DM_SnapshotList, MovesAndResortsKeepTheCurrentAndLastRecalledSnapshots)
{
    MakeSnapshots("11000");
    Mark(1, 3);
    mConsole->MoveSelectedSnapshots(5);
    EXPECT_EQ(Names(), "S3 S4 S1 S2 S5");
    EXPECT_EQ(Selected(), "00110");
    EXPECT_EQ(Current(), 3);
    EXPECT_EQ(LastRecalled(), 1);

    // Backwards, a run from behind lands before the destination.
    mConsole->SelectSnapshots(0, 0, false, false);
    mConsole->SelectSnapshot(5, true, false);
    mConsole->MoveSelectedSnapshots(1);
    EXPECT_EQ(Names(), "S5 S3 S4 S1 S2");

    MakeSnapshots("000");
    const auto code = [](int32_t inMinutes, int32_t inSeconds)
    {
        return DM_TimeCode::Make(0, inMinutes, inSeconds, 0, 0);
    };
    Snapshot(1).SetTimeCode(code(1, 0));
    Snapshot(2).SetTimeCode(code(0, 30));
    Snapshot(3).SetTimeCode(code(1, 0));
    Mark(3, 2);
    mConsole->ResortSnapshotsByTimeCode();
    EXPECT_EQ(Names(), "S2 S1 S3");
    EXPECT_EQ(Current(), 3);
    EXPECT_EQ(LastRecalled(), 1);
}

TEST_F(DM_SnapshotList, AttributeEditsChangeOnlyWhatDiffers)
{
    MakeSnapshots("110", "010");
    mConsole->RenameSnapshot(1, Cmn_String("S1"));
    EXPECT_FALSE(mConsole->HasHistoryComments());
    EXPECT_EQ(ListNotifications(), 0);
    const uint32_t serial = Snapshot(1).GetChangeSerial();
    mConsole->RenameSnapshot(1, Cmn_String("Intro"));
    EXPECT_TRUE(mConsole->HasHistoryComments());
    EXPECT_NE(Snapshot(1).GetChangeSerial(), serial);

    // The locked snapshot keeps its cross-fade; 1,500 tenths become 999.
    mConsole->SetSelectedSnapshotsXFadeTime(1500);
    EXPECT_EQ(Snapshot(1).GetXFadeTime(), 999);
    EXPECT_EQ(Snapshot(2).GetXFadeTime(), 0);
}
} // namespace
