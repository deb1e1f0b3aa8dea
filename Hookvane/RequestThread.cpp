/*
 * Serves the launcher's requests on a thread that owns a message window. A message is either a
 * command or a key-down; key-downs go through the keyboard filter, and a resulting shortcut is
 * posted to the same window as a command, so both kinds end in Serve. CreateKeyBoardFilterThread
 * prepares the file-wide state, starts the thread and waits until the window is there or has
 * failed. StopKeyBoardFilterThread sets a flag and wakes the wait, and a serving thread that
 * leaves its loop makes the console quit.
 */
#include "Hookvane/RequestThread.h"

#include "Hookvane/KeyboardFilter.h"
#include "Hookvane/ProgramCommands.h"
#include "Hookvane/ServiceCommands.h"
#include "Hookvane/SetupCommands.h"
#include "Hookvane/ShellShared.h"
#include "IPC/IPC_Event.h"
#include "IPC/IPC_MessageWindow.h"
#include "IPC/IPC_RemoteProcess.h"
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Dialog.h"
#include "LSCmn/Cmn_FS.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Registry.h"
#include "Platform/GUI/Plt_WindowMessages.h"
#include "Platform/Plt_Time.h"
#include "Shared/LS_FolderFinder.h"
#include "Shared/LS_LogScanner.h"
#include "Shared/LS_RemoteProcess.h"
#include "Shared/LS_Startel.h"
#include "Shared/LS_SystemInfo.h"

#include <atomic>
#include <cinttypes>

