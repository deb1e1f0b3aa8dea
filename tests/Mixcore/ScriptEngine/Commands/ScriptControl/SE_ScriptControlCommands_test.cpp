// The commands that steer a running script (End, Pause, Wait, RunScript, SetSpeed) and the system
// services of test scripts (versions, files, failure reports), run in real scripts.
#include "IPC/IPC_Event.h"
#include "LSCmn/Cmn_EventManager.h"
#include "LSCmn/Cmn_Registry.h"
#include "LSCmn/Cmn_Time.h"
#include "Mixcore/HWMonitor/HWM_Monitor.h"
#include "Mixcore/ScriptEngine/Commands/ScriptControl/SE_CPULoad.h"
#include "Mixcore/ScriptEngine/Commands/ScriptControl/SE_ProgramVersion.h"
#include "Platform/Plt_MessageBox.h"
#include "Shared/LS_StartelCommands.h"
#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Mixcore/ScriptEngine/Core/Kt_ScriptFixture.h"
#include "tests/Support/Kt_Child.h"
#include "tests/Support/Kt_TestEnv.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace
{
using KtSE::ScriptFixture;
namespace fs = std::filesystem;

// The tests take the place of the engine's timer: Load starts a script and each ExecuteCurrentLine
// is one turn. It returns true when the line is finished and the next may follow, false when the
// slice ends there, as with a pause or a wait still running. RunToEnd repeats this for scripts
// that need no look in between.
class SE_ScriptControl : public ScriptFixture
{
protected:
    void SetUp() override
    {
        ScriptFixture::SetUp();
        Cmn_Preferences::SetRoot("Software\\Halvorn\\Kestro");
        // The event that other programs set to end a Wait; it exists while the program runs.
        mContinue = std::make_unique<IPC_Event>(kLS_ContinueScriptEventName, true, false);
        // The event is found by name and may have been left set, which would end a wait of the
        // test too early.
        mContinue->ResetEvent();
    }
    void TearDown() override
    {
        // The engine is global. A script left paused or waiting by one test must not go on in the
        // next.
        gSE_ScriptEngine.Stop();
        gSE_ScriptEngine.Reset(false);
        ScriptFixture::TearDown();
    }
    // On return no line has run yet. A failed ASSERT here leaves only this helper, so the calling
    // test goes on after it.
    void Load(const std::string& inText)
    {
        WriteScript("main.txt", inText);
        ASSERT_TRUE(gSE_ScriptEngine.Load("main.txt")) << TraceText();
        ASSERT_TRUE(gSE_ScriptEngine.Start());
    }
    // Runs the lines, through the scripts it runs, up to the end of the main script, leaving the
    // variables for the test.
    void RunToEnd(const std::string& inText)
    {
        Load(inText);
        // The limit counts turns, not time, and nothing sleeps between them, so a script with a
        // real wait would use up its 1000 turns. A script that stops or pauses leaves the loop
        // through the state and fails below.
        for (int guard = 0; guard < 1000 && gSE_ScriptEngine.GetState() == eSE_State_Running;
             ++guard)
        {
            // The name is needed as well: a sub-script at its own end also stands past its last
            // command, but the main script still has lines to run.
            if (std::string(gSE_ScriptEngine.GetScriptName()) == "main.txt" &&
                gSE_ScriptEngine.GetCurrentCommand() >= gSE_ScriptEngine.GetCommandCount())
                return;
            gSE_ScriptEngine.ExecuteCurrentLine();
        }
        FAIL() << "the script did not reach its end\n" << TraceText();
    }
    static SE_Value Value(const char* inName)
    {
        // The result of the lookup is dropped, so a missing variable is not told apart from an
        // empty one. Tests that need to know use FindVariable.
        SE_Value value;
        gSE_ScriptEngine.GetVariableValue(inName, value, false);
        return value;
    }
    static bool ContinueIsSet()
    {
        // Looks the event up by name, as another program would, and with a time of 0 it does not
        // wait. Testing leaves the event set.
        return IPC_Event::GrabAndTest(kLS_ContinueScriptEventName, 0) == IPC_Event::kSignalled;
    }

    std::unique_ptr<IPC_Event> mContinue;
    // The timers register with it; the slices are run by the test itself.
    Cmn_EventManager mEvents;
};

TEST_F(SE_ScriptControl, EndLeavesTheScriptAndARunScriptGoesOnAfterItsLine)
{
    WriteScript("sub.txt", "Set g_first p_1\nSet g_second p_2\nSet g_count p_count\nEnd\n"
                           "Set g_after 1\n");
    // The values after the script's name become p_1 and p_2 in the sub-script, and p_count is
    // their number, here 2. The End of sub.txt returns to the line after RunScript; the End of the
    // main script skips "Set never 3".
    RunToEnd("Set before 1\nRunScript \"sub.txt\" 7 \"seven\"\nSet after 2\nEnd\nSet never 3\n");
    EXPECT_EQ(Value("g_first").AsInteger(), 7);
    EXPECT_EQ(std::string(Value("g_second").AsString().c_str()), "seven");
    EXPECT_EQ(Value("g_count").AsInteger(), 2);
    EXPECT_EQ(Value("after").AsInteger(), 2);
    EXPECT_EQ(Value("before").AsInteger(), 1);
    // After End nothing of either script runs; the sub-script's scope is gone again.
    bool existed = true;
    for (const char* name : {"g_after", "never", "p_1"})
    {
        gSE_ScriptEngine.FindVariable(name, existed);
        EXPECT_FALSE(existed) << name;
    }
}

TEST_F(SE_ScriptControl, RunScriptWithAnEmptyNameOrAMissingScript)
{
    // An empty name is no error: the line does nothing and the script goes on.
    RunToEnd("Set name \"\"\nRunScript name\nSet after 1\n");
    EXPECT_EQ(Value("after").AsInteger(), 1);
    // No return point is left behind.
    Cmn_String script;
    uint32_t line = 0;
    // A return point left on the stack would later send the end of some script back to this line.
    EXPECT_FALSE(gSE_ScriptEngine.PopScriptReturn(script, line));

    Load("RunScript \"absent.txt\"\nSet after 1\n");
    gSE_ScriptEngine.ExecuteCurrentLine();
    // Unlike the empty name, a script that is not found stops the run at this line.
    EXPECT_NE(gSE_ScriptEngine.GetState(), eSE_State_Running);
    EXPECT_NE(TraceText().find("The script 'absent.txt' could not be located."), std::string::npos)
        << TraceText();
}

TEST_F(SE_ScriptControl, PauseResumesWithTheLineAfterIt)
{
    Load("Pause\nSet after 1\n");
    EXPECT_FALSE(gSE_ScriptEngine.ExecuteCurrentLine());
    EXPECT_EQ(gSE_ScriptEngine.GetState(), eSE_State_Paused);
    // The position has moved on although the slice ended. If it still were 0, Resume would run
    // Pause again and never get past it.
    EXPECT_EQ(gSE_ScriptEngine.GetCurrentCommand(), 1u);
    ASSERT_TRUE(gSE_ScriptEngine.Resume());
    EXPECT_TRUE(gSE_ScriptEngine.ExecuteCurrentLine());
    EXPECT_EQ(Value("after").AsInteger(), 1);
}

// As Pause, Suspend ends the slice: the line after it does not run while the engine is paused.
TEST_F(SE_ScriptControl, SuspendPausesAndEndsTheSlice)
{
    Load("Suspend\nSet after 1\n");
    EXPECT_FALSE(gSE_ScriptEngine.ExecuteCurrentLine());
    EXPECT_EQ(gSE_ScriptEngine.GetState(), eSE_State_Paused);
    EXPECT_EQ(gSE_ScriptEngine.GetCurrentCommand(), 1u);
    // Starts as true, so that only the lookup itself can make the check below pass.
    bool existed = true;
    gSE_ScriptEngine.FindVariable("after", existed);
    EXPECT_FALSE(existed);
}

TEST_F(SE_ScriptControl, AWaitWithoutEndLastsUntilTheEventIsSetAndLeavesItSet)
{
    // One line for each case: a wait that the event ends, two that take no time, and one that must
    // begin by resetting the event.
    Load("Wait\nWait 0\nWait -1\nWait\n");
    EXPECT_FALSE(gSE_ScriptEngine.ExecuteCurrentLine());
    EXPECT_FALSE(gSE_ScriptEngine.ExecuteCurrentLine());
    // Unlike Pause, a wait still running keeps its line, and each turn runs that line again.
    EXPECT_EQ(gSE_ScriptEngine.GetCurrentCommand(), 0u);
    // Another program ends the wait.
    Kt::Child peer("ipc_peer", {"set", kLS_ContinueScriptEventName});
    // Once the other process has ended with 0 the event is set, so the next turn must see it.
    ASSERT_EQ(peer.Wait(), 0);
    EXPECT_TRUE(gSE_ScriptEngine.ExecuteCurrentLine());
    EXPECT_TRUE(ContinueIsSet());
    // Waits of no time finish at once and do not touch the event.
    EXPECT_TRUE(gSE_ScriptEngine.ExecuteCurrentLine());
    EXPECT_TRUE(gSE_ScriptEngine.ExecuteCurrentLine());
    EXPECT_TRUE(ContinueIsSet());
    // The next wait resets it before it starts.
    EXPECT_FALSE(gSE_ScriptEngine.ExecuteCurrentLine());
    EXPECT_FALSE(ContinueIsSet());
    // The fourth line is now the one that waits.
    EXPECT_EQ(gSE_ScriptEngine.GetCurrentCommand(), 3u);
}

TEST_F(SE_ScriptControl, ATimedWaitEndsAtItsDeadline)
{
    Load("Wait 0.05\n");
    // Taken before the first turn, which starts the wait, so the time measured cannot be shorter
    // than the wait's own 50 ms.
    const uint64_t start = Cmn_Time::GetInMilliseconds();
    EXPECT_FALSE(gSE_ScriptEngine.ExecuteCurrentLine());
    // The line is run once a slice, as the engine would, until the deadline has passed.
    while (!gSE_ScriptEngine.ExecuteCurrentLine())
        ASSERT_LT(Cmn_Time::GetInMilliseconds() - start, 60000u);
    EXPECT_GE(Cmn_Time::GetInMilliseconds() - start, 50u);
}

TEST_F(SE_ScriptControl, AResetWaitDoesNotInheritItsRunningWait)
{
    Load("Wait 1000\n");
    EXPECT_FALSE(gSE_ScriptEngine.ExecuteCurrentLine());
    // The running wait would end on its next turn because of this.
    ASSERT_TRUE(IPC_Event::GrabAndSet(kLS_ContinueScriptEventName, true));
    // Drops what the command remembers of its wait. The next turn is then a first turn, which
    // resets the event before it looks at it.
    gSE_ScriptEngine.GetCommand(0)->Reset();
    // Started afresh, the wait resets the event set for the old one and waits again.
    EXPECT_FALSE(gSE_ScriptEngine.ExecuteCurrentLine());
    EXPECT_FALSE(ContinueIsSet());
}

TEST_F(SE_ScriptControl, SetSpeedTakesItsDefaultsAndTheEnginesLimits)
{
    struct Case
    {
        const char* mLine;
        uint32_t mPeriod;
        uint64_t mSlice;
    };
    // Without arguments the period is 10, and without a slice the slice is half the period: 40
    // gives 20. A period below 1 becomes 1 and one of 20000 becomes 10000. The slice is held in a
    // range that goes with the period: 200 comes down to 1 at period 1, and 1 goes up to 100 at
    // period 10000.
    for (const Case& c : {Case{"SetSpeed 20 10\nSetSpeed\n", 10, 5}, Case{"SetSpeed 40\n", 40, 20},
                          Case{"SetSpeed 100 25\n", 100, 25}, Case{"SetSpeed 0 200\n", 1, 1},
                          Case{"SetSpeed -5\n", 1, 1}, Case{"SetSpeed 20000 1\n", 10000, 100}})
    {
        SCOPED_TRACE(c.mLine);
        // The engine keeps its speed between scripts. The first case therefore sets 20 and 10
        // itself before the bare SetSpeed has to replace them.
        RunToEnd(c.mLine);
        EXPECT_EQ(gSE_ScriptEngine.GetTimerPeriod(), c.mPeriod);
        EXPECT_EQ(gSE_ScriptEngine.GetSliceLength(), c.mSlice);
    }
}

TEST_F(SE_ScriptControl, TheVersionJoinsItsPartsInDecimal)
{
    struct Case
    {
        uint32_t mParts[4];
        uint64_t mNumber;
    };
    // The digits are put one after another, not added by place: 1, 10, 0 and 9 give 1|10|0|9 =
    // 11009. A part of 0 still takes one digit, and a leading 0 vanishes: 0, 1, 0, 0 is 100.
    // Different versions can share a number, as 11, 0, 0, 9 also gives 11009.
    for (const Case& c : {Case{{3, 0, 0, 315}, 300315}, Case{{1, 2, 3, 4}, 1234},
                          Case{{1, 10, 0, 9}, 11009}, Case{{0, 1, 0, 0}, 100}})
        EXPECT_EQ(SE_JoinVersionParts(c.mParts), c.mNumber) << c.mNumber;
    RunToEnd("GetVersion v\nPush $Version\nPop w\n");
    EXPECT_EQ(Value("v").AsDouble(), static_cast<double>(SE_ProgramVersionNumber()));
    EXPECT_EQ(Value("w").AsDouble(), Value("v").AsDouble());
    EXPECT_GT(Value("v").AsDouble(), 0);
}

TEST_F(SE_ScriptControl, DeleteFileDeletesExactlyThePathItNames)
{
    const fs::path home = fs::path(Kt::HomeFolder()) / "deletes";
    // Remains of an earlier run would change what the script finds.
    fs::remove_all(home);
    fs::create_directories(home / "folder" / "inner");
    std::ofstream(home / "folder" / "inner" / "file.txt") << "x";
    std::ofstream(home / "a1") << "1";
    std::ofstream(home / "a2") << "2";
    fs::create_directories(home / "kept");
    std::ofstream(home / "kept" / "keep.txt") << "k";
    fs::create_directory_symlink(home / "kept", home / "link");
    const std::string h = home.string();
    // DeleteFile puts its result in the second argument: 0 when the entry is gone, another number
    // when nothing was deleted. A folder goes with all it holds, here a nested folder with a file
    // in it. An absent or empty name is a failure.
    RunToEnd("IsFileExist \"" + h + "/folder\" before\n" + "DeleteFile \"" + h +
             "/folder\" folder\n" + "IsFileExist \"" + h + "/folder\" after\n" + "DeleteFile \"" +
             h + "/a*\" pattern\n" + "DeleteFile \"" + h + "/link\" link\n" + "DeleteFile \"" + h +
             "/absent\" absent\n" + "DeleteFile \"\" empty\n");
    EXPECT_EQ(Value("before").AsInteger(), 1);
    EXPECT_EQ(Value("folder").AsInteger(), 0);
    EXPECT_EQ(Value("after").AsInteger(), 0);
    EXPECT_FALSE(fs::exists(home / "folder"));
    // A pattern is a name like any other: nothing of that name, nothing deleted.
    EXPECT_NE(Value("pattern").AsInteger(), 0);
    EXPECT_TRUE(fs::exists(home / "a1") && fs::exists(home / "a2"));
    // A link goes, what it points to stays.
    EXPECT_EQ(Value("link").AsInteger(), 0);
    // symlink_status looks at the link itself; plain exists would follow it and judge the folder
    // behind it.
    EXPECT_FALSE(fs::exists(fs::symlink_status(home / "link")));
    EXPECT_TRUE(fs::exists(home / "kept" / "keep.txt"));
    EXPECT_NE(Value("absent").AsInteger(), 0);
    EXPECT_NE(Value("empty").AsInteger(), 0);
    fs::remove_all(home);
}

// A monitor whose reading at each position holds that position in its numbers.
class FakeMonitor : public HWM_Monitor
{
public:
    // The value is the position plus 0.5, so 2.5 can only come from position 2. The limits are the
    // position and 100 more. Position 7 alone reports a fault, and position 5 alone is not valid.
    void GetReadings(HWM_Readings& ioReadings, bool) override
    {
        for (int32_t i = 0; i < eHWM_Reading_Count; ++i)
            ioReadings[i] = HWM_Reading{float(i), float(i + 100), float(i + 0.5f), i == 7, i != 5};
    }
    void TraceStatus(bool) override {}
    bool Poll(bool) override { return true; }
    bool GetAlarms(bool& outVoltage, bool& outTemperature) override
    {
        outVoltage = outTemperature = false;
        return true;
    }
    const char* GetName() const override { return "fake"; }
};

TEST_F(SE_ScriptControl, GetHWMValueReadsTheMonitorByTheScriptsIndex)
{
    const char* script = "GetHWMValue n v valid fault low high name unit\n";
    struct Case
    {
        int32_t mIndex;
        double mValue;
        int mValid;
        int mFault;
        const char* mName;
        const char* mUnit;
    };
    FakeMonitor monitor;
    // The global points to a local object and must be null again before the test returns.
    gHWM_Monitor = &monitor;
    // The script's index is not the monitor's position for each reading: index 0 gives 2.5, from
    // position 2, and index 3 gives 0.5, from position 0. Indexes 5, 7 and 9 read their own
    // positions. A reading that is not valid still delivers its value, name and unit.
    for (const Case& c : {Case{0, 2.5, 1, 0, "+3.3V", "V"}, Case{3, 0.5, 1, 0, "CPU Core", "V"},
                          Case{5, 5.5, 0, 0, "-5V", "V"},
                          Case{7, 7.5, 1, 1, "CPU Temp",
                               "\xB0"
                               "C"},
                          Case{9, 9.5, 1, 0, "MB Temp",
                               "\xB0"
                               "C"}})
    {
        SCOPED_TRACE(c.mIndex);
        RunToEnd("Set n " + std::to_string(c.mIndex) + "\n" + script);
        EXPECT_DOUBLE_EQ(Value("v").AsDouble(), c.mValue);
        EXPECT_EQ(Value("valid").AsInteger(), c.mValid);
        EXPECT_EQ(Value("fault").AsInteger(), c.mFault);
        // The limits lie 100 apart at each position; swapped ones would give -100.
        EXPECT_DOUBLE_EQ(Value("high").AsDouble() - Value("low").AsDouble(), 100);
        EXPECT_EQ(std::string(Value("name").AsString().c_str()), c.mName);
        EXPECT_EQ(std::string(Value("unit").AsString().c_str()), c.mUnit);
    }
    // Out of range, and without a monitor: numbers 0, texts empty.
    for (int32_t index : {10, -1, 0})
    {
        // Index 0 is valid by itself and comes last: 10 and -1 are tried with the monitor in
        // place, 0 after it is taken away.
        if (index == 0)
            gHWM_Monitor = nullptr;
        RunToEnd("Set n " + std::to_string(index) + "\n" + script);
        EXPECT_EQ(Value("v").AsDouble(), 0);
        EXPECT_EQ(Value("high").AsDouble(), 0);
        EXPECT_EQ(std::string(Value("unit").AsString().c_str()), "");
        EXPECT_EQ(std::string(Value("name").AsString().c_str()), "");
    }
    gHWM_Monitor = nullptr;
}

// Ask is tested against a scripted box in place of the platform's. The box shows nothing by itself
// but records what it was asked to show, and it stays open until the test presses a button or the
// line's time is over.
class SE_ScriptControlAsk : public SE_ScriptControl
{
protected:
    void SetUp() override
    {
        SE_ScriptControl::SetUp();
        // The previous backend is kept for TearDown, as the setting holds for the whole process.
        mPrevious = Plt_SetMessageBoxBackend(&mBox);
        // One held answer is enough, since each test shows one box.
        mBox.QueueAnswer(Plt_ScriptedMessageBox::kHold);
    }
    void TearDown() override
    {
        // The engine stops first, while the scripted box is still in place. The old backend
        // returns before mBox is destroyed with the fixture.
        SE_ScriptControl::TearDown();
        Plt_SetMessageBoxBackend(mPrevious);
    }
    // Runs the line once a slice, as the engine would, until it is done.
    static void RunUntilDone()
    {
        const uint64_t start = Cmn_Time::GetInMilliseconds();
        // The minute is a limit for a line that hangs. The ASSERT ends only this helper, so the
        // test's own checks still follow.
        while (!gSE_ScriptEngine.ExecuteCurrentLine())
            ASSERT_LT(Cmn_Time::GetInMilliseconds() - start, 60000u);
    }

    Plt_ScriptedMessageBox mBox;
    Plt_MessageBoxBackend* mPrevious = nullptr;
};

TEST_F(SE_ScriptControlAsk, TheChosenButtonGivesItsLabel)
{
    // The 0 before the labels means no time-out, so only a button can end this line.
    Load("Set v \"old\"\nAsk v \"Title\" \"Go on?\" 0 \"Stop\" \"Again\" \"Skip\"\n");
    ASSERT_TRUE(gSE_ScriptEngine.ExecuteCurrentLine());
    // This turn opens the box and returns without an answer; the box may be up only a little
    // later, hence the wait for it.
    EXPECT_FALSE(gSE_ScriptEngine.ExecuteCurrentLine());
    ASSERT_TRUE(mBox.WaitUntilHeld(30000));
    const auto shown = mBox.GetShown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].mText, "Go on?");
    EXPECT_EQ(shown[0].mCaption, "Title");
    EXPECT_EQ(shown[0].mLabels, (std::vector<std::string>{"Stop", "Again", "Skip"}));
    // Three labels give 2 in the lowest four bits; the two labels of the time-out test give 4.
    EXPECT_EQ(shown[0].mFlags & 0x4000Fu, 0x40002u);
    // Without an answer, and without a time-out, the line waits.
    EXPECT_FALSE(gSE_ScriptEngine.ExecuteCurrentLine());
    // Buttons count from 0, so 1 is the second label, "Again".
    ASSERT_TRUE(mBox.Press(1));
    RunUntilDone();
    EXPECT_EQ(std::string(Value("v").AsString().c_str()), "Again");
}

