/*
 * Checks the requests that programs send to the launcher, the GUI and the plug-in host through
 * LS_Startel, and the work it does around a restart. Most tests create recording windows in their
 * own process, make a call and compare the posted message, written as message number and two
 * parameters. Where a program has to quit or start another, a stub launcher and copies of a peer
 * program run as separate processes and report by printed lines. The registry carries what a
 * message cannot, such as a command line or the next run mode. Each request is also tried without
 * its receiver, which must give false or start nothing.
 */
#include "IPC/IPC_Event.h"
#include "IPC/IPC_RemoteProcess.h"
#include "LSCmn/Cmn_Registry.h"
#include "Platform/Plt_SystemActions.h"
#include "Shared/LS_Startel.h"

#include "tests/IPC/Kt_WindowSupport.h"
#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Support/Kt_Child.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using testing::HasSubstr;

namespace
{
const std::string_view cLauncherTitle = LS_Startel::kLauncherWindowTitle;

class LS_StartelRequests : public KtLog::ReportTest<>
{
protected:
    void SetUp() override
    {
        KtLog::ReportTest<>::SetUp();
        // The requests store values through Cmn_Preferences, so its root has to be set before a
        // test makes one.
        Cmn_Preferences::SetRoot("Software\\Halvorn\\Kestro");
    }

    // A launcher request window of this process.
    bool MakeLauncher(KtIPC::RecordingWindow& outWindow)
    {
        return outWindow.Create(LS_Startel::kLauncherWindowClass, LS_Startel::kLauncherWindowTitle);
    }
};

// At namespace scope because the callbacks are lambdas without captures. It is not reset, so the
// totals in the callback test count from the start of the process.
int sRestartCallbacks = 0;

// The peer and a program it starts print independently, so their lines may arrive in either order.
// Sorting makes the result comparable, with capitals ahead of small letters.
std::vector<std::string> SortedLines(const std::string& inText)
{
    std::vector<std::string> lines;
    std::istringstream stream(inText);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    return lines;
}

// An installation of the start-up peer in the test's home, with the peer also installed under
// the names of the programs it starts, which then print their name and arguments.
struct Kt_StartelInstallation
{
    explicit Kt_StartelInstallation(const char* inName) : mBin(Kt::HomeFolder() + "/" + inName)
    {
        // Must exist before the copies are made. copy_file throws when its target exists, so two
        // installations in one home need different names.
        fs::create_directories(mBin);
        for (const char* program : {"kt_startel_peer", "Startel", "XMLPad"})
            fs::copy_file(Kt::BinFolder() + "/kt_startel_peer", mBin + "/" + program);
    }
    // Everything the peer and the programs it started print, line by line, sorted.
    std::vector<std::string> Run(const std::vector<std::string>& inArguments)
    {
        Kt::Child peer(mBin + "/kt_startel_peer", inArguments);
        std::vector<std::string> lines = SortedLines(peer.ReadAll());
        // The exit status is checked here, so a peer that crashes after printing the right lines
        // still fails the test.
        EXPECT_EQ(0, peer.Wait());
        return lines;
    }
    std::string mBin;
};
} // namespace

