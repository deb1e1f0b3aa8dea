// Running a script in time slices: the speed's limits, the states of start, pause, step, resume
// and stop, and a waiting command that ends its slice and runs again in the next.
#include "LSCmn/Cmn_EventManager.h"
#include "tests/Mixcore/ScriptEngine/Core/Kt_ScriptFixture.h"

namespace
{
using KtSE::ScriptFixture;

class SE_ScriptRun : public ScriptFixture
{
protected:
    void SetUp() override
    {
        ScriptFixture::SetUp();
        KtSE::gSaid = 0;
    }
    void TearDown() override
    {
        gSE_ScriptEngine.Stop();
        gSE_ScriptEngine.Reset(false);
        ScriptFixture::TearDown();
    }
    // The timers register with it; the slices are run by the test itself.
    Cmn_EventManager mEvents;
};

TEST_F(SE_ScriptRun, TheSpeedKeepsItsLimits)
{
    struct Case
    {
        uint32_t mPeriod;
        double mPercent;
        uint32_t mTimerPeriod;
        uint64_t mSlice;
    };
    for (const Case& test : std::initializer_list<Case>{{0, 50, 1, 1},
                                                        {20000, 50, 10000, 5000},
                                                        {10, 1, 10, 1},
                                                        {10, 250, 10, 10},
                                                        {7, 50, 7, 3}})
    {
        gSE_ScriptEngine.SetSpeed(test.mPeriod, test.mPercent);
        EXPECT_EQ(gSE_ScriptEngine.GetTimerPeriod(), test.mTimerPeriod) << test.mPeriod;
        EXPECT_EQ(gSE_ScriptEngine.GetSliceLength(), test.mSlice) << test.mPercent;
    }
    EXPECT_FALSE(gSE_ScriptEngine.IsTimerRunning());
}

TEST_F(SE_ScriptRun, AWaitingCommandEndsItsSliceUntilItIsDone)
{
    WriteScript("run.txt", "KtSay \"a\"\nKtWait 3\nKtSay \"b\"\n");
    ASSERT_TRUE(gSE_ScriptEngine.Load("run.txt"));
    ASSERT_TRUE(gSE_ScriptEngine.Start());
    EXPECT_EQ(gSE_ScriptEngine.GetState(), eSE_State_Running);
    EXPECT_TRUE(gSE_ScriptEngine.IsTimerRunning());
    EXPECT_FALSE(gSE_ScriptEngine.Start());
    gSE_ScriptEngine.RespondToEvent();
    EXPECT_EQ(KtSE::gSaid, 1);
    EXPECT_EQ(gSE_ScriptEngine.GetCurrentCommand(), 1u);
    gSE_ScriptEngine.RespondToEvent();
    EXPECT_EQ(gSE_ScriptEngine.GetCurrentCommand(), 1u);
    gSE_ScriptEngine.RespondToEvent();
    EXPECT_EQ(KtSE::gSaid, 2);
    EXPECT_EQ(KtSE::gLastSaid, "\"b\"");
    // The end of the script: back to its start, ready to run again.
    EXPECT_EQ(gSE_ScriptEngine.GetState(), eSE_State_Loaded);
    EXPECT_FALSE(gSE_ScriptEngine.IsTimerRunning());
    EXPECT_EQ(gSE_ScriptEngine.GetCurrentCommand(), 0u);
    ASSERT_TRUE(gSE_ScriptEngine.Start());
    gSE_ScriptEngine.RespondToEvent();
    EXPECT_EQ(KtSE::gSaid, 3);
}

TEST_F(SE_ScriptRun, PauseStepResumeAndStop)
{
    WriteScript("run.txt", "KtSay \"a\"\nKtSay \"b\"\nKtWait 100\n");
    WriteScript("empty.txt", "# nothing to run\n");
    ASSERT_TRUE(gSE_ScriptEngine.Load("empty.txt"));
    EXPECT_TRUE(gSE_ScriptEngine.Start());
    EXPECT_EQ(gSE_ScriptEngine.GetState(), eSE_State_Loaded);
    EXPECT_TRUE(gSE_ScriptEngine.Stop());
    EXPECT_EQ(gSE_ScriptEngine.GetState(), eSE_State_Loaded);

    ASSERT_TRUE(gSE_ScriptEngine.Load("run.txt"));
    ASSERT_TRUE(gSE_ScriptEngine.Start());
    EXPECT_TRUE(gSE_ScriptEngine.Pause());
    EXPECT_EQ(gSE_ScriptEngine.GetState(), eSE_State_Paused);
    EXPECT_FALSE(gSE_ScriptEngine.IsTimerRunning());
    EXPECT_TRUE(gSE_ScriptEngine.Step());
    EXPECT_EQ(KtSE::gSaid, 1);
    EXPECT_TRUE(gSE_ScriptEngine.Resume());
    EXPECT_EQ(gSE_ScriptEngine.GetState(), eSE_State_Running);
    gSE_ScriptEngine.RespondToEvent();
    EXPECT_EQ(KtSE::gSaid, 2);
    EXPECT_EQ(gSE_ScriptEngine.GetCurrentCommand(), 2u);
    EXPECT_TRUE(gSE_ScriptEngine.Stop());
    EXPECT_EQ(gSE_ScriptEngine.GetState(), eSE_State_Loaded);
    EXPECT_EQ(gSE_ScriptEngine.GetCurrentCommand(), 0u);
    EXPECT_FALSE(gSE_ScriptEngine.IsTimerRunning());
}

TEST_F(SE_ScriptRun, AScriptWithErrorsDoesNotRun)
{
    WriteScript("bad.txt", "KtSay\n");
    EXPECT_FALSE(gSE_ScriptEngine.Load("bad.txt"));
    EXPECT_EQ(gSE_ScriptEngine.GetState(), eSE_State_Error);
    EXPECT_FALSE(gSE_ScriptEngine.Start());
    EXPECT_TRUE(gSE_ScriptEngine.Resume());
    EXPECT_FALSE(gSE_ScriptEngine.IsTimerRunning());
    EXPECT_FALSE(gSE_ScriptEngine.Load("absent.txt"));
    EXPECT_EQ(gSE_ScriptEngine.GetState(), eSE_State_Error);
}
TEST_F(SE_ScriptRun, TheEndOfACalledScriptGoesOnInItsCaller)
{
    WriteScript("caller.txt", "KtSay \"a\"\nKtSay \"c\"\n");
    WriteScript("called.txt", "KtSay \"b\"\n");
    ASSERT_TRUE(gSE_ScriptEngine.Load("called.txt"));
    ASSERT_TRUE(gSE_ScriptEngine.Start());
    // What a script-running command leaves: the caller's next line, the called script's scope.
    gSE_ScriptEngine.GetVariable("x").SetNumber(5);
    gSE_ScriptEngine.PushScriptReturn("caller.txt", 1);
    gSE_ScriptEngine.PushCallScope(SE_Parameters(), 0);
    gSE_ScriptEngine.GetVariable("x").SetNumber(6);

    EXPECT_TRUE(gSE_ScriptEngine.Step());
    EXPECT_TRUE(gSE_ScriptEngine.Step());
    EXPECT_EQ(std::string(gSE_ScriptEngine.GetScriptName()), "caller.txt");
    EXPECT_EQ(gSE_ScriptEngine.GetCurrentCommand(), 1u);
    EXPECT_EQ(gSE_ScriptEngine.GetState(), eSE_State_Running);
    SE_Value x;
    ASSERT_TRUE(gSE_ScriptEngine.GetVariableValue("x", x, false));
    EXPECT_EQ(x.AsInteger(), 5);
    EXPECT_TRUE(gSE_ScriptEngine.Step());
    EXPECT_EQ(KtSE::gLastSaid, "\"c\"");
    // The caller's end, with no return point left, ends the run.
    EXPECT_FALSE(gSE_ScriptEngine.Step());
    EXPECT_EQ(KtSE::gSaid, 2);
    EXPECT_EQ(gSE_ScriptEngine.GetState(), eSE_State_Loaded);
    EXPECT_FALSE(gSE_ScriptEngine.IsTimerRunning());
}

TEST_F(SE_ScriptRun, ACallerThatIsGoneEndsTheRun)
{
    WriteScript("called.txt", "KtSay \"b\"\n");
    ASSERT_TRUE(gSE_ScriptEngine.Load("called.txt"));
    ASSERT_TRUE(gSE_ScriptEngine.Start());
    gSE_ScriptEngine.PushScriptReturn("gone.txt", 0);
    gSE_ScriptEngine.PushCallScope(SE_Parameters(), 0);
    EXPECT_TRUE(gSE_ScriptEngine.Step());
    EXPECT_FALSE(gSE_ScriptEngine.Step());
    EXPECT_NE(TraceText().find("The script 'gone.txt' could not be located.\n"), std::string::npos);
    EXPECT_EQ(gSE_ScriptEngine.GetState(), eSE_State_Loaded);
    EXPECT_EQ(std::string(gSE_ScriptEngine.GetScriptName()), "called.txt");
    EXPECT_FALSE(gSE_ScriptEngine.IsTimerRunning());
}
} // namespace
