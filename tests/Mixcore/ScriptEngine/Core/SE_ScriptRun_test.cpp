// Running a script in time slices: the speed's limits, the states of start, pause, step, resume
// and stop, and a waiting command that ends its slice and runs again in the next; what the monitor
// is told; the settings; the block scans, a Repeat loop and function calls; the editor, the state
// dump and the start-up script.
#include "LSCmn/Cmn_EventManager.h"
#include "LSCmn/Cmn_FS.h"
#include "LSCmn/Cmn_Registry.h"
#include "Mixcore/ScriptEngine/Core/SE_Control.h"
#include "Shared/LS_FolderFinder.h"
#include "tests/Mixcore/ScriptEngine/Core/Kt_ScriptFixture.h"
#include "tests/Support/Kt_TestEnv.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using KtSE::ScriptFixture;

// What the engine tells its monitor, one line each.
class KtMonitor : public IF_ScriptEngineMonitor
{
public:
    // Flags are written as 1 or 0 and states as their numbers, so a test can compare a whole run,
    // order included, with one list of strings. In the lists below 1 is loaded, 2 paused, 3
    // running and 4 error.
    void SetTraceProgress(bool inOn) override { Add("progress", inOn ? "1" : "0"); }
    void SetTraceExecution(bool inOn) override { Add("execution", inOn ? "1" : "0"); }
    void SetStopOnFailure(bool inOn) override { Add("failure", inOn ? "1" : "0"); }
    void OnStateChanged(ESE_State inState) override { Add("state", std::to_string(inState)); }
    void OnMessage(const Cmn_String& inText) override { Add("message", inText.c_str()); }
    void OnError(const Cmn_String& inText) override { Add("error", inText.c_str()); }
    std::vector<std::string> mTold;

private:
    // Joins the kind of call and its text with one space, as in "state 3". Entries pile up over
    // the whole test, so a test that wants just the later ones clears mTold first.
    void Add(const char* inWhat, const std::string& inText)
    {
        mTold.push_back(std::string(inWhat) + " " + inText);
    }
};

class SE_ScriptRun : public ScriptFixture
{
protected:
    // The base fixture is set up first. The count of said lines is a global and the options are
    // kept in the registry, so both would otherwise carry over from one test to the next.
    void SetUp() override
    {
        ScriptFixture::SetUp();
        KtSE::gSaid = 0;
        Cmn_Preferences::SetRoot("Software\\Halvorn\\Kestro");
        // What an earlier test of the process kept in the engine's settings is forgotten.
        Cmn_Registry settings(Cmn_Preferences::Registry, "Script Engine Settings");
        for (const char* value : {"SE Resume Trace Progress", "SE Resume Trace Execution",
                                  "SE Resume Stop on Failure", "SE Last Script"})
            settings.Delete(value);
    }
    // The engine is a global and outlives the fixture, so its run is ended and its state reset
    // before the base class cleans up. Stopping here also ends the timer while mEvents still
    // exists, since gtest destroys the fixture's members after TearDown.
    void TearDown() override
    {
        gSE_ScriptEngine.Stop();
        gSE_ScriptEngine.Reset(false);
        ScriptFixture::TearDown();
    }
    // The timers register with it; the slices are run by the test itself.
    Cmn_EventManager mEvents;
    // Hears from the engine in the tests that pass it to Init; the others look at the engine's
    // state directly.
    KtMonitor mMonitor;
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
    // The period is held between 1 and 10000. The slice is the given percentage of the held
    // period, rounded down, but at least 1 and at most the period: 50% of 7 is 3.5 and gives 3, 1%
    // of 10 is 0.1 and gives 1, and 250% of 10 gives 10.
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
    // KtWait 3 is done on its third run. The first slice says a and runs the wait once, the second
    // runs it again, and the third finishes it and goes straight on to say b.
    WriteScript("run.txt", "KtSay \"a\"\nKtWait 3\nKtSay \"b\"\n");
    ASSERT_TRUE(gSE_ScriptEngine.Load("run.txt"));
    ASSERT_TRUE(gSE_ScriptEngine.Start());
    EXPECT_EQ(gSE_ScriptEngine.GetState(), eSE_State_Running);
    EXPECT_TRUE(gSE_ScriptEngine.IsTimerRunning());
    // A second Start is refused while the script is running.
    EXPECT_FALSE(gSE_ScriptEngine.Start());
    // Stands in for the timer: each call runs one slice, which makes the number of slices exact.
    gSE_ScriptEngine.RespondToEvent();
    EXPECT_EQ(KtSE::gSaid, 1);
    // The waiting command stays the current one, so the next slice runs it again instead of
    // passing over it.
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
    // The second run starts from the first command: it says a once more, which makes three, and
    // stops at the wait again.
    EXPECT_EQ(KtSE::gSaid, 3);
}

