// The roads into a recall: the gate, the selection, the adjacent snapshot, online recalls during
// a preview, scripts' backup snapshots, and the time-code chase.
#include "LSCmn/Cmn_Registry.h"
#include "tests/LSCmn/Kt_LogSupport.h"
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

// Snapshots S1-S4 with time codes at 25 frames a second, every one recalled by its time code.
class DM_SnapshotChase : public DM_SnapshotRecall
{
protected:
    static constexpr int32_t k25 = 1;
    void SetUp() override
    {
        DM_SnapshotRecall::SetUp();
        mConsole->mMTCFrameRate.SetValue(k25);
    }
    void MakeTimes(std::initializer_list<DM_TimeCode> inTimes)
    {
        MakeLevels(std::string(inTimes.size(), '0'));
        int32_t number = 1;
        for (DM_TimeCode time : inTimes)
        {
            Snapshot(number).SetTimeCode(time);
            Snapshot(number++).SetIsTimeCodeTriggered(true);
        }
        mConsole->UpdateChaseList();
        mRecallMark = KtLog::Mark();
    }
    static DM_TimeCode At(int32_t inHours, int32_t inMinutes, int32_t inSeconds, int32_t inFrames)
    {
        return DM_TimeCode::Make(inHours, inMinutes, inSeconds, inFrames, k25);
    }
    // The snapshots recalled since the last call, in order.
    std::string Recalled()
    {
        std::string recalled;
        const std::string log = mRecallMark.Since();
        for (size_t at = log.find("Recalling snapshot "); at != std::string::npos;
             at = log.find("Recalling snapshot ", at + 1))
            recalled += log.substr(at + 19, log.find(' ', at + 19) - at - 19) + " ";
        mRecallMark = KtLog::Mark();
        return recalled;
    }

    KtLog::Mark mRecallMark;
};

TEST_F(DM_SnapshotChase, AChaseRecallsOnlyTheSnapshotsWithinTheWindowInTimeOrder)
{
    MakeTimes({At(1, 0, 0, 0), At(0, 59, 59, 20), At(1, 0, 0, 0), At(0, 0, 10, 0)});
    // Not chasing: nothing.
    mConsole->ChaseSnapshots(At(1, 0, 0, 0), false, true, true);
    EXPECT_EQ(Recalled(), "");
    mConsole->SetChasingTimeCode(true);
    EXPECT_EQ(mConsole->GetChasePosition(), -1);
    // S4 lies far behind, S2 200 ms behind; equal times go in number order.
    mConsole->ChaseSnapshots(At(1, 0, 0, 0), false, true, true);
    EXPECT_EQ(Recalled(), "2 1 3 ");
    EXPECT_EQ(LastRecalled(), 3);
    EXPECT_EQ(mConsole->GetChasePosition(), 3);
    // The place stays: the same time again recalls nothing; a restart walks the list again.
    mConsole->ChaseSnapshots(At(1, 0, 0, 0), false, true, true);
    EXPECT_EQ(Recalled(), "");
    mConsole->ChaseSnapshots(At(0, 59, 59, 21), true, true, true);
    EXPECT_EQ(Recalled(), "2 ");
    // Not inclusive: an entry at the time itself is still ahead.
    mConsole->ChaseSnapshots(At(1, 0, 0, 0), false, false, true);
    EXPECT_EQ(Recalled(), "");
    EXPECT_EQ(mConsole->GetChasePosition(), 1);
}

