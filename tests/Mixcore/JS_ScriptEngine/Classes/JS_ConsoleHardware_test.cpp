// Console around the mix, on a console without behaviours (so each request leaves its value to be
// read): the module requests and the waits that follow them, WaitForModule against module states
// the test reports, the switches and GPIO, the oscillator, MIDI time code, program changes, the
// current time code, and the show files handed to the file operations.
#include "Mixcore/JS_ScriptEngine/Host/JS_ScriptEngine.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Shared/LS_FolderFinder.h"
#include "tests/Mixcore/JS_ScriptEngine/Kt_JSConsoleFixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace
{
using Request = std::pair<int32_t, int32_t>;

// Keeps each module request (its index in the 4 x 10 table and the value); can pause the script
// at the first, as if the user paused it while the module resets.
class ModuleRequestRecorder : public DM_SetValueBehavior<EModuleControl>
{
public:
    ModuleRequestRecorder(std::vector<Request>& outRequests, int32_t inIndex, bool inPause)
        : mRequests(outRequests), mIndex(inIndex), mPause(inPause)
    {
    }
    bool SetRequestedValue(DM_Property<EModuleControl>*, const EModuleControl* inValue) override
    {
        // The request is noted before the pause, so it can be checked even when the script never
        // continues.
        mRequests.emplace_back(mIndex, *inValue);
        if (mPause)
            gJS_ScriptEngine.Pause();
        return true;
    }

private:
    std::vector<Request>& mRequests;
    int32_t mIndex;
    bool mPause;
};

// The file operations of the console, with the saves and loads recorded instead of done.
class RecordingFileOperations : public DM_IF_FileOperations
{
public:
    // The real operations are held by reference and answer all but the saves and loads, so path
    // building and the refusal of names are tested as they really work.
    explicit RecordingFileOperations(DM_IF_FileOperations& inReal) : mReal(inReal) {}
    DM_SharedConsole& GetSharedConsole() override { return mReal.GetSharedConsole(); }
    EDM_ShowPath GetShowPath(const Cmn_String& inFolder, const Cmn_String& inShow,
                             Cmn_String& outPath) override
    {
        return mReal.GetShowPath(inFolder, inShow, outPath);
    }
    bool SaveShow(const Cmn_String& inPath) override
    {
        // Saves and loads share one list, which lets a test check their order as well as their
        // paths.
        mDone.push_back(std::string("save ") + inPath.c_str());
        return true;
    }
    bool LoadShow(const Cmn_String& inPath) override
    {
        mDone.push_back(std::string("load ") + inPath.c_str());
        return true;
    }
    bool IsAutoSaveEnabled() override { return mReal.IsAutoSaveEnabled(); }
    std::vector<std::string> mDone;

private:
    DM_IF_FileOperations& mReal;
};

class JS_ConsoleHardware : public KtJS::ConsoleFixture
{
protected:
    void TearDown() override
    {
        // The script is stopped before the file operations are withdrawn, so no running script can
        // still call them; the base fixture comes last because both steps need what it set up.
        OnEventThread([] { gJS_ScriptEngine.Stop(); });
        gJS_ScriptEngine.SetFileOperations(nullptr);
        KtJS::ConsoleFixture::TearDown();
    }
    // Each of the 40 controls gets a recorder with its own index, which is (bus - 1) * 10 + module
    // for buses 1 to 4 and modules 0 to 9.
    void RecordModuleRequests(bool inPause = false)
    {
        for (int32_t index = 0; index < 40; ++index)
            mConsole->mModuleControls[index].SetSetValueBehavior(
                new ModuleRequestRecorder(mRequests, index, inPause));
    }
    // Starts the script and leaves it running.
    void Start(const std::string& inText)
    {
        WriteScript("hardware.js", inText);
        bool loaded = false;
        OnEventThread([&] { loaded = gJS_ScriptEngine.Load("hardware.js"); });
        ASSERT_TRUE(loaded);
        // Clearing between Load and Start drops states told while loading, so a Loaded state seen
        // afterwards means that the script has ended. Ended and the waits for eSE_State_Loaded
        // rely on this.
        sMonitor.Clear();
        OnEventThread([] { gJS_ScriptEngine.Start(); });
        ASSERT_TRUE(sMonitor.WaitFor(eSE_State_Running));
    }
    bool Ended()
    {
        // A script that finishes or is stopped falls back to the Loaded state, so finding that
        // state since the last Clear is the sign of its end.
        const std::vector<ESE_State> told = sMonitor.Told();
        return std::find(told.begin(), told.end(), eSE_State_Loaded) != told.end();
    }
    // The module of bus (1-4) and module reports ready, or only present with some sensors silent.
    void Report(int32_t inBus, int32_t inModule, bool inReady = true)
    {
        SModuleStateInformation state;
        // The second word has its low 14 bits set for a ready module; 0x3FFE lacks just the lowest
        // one, the smallest step short of ready.
        const uint32_t words[2] = {2, inReady ? 0x3FFFu : 0x3FFEu};
        std::memcpy(static_cast<void*>(&state), words, sizeof words);
        // Buses count from 1 in the tests and from 0 in the model, while modules count from 0 in
        // both. The lambda may refer to the local state because OnEventThread returns only after
        // running it.
        OnEventThread([&] { DM_DeviceStatus(*mConsole, inBus - 1, inModule).SetValue(state); });
    }

    std::vector<Request> mRequests;
};

TEST_F(JS_ConsoleHardware, ModuleRequestsWalkTheBusesThenTheModulesAndSkipWhatIsOutside)
{
    RecordModuleRequests();
    // Bus 0 stands for all buses and module -1 for all modules of a bus. The expected order is
    // index 0 to 39, the ten modules of one bus before the next bus.
    EXPECT_EQ(Run("new Console().CSReset(0, -1);\n"), "");
    ASSERT_EQ(mRequests.size(), 40u);
    for (int32_t index = 0; index < 40; ++index)
        EXPECT_EQ(mRequests[index], Request(index, 1));

    struct Case
    {
        const char* mCall;
        std::vector<Request> mRequests;
        const char* mTrace;
    };
    // The index follows from bus and module: (2, 3) gives 1 * 10 + 3 = 13 and (4, 0) gives 30. The
    // value names the request: 1 reset, 2 boot sector, 3 to 5 the downloads of boot, main and
    // fader. A bus or module out of range is skipped silently, but an unknown download name is
    // traced.
    const Case cases[] = {
        {"CSReset(5, 1)", {}, ""},
        {"CSReset(1, 10)", {}, ""},
        {"CSResetToBootSector(2, 3)", {{13, 2}}, ""},
        {"CSDownload('MAIN', 4, 0)", {{30, 4}}, ""},
        {"CSDownload('boot', 1, 9)", {{9, 3}}, ""},
        {"CSDownload('Fader', 3, -1)",
         {{20, 5}, {21, 5}, {22, 5}, {23, 5}, {24, 5}, {25, 5}, {26, 5}, {27, 5}, {28, 5}, {29, 5}},
         ""},
        {"CSDownload('flash', 1, 1)",
         {},
         "JS_Console::DoCSDownload: The parameter \"flash\" isn't valid.\n"},
    };
    for (const Case& test : cases)
    {
        // Requests pile up over the runs, so the list is emptied to compare each call on its own.
        mRequests.clear();
        EXPECT_EQ(Run(std::string("new Console().") + test.mCall + ";\n"), test.mTrace)
            << test.mCall;
        EXPECT_EQ(mRequests, test.mRequests) << test.mCall;
    }
    // A wrong number of parameters is an error that ends the script, unlike values out of range,
    // which this call passes over.
    EXPECT_EQ(Run("new Console().CSReset(1);\n"),
              "Error in console.js at line 0.  Console::CSReset - Wrong number of parameters.  Got "
              "1, Expected 2");
}

// The request is made, then the script is paused during the wait and stopped there: the call
// ends the script.
TEST_F(JS_ConsoleHardware, AStopDuringTheWaitAfterAModuleRequestEndsTheScript)
{
    RecordModuleRequests(true);
    Start("new Console().CSResetToBootSector(1, 2);\nTrace('after');\n");
    // The recorder pauses the script from within the request, so reaching Paused shows that the
    // request was made before the stop arrives.
    ASSERT_TRUE(sMonitor.WaitFor(eSE_State_Paused));
    OnEventThread([] { gJS_ScriptEngine.Stop(); });
    ASSERT_TRUE(sMonitor.WaitFor(eSE_State_Loaded));
    // Bus 1 and module 2 give index 2, and the boot sector request has the value 2. Just one entry
    // shows that the stop did not repeat it.
    EXPECT_EQ(mRequests, std::vector<Request>({{2, 2}}));
    // An empty trace shows that the statement after the call was never run.
    EXPECT_EQ(TraceText(), "");
}

// The wait goes on while another module (or this one, not fully ready) reports, and the console
// serves meanwhile; the module's report ends it, on either bus for the names of both sides.
TEST_F(JS_ConsoleHardware, WaitForModuleReturnsOnceItsModuleIsReady)
{
    struct Case
    {
        const char* mName;
        // The other module is a near miss: the same module number on a bus that does not count, or
        // a different module.
        int32_t mOtherBus, mOtherModule;
        int32_t mBus, mModule;
    };
    // Upper and lower case are mixed on purpose, as are names with and without spaces or numbers.
    // Plain "Stage" is satisfied by module 0 on bus 2 or on bus 4, but "Stage 1" only waits for
    // bus 2, so there bus 4 serves as the other module.
    const Case cases[] = {
        {"Master", 1, 2, 1, 1},  {"sidecar 2", 2, 4, 1, 4}, {"STAGE", 1, 0, 4, 0},
        {"Stage", 3, 0, 2, 0},   {"zk rack 2", 2, 1, 4, 1}, {"ZK 9", 2, 3, 4, 2},
        {"ZK0", 4, 2, 2, 1},     {"ZKRack", 1, 1, 4, 1},    {"Inputs", 1, 1, 1, 2},
        {"Stage 1", 4, 0, 2, 0},
    };
    for (const Case& test : cases)
    {
        // States stay in the console between rows; without this reset a module made ready by an
        // earlier row could end the next wait at once.
        for (int32_t index = 0; index < 40; ++index)
            mConsole->mModuleStates[index].SetValue(SModuleStateInformation{});
        Start(std::string("new Console().WaitForModule('") + test.mName + "');\nTrace('ready');\n");
        Report(test.mOtherBus, test.mOtherModule);
        Report(test.mBus, test.mModule, false);
        // Two more turns of the event thread: the script has looked again and waits on.
        OnEventThread([] {});
        OnEventThread([] {});
        // Neither the foreign module nor the incomplete report of the right one may have ended the
        // script by now.
        EXPECT_FALSE(Ended()) << test.mName;
        Report(test.mBus, test.mModule);
        // Loaded comes after the script's last statement, so the trace is complete when it is
        // read.
        ASSERT_TRUE(sMonitor.WaitFor(eSE_State_Loaded)) << test.mName;
        EXPECT_EQ(TraceText(), "ready\n") << test.mName;
    }
    // "ZK" must be in capitals; an unknown name does not wait.
    EXPECT_EQ(Run("var c = new Console(); c.WaitForModule('zk1'); c.WaitForModule('ZK12');\n"
                  "Trace('on');\n"),
              "'zk1' is not a known module name.\n'ZK12' is not a known module name.\non\n");
}

TEST_F(JS_ConsoleHardware, AStopEndsAWaitForAModuleThatNeverComes)
{
    Start("new Console().WaitForModule('ACS');\nTrace('after');\n");
    // One turn of the event thread lets the script get into its wait before the stop is given. No
    // module report is made in this test, so only the stop can end it.
    OnEventThread([] {});
    OnEventThread([] { gJS_ScriptEngine.Stop(); });
    ASSERT_TRUE(sMonitor.WaitFor(eSE_State_Loaded));
    EXPECT_EQ(TraceText(), "");
}

TEST_F(JS_ConsoleHardware, SwitchesAndGPIOAreSetAndReadByTheirNumbers)
{
    // The neighbours that were not touched, function switch 1 and GPI 2, must read false, which
    // shows that a call reaches its own number alone. GPI 1 is opened again to test both
    // directions.
    EXPECT_EQ(Run("var c = new Console();\n"
                  "c.PressFunctionSwitch(8, true); c.PressFootswitch(2, true);\n"
                  "c.CloseGPI(1, true); c.CloseGPO(8, true);\n"
                  "Trace([c.IsFunctionSwitchPressed(8), c.IsFunctionSwitchPressed(1),\n"
                  "       c.IsFootswitchPressed(2), c.IsGPIClosed(1), c.IsGPIClosed(2),\n"
                  "       c.IsGPOClosed(8)]);\n"
                  "c.CloseGPI(1, false); Trace(c.IsGPIClosed(1));\n"),
              "true,false,true,true,false,true\nfalse\n");
    // Script numbers start at 1 and the console's arrays at 0, so switch 8 is found at index 7 and
    // footswitch 2 at index 1.
    EXPECT_TRUE(DM_FunctionSwitch(*mConsole, 7).GetValue());
    EXPECT_TRUE(mConsole->mFootSwitches[1].GetValue());
    EXPECT_TRUE(mConsole->mGPIOutputs[7].GetValue());

    // Each row is a call and the message it must end with. The texts for reading and for setting
    // differ slightly and are compared exactly, so a changed wording has to be changed here too.
    const char* const ranges[][2] = {
        {"PressFunctionSwitch(9, true)",
         "Console::PressFunctionSwitch - Function Switch number out of range"},
        {"IsFunctionSwitchPressed(0)",
         "Console::IsFunctionSwitchPressed - Function Switch number out of range"},
        {"PressFootswitch(3, true)", "Console::PressFootswitch - Footswitch number out of range"},
        {"IsFootswitchPressed(0)",
         "Console::IsFootswitchPressed - Footswitch Switch number out of range"},
        {"CloseGPI(9, true)", "Console::CloseGPI - GPI number out of range"},
        {"IsGPIClosed(9)", "Console::IsGPIClosed - GPI Switch number out of range"},
        {"CloseGPO(0, true)", "Console::CloseGPO - GPO number out of range"},
        {"IsGPOClosed(-1)", "Console::IsGPOClosed - GPO Switch number out of range"},
        {"CloseGPO(1)", "Console::CloseGPO - Wrong number of parameters.  Got 1, Expected 2"},
    };
    // The expected text has no "after" in it: a number out of range ends the script instead of
    // being skipped, as it is for module requests.
    for (const auto& test : ranges)
        EXPECT_EQ(Run(std::string("new Console().") + test[0] + ";\nTrace('after');\n"),
                  std::string("Error in console.js at line 0.  ") + test[1]);
}

TEST_F(JS_ConsoleHardware, OscillatorTypesTakeTheirLevelAndFrequencyOrChangeNothing)
{
    EXPECT_EQ(Run("var c = new Console(); c.SetOscillator(true);\n"
                  "c.SetOscillatorType('1 kHz', -20, 440);\n"),
              "");
    EXPECT_TRUE(
        DM_TalkbackOscSwitch(*mConsole, eDM_TalkbackOscSwitch_OscillatorsToMasters).GetValue());
    EXPECT_EQ(mConsole->mTestSignalType.GetValue(), 1);
    // The level is stored in tenths, so -20 becomes -200; the frequency is stored as given.
    EXPECT_EQ(mConsole->mTestSignalLevel.GetValue(), -200);
    EXPECT_EQ(mConsole->mVariableTestTone.GetValue(), 440);

    // Case, spaces and the word "noise" make no difference, and "Sine" is accepted for "variable
    // sine". The last row leaves type 5, level 0 and tone 1000, which the check of the invalid
    // type builds on.
    const std::pair<const char*, int32_t> types[] = {
        {"100 Hz", 0}, {"10kHz", 2},      {"variable sine", 3},
        {"Sine", 3},   {"pink noise", 4}, {"White", 5},
    };
    for (const auto& [type, value] : types)
    {
        EXPECT_EQ(Run(std::string("new Console().SetOscillatorType('") + type + "', 0, 1000);\n"),
                  "");
        EXPECT_EQ(mConsole->mTestSignalType.GetValue(), value) << type;
    }
    EXPECT_EQ(Run("new Console().SetOscillatorType('Square', -30, 50);\n"),
              "Invalid oscillator type 'Square'.");
    // The type is checked before anything is stored: -30 and 50 are dropped together with the
    // unknown name, and the values of the last loop run remain.
    EXPECT_EQ(mConsole->mTestSignalType.GetValue(), 5);
    EXPECT_EQ(mConsole->mTestSignalLevel.GetValue(), 0);
    EXPECT_EQ(mConsole->mVariableTestTone.GetValue(), 1000);
    // The controls hold their ranges.
    EXPECT_EQ(Run("new Console().SetOscillatorType('pink', 90, 5);\n"), "");
    // A level of 90 would be 900 in tenths and is held at 200; the frequency 5 is raised to 10.
    EXPECT_EQ(mConsole->mTestSignalLevel.GetValue(), 200);
    EXPECT_EQ(mConsole->mVariableTestTone.GetValue(), 10);
}

TEST_F(JS_ConsoleHardware, TimeCodeWordsBecomeTheirRequestsOrTraces)
{
    struct Case
    {
        const char* mCall;
        const char* mTrace;
    };
    // The command is read anew at each call, so the lambda always gives the present value and not
    // one from before the script ran.
    const auto command = [&]
    {
        return mConsole->mCommanders[0].GetValue();
    };
    const std::pair<const char*, int32_t> transport[] = {
        {"STOP", 0}, {"start", 1}, {"Resume", 1}, {"pause", 2}};
    for (const auto& [word, value] : transport)
    {
        // The command is reset for each word, because "start" and "Resume" both give 1 and a
        // leftover from the first would hide a missing second one.
        mConsole->mCommanders[0].SetValue(DM_Command{});
        EXPECT_EQ(Run(std::string("new Console().ControlMTC('") + word + "');\n"), "");
        EXPECT_EQ(command().mDomain, 7) << word;
        EXPECT_EQ(command().mCommand, value) << word;
    }
    mConsole->mCommanders[0].SetValue(DM_Command{});
    EXPECT_EQ(Run("new Console().ControlMTC('rewind');\n"), "Invalid parameter value: 'rewind'");
    // The default command has domain 0, where transport commands carry 7, so 0 shows that the
    // unknown word sent nothing.
    EXPECT_EQ(command().mDomain, 0);

    EXPECT_EQ(Run("var c = new Console(); c.SetMTCMode('Generate'); c.ChaseMTC(true);\n"
                  "c.SetMTCFrameRate(30, false);\n"),
              "");
    EXPECT_EQ(mConsole->mMTCMode.GetValue(), 2);
    EXPECT_TRUE(DM_IsChasingTimeCode(*mConsole).GetValue());
    // The second argument counts at 30 frames: false gives 3 here, and true gives 2 in the table
    // below.
    EXPECT_EQ(mConsole->mMTCFrameRate.GetValue(), 3);
    // The order matters at the end: "READ" is the last mode (1) and 30 with true the last rate
    // (2), and the invalid calls further down must leave exactly these.
    const std::pair<const char*, int32_t> settings[] = {
        {"SetMTCMode('off')", 0},         {"SetMTCMode('READ')", 1},
        {"SetMTCFrameRate(24, true)", 0}, {"SetMTCFrameRate(25, false)", 1},
        {"SetMTCFrameRate(30, true)", 2},
    };
    for (const auto& [call, value] : settings)
    {
        EXPECT_EQ(Run(std::string("new Console().") + call + ";\n"), "");
        // The call's own name decides which property is read back; "Mode" occurs in the SetMTCMode
        // calls and not in the frame rate ones.
        const int32_t stored = std::string(call).find("Mode") != std::string::npos
                                   ? mConsole->mMTCMode.GetValue()
                                   : mConsole->mMTCFrameRate.GetValue();
        EXPECT_EQ(stored, value) << call;
    }
    // Both calls are traced and the script goes on after the first. Only the frame rate message
    // ends in a newline, which the expected text has to match.
    EXPECT_EQ(Run("var c = new Console(); c.SetMTCFrameRate(29, false); c.SetMTCMode('chase');\n"),
              "Invalid frame rate: 29\nInvalid MTC mode: 'chase'");
    EXPECT_EQ(mConsole->mMTCFrameRate.GetValue(), 2);
    EXPECT_EQ(mConsole->mMTCMode.GetValue(), 1);
}

TEST_F(JS_ConsoleHardware, ProgramChangeOptionsTakeAChannelOrSwitchOff)
{
    // The output starts switched on with channel 4, so the test can tell that channel 0 switches
    // it off and leaves the stored channel alone.
    mConsole->mMIDIRecallOutputOn.SetValue(true);
    mConsole->mMIDIRecallOutputChannel.SetValue(4);
    EXPECT_EQ(Run("var c = new Console(); c.SetMIDIProgramChangeOptions('send', 0);\n"
                  "c.SetMIDIProgramChangeOptions('Respond', 16);\n"
                  "c.SetMIDIProgramChangeOptions('listen', 2);\n"),
              "Invalid option: 'listen'\n");
    EXPECT_FALSE(mConsole->mMIDIRecallOutputOn.GetValue());
    EXPECT_EQ(mConsole->mMIDIRecallOutputChannel.GetValue(), 4);
    EXPECT_TRUE(mConsole->mMIDIControlSwitch.GetValue());
    // Scripts count channels from 1 and the console from 0, so 16 is stored as 15.
    EXPECT_EQ(mConsole->mMIDIControlChannel.GetValue(), 15);
}

TEST_F(JS_ConsoleHardware, TheCurrentTimeCodeReadsAsATimeCodeObject)
{
    // 12:34:56:07 - frames in the low byte, hours in the high one.
    mConsole->SetCurrentTimeCodeWord(DM_TimeCode{0x0C223807});
    // Each byte of the word is one field: 0x0C is 12, 0x22 is 34, 0x38 is 56 and 0x07 is 7. The
    // fields are plain numbers, so the frames read as 7 without a leading zero.
    EXPECT_EQ(Run("var t = new Console().GetTimeCode();\n"
                  "Trace([t.hours, t.minutes, t.seconds, t.frames]);\n"),
              "12,34,56,7\n");
}

// The shows folder of the test's home: a show is found below it by its folder and name, a missing
// one is traced and not loaded, and names that lead out of it are refused.
TEST_F(JS_ConsoleHardware, ShowFilesAreSavedAndLoadedBelowTheShowsFolder)
{
    // The recorder is local to the test and the engine keeps only a pointer to it, which TearDown
    // takes back.
    RecordingFileOperations operations(mConsole->GetFileOperations());
    gJS_ScriptEngine.SetFileOperations(&operations);
    Cmn_String shows;
    gLSFolderFinder.FindFolder(shows, eLS_Folder_Shows, false);
    // The folder is removed so that the first script runs without it; both calls must then fail
    // with a trace and reach neither save nor load.
    std::filesystem::remove_all(shows.c_str());
    EXPECT_EQ(Run("var c = new Console(); c.SaveShowFile('Tour', 'Night');\n"
                  "c.LoadShowFile('Tour', 'Night');\n"),
              "Couldn't save the show Tour\\NightCouldn't the show folder...");
    ASSERT_TRUE(gLSFolderFinder.FindFolder(shows, eLS_Folder_Shows, true));
    // The folder path already ends in a separator, so the show's own folder and name are simply
    // appended.
    const std::string night = std::string(shows.c_str()) + "Tour/Night.kro";

    // The save is now passed on without a trace, but it is only recorded and writes no file, so
    // the load that follows still finds no show.
    EXPECT_EQ(Run("var c = new Console(); c.SaveShowFile('Tour', 'Night');\n"
                  "c.LoadShowFile('Tour', 'Night');\n"),
              "Couldn't find the show Tour\\Night");
    std::filesystem::create_directories(std::string(shows.c_str()) + "Tour");
    // The show's folder has to exist first, since a file stream creates no folders. The temporary
    // stream is closed at the end of the statement, before the script looks for the file.
    std::ofstream(night) << "show";
    // The valid load comes first and leaves no trace; the two names that lead outside are each
    // refused with one, and the texts run together because neither ends in a newline.
    EXPECT_EQ(Run("var c = new Console(); c.LoadShowFile('Tour', 'Night');\n"
                  "c.SaveShowFile('..', 'Escape'); c.LoadShowFile('/etc', 'passwd');\n"),
              "Couldn't save the show ..\\EscapeCouldn't find the show /etc\\passwd");
    // Exactly two operations got through: the save from the second script and the load from the
    // third. The refused names never reached the file operations.
    EXPECT_THAT(operations.mDone, testing::ElementsAre("save " + night, "load " + night));
    EXPECT_EQ(Run("new Console().LoadShowFile('Tour');\n"),
              "Error in console.js at line 0.  Console::LoadShowFile - Wrong number of "
              "parameters.  Got 1, Expected 2");
    std::filesystem::remove_all(std::string(shows.c_str()) + "Tour");
}
} // namespace
