#include "Hookvane/RequestThread.h"

#include "Hookvane/ProgramCommands.h"
#include "Hookvane/ShellShared.h"
#include "IPC/IPC_SingletonProcess.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Registry.h"
#include "LSCmn/Cmn_ScopeExit.h"
#include "Platform/Plt_MessageBox.h"
#include "Platform/Plt_SystemActions.h"
#include "Platform/Plt_WindowEndpoint.h"
#include "Platform/Plt_WindowMessageNames.h"
#include "Shared/LS_FolderFinder.h"
#include "Shared/LS_Startel.h"
#include "Shared/LS_TestSupport.h"
#include "tests/Shared/Kt_DriveTable.h"
#include "tests/Startel/Kt_Installation.h"
#include "tests/Support/Kt_TestEnv.h"
#include "tests/Support/Kt_WaitUntil.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>

namespace
{
constexpr uint32_t cBound = 30000;

bool IsSet(IPC_Event& inEvent)
{
    return inEvent.WaitForEvent(0);
}

// A request thread serving a shared state of its own, with the pause cleared so that a request's
// effect on it shows.
class RequestThreadTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Cmn_Preferences::SetRoot("Software\\Halvorn\\Kestro");
        mShared.PauseEvent().ResetEvent();
        mThread = CreateKeyBoardFilterThread(mShared, mThreadID);
        ASSERT_NE(mThread, nullptr);
    }
    void TearDown() override
    {
        StopKeyBoardFilterThread();
        EXPECT_EQ(Plt_WaitForThread(mThread, cBound), ePlt_ThreadWait_Ended);
        Plt_CloseThread(mThread);
    }
    // Posts the requests, then quit all, and waits until the thread has served them.
    void Serve(std::initializer_list<int32_t> inCommands)
    {
        for (int32_t command : inCommands)
            ASSERT_TRUE(LS_Startel::Request(static_cast<EStartelCommand>(command), 0));
        ASSERT_TRUE(LS_Startel::Request(eStartelCommand_QuitAll, 0));
        ASSERT_TRUE(mShared.QuitAllEvent().WaitForEvent(cBound));
    }

    ShellShared mShared;
    Plt_ThreadHandle mThread = nullptr;
    uint32_t mThreadID = 0;
};
} // namespace

TEST_F(RequestThreadTest, RestartAndShutDownSetTheirEventsAndQuitAll)
{
    struct Case
    {
        EStartelCommand mCommand;
        bool mShutdown;
        bool mRestart;
    };
    const Case cases[] = {
        {eStartelCommand_Restart, true, true},
        {eStartelCommand_ShutDown, true, false},
        {eStartelCommand_QuitAll, false, false},
    };
    for (const Case& test : cases)
    {
        for (IPC_Event* event : {&mShared.QuitAllEvent(), &mShared.ShutdownEvent(),
                                 &mShared.RestartEvent(), &mShared.PauseEvent()})
            event->ResetEvent();
        ASSERT_TRUE(LS_Startel::Request(test.mCommand, 0));
        ASSERT_TRUE(mShared.QuitAllEvent().WaitForEvent(cBound)) << test.mCommand;
        EXPECT_TRUE(IsSet(mShared.PauseEvent())) << test.mCommand;
        EXPECT_EQ(IsSet(mShared.ShutdownEvent()), test.mShutdown) << test.mCommand;
        EXPECT_EQ(IsSet(mShared.RestartEvent()), test.mRestart) << test.mCommand;
    }
}

TEST_F(RequestThreadTest, TheDataModelsSaveReportsReachTheSharedState)
{
    Serve({eStartelCommand_MixcoreSavingStarted, eStartelCommand_MixcoreSavingEnded});
    EXPECT_FALSE(mShared.IsMixcoreSaving());
    EXPECT_TRUE(mShared.MixcoreSaveCompleted());
}

TEST_F(RequestThreadTest, ClearConsoleRequestsAreNotedWithTheirSender)
{
    ASSERT_TRUE(LS_Startel::Request(eStartelCommand_ClearConsoleAndRestartByScript, 0));
    ASSERT_TRUE(mShared.QuitAllEvent().WaitForEvent(cBound));
    bool byScript = false;
    EXPECT_TRUE(mShared.ShouldClearConsoleAndRestart(byScript));
    EXPECT_TRUE(byScript);
}

