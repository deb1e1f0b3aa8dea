/*
 * Runs the main timer's tick against fakes that write what they are asked to do into one shared
 * journal, so a test can tell which steps ran, how often and in what order. The tick takes its
 * work from global request flags: SetUp presets them, a test sets more, and a tick uses them up.
 * Because these flags and the preview mode outlive a fixture, each test has to start from known
 * values. Most tests run a tick or two, then compare the journal or count its entries; the
 * gain-guess test counts lines of the run log instead.
 */
#include "Mixcore/Program/DM_MainTick.h"

#include "LSCmn/Cmn_DeferredTaskList.h"
#include "Mixcore/Link/DM_LinkFlags.h"
#include "Mixcore/Program/DM_EventManager.h"
#include "Mixcore/Program/DM_GroupBusAlignment.h"
#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Mixcore/Kt_SubsystemFakes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

using testing::ElementsAre;
using testing::HasSubstr;

namespace
{
// Group buses without members; the pass only records that it ran.
class Kt_NoGroupBuses : public DM_IF_GroupBusView
{
public:
    explicit Kt_NoGroupBuses(Kt::Journal& inJournal) : mJournal(inJournal) {}
    bool IsFullCompensation() const override { return false; }
    int32_t GetNumberInputStrips() const override { return 0; }
    bool InputReachesMains(int32_t) const override { return false; }
    bool InputFeedsGroup(int32_t, int32_t) const override { return false; }
    void RequestInputCompensation(int32_t, int32_t) override {}
    bool GroupReachesMains(int32_t) const override { return false; }
    bool GroupOnCMonoBus(int32_t) const override { return false; }
    int32_t GetGroupInsertDelay(int32_t) const override { return 0; }
    int32_t GetGroupCompensation(int32_t) const override { return 0; }
    void RequestGroupCompensation(int32_t inGroup, int32_t) override
    {
        // Only group 0 is written down, so a pass that goes through all groups leaves one entry
        // rather than one per group. The preview mode is read during the call, which shows the
        // mode the pass itself ran in.
        if (inGroup == 0)
            mJournal.Add("group-bus alignment in preview mode " +
                         std::to_string(DM_PropertyBase::GetPreviewMode()));
    }
    std::vector<int32_t> GetGroupMembers(int32_t) const override { return {}; }

private:
    Kt::Journal& mJournal;
};

// A delayed task that writes into the journal when it runs.
class Kt_JournalTask : public Cmn_DefferedTask
{
public:
    explicit Kt_JournalTask(Kt::Journal& inJournal) : mJournal(inJournal) {}
    void Run() override { mJournal.Add("delayed task"); }

private:
    Kt::Journal& mJournal;
};

class DM_MainTickTest : public KtLog::ReportTest<>
{
protected:
    void SetUp() override
    {
        KtLog::ReportTest<>::SetUp();
        // These five requests start set, so the first tick of a test has each of their refreshes
        // to do.
        for (std::atomic<bool>* flag : {&gStripLatencyDirty, &gDelayCompDirty, &gPairLinksDirty,
                                        &gStageRack1Dirty, &gStageRack2Dirty})
            *flag = true;
        // The remaining flags start clear; a test that wants their steps sets them itself, and the
        // exact list of the first test relies on their absence.
        gEffectRefreshPending = false;
        gMonoStereoDirty = false;
        gTargetMetersDirty = false;
        gHostPortExceptionSeen = false;
    }
    void TearDown() override
    {
        // A tick does not clear this flag, so left set it would add an entry to each tick of the
        // tests that follow.
        gHostPortExceptionSeen = false;
        DM_PropertyBase::SetPreviewMode(ePreviewMode_Off, true);
        KtLog::ReportTest<>::TearDown();
    }

    // Declared before the fakes because they keep references to it: members are built in this
    // order and destroyed in reverse.
    Kt::Journal mJournal;
    Kt::FakeConsoleOperations mConsole{mJournal};
    Kt::FakeBehaviours mBehaviours{mJournal};
    Kt::FakeMixEngineLink mLink{mJournal};
    Kt::FakeHardware mHardware{mJournal};
    Kt::FakeAutoSaver mAutoSaver{mJournal};
    Kt::FakeMixEngine mEngine;
    Kt_NoGroupBuses mGroupBuses{mJournal};
    Cmn_DeferredTaskList mTasks;
    Cmn_DelayedTaskList mDelayed;
    DM_MainTick mTick{{mConsole, mBehaviours, mLink, mHardware, mAutoSaver, mEngine}, &mGroupBuses};
};
} // namespace

// Every refresh starts requested: the first tick does each once, in the tick's order, and the
// second only the periodic steps.
TEST_F(DM_MainTickTest, TheFirstTickRunsEachRefreshOnceInOrder)
{
    // With a delay of 0 the task is due at the first tick. It runs once, so the second tick's list
    // no longer holds it.
    Cmn_DeferredTaskList::AddDelayedTask(new Kt_JournalTask(mJournal), 0);
    mTick.Tick();
    // ElementsAre accepts exactly these entries in this order, so an additional or repeated step
    // fails as well as a missing one.
    EXPECT_THAT(mJournal.mEntries,
                ElementsAre("cross-fades", "delayed task", "blink",
                            "strip delays in preview mode 0",
                            "group-bus alignment in preview mode 0", "matrix and ZK compensation",
                            "status polling", "serve availability", "pair links", "stage 1 mutes",
                            "stage 2 mutes", "auto-saver"));

    mJournal.mEntries.clear();
    mTick.Tick();
    EXPECT_THAT(mJournal.mEntries, ElementsAre("cross-fades", "blink", "status polling",
                                               "serve availability", "auto-saver"));
}

