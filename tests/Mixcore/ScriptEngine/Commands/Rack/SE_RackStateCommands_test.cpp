// The rack state words a script waits for, the tap tempo's taps, and the plug-in host's figures
// with this test's process holding the host's marker.
#include "IPC/IPC_SingletonProcess.h"
#include "LSCmn/Cmn_Time.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/ScriptEngine/Commands/Rack/SE_RackCommand.h"
#include "Shared/LS_Startel.h"
#include "tests/Mixcore/ScriptEngine/Commands/Rack/Kt_RackScripts.h"

#include <gmock/gmock.h>

#include <string>

namespace
{
using testing::HasSubstr;

// Some tests run whole scripts, others call the parsed target directly. Those that need a running
// plug-in host let this process pass for it, so the figures they read are real but vary, and they
// are checked by bounds.
class SE_RackStateCommands : public KtSE::RackScripts
{
};

TEST_F(SE_RackStateCommands, StateWordsNameExactStatesByTheirBeginningsOrAnyActiveOrInactive)
{
    struct Case
    {
        const char* mWord;
        int32_t mState;
        bool mReached;
    };
    // Upper and lower case count the same, and text after a state's name does no harm: "busy now"
    // is reached by 2. A named state is reached by its own number alone, so "Ready" is not reached
    // by 1 although "Active" is.
    for (const Case& c :
         {Case{"ready", 0, true}, Case{"Ready", 1, false}, Case{"Busy", 1, false},
          Case{"busy now", 2, true}, Case{"Active", 1, true}, Case{"Active", 3, false},
          Case{"INACTIVE", -1, true}, Case{"Inactive", 2, false}, Case{"PaliskReconnect", 7, true},
          Case{"PaliskRec", 6, false}, Case{"PaliskConnectionLost", 9, true},
          Case{"PaliskDied", 10, true}, Case{"off", 3, true}, Case{"CantStartPalisk", 5, true}})
    {
        SE_RackStateTarget target;
        ASSERT_TRUE(target.Parse(c.mWord)) << c.mWord;
        EXPECT_EQ(target.IsReachedBy(c.mState), c.mReached) << c.mWord << " " << c.mState;
    }
    SE_RackStateTarget target;
    // Parse is called here outside a script run, so the test opens the trace itself for the
    // message to be found by TraceText.
    gSE_ScriptEngine.OpenTraceFile("Script.log", false);
    EXPECT_FALSE(target.Parse("Sleeping"));
    EXPECT_THAT(TraceText(), HasSubstr("Target Active state not recognized: 'Sleeping'\n"));
}

TEST_F(SE_RackStateCommands, StandAloneAWaitForAnyStateEndsAtOnceWithoutAWarning)
{
    // The silence depends on this. "Sleeping" is no state word and would be reported by Parse, yet
    // here it leaves no trace either.
    ASSERT_TRUE(LS_Startel::IsStandAlone());
    EXPECT_EQ(RunWithHost("Rack 0\nWaitForRackState \"Ready\"\nWaitForRackState \"Sleeping\"\n"),
              "");
}

TEST_F(SE_RackStateCommands, TicksSetTheTempoFromTheirIntervalsOnlyWhileTapTempoIsOn)
{
    EXPECT_EQ(RunWithHost("SetTapTempo 120\nEnableTapTempo 0\nTapTempoTick\nTapTempoTick\n"
                          "GetTapTempoState state\n"),
              "");
    EXPECT_EQ(Variable("state").AsInteger(), 0);
    // The property holds thousandths of a beat per minute: 120 is stored as 120000. The two ticks
    // came almost at once and would have changed it.
    EXPECT_EQ(mConsole->mTapTempo.GetValue(), 120000);
    // Two taps half a second apart: 120 beats per minute becomes about 120 again, from the taps.
    mConsole->mTapTempo.SetValue(60000);
    // An interval of 0.5 s is 60 / 0.5 = 120 beats per minute. The start at 60000 makes the change
    // visible; as the wait may last longer than asked, the test only asks for more than 60000,
    // which an interval under one second gives.
    RunWithHost("EnableTapTempo 1\nTapTempoTick\nWait 0.5\nTapTempoTick\n");
    EXPECT_TRUE(DM_TapTempoEnabled(*mConsole).GetValue());
    EXPECT_GT(mConsole->mTapTempo.GetValue(), 60000);
}

TEST_F(SE_RackStateCommands, WithoutAHostItsFiguresAreZeroOrLeftAlone)
{
    // m starts at 7 to tell a variable left alone from one set to 0.
    EXPECT_EQ(RunWithHost("Set m 7\nGetPHMemoryUsage m\nGetPHCPULoad load\n"
                          "GetGDIObjectsCount gdi\n"),
              "");
    EXPECT_EQ(Variable("m").AsInteger(), 7);
    EXPECT_EQ(Variable("load").AsInteger(), 0);
    EXPECT_EQ(Variable("gdi").AsInteger(), 0);
    EXPECT_THAT(TakeReports(), HasSubstr("The plug-in host does not run"));
}

TEST_F(SE_RackStateCommands, TheHostsLoadIsMeasuredOverTheTimeAskedAndItsMemoryInKilobytes)
{
    // A named local, so the marker is held until the test ends and covers the load and the memory
    // queries alike.
    const IPC_SingletonProcess host("Kestro Process Palisk");
    const uint64_t start = Cmn_Time::GetInMilliseconds();
    RunWithHost("GetPHCPULoad load 0.2\n");
    // Only the lower limit is checked, as a busy machine may stretch the 200 ms.
    EXPECT_GE(Cmn_Time::GetInMilliseconds() - start, 200u);
    const double load = Variable("load").AsDouble();
    EXPECT_GE(load, 0);
    EXPECT_LE(load, 100);
    // No time asked is no load, at once.
    RunWithHost("GetPHCPULoad zero 0\nGetPHCPULoad negative -1\n");
    EXPECT_EQ(Variable("zero").AsInteger(), 0);
    EXPECT_EQ(Variable("negative").AsInteger(), 0);

    // The -1 shows that the short form writes to the one variable it is given and not to others by
    // name.
    RunWithHost("Set peak -1\nGetPHMemoryUsage current\n");
    EXPECT_GT(Variable("current").AsInteger(), 0);
    EXPECT_EQ(Variable("peak").AsInteger(), -1);
    RunWithHost("GetPHMemoryUsage current peak file filePeak\n");
    // Both figures come from the same call, so the peak cannot be older than the current value.
    EXPECT_GE(Variable("peak").AsDouble(), Variable("current").AsDouble());
    EXPECT_GT(Variable("file").AsDouble(), 0);
}
} // namespace