TEST_F(RequestThreadTest, CodesWithoutACommandChangeNothing)
{
    Serve({0, 14, 76, 200});
    EXPECT_FALSE(IsSet(mShared.ShutdownEvent()));
    EXPECT_FALSE(IsSet(mShared.RestartEvent()));
    bool byScript = false;
    EXPECT_FALSE(mShared.ShouldClearConsoleAndRestart(byScript));
}

TEST_F(RequestThreadTest, ASecondThreadEndsAtOnceAndTheFirstKeepsServing)
{
    uint32_t secondID = 0;
    ShellShared other;
    Plt_ThreadHandle second = CreateKeyBoardFilterThread(other, secondID);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Plt_WaitForThread(second, cBound), ePlt_ThreadWait_Ended);
    Plt_CloseThread(second);
    Serve({});
}

TEST_F(RequestThreadTest, TheEndOfTheThreadQuitsAll)
{
    StopKeyBoardFilterThread();
    EXPECT_EQ(Plt_WaitForThread(mThread, cBound), ePlt_ThreadWait_Ended);
    EXPECT_TRUE(IsSet(mShared.QuitAllEvent()));
    EXPECT_TRUE(IsSet(mShared.PauseEvent()));
    // Nobody takes requests any more.
    EXPECT_FALSE(LS_Startel::Request(eStartelCommand_QuitAll, 0));
}

namespace
{
// The GUI's host window as the request thread finds it: it records what it is posted.
class FakeGUIWindow
{
public:
    explicit FakeGUIWindow(const char* inClass = LS_Startel::kGUIWindowClass,
                           const char* inTitle = "Tolva")
    {
        EXPECT_TRUE(mEndpoint.Create(inClass, inTitle, true));
    }

    // The next message posted to the window; an empty message when none came in time.
    Plt_PostedMessage Next()
    {
        Plt_PostedMessage message;
        Plt_WindowSender sender;
        const Plt_Waitable wait = mEndpoint.Waitable();
        while (mEndpoint.Receive(message, sender) != ePlt_WindowReceive_Message)
            if (Plt_WaitAny(&wait, 1, cBound) != 0)
                return {};
        return message;
    }

private:
    Plt_WindowEndpoint mEndpoint;
};
} // namespace

// Each command that the GUI carries out reaches the GUI's window as its GUI request, in order;
// the prompts and the version report are the GUI's too while it is there.
TEST_F(RequestThreadTest, CommandsOfTheGUIArePassedOnAsGUIRequests)
{
    FakeGUIWindow gui;
    const std::pair<EStartelCommand, uint32_t> cases[] = {
        {eStartelCommand_ShutDownPrompt, 2},
        {eStartelCommand_RestartPrompt, 3},
        {eStartelCommand_GUIRequest5, 5},
        {eStartelCommand_FindUpdaters, 6},
        {eStartelCommand_ManualAssert, 7},
        {eStartelCommand_GUIRequest10, 10},
        {eStartelCommand_ProtectScriptStateAndGUIRequest11, 11},
        {eStartelCommand_GUIRequest12, 12},
        {eStartelCommand_GUIRequest13, 13},
        {eStartelCommand_GUIRequest14, 14},
        {eStartelCommand_ShowVersions, 15},
        {eStartelCommand_GUIRequest16, 16},
        {eStartelCommand_GUIRequest19, 19},
        {eStartelCommand_GUIRequest20, 20},
        {eStartelCommand_GUIRequest21, 21},
        {eStartelCommand_GUIRequest22, 22},
        {eStartelCommand_GUIRequest23, 23},
    };
    for (const auto& [command, request] : cases)
        ASSERT_TRUE(LS_Startel::Request(command, 0));
    for (const auto& [command, request] : cases)
        EXPECT_EQ(gui.Next(), (Plt_PostedMessage{0x8004, request, 0})) << command;
    // The GUI confirms: the launcher itself shut nothing down.
    Serve({});
    EXPECT_FALSE(IsSet(mShared.ShutdownEvent()));
}