// A new request is served by the next tick, once however often it was made.
TEST_F(DM_MainTickTest, RequestsBetweenTwoTicksCostOnePass)
{
    // Uses up the requests SetUp made, so that the entries counted below come from the requests of
    // this test alone.
    mTick.Tick();
    mJournal.mEntries.clear();
    // A flag holds no count: setting it twice before a tick leaves a single request.
    gStageRack2Dirty = true;
    gStageRack2Dirty = true;
    gEffectRefreshPending = true;
    gMonoStereoDirty = true;
    gMonoStereoDirty = true;
    gTargetMetersDirty = true;
    gStripLatencyDirty = true;
    mTick.Tick();
    // The second tick would repeat any step whose request the first one had not cleared.
    mTick.Tick();
    EXPECT_EQ(1, mJournal.Count("mono/stereo layout"));
    EXPECT_EQ(1, mJournal.Count("target meters"));
    // Gives an entry's position in the journal, or the end when it is missing; a smaller position
    // means the step ran earlier.
    const auto at = [&](const char* inEntry)
    {
        return std::find(mJournal.mEntries.begin(), mJournal.mEntries.end(), inEntry);
    };
    EXPECT_LT(at("mono/stereo layout"), at("strip delays in preview mode 0"))
        << "the moved channels' delays after the move";
    EXPECT_EQ(1, mJournal.Count("stage 2 mutes"));
    // Rack 1's request was used up by the first tick and not made again, so rack 2's request must
    // not bring its mutes along.
    EXPECT_EQ(0, mJournal.Count("stage 1 mutes"));
    EXPECT_EQ(1, mJournal.Count("availability all 0"));
}

// The delay refreshes work on the live values: a preview is left for their duration only.
TEST_F(DM_MainTickTest, DelayRefreshesRunOnTheLiveValuesDuringAPreview)
{
    DM_PropertyBase::SetPreviewMode(ePreviewMode_Preview, true);
    mTick.Tick();
    EXPECT_EQ(1, mJournal.Count("strip delays in preview mode 1"));
    EXPECT_EQ(1, mJournal.Count("group-bus alignment in preview mode 1"));
    // The tick has to put the caller's mode back after the refreshes.
    EXPECT_EQ(ePreviewMode_Preview, DM_PropertyBase::GetPreviewMode());
}

TEST_F(DM_MainTickTest, OptionalStepsRunOnlyWhenTheirConditionHolds)
{
    // None of these three conditions is used up by a tick, so two ticks give two entries of each
    // step.
    Cmn_TestSupport::SetTestModeLevel(1);
    mEngine.mHasManager = true;
    gHostPortExceptionSeen = true;
    mTick.Tick();
    mTick.Tick();
    EXPECT_EQ(2, mJournal.Count("fader test"));
    EXPECT_EQ(2, mJournal.Count("rack engine step"));
    // Once a host-port fault was seen, every tick announces it.
    EXPECT_EQ(2, mJournal.Count("host-port trouble"));
}

// Strips in gain guess are traced every 31st tick that has some; the count is kept between
// guesses, so a later guess traces earlier.
TEST_F(DM_MainTickTest, StripsInGainGuessAreTracedEveryThirtyFirstTick)
{
    auto traces = []
    {
        return KtLog::Count(KtLog::OwnLog(), "strips in gain guess");
    };
    // The log may already hold such lines, so only the difference from this count is checked.
    const size_t before = traces();
    mConsole.mStripsInGainGuess = 2;
    // 62 ticks are two full rounds of 31: the traces come at ticks 31 and 62, and the count starts
    // again from zero.
    for (int tick = 0; tick < 62; ++tick)
        mTick.Tick();
    EXPECT_EQ(before + 2, traces());
    EXPECT_THAT(mMark.Since(), HasSubstr("2 strips in gain guess"));

    // Brings the count to 10, short of a trace.
    for (int tick = 0; tick < 10; ++tick)
        mTick.Tick();
    // Ticks without a strip in gain guess must neither count nor reset: counted, 10 + 40 would
    // pass 31 and trace too early.
    mConsole.mStripsInGainGuess = 0;
    for (int tick = 0; tick < 40; ++tick)
        mTick.Tick();
    // The kept 10 and these 21 make 31, hence exactly one more trace; a count begun afresh would
    // still be 10 short.
    mConsole.mStripsInGainGuess = 1;
    for (int tick = 0; tick < 21; ++tick)
        mTick.Tick();
    EXPECT_EQ(before + 3, traces());
}

TEST_F(DM_MainTickTest, WithoutAConsoleTheTickDoesNothing)
{
    // The fakes are all passed, so any step that ran in spite of the null second argument would
    // show in the journal.
    DM_MainTick idle({mConsole, mBehaviours, mLink, mHardware, mAutoSaver, mEngine}, nullptr);
    DM_MainTick::MainTimerTick(&idle);
    EXPECT_TRUE(mJournal.mEntries.empty());
    // The request is still set: an idle tick must not use up work it has not done.
    EXPECT_TRUE(gStripLatencyDirty.load());
}