TEST_F(SE_ScriptRun, PauseStepResumeAndStop)
{
    WriteScript("run.txt", "KtSay \"a\"\nKtSay \"b\"\nKtWait 100\n");
    WriteScript("empty.txt", "# nothing to run\n");
    ASSERT_TRUE(gSE_ScriptEngine.Load("empty.txt"));
    // Starting a script without commands succeeds, yet the state is loaded straight afterwards as
    // there is nothing to run. Stop also succeeds when no run is going on.
    EXPECT_TRUE(gSE_ScriptEngine.Start());
    EXPECT_EQ(gSE_ScriptEngine.GetState(), eSE_State_Loaded);
    EXPECT_TRUE(gSE_ScriptEngine.Stop());
    EXPECT_EQ(gSE_ScriptEngine.GetState(), eSE_State_Loaded);

    ASSERT_TRUE(gSE_ScriptEngine.Load("run.txt"));
    ASSERT_TRUE(gSE_ScriptEngine.Start());
    EXPECT_TRUE(gSE_ScriptEngine.Pause());
    EXPECT_EQ(gSE_ScriptEngine.GetState(), eSE_State_Paused);
    EXPECT_FALSE(gSE_ScriptEngine.IsTimerRunning());
    // One step runs one command, even while the script is paused and the timer is off.
    EXPECT_TRUE(gSE_ScriptEngine.Step());
    EXPECT_EQ(KtSE::gSaid, 1);
    EXPECT_TRUE(gSE_ScriptEngine.Resume());
    EXPECT_EQ(gSE_ScriptEngine.GetState(), eSE_State_Running);
    // The slice goes on where the step left off: it says b and then stays at command 2, whose wait
    // is far from done.
    gSE_ScriptEngine.RespondToEvent();
    EXPECT_EQ(KtSE::gSaid, 2);
    EXPECT_EQ(gSE_ScriptEngine.GetCurrentCommand(), 2u);
    // Stopping in the middle of a wait gives up the place in the script and goes back to command
    // 0, unlike Pause, which keeps it.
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
    // Resume returns true although nothing is paused, so its result doesn't show that a script is
    // running; the timer does.
    EXPECT_TRUE(gSE_ScriptEngine.Resume());
    EXPECT_FALSE(gSE_ScriptEngine.IsTimerRunning());
    // A script that can't be found leaves the state as it was, here the error left by bad.txt.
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
    // The called script's scope went with its return, so x is the caller's 5 again.
    EXPECT_EQ(x.AsInteger(), 5);
    EXPECT_TRUE(gSE_ScriptEngine.Step());
    EXPECT_EQ(KtSE::gLastSaid, "\"c\"");
    // The caller's end, with no return point left, ends the run.
    EXPECT_FALSE(gSE_ScriptEngine.Step());
    // The two are b and c.
    EXPECT_EQ(KtSE::gSaid, 2);
    EXPECT_EQ(gSE_ScriptEngine.GetState(), eSE_State_Loaded);
    EXPECT_FALSE(gSE_ScriptEngine.IsTimerRunning());
}

