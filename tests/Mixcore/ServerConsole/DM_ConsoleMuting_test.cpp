// Stage and local muting of the server console: the delayed switches over the 96 stage-output
// mutes and the local-output mute, run by a delayed task list whose clock the tests move, with a
// hardware that records what it is asked to write.
#include "Mixcore/ServerConsole/DM_ConsoleMuters.h"
#include "Mixcore/ServerConsole/DM_IF_ConsoleHardware.h"
#include "tests/Mixcore/Public/Kt_ConsoleInBlock.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace
{
using testing::ElementsAre;
using testing::IsEmpty;

// In microseconds, while delays and deadlines are in milliseconds. The clock runs on from test to
// test, so deadlines are compared with its current value and not with fixed numbers.
uint64_t sMutingNow = 5000000;
uint64_t MutingClock()
{
    return sMutingNow;
}

// Writes down each recorded call as a short text in order of arrival, so that a test checks both
// the target and the sequence. The methods with empty bodies leave no trace in mWrites.
class Kt_RecordingHardware : public DM_IF_ConsoleHardware
{
public:
    void WriteHubOutputMutes(bool inStage1) override
    {
        mWrites.push_back(inStage1 ? "hub 1" : "hub 2");
    }
    void WriteStageRackOutputMutes(bool inStage1) override
    {
        mWrites.push_back(inStage1 ? "rack 1" : "rack 2");
    }
    void WriteHubInputSettings(int32_t inInput, bool inStage1) override
    {
        mWrites.push_back((inStage1 ? "hub 1 in " : "hub 2 in ") + std::to_string(inInput));
    }
    void WriteStageRackInputSettings(int32_t inInput, bool inStage1) override
    {
        mWrites.push_back((inStage1 ? "rack 1 in " : "rack 2 in ") + std::to_string(inInput));
    }
    void ResendStageRack(bool) override {}
    void TransitionToNewStageBoxContents(bool) override {}
    void WriteHubInputSlot(int32_t, bool) override {}
    void WriteHubCardTypes(const SStageCards<PBrel48Cards>&) override {}
    void WriteStageOutputEnables(bool inEnabled) override
    {
        mWrites.push_back(inEnabled ? "enabled" : "disabled");
    }
    void SendMIDI(const DM_MIDIMsg&) override { mWrites.push_back("midi"); }
    void BeginStageUpdate() override {}
    void EndStageUpdate() override {}

    std::vector<std::string> mWrites;
};

class DM_ConsoleMuting : public Kt::ConsoleInBlock
{
protected:
    void SetUp() override
    {
        Kt::ConsoleInBlock::SetUp();
        mConsole->SetHardware(&mHardware);
    }
    void TearDown() override
    {
        // The hardware is a member of this fixture and is destroyed before the base class, so the
        // console has to let go of it first.
        if (mConsole != nullptr)
            mConsole->SetHardware(nullptr);
        Kt::ConsoleInBlock::TearDown();
    }
    // Moves the clock and runs what has become due.
    void Advance(uint32_t inMilliseconds)
    {
        // The clock moves before the tasks run, so a task whose deadline is reached exactly by
        // this step runs in it.
        sMutingNow += uint64_t(inMilliseconds) * 1000;
        Cmn_DeferredTaskList::RunDueDelayedTasks();
    }
    int32_t CountMuted() const
    {
        int32_t count = 0;
        for (const DM_Property<bool>& mute : mConsole->mStageOutputMutes)
            count += mute.GetValue() ? 1 : 0;
        return count;
    }
    void SetAllMutes(bool inMuted)
    {
        for (DM_Property<bool>& mute : mConsole->mStageOutputMutes)
            mute.SetValue(inMuted);
    }

    // Made after the console: destroyed before it, as the program's list outlives no console.
    Cmn_DelayedTaskList mDelayedTasks{&MutingClock};
    Kt_RecordingHardware mHardware;
};

TEST_F(DM_ConsoleMuting, AMuteWithoutDelaySwitchesAtOnce)
{
    // The console starts muted, and a mute request would then find nothing to switch and write
    // nothing.
    SetAllMutes(false);
    mConsole->SetStageMuted(true, 0);
    EXPECT_EQ(CountMuted(), 96);
    EXPECT_TRUE(mConsole->IsStageMuted());
    // Stage 2 has no rack of its own in this configuration.
    EXPECT_THAT(mHardware.mWrites, ElementsAre("rack 1", "disabled"));
    EXPECT_EQ(mDelayedTasks.GetCount(), 0u);
}

TEST_F(DM_ConsoleMuting, AnUnmuteWithADelayWaitsForItsDeadline)
{
    // The console starts with every stage output muted.
    ASSERT_TRUE(mConsole->IsStageMuted());
    mConsole->SetStageMuted(false, 1000);
    EXPECT_EQ(CountMuted(), 96);
    EXPECT_THAT(mHardware.mWrites, IsEmpty());
    // With a delay of 1000 the switch must still wait at 999 and happen at 1000 exactly.
    Advance(999);
    EXPECT_EQ(CountMuted(), 96);
    Advance(1);
    EXPECT_EQ(CountMuted(), 0);
    EXPECT_THAT(mHardware.mWrites, ElementsAre("rack 1", "enabled"));
}

// The mute comes at 500, before the unmute is due at 1000. The outputs were never opened, so there
// is nothing to write to the hardware either.
TEST_F(DM_ConsoleMuting, AMuteRequestedMeanwhileKeepsTheOutputsMuted)
{
    mConsole->SetStageMuted(false, 1000);
    Advance(500);
    mConsole->SetStageMuted(true, 0);
    EXPECT_EQ(CountMuted(), 96);
    // The pending look finds the state at its (now muted) target and does nothing.
    Advance(500);
    // Goes well past the old deadline to show that the dropped unmute does not come back later.
    Advance(1000);
    EXPECT_EQ(CountMuted(), 96);
    EXPECT_THAT(mHardware.mWrites, IsEmpty());
}

TEST_F(DM_ConsoleMuting, ARequestPostponesASwitchButNeverBringsItForward)
{
    // The first request sets the deadline at 5000. The second would allow 100, but the later
    // deadline holds: 100 + 4899 = 4999 is still muted, and one more millisecond switches.
    mConsole->SetStageMuted(false, 5000);
    mConsole->SetStageMuted(false, 100);
    Advance(100);
    EXPECT_EQ(CountMuted(), 96);
    Advance(4899);
    EXPECT_EQ(CountMuted(), 96);
    Advance(1);
    EXPECT_EQ(CountMuted(), 0);
    EXPECT_EQ(mConsole->GetStageMuter()->GetOffDeadline(), sMutingNow / 1000);
}

TEST_F(DM_ConsoleMuting, OneOutputUnmutedByTheUserIsFoundAndMutedAgain)
{
    mConsole->mStageOutputMutes[41].SetValue(false);
    int32_t first = -1;
    EXPECT_FALSE(mConsole->IsStageMuted(&first));
    // The index of the first open output. When none is open the result is 96, one past the last
    // index.
    EXPECT_EQ(first, 41);
    mConsole->SetStageMuted(true, 0);
    EXPECT_TRUE(mConsole->IsStageMuted(&first));
    EXPECT_EQ(first, 96);
}

TEST_F(DM_ConsoleMuting, EachStageGoesToItsHubOrRack)
{
    CME_HWEnvironment environment;
    // Stage 2 has a hub here, so its mutes go there although the configuration does not enable the
    // stage; stage 1 has none and uses its rack.
    environment.SetEnvironment(eFOHRackType_FOHRack, 2, false, true, false, false, false, false,
                               false);
    mConsole->mCurrentHWEnvironment.SetValue(environment);
    mConsole->SetStageMuted(false, 0);
    EXPECT_THAT(mHardware.mWrites, ElementsAre("rack 1", "hub 2", "enabled"));

    mHardware.mWrites.clear();
    // Back to an environment without hubs. Stage 2 is now reached only because the configuration
    // enables it, and through its rack.
    mConsole->mCurrentHWEnvironment.SetValue(CME_HWEnvironment());
    Configure([](CME_ConfigDescriptor& ioConfig) { ioConfig.mEnableStage2 = true; });
    mConsole->SetStageMuted(true, 0);
    EXPECT_THAT(mHardware.mWrites, ElementsAre("rack 1", "rack 2", "disabled"));
}

// A stage input's settings go to the stage of its card slot: the first rack's 48 inputs to stage
// 1, the rest to stage 2 as its own inputs from 1, which only a hub or a configured rack takes.
TEST_F(DM_ConsoleMuting, AStageInputGoesToTheHubOrRackOfItsStage)
{
    struct Case
    {
        bool mHubA;
        bool mHubB;
        bool mStage2;
        int32_t mInput;
        std::vector<std::string> mWrites;
    };
    // Input 48 is the last of stage 1, input 49 is 49 - 48 = 1 on stage 2, and 96 is 48 there.
    // With neither a hub nor an enabled stage 2, input 49 is written nowhere.
    const Case cases[] = {
        {false, false, true, 48, {"rack 1 in 48"}},
        {false, false, true, 49, {"rack 2 in 1"}},
        {false, false, false, 49, {}},
        {true, false, false, 3, {"hub 1 in 3"}},
        {false, true, false, 96, {"hub 2 in 48"}},
    };
    for (const Case& c : cases)
    {
        CME_HWEnvironment environment;
        environment.SetEnvironment(eFOHRackType_FOHRack, 2, c.mHubA, c.mHubB, false, false, false,
                                   false, false);
        mConsole->mCurrentHWEnvironment.SetValue(environment);
        Configure([&](CME_ConfigDescriptor& ioConfig) { ioConfig.mEnableStage2 = c.mStage2; });
        // Cleared after the environment and configuration are set, so that writes caused by those
        // changes are not counted as the input's.
        mHardware.mWrites.clear();
        mConsole->UpdateStageInputHardware(c.mInput);
        EXPECT_EQ(mHardware.mWrites, c.mWrites) << "input " << c.mInput;
    }
}

TEST_F(DM_ConsoleMuting, TheLocalOutputsFollowTheirOwnMuter)
{
    mConsole->SetLocalMuted(true, 200);
    EXPECT_FALSE(mConsole->mLocalOutputMute.GetValue());
    Advance(200);
    EXPECT_TRUE(mConsole->mLocalOutputMute.GetValue());
    mConsole->SetLocalMuted(false, 0);
    EXPECT_FALSE(mConsole->mLocalOutputMute.GetValue());
    // The local mute is a property of the console alone, and no stage write may come from it.
    EXPECT_THAT(mHardware.mWrites, IsEmpty());
}

TEST_F(DM_ConsoleMuting, AComputedTargetDoesNotSwitchAndAGoneSwitchLeavesNoLook)
{
    {
        DM_LocalMuter muter(*mConsole);
        // With the last argument true the target is worked out but not acted on. The result is the
        // deadline in milliseconds, here 300 from now.
        EXPECT_EQ(muter.SetTarget(true, 300, true), sMutingNow / 1000 + 300);
        EXPECT_FALSE(mConsole->mLocalOutputMute.GetValue());
        // Run finds the deadline still ahead and queues one look for it.
        muter.Run();
        EXPECT_EQ(mDelayedTasks.GetCount(), 1u);
    }
    // The muter's end has to take its queued look along, since a look that ran later would reach a
    // switch that no longer exists.
    EXPECT_EQ(mDelayedTasks.GetCount(), 0u);
    Advance(300);
    EXPECT_FALSE(mConsole->mLocalOutputMute.GetValue());
}
} // namespace