TEST_F(LS_StartelRequests, RequestsGoToTheLauncherWindowFoundLast)
{
    EXPECT_FALSE(LS_Startel::Request(eStartelCommand_MixcoreSavingStarted, 0));
    // Only the launcher's title is the launcher's window.
    KtIPC::RecordingWindow stranger;
    // The class is right and the title wrong, so a search by class alone would post to this
    // window.
    ASSERT_TRUE(stranger.Create(LS_Startel::kLauncherWindowClass, "Some other window"));
    EXPECT_FALSE(LS_Startel::Request(eStartelCommand_MixcoreSavingStarted, 0));

    {
        KtIPC::RecordingWindow launcher;
        ASSERT_TRUE(MakeLauncher(launcher));
        EXPECT_TRUE(LS_Startel::Request(eStartelCommand_MixcoreSavingStarted, 7));
        EXPECT_TRUE(LS_Startel::Request(eStartelCommand_ShowNewestLog, -2));
        // Posting does not wait for the receiver, so the messages may be compared only once both
        // have arrived.
        ASSERT_TRUE(launcher.WaitFor(2));
        // The message number stays 0x8000, the command goes in the first parameter and the
        // caller's value, which may be negative, in the second.
        EXPECT_EQ((Plt_PostedMessage{0x8000, 1, 7}), launcher.mMessages[0]);
        EXPECT_EQ((Plt_PostedMessage{0x8000, 15, -2}), launcher.mMessages[1]);
    }
    // A new launcher window is found when the one remembered has gone.
    KtIPC::RecordingWindow launcher;
    // The first launcher window was destroyed at the end of its block. Request must notice that
    // and search again instead of posting to the remembered one.
    ASSERT_TRUE(MakeLauncher(launcher));
    EXPECT_TRUE(LS_Startel::Request(eStartelCommand_MixcoreSavingEnded, 0));
    ASSERT_TRUE(launcher.WaitFor(1));
    EXPECT_EQ((Plt_PostedMessage{0x8000, 2, 0}), launcher.mMessages[0]);
    EXPECT_TRUE(stranger.mMessages.empty());
}

TEST_F(LS_StartelRequests, OnlyAPostedRestartClassCommandCallsTheRestartCallback)
{
    LS_Startel::SetSoftwareRestartCallback([] { ++sRestartCallbacks; });
    // With no launcher the request fails, and a restart that was not requested must not call the
    // callback.
    EXPECT_FALSE(LS_Startel::Request(eStartelCommand_Restart, 0));
    EXPECT_EQ(0, sRestartCallbacks);

    KtIPC::RecordingWindow launcher;
    ASSERT_TRUE(MakeLauncher(launcher));
    const struct
    {
        EStartelCommand mCommand;
        // The total after this case and not its own share: 0, 1, 2, 3, 3, 3 means that only the
        // second, third and fourth commands call back.
        int mCallbacks;
    } cases[] = {
        {eStartelCommand_MixcoreSavingEnded, 0},
        {eStartelCommand_ClearConsoleAndRestart, 1},
        {eStartelCommand_QuitAll, 2},
        {eStartelCommand_LauncherCrashTest, 3},
        {eStartelCommand_RunExternalProgram, 3},
        {eStartelCommand_ToggleNetworkClient, 3},
    };
    for (const auto& test : cases)
    {
        EXPECT_TRUE(LS_Startel::Request(test.mCommand, 0));
        EXPECT_EQ(test.mCallbacks, sRestartCallbacks) << test.mCommand;
    }

    // The first callback stays.
    LS_Startel::SetSoftwareRestartCallback([] { sRestartCallbacks += 100; });
    EXPECT_THAT(mMark.Since(), HasSubstr("!sSoftwareRestartCallbackFun"));
    EXPECT_TRUE(LS_Startel::Request(eStartelCommand_Restart, 0));
    EXPECT_EQ(4, sRestartCallbacks);
}

TEST_F(LS_StartelRequests, GUIAndPlugInHostMessagesGoToTheirWindows)
{
    // The test's own process serves as the one to bring to the front, so its number is known for
    // the comparison below.
    IPC_RemoteProcess self;
    ASSERT_TRUE(self.UseProcessID(static_cast<int32_t>(getpid())));
    EXPECT_FALSE(LS_Startel::SendGUIRequest(eIPCGUIRequest_SetForegroundWindow, 1));
    EXPECT_FALSE(LS_Startel::SendPHMessage(0x8001, 1, 2));

    KtIPC::RecordingWindow gui, host;
    // The GUI and the host are found by their window class; the titles here are arbitrary or
    // empty.
    ASSERT_TRUE(gui.Create(LS_Startel::kGUIWindowClass, "any title"));
    ASSERT_TRUE(host.Create(LS_Startel::kPHWindowClass, ""));
    LS_Startel::SetForegroundWindow(0x12345);
    LS_Startel::SetForegroundProcess(self);
    EXPECT_TRUE(LS_Startel::SendGUIMessage(eIPCGUIMessage_Request, 4, -1));
    EXPECT_TRUE(LS_Startel::SendPHMessage(0x8001, 1, 2));
    ASSERT_TRUE(gui.WaitFor(3));
    // Bringing a window or a process to the front is itself a GUI request: same message number,
    // request 9 with the window or 8 with the process number.
    EXPECT_EQ((Plt_PostedMessage{0x8004, 9, 0x12345}), gui.mMessages[0]);
    EXPECT_EQ((Plt_PostedMessage{0x8004, 8, getpid()}), gui.mMessages[1]);
    EXPECT_EQ((Plt_PostedMessage{0x8004, 4, -1}), gui.mMessages[2]);
    ASSERT_TRUE(host.WaitFor(1));
    // For the host the caller chooses the message number, which arrives unchanged.
    EXPECT_EQ((Plt_PostedMessage{0x8001, 1, 2}), host.mMessages[0]);
}

