// The roads into a recall: the gate, the selection, the adjacent snapshot, online recalls during
// a preview, and scripts' backup snapshots.
#include "tests/Mixcore/ServerConsole/Kt_SnapshotConsole.h"

#include <gmock/gmock.h>

namespace
{
// Snapshots whose fader scope holds channel 0 at -10 dB times their number.
class DM_SnapshotRecall : public Kt::SnapshotConsole
{
protected:
    void MakeLevels(const std::string& inSelected)
    {
        MakeSnapshots(inSelected);
        DM_SnapshotsLock lock;
        for (int32_t n = 1; n <= mConsole->GetNumberSnapshots(); ++n)
        {
            Channel(0).mFader.SetValue(-100 * n);
            DM_Snapshot& snapshot = Snapshot(n);
            snapshot.GetDataTypeScope()->mWords[0] = 1u << eSnapshotDataType_Fader;
            mConsole->StoreToSnapshot(snapshot, mConsole->mFullDataTypeScope,
                                      mConsole->mFullStripScope);
        }
        Channel(0).mFader.SetValue(0);
        mConsole->mLastRecalledSnapshotDirty.SetValue(true);
        TakeReports();
    }
    int32_t Level() const { return Channel(0).mFader.GetValue(); }
    int32_t LastRecalled() const { return mConsole->mLastRecalledSnapshotNumber.GetValue(); }
    void TearDown() override
    {
        if (DM_PropertyBase::GetPreviewMode() != ePreviewMode_Off)
            mConsole->SetPreviewMode(ePreviewMode_Off);
        Kt::SnapshotConsole::TearDown();
    }
    using Kt::SnapshotConsole::Channel;
    const DM_MicLineInputStrip& Channel(int32_t inIndex) const
    {
        return mConsole->mStrips.mMicLineStrips[inIndex];
    }
};

TEST_F(DM_SnapshotRecall, ARecallAppliesItsScopesAndBecomesTheLastRecalled)
{
    MakeLevels("000");
    mConsole->RecallSnapshot(2, false);
    EXPECT_EQ(Level(), -200);
    EXPECT_EQ(LastRecalled(), 2);
    EXPECT_FALSE(mConsole->mLastRecalledSnapshotDirty.GetValue());
    EXPECT_TRUE(mConsole->HasHistoryComments());

    // A number outside the list changes nothing.
    mConsole->RecallSnapshot(9, false);
    EXPECT_EQ(LastRecalled(), 2);
}

TEST_F(DM_SnapshotRecall, TheEditModeHoldsRecallsBackOutsidePreviewModeOne)
{
    MakeLevels("000");
    mConsole->mSnapshotEditModeActive.SetValue(true);
    mConsole->RecallSnapshot(1, false);
    EXPECT_EQ(Level(), 0);
    EXPECT_EQ(LastRecalled(), 0);

    // Preview mode 1 edits the live values, which a recall may reach.
    ASSERT_TRUE(mConsole->SetPreviewMode(ePreviewMode_Online));
    mConsole->mSnapshotEditModeActive.SetValue(true);
    mConsole->RecallSnapshot(1, false);
    EXPECT_EQ(Level(), -100);
}

TEST_F(DM_SnapshotRecall, RecallingTheSelectionAppliesEachInOrderAndTheLastCounts)
{
    MakeLevels("00000");
    mConsole->RecallSelectedSnapshots();
    EXPECT_EQ(Level(), 0);
    EXPECT_EQ(LastRecalled(), 0);

    MakeLevels("01010");
    mConsole->RecallSelectedSnapshots();
    EXPECT_EQ(Level(), -400);
    EXPECT_EQ(LastRecalled(), 4);
}

TEST_F(DM_SnapshotRecall, TheNextSnapshotStopsAtTheEndOfTheList)
{
    MakeLevels("000");
    mConsole->mLastRecalledSnapshotNumber.SetValue(2);
    EXPECT_TRUE(mConsole->RecallAdjacentSnapshot(true));
    EXPECT_EQ(LastRecalled(), 3);
    EXPECT_EQ(mConsole->mCurrentSnapshot.GetValue().mValue, 3);
    Channel(0).mFader.SetValue(0);
    EXPECT_FALSE(mConsole->RecallAdjacentSnapshot(true));
    EXPECT_EQ(Level(), 0);
    EXPECT_EQ(LastRecalled(), 3);
    EXPECT_TRUE(mConsole->RecallAdjacentSnapshot(false));
    EXPECT_EQ(Level(), -200);
}

TEST_F(DM_SnapshotRecall, AnOnlineRecallDuringAPreviewChangesTheLiveValuesOnly)
{
    MakeLevels("000");
    ASSERT_TRUE(mConsole->SetPreviewMode(ePreviewMode_Preview));
    mConsole->RecallSnapshotOnline(3, false);
    EXPECT_EQ(DM_PropertyBase::GetPreviewMode(), ePreviewMode_Preview);
    EXPECT_EQ(Channel(0).mFader.GetOnlineValue(), -300);
    EXPECT_EQ(Level(), 0);
}

TEST_F(DM_SnapshotRecall, AScriptsBackupSnapshotLeavesNoTrace)
{
    MakeLevels("0");
    mConsole->mLastRecalledSnapshotNumber.SetValue(1);
    DM_Snapshot backup;
    Channel(0).mFader.SetValue(-50);
    mConsole->StoreToSnapshot(backup, mConsole->mFullDataTypeScope, mConsole->mFullStripScope);
    Channel(0).mFader.SetValue(0);
    mConsole->RecallScriptSnapshot(backup, mConsole->mFullDataTypeScope, mConsole->mFullStripScope,
                                   0);
    EXPECT_EQ(Level(), -50);
    EXPECT_EQ(LastRecalled(), 1);
    EXPECT_FALSE(mConsole->HasHistoryComments());
}
} // namespace