namespace
{
// Set before the thread starts and used on it without a lock; the object must outlive the thread.
ShellShared* sShared = nullptr;
// Atomic because one thread sets it while the request thread reads it, both between waits and at
// each message.
std::atomic<bool> sStop{false};
// Set while a thread serves the window: a second thread then ends at once.
std::atomic<bool> sServing{false};
// Wakes the thread's wait when it is asked to stop, and tells the starter that the window is
// there (or will never be); the library's own, made when it loads.
IPC_Event sWake(nullptr, true, false);
IPC_Event sReady(nullptr, true, false);

// Runs on the request thread only, as the first platform's keyboard hook did.
Shell_KeyboardFilter sKeyboardFilter;

// Question styles: two buttons, the second the default; one button with the information icon.
constexpr uint32_t cRequestAskQ2 = 0x51024;
constexpr uint32_t cRequestAskQ2b = 0x51124;
constexpr uint32_t cRequestAskInfo = 0x51040;
constexpr uint32_t cRequestAskNote = 0x50040;

// What a command takes as its parameter; any other parameter is refused.
enum ERequestParameter
{
    eRequestParameter_None,         // 0 only
    eRequestParameter_ProgramIndex, // 0 to 5
    eRequestParameter_Drive,        // 0, or a drive letter
};

// A command not named here takes no parameter, so a new one that needs a value must be added, or
// IsValidParameter refuses everything but 0.
ERequestParameter ParameterOf(int32_t inCommand)
{
    switch (inCommand)
    {
    case eStartelCommand_ShowNewestLog:
    case eStartelCommand_CrashDumpProcess:
        return eRequestParameter_ProgramIndex;
    case eStartelCommand_ExplorerOnRemovableDrive:
        return eRequestParameter_Drive;
    default:
        return eRequestParameter_None;
    }
}

bool IsValidParameter(int32_t inCommand, int32_t inParameter)
{
    switch (ParameterOf(inCommand))
    {
    case eRequestParameter_ProgramIndex:
        return inParameter >= 0 && inParameter < kShell_ProgramCount;
    case eRequestParameter_Drive:
        // 0 means that no letter was given and leaves the choice to Shell_DriveToBrowse: 0 and 'E'
        // pass, 1 does not.
        return inParameter == 0 || (inParameter >= 'A' && inParameter <= 'Z') ||
               (inParameter >= 'a' && inParameter <= 'z');
    default:
        return inParameter == 0;
    }
}

// The GUI request that a command only passes on; 0 for the others.
int32_t ForwardedGUIRequest(int32_t inCommand)
{
    // Serve reads 0 as "not one of these", so a GUI request whose own number is 0 could not be
    // passed on through this table.
    switch (inCommand)
    {
    case eStartelCommand_GUIRequest14:
        return eIPCGUIRequest_ShowScriptTrace;
    case eStartelCommand_GUIRequest10:
        return eIPCGUIRequest_StartScript;
    case eStartelCommand_GUIRequest12:
        return eIPCGUIRequest_StepScript;
    case eStartelCommand_GUIRequest13:
        return eIPCGUIRequest_EditScript;
    case eStartelCommand_GUIRequest5:
        return eIPCGUIRequest_ShowHardwareMonitor;
    case eStartelCommand_GUIRequest16:
        return eIPCGUIRequest_PlugInRacksReset;
    case eStartelCommand_GUIRequest21:
        return eIPCGUIRequest_GUIConsoleWindow;
    case eStartelCommand_GUIRequest20:
        return eIPCGUIRequest_CSConsoleWindow;
    case eStartelCommand_GUIRequest19:
        return eIPCGUIRequest_MixcoreConsoleWindow;
    case eStartelCommand_GUIRequest22:
        return eIPCGUIRequest_PaliskConsoleWindow;
    case eStartelCommand_GUIRequest23:
        return eIPCGUIRequest_LinkConsoleWindow;
    default:
        return 0;
    }
}

// The programs of the first platform's desktop that these commands started; this system has no
// counterpart for them.
bool IsDesktopToolCommand(int32_t inCommand)
{
    // The range test rests on the order of the enumeration: whatever stands between these two
    // commands counts as a desktop tool, so no other command may be put there.
    return (inCommand >= eStartelCommand_RunCommandPrompt &&
            inCommand <= eStartelCommand_ShowDeviceManager) ||
           inCommand == eStartelCommand_RunDebugView;
}

// The quit-all event is set last, so that whoever sees it sees all that the request set.
void QuitAll(ShellShared& inShared)
{
    // A set pause event lets the console go on without waiting; Shell_BrowseRemovableDrive resets
    // it before its quit for the opposite effect.
    inShared.PauseEvent().SetEvent();
    inShared.QuitAllEvent().SetEvent();
}

void ShutDown(ShellShared& inShared)
{
    inShared.ShutdownEvent().SetEvent();
    QuitAll(inShared);
}

// Each step adds its event and calls the next, so a restart sets restart, shutdown, pause and
// quit-all in that order. Whoever sees a restart must therefore expect the shutdown event as well.
void Restart(ShellShared& inShared)
{
    inShared.RestartEvent().SetEvent();
    ShutDown(inShared);
}

void RunExternalProgram(ShellShared& inShared)
{
    constexpr const char* cPreference = "Startel External Program";
    Cmn_String path;
    if (!Cmn_Preferences::Registry.Read(cPreference, path))
    {
        Cmn_Trace("No external program was specified...\n");
        return;
    }
    // Deleted before the file is looked for, so the entry serves for one attempt, even when the
    // program turns out to be missing.
    Cmn_Preferences::Registry.Delete(cPreference);
    if (Cmn_FS::Exists(path.c_str()))
        Shell_QuitToRunProgram(inShared, path, true, true);
    else
        Cmn_Trace("External program specified is missing '%s'...\n", path.c_str());
}

// The GUI asks the question itself; when it cannot be reached the launcher asks.
void ShutDownPrompt(ShellShared& inShared)
{
    if (LS_Startel::SendGUIRequest(eIPCGUIRequest_ShutDownPrompt, 0))
        return;
    // Only the wording depends on the machine: a confirmed question leads to ShutDown on both
    // kinds, not to QuitAll.
    const bool console = LS_Startel::IsXPEmbedded();
    if (Cmn_Dialog::AskUser(console ? "Do you want to shutdown the system?"
                                    : "Do you want to quit the application?",
                            "Please confirm...", cRequestAskQ2b, console ? "Shutdown" : "Quit",
                            "Cancel") == eDialogButton_Action1)
        ShutDown(inShared);
}

void RestartPrompt(ShellShared& inShared)
{
    if (LS_Startel::SendGUIRequest(eIPCGUIRequest_RestartPrompt, 0))
        return;
    if (Cmn_Dialog::AskUser("Do you want to restart the console?", "Restart Console?",
                            cRequestAskQ2b, "Restart", "Cancel") == eDialogButton_Action1)
        Restart(inShared);
}

// The script state file is kept as it is while the script pauses.
void ProtectScriptState()
{
    Cmn_String path;
    if (gLSFolderFinder.FindFolder(path, eLS_Folder_AutoSave, false))
        Cmn_FS::MakeReadOnly((path + "ScriptEngine.State").c_str(), true);
    else
        Cmn_Assert::FailedVerify("gLSFolderFinder.FindFolder(path, eLS_Folder_AutoSave)", __FILE__,
                                 __LINE__);
    // The pause is asked for after the file has been protected, and also when its folder was not
    // found.
    LS_Startel::SendGUIRequest(eIPCGUIRequest_PauseScript, 0);
}

void ShowLogFolder()
{
    Cmn_String folder;
    if (!gLSFolderFinder.FindFolder(folder, eCmn_Folder_Log, true))
    {
        Cmn_Assert::FailedVerify("gLSFolderFinder.FindFolder(logFolder, eCmn_Folder_Log, true)",
                                 __FILE__, __LINE__);
        return;
    }
    if (!LS_Startel::OpenDocument(folder))
        Cmn_Trace("The log folder '%s' could not be shown.\n", folder.c_str());
}

// The GUI writes its system report first, so that a backup of the logs holds it.
void ScanLogs()
{
    constexpr uint32_t cReportWaitMs = 10 * 1000;
    // The event exists before the GUI is asked, so a quick answer cannot come before there is
    // something to signal.
    IPC_Event written(kLS_SystemInformationEventName, true, false);
    // The wait is entered only when the request got through; with no GUI to answer, the scan
    // starts at once. After ten seconds without the signal the failure is recorded and the logs
    // are scanned all the same.
    if (LS_Startel::SendGUIRequest(eIPCGUIRequest_WriteSystemReport, 0) &&
        !written.WaitForEvent(cReportWaitMs))
        Cmn_Assert::FailedCheck("systemInfoGenerated.WaitForEvent(10 * 1000)", __FILE__, __LINE__);
    LS_LogScanner::ScanLogs("");
}

void ShowVersions()
{
    if (LS_Startel::SendGUIRequest(eIPCGUIRequest_ShowVersions, 0))
        return;
    // The call fills four texts, of which the dialog shows the details under the heading.
    Cmn_String heading, details, summary, label;
    LS_Startel::GetVersionStrings(heading, details, summary, label);
    Cmn_Dialog::AskUser(details.c_str(), heading.c_str(), cRequestAskInfo, "OK");
}

// The prompt after a change that takes effect with the next start of the software.
void AskForRestart()
{
    if (Cmn_Dialog::AskUser("The Tolva software must be restarted for the options changes to be "
                            "effective.\nDo you want to restart the software now?",
                            "Restart Software?", cRequestAskQ2, "Restart Software",
                            "Continue") == eDialogButton_Action1)
        LS_Startel::SoftwareRestart();
}

// Marks the logs; a tester is told what to quote in the bug report.
void ManualAssert()
{
    Cmn_Warning("Manual Assert");
    LS_Startel::SendGUIRequest(eIPCGUIRequest_LogMarker, 0);
    // The warning and the log marker are made in every mode; only the dialog is kept for test
    // mode.
    if (!Cmn_InTestMode())
        return;
    Cmn_String text;
    // The clock is cut to whole seconds: 12,900,000,000 nanoseconds read as 12.
    text.Printf("Please include the following info in your bug report:\n\n\tRun #%d @ %" PRId64 ".",
                Cmn_Log::CurrentRunNumber,
                static_cast<int64_t>(Plt_MonotonicNanoseconds() / 1000000000));
    Cmn_Dialog::AskUser(text.c_str(), "Manual Assert", cRequestAskInfo, "OK");
}

// A request arrives as two plain numbers, so both are checked before anything acts on them. Then
// come the groups that are handled alike, and last the switch. A command that an earlier group
// takes does not reach its case, so a new command must be kept out of those groups to get one.
void Serve(ShellShared& inShared, int32_t inCommand, int32_t inParameter)
{
    // The limit is one past the last command. Number 14 lies inside the range but belongs to no
    // command, hence its own test.
    if (inCommand < eStartelCommand_First || inCommand >= eStartelCommand_Limit || inCommand == 14)
    {
        Cmn_Trace("Launcher request %d refused: there is no such command.\n", inCommand);
        return;
    }
    if (!IsValidParameter(inCommand, inParameter))
    {
        Cmn_Trace("Launcher request %d refused: %d is no parameter of it.\n", inCommand,
                  inParameter);
        return;
    }
    // The GUI's answer is not looked at: these commands have no fallback in the launcher when the
    // GUI cannot be reached.
    if (const int32_t request = ForwardedGUIRequest(inCommand))
    {
        LS_Startel::SendGUIRequest(static_cast<EIPCGUIRequest>(request), 0);
        return;
    }
    bool restartPrompt = false;
    // This is tried with each command that gets this far; true means that the command has been
    // dealt with, whether or not a restart is to be offered.
    if (Shell_AskPreferenceQuestion(inCommand, restartPrompt))
    {
        if (restartPrompt)
            AskForRestart();
        return;
    }
    if (IsDesktopToolCommand(inCommand))
    {
        Cmn_Trace("Launcher request %d: its desktop tool has no counterpart on this system.\n",
                  inCommand);
        return;
    }
    if (inCommand == eStartelCommand_DiskMaintenance ||
        inCommand == eStartelCommand_ToggleNetworkClient)
    {
        // The first platform's boot-time disk check, defragmenter and networking client service
        // are its own; the system's disks and services are not the console's to manage here.
        Cmn_Trace("Launcher request %d: the first platform's disk maintenance and network client "
                  "have no counterpart on this system: nothing was done.\n",
                  inCommand);
        return;
    }
    switch (inCommand)
    {
    case eStartelCommand_MixcoreSavingStarted:
        inShared.MixcoreIsSaving(true);
        break;
    case eStartelCommand_MixcoreSavingEnded:
        inShared.MixcoreIsSaving(false);
        break;
    case eStartelCommand_ClearConsoleAndRestart:
    case eStartelCommand_ClearConsoleAndRestartByScript:
    {
        const bool byScript = inCommand == eStartelCommand_ClearConsoleAndRestartByScript;
        Cmn_Trace("Clear Console & Restart %srequested...\n", byScript ? "script " : "");
        inShared.ClearConsoleAndRestart(byScript);
        break;
    }
    case eStartelCommand_ShutDownPrompt:
        ShutDownPrompt(inShared);
        break;
    // Leaves the shutdown and restart events untouched: the programs quit, but neither of the two
    // is asked for.
    case eStartelCommand_QuitAll:
        Cmn_Trace("Quit all requested by shortcut...\n");
        QuitAll(inShared);
        break;
    case eStartelCommand_Restart:
        Restart(inShared);
        break;
    case eStartelCommand_RestartPrompt:
        RestartPrompt(inShared);
        break;
    case eStartelCommand_ShutDown:
        ShutDown(inShared);
        break;
    case eStartelCommand_LauncherCrashTest:
        // The launcher is the one program that must not crash: the request is only noted.
        Cmn_Trace("Crash test of the launcher requested: ignored.\n");
        break;
    case eStartelCommand_RunExternalProgram:
        RunExternalProgram(inShared);
        break;
    case eStartelCommand_ShowNewestLog:
        Shell_ShowNewestLog(inParameter);
        break;
    case eStartelCommand_OpenAutoRunScript:
    case eStartelCommand_OpenLastScript:
        Shell_OpenScript(inCommand == eStartelCommand_OpenLastScript);
        break;
    case eStartelCommand_ShowShortcutsHelp:
        Shell_ShowShortcutsHelp();
        break;
    case eStartelCommand_PlugInSettingsOptimization:
        Shell_SwitchPlugInSettingsOptimization();
        break;
    case eStartelCommand_CrashDumpProcess:
        Shell_WriteCrashDump(inParameter);
        break;
    case eStartelCommand_ShowLogFolder:
        ShowLogFolder();
        break;
    case eStartelCommand_OpenLogOptions:
        LS_Startel::OpenDocument(Cmn_Log::GetOptionsFilePath());
        break;
    case eStartelCommand_ContinueScript:
        IPC_Event::GrabAndSet(kLS_ContinueScriptEventName, true);
        break;
    case eStartelCommand_ProtectScriptStateAndGUIRequest11:
        ProtectScriptState();
        break;
    case eStartelCommand_FindUpdaters:
        // The launcher makes the offer itself only when the GUI could not be given the task.
        if (!LS_Startel::SendGUIRequest(eIPCGUIRequest_FindUpdaters, 0))
            Shell_OfferUpdaters(inShared);
        break;
    case eStartelCommand_ExplorerOnRemovableDrive:
        Shell_BrowseRemovableDrive(inShared, inParameter);
        break;
    case eStartelCommand_RunHardwareTest:
        Shell_RunHardwareTest(inShared);
        break;
    case eStartelCommand_StartPalisk:
        Shell_StartPalisk();
        break;
    case eStartelCommand_PaliskControl:
        Shell_ControlPalisk();
        break;
    case eStartelCommand_VNCSettings:
        Shell_EditVNCSettings();
        break;
    case eStartelCommand_ShowIPConfiguration:
        Shell_ShowIPConfiguration();
        break;
    case eStartelCommand_ShowVersions:
        ShowVersions();
        break;
    case eStartelCommand_ScanLogs:
        ScanLogs();
        break;
    case eStartelCommand_ManualAssert:
        ManualAssert();
        break;
    // The braces are needed: without them the later case labels would jump past the variable's
    // initialisation, which does not compile. This flag hides the one declared above the switch.
    case eStartelCommand_SelectRunConfiguration:
    {
        bool restartPrompt = false;
        Shell_SelectRunConfiguration(inShared, restartPrompt);
        if (restartPrompt)
            AskForRestart();
        break;
    }
    case eStartelCommand_SelectRunMode:
        Shell_SelectRunMode();
        break;
    case eStartelCommand_SnapshotRecallTuning:
    {
        bool restartPrompt = false;
        Shell_TuneSnapshotRecall(restartPrompt);
        if (restartPrompt)
            AskForRestart();
        break;
    }
    case eStartelCommand_ReapplyTuneUps:
        // The confirmation is only for settings that were applied.
        if (ShellShared::TuneUpXPe(false))
            Cmn_Dialog::AskUser("The XP Tune-Ups re-applied!", "XP Tune-Ups re-applied!",
                                cRequestAskNote, "OK");
        break;
    case eStartelCommand_KillMixcore:
    {
        // The process is looked up by its signature at the time of the request; when no instance
        // is found, nothing is killed.
        LS_RemoteProcess mixcore("Mixcore", "Kestro Process Mixcore");
        if (mixcore.FindSingleInstance(mixcore.ProcessSignature().c_str()))
            mixcore.Kill();
        break;
    }
    default:
        // Reached by a valid command that no group and no case has taken.
        Cmn_Trace("Launcher request %d is not carried out by this launcher yet.\n", inCommand);
        break;
    }
}

// Serve returns from many places, so the flush sits around it and follows refused requests too.
// Changes made by a command, such as the entry deleted in RunExternalProgram, are thus written
// before the next message is handled.
void ServeAndFlush(ShellShared& inShared, int32_t inCommand, int32_t inParameter)
{
    Serve(inShared, inCommand, inParameter);
    Cmn_Preferences::Flush();
}

// Messages are handled on the request thread, when its loop responds to the window's event. That
// is what lets the keyboard filter do without a lock.
class RequestWindow : public IPC_MessageWindow
{
protected:
    // A command message carries the command in the first value and its parameter in the second. A
    // key message carries the key and scan code packed in the first value and the modifier mask in
    // the second.
    void OnMessage(uint32_t inMessage, uint32_t inWParam, int32_t inLParam) override
    {
        // Once a stop is asked for, messages still in the queue are dropped, not served.
        if (sStop.load())
            return;
        if (inMessage == kWM_App)
            ServeAndFlush(*sShared, static_cast<int32_t>(inWParam), inLParam);
        else if (inMessage == kWM_KeyDown || inMessage == kWM_SysKeyDown)
            FilterKey(inMessage == kWM_SysKeyDown, inWParam, static_cast<uint32_t>(inLParam));
    }

private:
    // The shortcut's request is queued behind what waits already, as a request of its own.
    void FilterKey(bool inSystemKey, uint32_t inKey, uint32_t inMask)
    {
        std::vector<Shell_Request> requests;
        // The low 16 bits are the virtual key and the high 16 the scan code: 0x005E00FF unpacks to
        // key 0xFF with scan code 0x5E, the pair that the filter turns into the sleep key.
        sKeyboardFilter.OnKeyDown(inSystemKey, inKey & 0xFFFF, inKey >> 16, inMask, requests);
        for (const Shell_Request& request : requests)
            if (!Plt_PostWindowMessage(
                    GetHandle(),
                    {kWM_App, static_cast<uint32_t>(request.mCommand), request.mParameter}))
                Cmn_Trace("The shortcut's request %d could not be queued.\n", request.mCommand);
    }
};

// Traces each start of the plug-in host, which the launcher does not supervise. The first
// platform's counts of a process's window objects have no counterpart here.
class PaliskWatch
{
public:
    // While the process found last still runs there is nothing to do; once it has ended, each
    // check looks for a successor. A host that starts and ends between two checks goes unnoticed.
    void Check()
    {
        if (mPalisk.IsRunning())
            return;
        // The process may end between being found and being used, so it is asked again before its
        // start is traced.
        if (!mPalisk.FindSingleInstance("Kestro Process Palisk") || !mPalisk.IsRunning())
            return;
        Cmn_Trace(mSeen ? "Palisk restarted...\n" : "Palisk started...\n");
        mSeen = true;
    }

private:
    IPC_RemoteProcess mPalisk;
    bool mSeen = false;
};

int32_t RequestThread(void*)
{
    // The exchange tests and claims in one step: of two threads that start together, just one sees
    // false and goes on.
    if (sServing.exchange(true))
        return 0;
    RequestWindow window;
    const bool created =
        window.Create(LS_Startel::kLauncherWindowClass, LS_Startel::kLauncherWindowTitle);
    // Set even when the window could not be created, because the starter waits without a time
    // limit and would otherwise hang.
    sReady.SetEvent();
    if (created)
    {
        Cmn_Trace("Message filtering running!\n");
        constexpr uint32_t cWatchMs = 2000;
        // On a stand-alone machine the wait has no limit, so the plug-in host is not watched
        // there. Elsewhere two seconds without an event lead to a check; a busy window puts it
        // off.
        const uint32_t wait = LS_Startel::IsStandAlone() ? kPlt_Infinite : cWatchMs;
        PaliskWatch watch;
        // The order matters: the loop reads 0 as the wake event and 1 as the window.
        const Plt_Waitable waits[] = {sWake.GetHandle(), window.GetEventToWaitOn()};
        // Signalled starts at 1 only to enter the loop. The wake event or a failed wait ends it,
        // and so does the stop flag, which is tested before each wait and so also catches a stop
        // that came while a message was being handled.
        for (int signalled = 1; !sStop.load() && signalled != 0 && signalled != kPlt_WaitError;)
        {
            signalled = Plt_WaitAny(waits, 2, wait);
            if (signalled == 1)
                window.RespondToEvent();
            else if (signalled == kPlt_WaitTimeout)
                watch.Check();
        }
        window.Destroy();
        // However the loop ended, even by a wait error, the console quits, so it does not run on
        // without anyone to serve its requests.
        QuitAll(*sShared);
        Cmn_Trace("End of message filtering\n");
    }
    // Given up last, so that a new thread can claim the service only after this one has finished
    // with the window and the shared state.
    sServing.store(false);
    return 0;
}

Plt_ThreadHandle StartRequestThread(uint32_t& outThreadID)
{
    uint32_t error = 0;
    Plt_ThreadHandle thread =
        Plt_CreateHeldThread(RequestThread, nullptr, 0, "Request Thread", outThreadID, error);
    // The thread runs only after this release, by which time its handle and ID are known. When the
    // creation failed, there is nothing to release and the empty handle tells the caller.
    if (thread)
        Plt_ReleaseThread(thread);
    return thread;
}
} // namespace