TEST_F(LS_StartelRequests, WithoutTheGUIAProcessIsAskedToComeToTheFrontItself)
{
    Kt::Child peer("ipc_window_peer", {"window", "0", "Kt Tool", "Tool", "1"});
    // The peer's window must exist before the request is made, so its ready line is read first.
    KtIPC::ReadyLine(peer);
    IPC_RemoteProcess tool;
    ASSERT_TRUE(tool.UseProcessID(peer.Pid()));
    LS_Startel::SetForegroundProcess(tool);
    // There is no GUI window in this test, so the message goes to the tool's own window, with both
    // parameters zero.
    EXPECT_EQ("message 49153 0 0", KtIPC::NextLine(peer));
}

TEST_F(LS_StartelRequests, AnExternalProgramIsStoredForTheLauncher)
{
    KtIPC::RecordingWindow launcher;
    // The recording window object exists, but its window has not been created yet, so there is no
    // launcher to find.
    EXPECT_FALSE(LS_Startel::RunExternalProgram("first"));
    ASSERT_TRUE(MakeLauncher(launcher));
    // Quotes, a blank inside the path and an argument: the text has to be stored exactly as given
    // for the launcher to split it correctly.
    const Cmn_String command = "\"/opt/tools/fix disk\" --all";
    EXPECT_TRUE(LS_Startel::RunExternalProgram(command));
    ASSERT_TRUE(launcher.WaitFor(1));
    // The message carries only the command number; the launcher gets the text from the registry
    // value read below.
    EXPECT_EQ((Plt_PostedMessage{0x8000, 12, 0}), launcher.mMessages[0]);
    Cmn_String stored;
    ASSERT_TRUE(Cmn_Preferences::Registry.Read("Startel External Program", stored));
    EXPECT_STREQ(command.c_str(), stored.c_str());
}

TEST_F(LS_StartelRequests, PendingWorkForTheNextStartAsksForARestart)
{
    EXPECT_FALSE(LS_Startel::IsRestartNecessary());
    Cmn_Registry created;
    // Asking the question must leave the RunOnceEx key in place: it can be opened right
    // afterwards.
    EXPECT_TRUE(created.Open(HKEY_LOCAL_MACHINE,
                             "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnceEx",
                             eRegistryAccess_ReadOnly));

    // From the last key to the first, each one alone is enough.
    const struct
    {
        const char* mKey;
        // Null when the sub-key itself is the pending work and no value is needed.
        const char* mValue;
    } cases[] = {
        {"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnceEx\\0001", nullptr},
        {"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnce", "Installer"},
        {"SYSTEM\\CurrentControlSet\\Control\\Session Manager", "PendingFileRenameOperations"},
        {"SYSTEM\\CurrentControlSet\\Control\\Session Manager\\FileRenameOperations", "a"},
    };
    // The work of earlier cases stays in the registry. Each report must still name the key just
    // added, so it has to be found ahead of those already there; another order of the cases would
    // break this.
    for (const auto& test : cases)
    {
        Cmn_Registry key(HKEY_LOCAL_MACHINE, test.mKey);
        if (test.mValue)
        {
            ASSERT_TRUE(key.Write(test.mValue, "x"));
        }
        KtLog::Mark mark;
        EXPECT_TRUE(LS_Startel::IsRestartNecessary()) << test.mKey;
        // The parent of a created sub-key is the key that holds work.
        std::string holder = test.mKey;
        // For a sub-key the last part is cut off: "...\\RunOnceEx\\0001" is reported as
        // "...\\RunOnceEx".
        if (!test.mValue)
            holder = holder.substr(0, holder.rfind('\\'));
        EXPECT_THAT(mark.Since(), HasSubstr("Need to reboot for the key: '" + holder + "'"));
    }
}