// Without a GUI the launcher asks itself; the question's default answer is "Cancel".
TEST_F(RequestThreadTest, PromptsWithoutTheGUIAreAskedByTheLauncherAndCancelled)
{
    Serve({eStartelCommand_ShutDownPrompt, eStartelCommand_RestartPrompt});
    EXPECT_FALSE(IsSet(mShared.ShutdownEvent()));
    EXPECT_FALSE(IsSet(mShared.RestartEvent()));
}

TEST_F(RequestThreadTest, AParameterTheCommandDoesNotTakeIsRefused)
{
    ASSERT_TRUE(LS_Startel::Request(eStartelCommand_ShutDown, 1));
    ASSERT_TRUE(LS_Startel::Request(eStartelCommand_Restart, -1));
    Serve({});
    EXPECT_FALSE(IsSet(mShared.ShutdownEvent()));
    EXPECT_FALSE(IsSet(mShared.RestartEvent()));
}

// The external program is run once the console has quit, and only when its file is there; the
// preference is used once.
TEST_F(RequestThreadTest, AnExternalProgramIsRunAfterTheConsoleQuits)
{
    const Cmn_String existing = Cmn_String(Kt::HomeFolder().c_str()) + "/tool";
    std::ofstream(existing.c_str()) << "#!/bin/sh\n";
    const struct
    {
        Cmn_String mPath;
        Cmn_String mExit;
    } cases[] = {{existing, existing}, {existing + ".missing", ""}};
    for (const auto& test : cases)
    {
        mShared.ExitProcess() = "";
        mShared.QuitAllEvent().ResetEvent();
        ASSERT_TRUE(Cmn_Preferences::Registry.Write("Startel External Program", test.mPath));
        // A program that is there quits all by itself: a quit all sent after it would still be
        // waiting when the next case resets the event, and would end that case's wait early.
        if (test.mExit.IsEmpty())
            Serve({eStartelCommand_RunExternalProgram});
        else
        {
            ASSERT_TRUE(LS_Startel::Request(eStartelCommand_RunExternalProgram, 0));
            ASSERT_TRUE(mShared.QuitAllEvent().WaitForEvent(cBound));
        }
        EXPECT_STREQ(mShared.ExitProcess().c_str(), test.mExit.c_str()) << test.mPath.c_str();
        Cmn_String left;
        EXPECT_FALSE(Cmn_Preferences::Registry.Read("Startel External Program", left));
    }
    EXPECT_TRUE(mShared.ShowExitProcessTerminal().load());
    EXPECT_TRUE(mShared.CheckIfRestartNecessary().load());
}

namespace
{
// The launcher's own questions answered by script. The desktop's box is put back however the test
// ends, once the thread that asks them has ended.
class RequestThreadBoxTest : public RequestThreadTest
{
protected:
    void SetUp() override
    {
        mPrevious = Plt_SetMessageBoxBackend(&mBox);
        RequestThreadTest::SetUp();
    }
    void TearDown() override
    {
        RequestThreadTest::TearDown();
        Plt_SetMessageBoxBackend(mPrevious);
    }

    Plt_ScriptedMessageBox mBox;
    Plt_MessageBoxBackend* mPrevious = nullptr;
};
} // namespace

// The preference questions write what the user chose; a cancel writes nothing. The test options
// have no cancel, and their change offers a restart of the software ("Continue" here).
TEST_F(RequestThreadBoxTest, PreferenceQuestionsWriteTheChosenAnswer)
{
    struct Case
    {
        EStartelCommand mCommand;
        int mButton; // from 0
        const char* mPreference;
        int32_t mValue; // -1: nothing written
    };
    const Case cases[] = {
        {eStartelCommand_UseYHose, 1, "Use Y Hose", 1},
        {eStartelCommand_UseYHose, 0, "Use Y Hose", 0},
        {eStartelCommand_ShowLogTerminal, 0, "Show Terminal Windows", 1},
        {eStartelCommand_CrashMonitoringTesting, 2, "Crash Monitoring Testing", -1},
        {eStartelCommand_DizezEreviUnderreporting, 0, "DizezErevi Underreporting Disabled", 0},
        {eStartelCommand_TestModeOptions, 2, "Test Mode", 0},
        {eStartelCommand_TestModeOptions, 0, "Test Mode", 2},
    };
    for (const Case& test : cases)
    {
        Cmn_Preferences::Registry.Delete(test.mPreference);
        mShared.QuitAllEvent().ResetEvent();
        mBox.QueueAnswer(test.mButton);
        if (test.mCommand == eStartelCommand_TestModeOptions)
            mBox.QueueAnswer(1); // "Continue"
        Serve({test.mCommand});
        int32_t value = -1;
        Cmn_Preferences::Registry.Read(test.mPreference, value);
        EXPECT_EQ(value, test.mValue) << test.mCommand << " answered " << test.mButton;
    }
    EXPECT_EQ(mBox.GetShown().back().mCaption, "Restart Software?");
}