Plt_ThreadHandle CreateKeyBoardFilterThread(ShellShared& inShared, uint32_t& outThreadID)
{
    // A thread started while one serves ends at once; the serving one keeps its state.
    if (sServing.load())
        return StartRequestThread(outThreadID);
    // The shared pointer and the filter are written while no request thread is serving, which is
    // why they need no lock.
    sShared = &inShared;
    const bool embedded = LS_Startel::IsXPEmbedded();
    const bool standAlone = LS_Startel::IsStandAlone();
    sKeyboardFilter.Fill(embedded, standAlone);
    // A PC has both sets from the start. Elsewhere they wait for their key sequences, except that
    // test mode enables Support. The filter outlives the thread and has no way to disable a set,
    // so one that was enabled stays so when the thread is started again.
    if (!embedded && !standAlone)
    {
        sKeyboardFilter.EnableSupport();
        sKeyboardFilter.EnableExpert();
    }
    if (Cmn_InTestMode())
        sKeyboardFilter.EnableSupport();
    // An earlier run may have left the stop flag and both events set. Without these three lines
    // the new thread could end at once, or the wait below could return before the window exists.
    sStop.store(false);
    sWake.ResetEvent();
    sReady.ResetEvent();
    Plt_ThreadHandle thread = StartRequestThread(outThreadID);
    // Requests can be posted once this returns: programs started next may post at once.
    if (thread)
        sReady.WaitForEvent(kPlt_Infinite);
    return thread;
}

void StopKeyBoardFilterThread()
{
    // The flag goes before the event, so the woken thread finds it set. This does not wait for the
    // thread, which may still be busy with a command on return.
    sStop.store(true);
    sWake.SetEvent();
}