TEST_F(LS_StartelRequests, ARebootOnQuitSetsTheLaunchersEventsOnlyWhenItMadeThem)
{
    // Neither event exists yet, and the call must not leave one behind that is already set: the
    // wait on the restart event below still times out.
    LS_Startel::ScheduleRebootOnQuit();
    IPC_Event restart("Kestro Restart requested", true, false);
    IPC_Event shutdown("Kestro Shutdown requested", true, false);
    // A wait of 0 only looks at the state and returns at once.
    EXPECT_EQ(IPC_Event::kTimeout, IPC_Event::GrabAndTest("Kestro Restart requested", 0));
    // Now both events exist, and one call sets the two of them.
    LS_Startel::ScheduleRebootOnQuit();
    EXPECT_EQ(IPC_Event::kSignalled, IPC_Event::GrabAndTest("Kestro Restart requested", 0));
    EXPECT_EQ(IPC_Event::kSignalled, IPC_Event::GrabAndTest("Kestro Shutdown requested", 0));
}

TEST_F(LS_StartelRequests, FilesOpenThroughTheDesktopAndComeToTheFront)
{
    {
        // Appliance mode would send XML files to the console's own viewer, so it is switched off
        // before anything is opened. The block closes the key again.
        Cmn_Registry machine(HKEY_LOCAL_MACHINE, LS_Startel::kMachineKey);
        ASSERT_TRUE(machine.Write(LS_Startel::kApplianceModeValue, false));
    }
    Plt_RecordingSystemActions desktop;
    // A stand-in viewer with a visible window: the file comes last and makes no window.
    desktop.SetStandIn(
        {Kt::BinFolder() + "/ipc_window_peer", "window", "0", "Kt Viewer", "Viewer", "1"});
    KtIPC::RecordingWindow gui;
    ASSERT_TRUE(gui.Create(LS_Startel::kGUIWindowClass, "GUI"));
    const struct
    {
        // All three functions fit this type. A function pointer carries no default arguments, so
        // the calls in the loop pass the process object explicitly.
        bool (*mOpen)(Cmn_String, IPC_RemoteProcess*);
        const char* mVerb;
    } cases[] = {
        {LS_Startel::OpenDocument, "open"},
        {LS_Startel::OpenWithNotepad, "edit"},
        {LS_Startel::OpenXMLFile, "open"},
    };
    for (const auto& test : cases)
    {
        IPC_RemoteProcess viewer;
        ASSERT_TRUE(test.mOpen("/shows/notes 1.txt", &viewer)) << test.mVerb;
        ASSERT_TRUE(gui.WaitFor(gui.mMessages.size() + 1));
        // After the start the GUI is asked to bring the new process to the front, by request 8
        // with its number.
        EXPECT_EQ((Plt_PostedMessage{0x8004, 8, static_cast<int32_t>(viewer.GetProcessID())}),
                  gui.mMessages.back());
        EXPECT_TRUE(viewer.Kill());
        EXPECT_EQ(test.mVerb, desktop.Requests().back().mVerb);
        // The blank in the name must survive: the file is handed over as one piece, without
        // quotes.
        EXPECT_EQ("/shows/notes 1.txt", desktop.Requests().back().mFile);
    }
    // Without an object of the caller's the process is let go, and a refused start is false.
    EXPECT_TRUE(LS_Startel::OpenDocument("/shows/a.kro"));
    desktop.SetResult(false);
    EXPECT_FALSE(LS_Startel::OpenDocument("/shows/a.kro"));
    // Three messages came from the loop and the fourth from the open without a process object.
    ASSERT_TRUE(gui.WaitFor(4));
    IPC_RemoteProcess letGo;
    // The caller was given no object for this process, so its number in the GUI message is the
    // only way to find it and end it.
    ASSERT_TRUE(letGo.UseProcessID(gui.mMessages[3].mLParam));
    EXPECT_TRUE(letGo.Kill());
}

