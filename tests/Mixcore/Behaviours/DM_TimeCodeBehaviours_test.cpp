// Requests on the time-code switches as the installed console takes them: the chase switch places
// the chase without recalling, and leaving the generate mode stops the generator.
#include "Mixcore/Behaviours/DM_BehaviourInstaller.h"

#include "LSCmn/Cmn_TraceSink.h"
#include "tests/Mixcore/ServerConsole/Kt_SnapshotConsole.h"

#include <gtest/gtest.h>

namespace
{
class DM_TimeCodeBehaviours : public Kt::SnapshotConsole
{
protected:
    static constexpr int32_t k25 = 1;
    void SetUp() override
    {
        Kt::SnapshotConsole::SetUp();
        DM_InstallBehaviours(mConsole);
        mConsole->mMTCFrameRate.SetValue(k25);
    }
    void TearDown() override
    {
        resetTraceHandleStrategy();
        Kt::SnapshotConsole::TearDown();
    }
    static DM_TimeCode At(int32_t inSeconds, int32_t inFrames)
    {
        return DM_TimeCode::Make(0, 0, inSeconds, inFrames, k25);
    }
};

TEST_F(DM_TimeCodeBehaviours, SwitchingTheChaseOnPlacesItBehindThePassedSnapshots)
{
    MakeSnapshots("000");
    const DM_TimeCode times[] = {At(1, 0), At(1, 10), At(3, 0)};
    for (int32_t number = 1; number <= 3; ++number)
    {
        Snapshot(number).SetTimeCode(times[number - 1]);
        Snapshot(number).SetIsTimeCodeTriggered(true);
    }
    mConsole->UpdateChaseList();
    mConsole->SetCurrentTimeCode(At(1, 10));
    DM_Property<bool>& chasing = DM_IsChasingTimeCode(*mConsole);
    EXPECT_TRUE(chasing.RequestSetValue(true));
    EXPECT_TRUE(chasing.GetValue());
    EXPECT_EQ(mConsole->GetChasePosition(), 1);
    EXPECT_EQ(mConsole->mLastRecalledSnapshotNumber.GetValue(), 0);
    EXPECT_TRUE(chasing.RequestSetValue(false));
    EXPECT_FALSE(chasing.GetValue());
}

TEST_F(DM_TimeCodeBehaviours, LeavingTheGenerateModeStopsTheGenerator)
{
    mConsole->mMTCStartTime.SetValue(At(0, 5));
    ASSERT_TRUE(mConsole->mMTCMode.RequestSetValue(2));
    mConsole->SetMTCTransport(1);
    mConsole->SetCurrentTimeCode(At(9, 0));
    ASSERT_EQ(static_cast<int32_t>(mConsole->mMTCGenerateState.GetValue()), 2);
    EXPECT_TRUE(mConsole->mMTCMode.RequestSetValue(1));
    EXPECT_EQ(mConsole->mMTCMode.GetValue(), 1);
    EXPECT_EQ(static_cast<int32_t>(mConsole->mMTCGenerateState.GetValue()), 0);
    EXPECT_EQ(mConsole->GetCurrentTimeCode(), At(0, 5));
}

// A rate chosen while reading stands as the rate found; in the other modes it is only stored.
TEST_F(DM_TimeCodeBehaviours, ARateChosenWhileReadingCountsAsDetected)
{
    DM_Property<bool>& detected = DM_MTCRateDetected(*mConsole);
    for (int32_t mode : {0, 2, 1})
    {
        mConsole->mMTCMode.SetValue(mode);
        detected.SetValue(false);
        const int32_t rate = mode == 2 ? 3 : 2;
        EXPECT_TRUE(mConsole->mMTCFrameRate.RequestSetValue(rate));
        EXPECT_EQ(mConsole->mMTCFrameRate.GetValue(), rate);
        EXPECT_EQ(detected.GetValue(), mode == 1) << mode;
    }
}

// The start time moves the console's time code only while the generator does not run; the
// generator's state is its own to publish.
TEST_F(DM_TimeCodeBehaviours, TheStartTimeIsTheTimeCodeWhileTheGeneratorStands)
{
    ASSERT_TRUE(mConsole->mMTCMode.RequestSetValue(2));
    EXPECT_TRUE(mConsole->mMTCStartTime.RequestSetValue(At(2, 0)));
    EXPECT_EQ(mConsole->GetCurrentTimeCode(), At(2, 0));
    mConsole->SetMTCTransport(1);
    mConsole->SetCurrentTimeCode(At(7, 0));
    EXPECT_TRUE(mConsole->mMTCStartTime.RequestSetValue(At(4, 0)));
    EXPECT_EQ(mConsole->mMTCStartTime.GetValue(), At(4, 0));
    EXPECT_EQ(mConsole->GetCurrentTimeCode(), At(7, 0));

    EXPECT_FALSE(mConsole->mMTCGenerateState.RequestSetValue(static_cast<EMTCGenerateState>(0)));
    EXPECT_EQ(static_cast<int32_t>(mConsole->mMTCGenerateState.GetValue()), 2);
}
} // namespace