// The newest log of this run of the program opens in the desktop's viewer; without one the user
// is told.
TEST_F(RequestThreadBoxTest, TheNewestLogOfAProgramIsShown)
{
    Plt_RecordingSystemActions actions;
    Cmn_String folder;
    ASSERT_TRUE(gLSFolderFinder.FindFolder(folder, eCmn_Folder_Log, true));
    const std::string run = "Run #" + std::to_string(Cmn_Log::CurrentRunNumber);
    const std::string older = std::string(folder.c_str()) + run + " GUI - 01.log";
    const std::string newer = std::string(folder.c_str()) + run + " GUI - 02.log";
    std::ofstream(older) << "first";
    std::ofstream(newer) << "second";
    std::filesystem::last_write_time(older, std::filesystem::last_write_time(newer) -
                                                std::chrono::seconds(10));
    std::ofstream(std::string(folder.c_str()) + "Run #999999 CS - 01.log") << "another run";

    ASSERT_TRUE(LS_Startel::Request(eStartelCommand_ShowNewestLog, 1));
    ASSERT_TRUE(LS_Startel::Request(eStartelCommand_ShowNewestLog, 2));
    Serve({});
    ASSERT_EQ(actions.Requests().size(), 1u);
    EXPECT_EQ(actions.Requests()[0].mFile, newer);
    ASSERT_EQ(mBox.GetShown().size(), 1u);
    EXPECT_EQ(mBox.GetShown()[0].mText, "Found no log file for CS.");
}

// Switching the optimisation writes the preference and has the GUI reset the plug-in racks; a
// cancel does neither.
TEST_F(RequestThreadBoxTest, ThePlugInSettingsOptimizationIsSwitchedOnlyWhenConfirmed)
{
    FakeGUIWindow gui;
    Cmn_Preferences::Registry.Delete("Always Send Plug-In Settings");
    mBox.QueueAnswer(0); // "Cancel"
    mBox.QueueAnswer(1); // "Disable Optimization"
    ASSERT_TRUE(LS_Startel::Request(eStartelCommand_PlugInSettingsOptimization, 0));
    ASSERT_TRUE(LS_Startel::Request(eStartelCommand_PlugInSettingsOptimization, 0));
    Serve({});
    bool alwaysSend = false;
    EXPECT_TRUE(Cmn_Preferences::Registry.Read("Always Send Plug-In Settings", alwaysSend));
    EXPECT_TRUE(alwaysSend);
    EXPECT_EQ(gui.Next(), (Plt_PostedMessage{0x8004, 16, 1}));
}

namespace
{
std::map<std::string, int32_t> ReadPreferences(std::initializer_list<const char*> inNames)
{
    std::map<std::string, int32_t> values;
    for (const char* name : inNames)
    {
        int32_t value = -1;
        Cmn_Preferences::Registry.Read(name, value);
        values[name] = value;
    }
    return values;
}
} // namespace