TEST(LS_StartelRestart, TheLauncherIsAskedToQuitAndANewOneStarted)
{
    // The launcher's request window lives in a stub launcher process.
    Kt::Child launcher("ipc_window_peer", {"window", "0", LS_Startel::kLauncherWindowClass,
                                           LS_Startel::kLauncherWindowTitle, "0"});
    KtIPC::ReadyLine(launcher);
    Kt_StartelInstallation installation("restart");

    // The peer asks the launcher to quit and starts "Startel" with the argument "wait"; "restart
    // 1" is the peer's own line for success.
    EXPECT_EQ((std::vector<std::string>{"Startel wait", "restart 1"}),
              installation.Run({"restart"}));
    // The same message as in the tests above, printed in decimal: 32768 is 0x8000, with command 6
    // and value 0.
    EXPECT_EQ("message 32768 6 0", KtIPC::NextLine(launcher));

    // A diagnostics run restarts the same way, into the launcher's diagnostics mode.
    EXPECT_EQ((std::vector<std::string>{"Startel wait", "restart 1"}),
              installation.Run({"halvtest"}));
    EXPECT_EQ("message 32768 6 0", KtIPC::NextLine(launcher));
    int32_t runMode = 0;
    // The peer ran as another process, so the mode it stored is read from the registry under the
    // same root that the fixture above sets.
    Cmn_Registry preferences(HKEY_CURRENT_USER, "Software\\Halvorn\\Kestro");
    ASSERT_TRUE(preferences.Read("One Time Run Mode", runMode));
    EXPECT_EQ(3, runMode);

    // No launcher: nothing is started.
    launcher.Kill(SIGKILL);
    // Waiting makes sure that the launcher process has ended, and its window with it, before the
    // next run searches for one.
    launcher.Wait();
    EXPECT_EQ((std::vector<std::string>{"restart 0"}), installation.Run({"restart"}));
}

TEST(LS_StartelRestart, OnTheConsolesMachineTheLauncherRestartsItselfAndItsXMLViewerIsUsed)
{
    {
        Cmn_Registry machine(HKEY_LOCAL_MACHINE, LS_Startel::kMachineKey);
        // Must be written before the peer runs, because the peer learns of the mode only through
        // the registry.
        ASSERT_TRUE(machine.Write(LS_Startel::kApplianceModeValue, true));
    }
    Kt::Child launcher("ipc_window_peer", {"window", "0", LS_Startel::kLauncherWindowClass,
                                           LS_Startel::kLauncherWindowTitle, "0"});
    KtIPC::ReadyLine(launcher);
    Kt_StartelInstallation installation("console");
    // No "Startel wait" line here: in this mode the launcher gets the request but no new one is
    // started.
    EXPECT_EQ((std::vector<std::string>{"restart 1"}), installation.Run({"restart"}));
    EXPECT_EQ("message 32768 6 0", KtIPC::NextLine(launcher));
    // The XMLPad copy in the installation prints its name and argument, which shows that it was
    // started directly with the path still whole.
    EXPECT_EQ((std::vector<std::string>{"XMLPad /shows/a b.xml"}),
              installation.Run({"xml", "/shows/a b.xml"}));
    Cmn_Registry machine(HKEY_LOCAL_MACHINE, LS_Startel::kMachineKey);
    // Left true, the value would change how later runs that read this registry restart and open
    // files.
    machine.Write(LS_Startel::kApplianceModeValue, false);
}