TEST_F(SE_ScriptRun, ACallerThatIsGoneEndsTheRun)
{
    WriteScript("called.txt", "KtSay \"b\"\n");
    ASSERT_TRUE(gSE_ScriptEngine.Load("called.txt"));
    ASSERT_TRUE(gSE_ScriptEngine.Start());
    // Names a script that was never written, so the return at the end of called.txt must fail.
    gSE_ScriptEngine.PushScriptReturn("gone.txt", 0);
    gSE_ScriptEngine.PushCallScope(SE_Parameters(), 0);
    EXPECT_TRUE(gSE_ScriptEngine.Step());
    // The step that should go back to the caller traces the missing script and ends the run. The
    // called script stays the selected one and is loaded, ready to start again.
    EXPECT_FALSE(gSE_ScriptEngine.Step());
    EXPECT_NE(TraceText().find("The script 'gone.txt' could not be located.\n"), std::string::npos);
    EXPECT_EQ(gSE_ScriptEngine.GetState(), eSE_State_Loaded);
    EXPECT_EQ(std::string(gSE_ScriptEngine.GetScriptName()), "called.txt");
    EXPECT_FALSE(gSE_ScriptEngine.IsTimerRunning());
}
} // namespace

namespace
{
TEST_F(SE_ScriptRun, TheMonitorIsToldEveryStateChangeAndMessageInOrder)
{
    WriteScript("run.txt", "KtSay \"a\"\n");
    WriteScript("bad.txt", "KtSay\n");
    // Init comes before the load because it tells the monitor the three options at once; they head
    // the list below with their default values.
    gSE_ScriptEngine.Init(&mMonitor);
    ASSERT_TRUE(gSE_ScriptEngine.Load("run.txt"));
    ASSERT_TRUE(gSE_ScriptEngine.Start());
    gSE_ScriptEngine.RespondToEvent();
    gSE_ScriptEngine.Pause();
    gSE_ScriptEngine.Resume();
    gSE_ScriptEngine.Stop();
    EXPECT_FALSE(gSE_ScriptEngine.Load("absent.txt"));
    EXPECT_FALSE(gSE_ScriptEngine.Load("bad.txt"));
    // The "Loaded" message also comes for scripts that fail, ahead of their error. A missing
    // script brings no state line, while one that doesn't parse goes to state 4 before its error
    // is told. At the script's end the state line comes before the message, but Pause and Resume
    // differ: a pause tells its state first, a resume its message first.
    EXPECT_EQ(mMonitor.mTold, (std::vector<std::string>{"execution 0",
                                                        "progress 1",
                                                        "failure 0",
                                                        "message Loaded script 'run.txt'.",
                                                        "state 1",
                                                        "message Loaded script 'run.txt'.",
                                                        "message Started script 'run.txt'.",
                                                        "state 3",
                                                        "state 1",
                                                        "message End of Script 'run.txt'.",
                                                        "state 2",
                                                        "message Paused script 'run.txt'.",
                                                        "message Resumed script 'run.txt'.",
                                                        "state 3",
                                                        "state 1",
                                                        "message Stopped script 'run.txt'.",
                                                        "message Loaded script 'absent.txt'.",
                                                        "error Could not find 'absent.txt'.",
                                                        "message Loaded script 'bad.txt'.",
                                                        "state 4",
                                                        "error Could not parse 'bad.txt'."}));
    // Pause, Resume and Stop run no command themselves; the one line was said by the single slice.
    EXPECT_EQ(KtSE::gSaid, 1);
}

TEST_F(SE_ScriptRun, TheOptionsAndTheLastScriptAreKeptInTheSettings)
{
    WriteScript("run.txt", "KtSay \"a\"\n");
    gSE_ScriptEngine.Init(&mMonitor);
    gSE_ScriptEngine.SetTraceExecution(true);
    gSE_ScriptEngine.SetTraceProgress(false);
    gSE_ScriptEngine.SetStopOnFailure(true);
    ASSERT_TRUE(gSE_ScriptEngine.Load("run.txt"));
    // The first three entries are the defaults told by Init, so the changes made by the setters
    // are entries 3 to 5, in the order of the calls above.
    EXPECT_EQ(std::vector<std::string>(mMonitor.mTold.begin() + 3, mMonitor.mTold.begin() + 6),
              (std::vector<std::string>{"execution 1", "progress 0", "failure 1"}));

    // The next start of the program reads them back.
    mMonitor.mTold.clear();
    // This second Init must tell the changed values and not the defaults, which shows that the
    // setters had stored them.
    gSE_ScriptEngine.Init(&mMonitor);
    EXPECT_EQ(mMonitor.mTold, (std::vector<std::string>{"execution 1", "progress 0", "failure 1"}));
    EXPECT_TRUE(gSE_ScriptEngine.GetTraceExecution());
    // Opens the same settings that SetUp clears. The name found there was stored by Load.
    Cmn_Registry settings(Cmn_Preferences::Registry, "Script Engine Settings");
    Cmn_String last;
    ASSERT_TRUE(settings.Read("SE Last Script", last));
    EXPECT_EQ(std::string(last), "run.txt");
    // The engine is shared by the tests of the process, and with this option left on it would go
    // on tracing the commands it runs.
    gSE_ScriptEngine.SetTraceExecution(false);
}

TEST_F(SE_ScriptRun, RepeatRunsItsBodyUntilItsConditionIsTrue)
{
    WriteScript("loop.txt", "KtSay \"a\"\nRepeat\n  KtSay \"b\"\nUntil $ktthird\nKtSay \"c\"\n"
                            "Until 0\n");
    ASSERT_TRUE(gSE_ScriptEngine.Load("loop.txt"));
    ASSERT_TRUE(gSE_ScriptEngine.Start());
    // Step returns false at the end of the script, so this runs it to the end without a timer.
    while (gSE_ScriptEngine.Step())
    {
    }
    // a, three b, c; the Until without its Repeat only warns.
    EXPECT_EQ(KtSE::gSaid, 5);
    EXPECT_EQ(KtSE::gLastSaid, "\"c\"");
    // The finished loop has been taken off the stack, and the stray Until has left nothing on it.
    EXPECT_EQ(gSE_ScriptEngine.GetLoopDepth(), 0u);
    EXPECT_NE(TraceText().find("WARNING!\n    loop.txt [  6] Until 0\n    Until could not find the "
                               "beginning of the Repeat/Until loop. Will continue.\n"),
              std::string::npos)
        << TraceText();
}

TEST_F(SE_ScriptRun, BlockScansCountTheNestingOfEveryBlockKind)
{
    // KtCtl K D B: a control of kind K, nesting delta D, a branch when B is 1.
    WriteScript("blocks.txt", "KtCtl 2 1 0\n"   // 0 If
                              "  KtCtl 6 1 0\n" // 1 Repeat
                              "    KtCtl 2 1 0\n"
                              "    KtCtl 5 -1 1\n" // 3 inner EndIf
                              "  KtCtl 7 -1 0\n"   // 4 Until
                              "  KtCtl 3 0 1\n"    // 5 Else
                              "KtCtl 5 -1 1\n"     // 6 EndIf
                              "KtSay \"x\"\n"      // 7
                              "KtCtl 11 0 0\n"     // 8 EndFunction
                              "KtCtl 10 0 0\n");   // 9 Call
    // The script is loaded but never started: the scans need just the list of commands and a
    // current position, which the test sets by hand.
    ASSERT_TRUE(gSE_ScriptEngine.Load("blocks.txt"));
    gSE_ScriptEngine.SetCurrentCommand(0);
    // Adds up the nesting deltas from the current command until they come back to 0. From command
    // 0 the depth runs 1, 2, 3, 2, 1, 1, 0, which ends at 6; from command 1 it runs 1, 2, 1, 0 and
    // ends at 4.
    EXPECT_TRUE(gSE_ScriptEngine.SkipBlock());
    EXPECT_EQ(gSE_ScriptEngine.GetCurrentCommand(), 6u);
    gSE_ScriptEngine.SetCurrentCommand(1);
    EXPECT_TRUE(gSE_ScriptEngine.SkipBlock());
    EXPECT_EQ(gSE_ScriptEngine.GetCurrentCommand(), 4u);
    gSE_ScriptEngine.SetCurrentCommand(0);
    // Command 3 is a branch too, but it closes the inner If. The scan passes it at depth 2 and
    // stops at the Else, command 5, the first branch at the depth of the If it started from.
    const SE_Control* branch = gSE_ScriptEngine.FindNextBranch();
    ASSERT_NE(branch, nullptr);
    EXPECT_EQ(branch->GetControlKind(), eSE_ControlKind_Else);
    EXPECT_EQ(gSE_ScriptEngine.GetCurrentCommand(), 5u);
    // No branch follows command 6, so the search returns null. It has still moved the current
    // command, to 9, the last one, so a caller can't count on its place being kept.
    gSE_ScriptEngine.SetCurrentCommand(6);
    EXPECT_EQ(gSE_ScriptEngine.FindNextBranch(), nullptr);
    EXPECT_EQ(gSE_ScriptEngine.GetCurrentCommand(), 9u);
    // A command that opens no block has nothing to skip: the call succeeds and stays where it is.
    gSE_ScriptEngine.SetCurrentCommand(7);
    EXPECT_TRUE(gSE_ScriptEngine.SkipBlock());
    EXPECT_EQ(gSE_ScriptEngine.GetCurrentCommand(), 7u);
    // Moves to the EndFunction itself, command 8, not to the line after it.
    EXPECT_TRUE(gSE_ScriptEngine.SkipFunction());
    EXPECT_EQ(gSE_ScriptEngine.GetCurrentCommand(), 8u);
    // An opener without its closer runs to the end.
    gSE_ScriptEngine.SetCurrentCommand(2);
    WriteScript("open.txt", "KtCtl 8 1 0\nKtSay \"x\"\n");
    ASSERT_TRUE(gSE_ScriptEngine.Load("open.txt"));
    gSE_ScriptEngine.SetCurrentCommand(0);
    // The depth is still 1 when the commands run out, so the scan fails and leaves the position at
    // 2, the number of commands, which is one past the last.
    EXPECT_FALSE(gSE_ScriptEngine.SkipBlock());
    EXPECT_EQ(gSE_ScriptEngine.GetCurrentCommand(), 2u);
}

TEST_F(SE_ScriptRun, AFunctionCallReturnsToItsCallLineClosingTheBlocksOpenedInside)
{
    WriteScript("calls.txt", "KtCtl 10 0 0\n" // 0 Call
                             "KtSay \"x\"\n"  // 1 the function's line
                             "KtCtl 6 1 0\n"  // 2 a loop opened inside
                             "KtSay \"y\"\n");
    ASSERT_TRUE(gSE_ScriptEngine.Load("calls.txt"));
    // The function is declared after the four commands were built, so its position is 4, and that
    // is where CallFunction goes.
    ASSERT_TRUE(gSE_ScriptEngine.DeclareFunction("tick"));
    gSE_ScriptEngine.SetCurrentCommand(0);
    ASSERT_TRUE(gSE_ScriptEngine.CallFunction("tick"));
    EXPECT_EQ(gSE_ScriptEngine.GetCurrentCommand(), 4u);
    // Places the engine by hand on the loop inside the function, as if the body had run that far.
    // PushLoop then adds a level to the one the call had already taken, which makes 2.
    gSE_ScriptEngine.SetCurrentCommand(2);
    gSE_ScriptEngine.PushLoop();
    EXPECT_EQ(gSE_ScriptEngine.GetLoopDepth(), 2u);
    // Returning drops the loop that was still open along with the call's own level. Without that,
    // a Return from inside a loop would leave its entry behind for the caller.
    EXPECT_TRUE(gSE_ScriptEngine.ReturnFromFunction());
    // The position is the call line itself, not the line after it.
    EXPECT_EQ(gSE_ScriptEngine.GetCurrentCommand(), 0u);
    EXPECT_EQ(gSE_ScriptEngine.GetLoopDepth(), 0u);

    // No call is left to return from, so this is refused with a message, as is the call of an
    // unknown function after it.
    EXPECT_FALSE(gSE_ScriptEngine.ReturnFromFunction());
    EXPECT_NE(TraceText().find("Return statement unexpected.\n"), std::string::npos);
    EXPECT_FALSE(gSE_ScriptEngine.CallFunction("absent"));
    EXPECT_NE(TraceText().find("Function \"absent\" unknown.\n"), std::string::npos);
    // After the two refusals the position is no longer the call line but 4, past the last command.
    EXPECT_EQ(gSE_ScriptEngine.GetCurrentCommand(), 4u);
}
} // namespace