// The run configuration asks the console's questions only for a console; a cancel keeps what was
// answered before it and offers no restart. Without the DSP driver library there is no choice.
TEST_F(RequestThreadBoxTest, TheRunConfigurationWritesWhatWasAnswered)
{
    const std::initializer_list<const char*> names = {
        "Standalone Mode", "Disable Mixcore",   "Disable GUI",
        "Disable CS",      "Disable TolvaLink", "Disable Palisk AutoStart"};
    Kt::Installation installation("runconfig", {}, false);
    Kt::BinFinder finder(installation.Bin());
    const struct
    {
        bool mDriverLibrary;
        std::vector<int> mAnswers;
        std::map<std::string, int32_t> mExpected;
        bool mRestartPrompt;
    } cases[] = {
        {false, {}, {{"Standalone Mode", 1}}, false},
        {true,
         {1, 0, 1, 0, 1, 1, 1},
         {{"Standalone Mode", 0},
          {"Disable Mixcore", 0},
          {"Disable GUI", 1},
          {"Disable CS", 0},
          {"Disable TolvaLink", 1},
          {"Disable Palisk AutoStart", 1}},
         true},
        {true,
         {0, 1, 0, 1},
         {{"Standalone Mode", 1}, {"Disable Mixcore", 1}, {"Disable GUI", 0}},
         true},
        {true, {1, 0, 2}, {{"Standalone Mode", 0}, {"Disable Mixcore", 0}}, false},
    };
    for (const auto& test : cases)
    {
        for (const char* name : names)
            Cmn_Preferences::Registry.Delete(name);
        if (test.mDriverLibrary)
            installation.PutDriverLibrary();
        for (int answer : test.mAnswers)
            mBox.QueueAnswer(answer);
        const size_t shown = mBox.GetShown().size();
        mShared.QuitAllEvent().ResetEvent();
        Serve({eStartelCommand_SelectRunConfiguration});
        std::map<std::string, int32_t> expected;
        for (const char* name : names)
            expected[name] = test.mExpected.count(name) ? test.mExpected.at(name) : -1;
        EXPECT_EQ(ReadPreferences(names), expected) << test.mAnswers.size() << " answers";
        const auto boxes = mBox.GetShown();
        ASSERT_EQ(boxes.size() - shown, test.mAnswers.size());
        if (!test.mAnswers.empty())
        {
            EXPECT_EQ(boxes.back().mCaption == "Restart Software?", test.mRestartPrompt);
        }
    }
}

// The snapshot recall's values are stepped within their bounds; an option switched off is
// removed, and the apply delay is asked only while the ordering stays enabled.
TEST_F(RequestThreadBoxTest, TheSnapshotRecallTuningStepsAndWritesItsValues)
{
    const std::initializer_list<const char*> names = {
        "Snapshot Minimum X-Fade Time", "Snapshot Disable Ordering", "Snapshot Recall Apply Delay"};
    for (const char* name : names)
        Cmn_Preferences::Registry.Delete(name);
    // Adjust, add 5 at the minimum, then select 10 ms; disable the ordering; "Continue".
    for (int answer : {2, 0, 2, 1, 1})
        mBox.QueueAnswer(answer);
    Serve({eStartelCommand_SnapshotRecallTuning});
    EXPECT_EQ(ReadPreferences(names),
              (std::map<std::string, int32_t>{{"Snapshot Minimum X-Fade Time", 10},
                                              {"Snapshot Disable Ordering", 1},
                                              {"Snapshot Recall Apply Delay", -1}}));
    auto boxes = mBox.GetShown();
    ASSERT_EQ(boxes.size(), 5u);
    EXPECT_EQ(boxes[0].mText, "Do you want to use a minimum X-Fade time?");
    EXPECT_EQ(boxes[0].mLabels,
              (std::vector<std::string>{"Disable Option", "Select 5 ms", "Adjust Value"}));
    EXPECT_EQ(boxes[1].mText,
              "Please select a minimum X-Fade time:\n\nValue: 5 ms     (Min: 5 ms, Max: 100 ms)");
    EXPECT_EQ(boxes[1].mLabels, (std::vector<std::string>{"Add 5 ms", "Select 5 ms"}));
    EXPECT_EQ(boxes[2].mLabels,
              (std::vector<std::string>{"Substract 5 ms", "Add 5 ms", "Select 10 ms"}));

    // Switch the cross-fade off, keep the ordering, step the delay down from its maximum.
    Cmn_Preferences::Registry.Write("Snapshot Recall Apply Delay", int32_t(80));
    mShared.QuitAllEvent().ResetEvent();
    for (int answer : {0, 0, 2, 0, 2, 1})
        mBox.QueueAnswer(answer);
    Serve({eStartelCommand_SnapshotRecallTuning});
    EXPECT_EQ(ReadPreferences(names),
              (std::map<std::string, int32_t>{{"Snapshot Minimum X-Fade Time", -1},
                                              {"Snapshot Disable Ordering", -1},
                                              {"Snapshot Recall Apply Delay", 45}}));
    boxes = mBox.GetShown();
    ASSERT_EQ(boxes.size(), 11u);
    EXPECT_EQ(boxes[8].mLabels, (std::vector<std::string>{"Substract 5 ms", "Select 50 ms"}));
    EXPECT_EQ(boxes.back().mCaption, "Restart Software?");
}