TEST_F(DM_SnapshotChase, TheListFollowsTheSnapshotsAndKeepsItsPlace)
{
    MakeTimes({At(0, 0, 1, 0), At(0, 0, 2, 0), At(0, 0, 3, 0)});
    mConsole->SetCurrentTimeCode(At(0, 0, 2, 0));
    mConsole->SetChasingTimeCode(true);
    EXPECT_EQ(mConsole->GetChasePosition(), 1);
    EXPECT_EQ(Recalled(), "");
    // S1 moves to the end: the place stays on S2, now number 1.
    mConsole->SelectSnapshot(1, true, false);
    mConsole->MoveSelectedSnapshots(4);
    EXPECT_EQ(mConsole->GetChasePosition(), 1);
    // S3 no longer chases; a new time code for S2 (number 1) puts the place behind it.
    mConsole->SetSnapshotTimeCodeEnabled(2, false);
    mConsole->SetSnapshotTimeCode(1, At(0, 0, 5, 0));
    mConsole->ChaseSnapshots(At(0, 0, 5, 10), false, true, true);
    EXPECT_EQ(Recalled(), "1 ");
    // Switching on after every entry recalls nothing and leaves the place at the last one.
    mConsole->SetChasingTimeCode(false);
    mConsole->SetCurrentTimeCode(At(2, 0, 0, 0));
    mConsole->SetChasingTimeCode(true);
    EXPECT_EQ(mConsole->GetChasePosition(), 1);
    EXPECT_EQ(Recalled(), "");
}

TEST_F(DM_SnapshotChase, ClearedSnapshotsLeaveTheChase)
{
    MakeTimes({At(0, 0, 1, 0), At(0, 0, 1, 5), At(0, 0, 1, 10)});
    mConsole->SetChasingTimeCode(true);
    mConsole->SelectSnapshot(2, true, false);
    mConsole->ClearSelectedSnapshots();
    mConsole->ChaseSnapshots(At(0, 0, 1, 10), false, true, true);
    EXPECT_EQ(Recalled(), "1 3 ");
    EXPECT_EQ(TakeReports().find("gotIt"), std::string::npos);
}

TEST_F(DM_SnapshotChase, AWindowPreferenceBelowAMinuteReplacesTheDefault)
{
    ASSERT_TRUE(Cmn_Preferences::SetRoot("Software\\Halvorn\\Kestro"));
    for (const uint32_t window : {100u, 60000u})
    {
        SCOPED_TRACE(window);
        ASSERT_TRUE(Cmn_Preferences::Registry.Write("Snapshot Recall Window", window));
        mConsole->ResetChaseWindow();
        MakeTimes({At(0, 0, 0, 20)});
        mConsole->SetChasingTimeCode(false);
        mConsole->SetChasingTimeCode(true);
        // 200 ms behind: within the default 900 ms, not within 100 ms.
        mConsole->ChaseSnapshots(At(0, 0, 1, 0), false, true, true);
        EXPECT_EQ(Recalled(), window == 100u ? "" : "1 ");
    }
    Cmn_Preferences::Delete("Snapshot Recall Window");
}

TEST_F(DM_SnapshotChase, TheGeneratorsTransportRestartsOrResumesTheChase)
{
    MakeTimes({At(0, 0, 1, 0)});
    mConsole->SetChasingTimeCode(true);
    mConsole->mMTCStartTime.SetValue(At(0, 0, 0, 5));
    mConsole->SetMTCTransport(1);
    EXPECT_EQ(static_cast<int32_t>(mConsole->mMTCGenerateState.GetValue()), 0);
    mConsole->mMTCMode.SetValue(2);
    mConsole->SetCurrentTimeCode(At(0, 0, 1, 10));
    // Run from stop: the chase starts over and recalls.
    mConsole->SetMTCTransport(1);
    EXPECT_EQ(static_cast<int32_t>(mConsole->mMTCGenerateState.GetValue()), 2);
    EXPECT_EQ(Recalled(), "1 ");
    mConsole->SetMTCTransport(2);
    EXPECT_EQ(static_cast<int32_t>(mConsole->mMTCGenerateState.GetValue()), 1);
    // S1 moves ahead of the place and back behind the time code: run from pause passes it
    // without recalling it.
    mConsole->SetSnapshotTimeCode(1, At(0, 0, 1, 5));
    EXPECT_EQ(mConsole->GetChasePosition(), -1);
    mConsole->SetMTCTransport(1);
    EXPECT_EQ(Recalled(), "");
    EXPECT_EQ(mConsole->GetChasePosition(), 0);
    // Stop: the time code goes back to the start time.
    mConsole->SetMTCTransport(0);
    EXPECT_EQ(static_cast<int32_t>(mConsole->mMTCGenerateState.GetValue()), 0);
    EXPECT_EQ(mConsole->GetCurrentTimeCode(), At(0, 0, 0, 5));
}
} // namespace