namespace
{
// The files the desktop was asked to open.
std::vector<std::string> Opened(Plt_RecordingSystemActions& inDesktop)
{
    std::vector<std::string> files;
    // Folder paths are dropped, so the expected lists need just file names. The order of the
    // requests is kept.
    for (const Plt_RecordingSystemActions::Request& request : inDesktop.Requests())
        files.push_back(std::filesystem::path(request.mFile).filename().string());
    return files;
}

TEST_F(SE_ScriptRun, TheEditorOpensTheScriptTheTraceAndTheStateDump)
{
    WriteScript("run.txt", "KtSay \"a\"\n");
    ASSERT_TRUE(gSE_ScriptEngine.Load("run.txt"));
    gSE_ScriptEngine.GetVariable("g_x").SetNumber(4);
    // An empty name means the script now loaded. The absent script is refused and makes no request
    // to the desktop, so the list below has no entry for it.
    gSE_ScriptEngine.EditScript("");
    EXPECT_FALSE(gSE_ScriptEngine.EditScript("absent.txt"));
    // Writes the state to a log of its own and opens that file, while ShowTrace below opens the
    // trace.
    gSE_ScriptEngine.DumpState();
    gSE_ScriptEngine.Trace("after the dump\n");
    gSE_ScriptEngine.ShowTrace();
    EXPECT_EQ(Opened(mDesktop), (std::vector<std::string>{
                                    "run.txt", "Current Script Engine State.log", "Script.log"}));
    std::ifstream dump(std::filesystem::path(mTracePath).parent_path() /
                       "Current Script Engine State.log");
    std::ostringstream text;
    text << dump.rdbuf();
    // g_x, set by the test, is listed among the globals. The test never sets p_count: it is the
    // engine's own entry among the local variables.
    EXPECT_EQ(text.str(), "Current execution context:\n  Script Name: run.txt\n  Global Variables: "
                          "1 value(s).\n    g_x=4\nLocal Variables: 1 value(s).\n    p_count=0\n"
                          "  Stack: <empty>\n  Script Stack: <empty>\n");
    // The dump leaves the trace file it found, appended to.
    EXPECT_EQ(TraceText(), "after the dump\n");
    gSE_ScriptEngine.ResetTrace();
    EXPECT_EQ(TraceText(), "");
}

TEST_F(SE_ScriptRun, TheStartUpScriptIsACopyThatRunsAtStartPausedWhenAsked)
{
    WriteScript("run.txt", "KtSay \"a\"\n");
    gSE_ScriptEngine.Init(&mMonitor);
    // Drops the three option lines told by Init, which leaves the messages of the start-up script.
    mMonitor.mTold.clear();
    // An empty name asks for the start-up script to be removed. There is none yet, but the call
    // still returns true.
    EXPECT_TRUE(gSE_ScriptEngine.SetAutoRun(""));
    // The name is matched without regard to case and before any file is looked for: no AutoRun.txt
    // exists at this point, yet the answer is that it is already the start-up script.
    EXPECT_TRUE(gSE_ScriptEngine.SetAutoRun("autorun.txt"));
    EXPECT_FALSE(gSE_ScriptEngine.SetAutoRun("absent.txt"));
    EXPECT_TRUE(gSE_ScriptEngine.SetAutoRun("run.txt"));
    EXPECT_EQ(mMonitor.mTold,
              (std::vector<std::string>{
                  "message There is no autorun script to delete.",
                  "message This is already the autorun script...",
                  "error The script absent.txt could not be found.",
                  "message A copy of the script run.txt is now the autorun script."}));

    // With true the copy is loaded and left paused, so nothing is said until Resume and a slice
    // have run.
    gSE_ScriptEngine.AutoRun(true);
    EXPECT_EQ(std::string(gSE_ScriptEngine.GetScriptName()), "AutoRun.txt");
    EXPECT_EQ(gSE_ScriptEngine.GetState(), eSE_State_Paused);
    EXPECT_TRUE(gSE_ScriptEngine.Resume());
    gSE_ScriptEngine.RespondToEvent();
    EXPECT_EQ(KtSE::gSaid, 1);
    EXPECT_EQ(gSE_ScriptEngine.GetState(), eSE_State_Loaded);
}

TEST_F(SE_ScriptRun, ASavedStateThatCannotBeResumedIsDiscardedAndNothingRuns)
{
    // A start-up script is there on purpose: that nothing is said below shows that the saved
    // state, even a useless one, keeps it from being run.
    WriteScript("AutoRun.txt", "KtSay \"a\"\n");
    gSE_ScriptEngine.Init(&mMonitor);
    Cmn_String folder;
    ASSERT_TRUE(gLSFolderFinder.FindFolder(folder, eLS_Folder_AutoSave, false));
    const std::string state = std::string(folder.c_str()) + "/ScriptEngine.State";
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // AutoRun looks for it.
    std::ofstream(state) << "saved";
    gSE_ScriptEngine.AutoRun(false);
    // The file is removed, so the next start won't come across the same state again.
    EXPECT_FALSE(std::filesystem::exists(state));
    EXPECT_EQ(gSE_ScriptEngine.GetState(), eSE_State_Loaded);
    EXPECT_FALSE(gSE_ScriptEngine.IsTimerRunning());
    EXPECT_EQ(KtSE::gSaid, 0);
}
} // namespace