// The run mode is written and the software restarts into it.
TEST_F(RequestThreadBoxTest, TheChosenRunModeIsWrittenAndTheSoftwareRestarts)
{
    // The console's machine restarts the software itself: no second launcher here.
    LS_TestSupport::SetInstallation(true, false);
    const Cmn_ScopeExit standAlone([] { LS_TestSupport::SetInstallation(false, true); });
    mBox.QueueAnswer(2);
    ASSERT_TRUE(LS_Startel::Request(eStartelCommand_SelectRunMode, 0));
    EXPECT_TRUE(mShared.QuitAllEvent().WaitForEvent(cBound));
    int32_t mode = 0;
    EXPECT_TRUE(Cmn_Preferences::Registry.Read("Run Mode", mode));
    EXPECT_EQ(mode, 3);
    ASSERT_EQ(mBox.GetShown().size(), 1u);
    EXPECT_EQ(mBox.GetShown()[0].mLabels, (std::vector<std::string>{"Tolva", "Manu", "HalvTest"}));
}

// The remote-desktop server is asked for the settings the user chose; without one the user is
// told.
TEST_F(RequestThreadBoxTest, TheVNCServerShowsTheSettingsChosen)
{
    ASSERT_TRUE(LS_Startel::Request(eStartelCommand_VNCSettings, 0));
    Serve({});
    ASSERT_EQ(mBox.GetShown().size(), 1u);
    EXPECT_EQ(mBox.GetShown()[0].mCaption, "No VNC Server");

    const char* name = "KAZ WinVNC Server Window & Class Name";
    FakeGUIWindow server(name, name);
    for (int answer : {2, 1, 0}) // cancel, current, default
        mBox.QueueAnswer(answer);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(LS_Startel::Request(eStartelCommand_VNCSettings, 0));
    EXPECT_EQ(
        server.Next(),
        (Plt_PostedMessage{Plt_RegisterWindowMessage("KAZ WinVNC Show User Preferences"), 0, 0}));
    EXPECT_EQ(server.Next(),
              (Plt_PostedMessage{Plt_RegisterWindowMessage("KAZ WinVNC Show Default Preferences"),
                                 0, 0}));
}

namespace
{
constexpr const char* cPlugInHostMarker = "Kestro Process Palisk";

// The launcher starts the plug-in host as a program of its own, not as a child this test owns:
// whatever the test leaves running is found by its marker and stopped.
class PlugInHostTest : public RequestThreadBoxTest
{
protected:
    void TearDown() override
    {
        RequestThreadBoxTest::TearDown();
        uint32_t processID = 0;
        if (!IPC_SingletonProcess::ProbeExistance(cPlugInHostMarker, processID))
            return;
        IPC_RemoteProcess host;
        if (host.UseProcessID(static_cast<int32_t>(processID)))
        {
            host.Kill();
            EXPECT_TRUE(host.WaitGone(cBound));
        }
    }
};
} // namespace

// The plug-in host is started from beside the programs when the user asks, and stopped when
// the user asks.
TEST_F(PlugInHostTest, ThePlugInHostIsStartedAndStoppedOnRequest)
{
    Kt::Installation installation("palisk", {"Palisk"}, false);
    // Serving the start request ends with a quit-all, which a stand-in that starts slowly would
    // find set and obey before the test saw its marker: this one ends only when stopped.
    installation.Plan("Palisk", "deaf");
    Kt::BinFinder finder(installation.Bin());
    uint32_t processID = 0;
    ASSERT_FALSE(IPC_SingletonProcess::ProbeExistance(cPlugInHostMarker, processID));

    mBox.QueueAnswer(0); // "Start"
    Serve({eStartelCommand_PaliskControl});
    // The stand-in holds the plug-in host's marker once it runs.
    ASSERT_TRUE(Kt::WaitUntil(
        [&] { return IPC_SingletonProcess::ProbeExistance(cPlugInHostMarker, processID); },
        cBound));
    IPC_RemoteProcess palisk;
    ASSERT_TRUE(palisk.UseProcessID(static_cast<int32_t>(processID)));

    mBox.QueueAnswer(1); // "Stop it"
    mShared.QuitAllEvent().ResetEvent();
    Serve({eStartelCommand_PaliskControl});
    EXPECT_TRUE(palisk.WaitGone(cBound));
    const auto boxes = mBox.GetShown();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].mCaption, "Could not locate a Palisk process...");
    EXPECT_EQ(boxes[1].mCaption, "The Palisk is RUNNING...");
}