TEST_F(SE_ScriptControlAsk, ATimeOutWithoutAnAnswerGivesTheEmptyText)
{
    Load("Set v \"old\"\nAsk v \"Title\" \"Still there?\" 0.05 \"Yes\" \"No\"\n");
    ASSERT_TRUE(gSE_ScriptEngine.ExecuteCurrentLine());
    // Set has already run but Ask has not begun, so its 50 ms lie wholly within the time measured.
    const uint64_t start = Cmn_Time::GetInMilliseconds();
    RunUntilDone();
    EXPECT_GE(Cmn_Time::GetInMilliseconds() - start, 50u);
    // The time-out overwrites "old"; a script can tell it from an answer by the empty text.
    EXPECT_EQ(std::string(Value("v").AsString().c_str()), "");
    EXPECT_EQ(mBox.GetShown().at(0).mFlags & 0xFu, 4u);
    // The box is gone: a new one can be shown.
    EXPECT_FALSE(mBox.Press(0));
}

TEST_F(SE_ScriptControl, CPULoadStartsOneThreadPerProcessorOnce)
{
    // The threads belong to the process and not to a script, so the test first brings their number
    // to 0.
    RunToEnd("CPULoad 0\n");
    EXPECT_EQ(SE_CPULoadThreadCount(), 0u);
    RunToEnd("CPULoad\nCPULoad 1\n");
    // Two starts in a row give one set of threads. hardware_concurrency may return 0 when the
    // number is unknown, and then one thread is expected.
    EXPECT_EQ(SE_CPULoadThreadCount(), std::max(1u, std::thread::hardware_concurrency()));
    // The load outlives its script, until a CPULoad that ends it.
    RunToEnd("Set x 1\n");
    EXPECT_GT(SE_CPULoadThreadCount(), 0u);
    // Ending a load that has already ended changes nothing.
    RunToEnd("CPULoad 0\nCPULoad 0\n");
    EXPECT_EQ(SE_CPULoadThreadCount(), 0u);
}

TEST_F(SE_ScriptControl, TestGenFailureMsgWritesNumberedReportsOfItsType)
{
    // Only what is logged after this point is counted.
    const KtLog::Mark mark;
    // The first argument is the type, the second the number of reports. Counts of 0 and -4 write
    // nothing, so the two messages found both come from the first line.
    RunToEnd("TestGenFailureMsg 7 2\nTestGenFailureMsg 3 0\nTestGenFailureMsg 3 -4\n");
    const std::string log = mark.Since();
    EXPECT_EQ(KtLog::Count(log, "Test failure message # "), 2u) << log;
    // Each a report of the type "Failure", the type 7 is out of range.
    for (const char* text : {"Test failure message # 0", "Test failure message # 1"})
    {
        const size_t at = log.find(text);
        ASSERT_NE(at, std::string::npos) << text;
        // The mark of a report stands before its text on the same line. Without an earlier line
        // break rfind gives npos, and adding 1 wraps it to 0, the start of the log.
        const size_t lineStart = log.rfind('\n', at) + 1;
        EXPECT_NE(log.substr(lineStart, at - lineStart).find("REPORT >>> Failure!"),
                  std::string::npos)
            << log.substr(lineStart, at - lineStart);
    }
}
} // namespace