namespace
{
// Reads in binary, which keeps the line ends as written. A file that can't be opened gives an
// empty string.
std::string FileText(const std::filesystem::path& inPath)
{
    std::ifstream file(inPath, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The golden runs of GoldenRuns/: each folder's main.txt, run to its end with trace execution on,
// must write the Script.log of its Expected.log (KT_SCRIPT_GOLDEN_UPDATE=1 rewrites it from the LF
// form), with the same line numbers in LF, CR LF and CR forms.
TEST_F(SE_ScriptRun, GoldenRunsWriteTheirScriptLogInEveryLineEndForm)
{
    const std::filesystem::path golden =
        Kt::SourcePath("tests/Mixcore/ScriptEngine/Core/GoldenRuns");
    int cases = 0;
    for (const auto& entry : std::filesystem::directory_iterator(golden))
        for (const std::string lineEnd : {"\n", "\r\n", "\r"})
        {
            SCOPED_TRACE(entry.path().filename().string() + " with line end " +
                         (lineEnd == "\n"     ? "LF"
                          : lineEnd == "\r\n" ? "CR LF"
                                              : "CR"));
            // Looks at the case's own folder without going into subfolders, so the scripts of a
            // run must lie side by side. Expected.log is the result and is not copied.
            for (const auto& file : std::filesystem::directory_iterator(entry.path()))
                if (file.path().filename() != "Expected.log")
                {
                    std::string text;
                    // Replaces each LF by the line end under test, so the golden files must
                    // themselves use plain LF.
                    for (char c : FileText(file.path()))
                        text += c == '\n' ? lineEnd : std::string(1, c);
                    // The fixture is not rebuilt between rounds: main.txt is written over by the
                    // next form, and a script of an earlier case stays in the folder unless a
                    // later one has the same name.
                    WriteScript(file.path().filename().string(), text);
                }
            gSE_ScriptEngine.SetTraceExecution(true);
            ASSERT_TRUE(gSE_ScriptEngine.Load("main.txt"));
            ASSERT_TRUE(gSE_ScriptEngine.Start());
            // Steps take the place of the timer, so the log doesn't depend on how the commands
            // fall into slices. A case must come to an end by itself, or this loop never does.
            while (gSE_ScriptEngine.Step())
            {
            }
            gSE_ScriptEngine.SetTraceExecution(false);
            // The comparison needs the trace to hold this run alone, although the rounds share one
            // fixture.
            const std::string log = TraceText();
            // LF comes first in the list, so a rewritten log is already in place when the other
            // two forms are compared with it.
            if (getenv("KT_SCRIPT_GOLDEN_UPDATE") && lineEnd == "\n")
                std::ofstream(entry.path() / "Expected.log", std::ios::binary) << log;
            EXPECT_EQ(log, FileText(entry.path() / "Expected.log"));
            ++cases;
        }
    // Fails when the folder holds no case, which would otherwise pass without a check.
    EXPECT_GT(cases, 0);
}

// A script and a trace named in the system's text ("Caf\xE9") are the files "Café" on disk.
TEST_F(SE_ScriptRun, ScriptAndTraceNamesAreTheFilesTheFileSystemHas)
{
    // The file gets its name in UTF-8, where é is the two bytes C3 A9. The engine is then asked
    // for it with the single byte E9, so the load works only if the name is converted on the way.
    WriteScript("Caf\xC3\xA9.txt", "KtSay \"a\"\n");
    gSE_ScriptEngine.Init(&mMonitor);
    mMonitor.mTold.clear();
    ASSERT_TRUE(gSE_ScriptEngine.Load("Caf\xE9.txt"));
    // Clears the messages of the load, which leaves the answer of SetAutoRun. That answer gives
    // the name back in the system's text, with E9.
    mMonitor.mTold.clear();
    EXPECT_TRUE(gSE_ScriptEngine.SetAutoRun("Caf\xE9.txt"));
    EXPECT_EQ(mMonitor.mTold, (std::vector<std::string>{"message A copy of the script Caf\xE9.txt "
                                                        "is now the autorun script."}));
    // Reads the copy back from the disk, since the message alone doesn't show that the right file
    // was copied.
    std::ifstream autoRun(mScripts + "/AutoRun.txt", std::ios::binary);
    std::ostringstream copied;
    copied << autoRun.rdbuf();
    EXPECT_EQ(copied.str(), "KtSay \"a\"\n");

    gSE_ScriptEngine.OpenTraceFile("Caf\xE9.log", false);
    ASSERT_TRUE(gSE_ScriptEngine.IsTraceFileOpen());
    Cmn_String logs;
    ASSERT_TRUE(gLSFolderFinder.FindFolder(logs, eCmn_Folder_Log, false));
    // The same file is looked up in both ways: Cmn_FS takes the name in the system's text, the
    // standard library the UTF-8 bytes on disk. The folder is joined without a separator, so its
    // own text must end in one.
    EXPECT_TRUE(Cmn_FS::Exists(logs + "Caf\xE9.log"));
    EXPECT_TRUE(std::filesystem::exists(std::string(logs.c_str()) + "Caf\xC3\xA9.log"));
}
} // namespace