// Without the GUI the launcher offers the updaters one after the other and runs the one chosen
// after the console quits; with none it asks for the medium until the user gives up.
TEST_F(RequestThreadBoxTest, TheLauncherOffersTheUpdatersWithoutTheGUI)
{
    Kt_DriveTable drives;
    mBox.QueueAnswer(1); // "Try Again"
    mBox.QueueAnswer(0); // "Cancel"
    ASSERT_TRUE(LS_Startel::Request(eStartelCommand_FindUpdaters, 0));
    Serve({});
    auto boxes = mBox.GetShown();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].mCaption, "No Update Found");

    std::vector<std::string> paths;
    for (char letter : {'G', 'E', 'D'})
    {
        paths.push_back(drives.Add(letter, "Media", ePlt_DriveType_Removable) +
                        "Kestro Updater.bat");
        std::ofstream(paths.back()) << "echo update\n";
    }
    for (int answer : {1, 1, 1, 2}) // next, next, first again (a new search), run
        mBox.QueueAnswer(answer);
    mShared.QuitAllEvent().ResetEvent();
    ASSERT_TRUE(LS_Startel::Request(eStartelCommand_FindUpdaters, 0));
    ASSERT_TRUE(mShared.QuitAllEvent().WaitForEvent(cBound));
    EXPECT_EQ(std::string(mShared.ExitProcess().c_str()), paths[0]);
    EXPECT_TRUE(mShared.CheckIfRestartNecessary().load());
    boxes = mBox.GetShown();
    ASSERT_EQ(boxes.size(), 6u);
    const std::string views[] = {"View Next Updater", "View Last Updater", "View First Updater",
                                 "View Next Updater"};
    for (size_t i = 0; i < 4; ++i)
    {
        ASSERT_EQ(boxes[2 + i].mLabels.size(), 3u);
        EXPECT_EQ(boxes[2 + i].mLabels[1], views[i]) << i;
    }
}

// Each adapter of the machine is listed with its addresses and its hardware address.
TEST_F(RequestThreadBoxTest, TheIPConfigurationListsTheAdapters)
{
    Serve({eStartelCommand_ShowIPConfiguration});
    ASSERT_EQ(mBox.GetShown().size(), 1u);
    EXPECT_EQ(mBox.GetShown()[0].mCaption, "IP Configuration");
    const std::string text = mBox.GetShown()[0].mText;
    if (text != "No Network Adapter could be found.")
    {
        EXPECT_THAT(text, testing::MatchesRegex("([^\n]+\n          IP: [0-9.]*\n          MAC: "
                                                "([0-9A-F]{2}(:[0-9A-F]{2})*)?\n)+"));
    }
}

// The file manager's drive: the one named, else the first optical drive with a medium (before
// any other removable drive), else the first removable drive with one; none: no drive.
TEST(Shell_DriveToBrowse, AnOpticalDriveWithAMediumComesBeforeOtherRemovableMedia)
{
    Kt_DriveTable drives;
    drives.Add('D', "Data");
    const std::string stick = drives.Add('E', "STICK", ePlt_DriveType_Removable);
    drives.Add('F', "EMPTY", ePlt_DriveType_CDROM, true, false);
    EXPECT_STREQ(Shell_DriveToBrowse(0).c_str(), stick.c_str());
    const std::string disc = drives.Add('G', "DISC", ePlt_DriveType_CDROM, true);
    EXPECT_STREQ(Shell_DriveToBrowse(0).c_str(), disc.c_str());
    EXPECT_STREQ(Shell_DriveToBrowse('D').c_str(), drives.Root('D').c_str());
    EXPECT_STREQ(Shell_DriveToBrowse('Q').c_str(), "");

    Kt_DriveTable fixedOnly;
    fixedOnly.Add('D', "Data");
    EXPECT_STREQ(Shell_DriveToBrowse(0).c_str(), "");
}
