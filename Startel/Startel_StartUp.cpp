#include "Startel/Startel_StartUp.h"

#include "Hookvane/RequestThread.h"
#include "Hookvane/ShellShared.h"
#include "Hookvane/ThreadMonitoring.h"
#include "IPC/IPC_RemoteProcess.h"
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_CrashMonitor.h"
#include "LSCmn/Cmn_Dialog.h"
#include "LSCmn/Cmn_FS.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_OrderedInit.h"
#include "LSCmn/Cmn_Registry.h"
#include "LSCmn/Cmn_Thread.h"
#include "Platform/Plt_Diagnostics.h"
#include "Platform/Plt_Thread.h"
#include "Platform/Plt_WindowEndpoint.h"
#include "Platform/Plt_WindowMessageNames.h"
#include "Shared/LS_FolderFinder.h"
#include "Shared/LS_Startel.h"
#include "Startel/Startel_ClearConsole.h"
#include "Startel/Startel_Instance.h"
#include "Startel/Startel_Preparation.h"
#include "Startel/Startel_RunMode.h"
#include "Startel/Startel_Supervision.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <string_view>

namespace
{
constexpr const char* cMixcoreRunning = "Mixcore Is Running";
constexpr int cRequestThreadPriority = 15;
// The machine's restart and power-off, forced when programs hang.
constexpr uint32_t cRestartFlags =
    IPC_SingletonProcess::kReboot | IPC_SingletonProcess::kForceIfHung;
constexpr uint32_t cShutDownFlags =
    IPC_SingletonProcess::kPowerOff | IPC_SingletonProcess::kForceIfHung;
// System modal, topmost, foreground, question icon, two buttons.
constexpr uint32_t cRestartQuestionFlags = 0x51024;
// The remote-desktop server's window (class and title alike) and the message that ends it.
constexpr const char* cVNCServerWindow = "KAZ WinVNC Server Window & Class Name";
constexpr const char* cVNCDisableMessage = "KAZ WinVNC Disable";
constexpr uint32_t cVNCQuitWaitMs = 5000;

// The run's shared state while it lives, for the stop requests of the terminal.
std::mutex sSharedLock;
ShellShared* sShared = nullptr;

class SharedPublisher
{
public:
    explicit SharedPublisher(ShellShared& inShared)
    {
        std::lock_guard<std::mutex> lock(sSharedLock);
        sShared = &inShared;
    }
    ~SharedPublisher()
    {
        std::lock_guard<std::mutex> lock(sSharedLock);
        sShared = nullptr;
    }
    SharedPublisher(const SharedPublisher&) = delete;
    SharedPublisher& operator=(const SharedPublisher&) = delete;
};

bool IsSet(IPC_Event& inEvent)
{
    return inEvent.WaitForEvent(0);
}

void WaitForPreviousLauncher()
{
    IPC_RemoteProcess previous;
    while (previous.FindSingleInstance(LauncherInstance::kName))
    {
        Cmn_Trace("Waiting for previous Startel process to quit...\n");
        previous.WaitGone(kPlt_Infinite);
    }
}

// Asks the remote-desktop server to end, when it runs, and gives it a moment to do so.
void QuitVNCServer()
{
    const std::string_view title = cVNCServerWindow;
    const Plt_WindowHandle window = Plt_FindWindow(cVNCServerWindow, &title);
    if (window == kPlt_NoWindow)
        return;
    IPC_RemoteProcess server;
    server.UseWindow(window);
    if (Plt_PostWindowMessage(window, {Plt_RegisterWindowMessage(cVNCDisableMessage), 0, 0}))
        server.WaitGone(cVNCQuitWaitMs);
}

// The commands of the console's own machine that end the run at once; false for a plain start.
bool RunEmbeddedCommand(const Cmn_String& inCommandLine)
{
    if (IsCommandWord(inCommandLine, kCommandQuitVNC))
    {
        QuitVNCServer();
        return true;
    }
    if (!IsCommandWord(inCommandLine, kCommandReboot))
        return false;
    Cmn_Trace("Command line request to reboot\n");
    IPC_RemoteProcess running;
    if (running.FindSingleInstance(LauncherInstance::kName))
        LS_Startel::Request(eStartelCommand_Restart, 0);
    else
        RestartOrShutDown(true);
    return true;
}

// The user who started the launcher reads its outcome on the terminal; the run log may be far.
void TellTerminal(const char* inText)
{
    std::fprintf(stderr, "Startel: %s\n", inText);
    std::fflush(stderr);
}

// A second launcher never starts programs: it hands "return" on, or notes the attempt.
ELauncherExit HandOverToRunningLauncher(const Cmn_String& inCommandLine)
{
    if (IsCommandWord(inCommandLine, kCommandReturn))
    {
        Cmn_Trace("Command line request to return to Pellin\n");
        ShellShared::SetWinlogonShell(true);
        LS_Startel::Request(eStartelCommand_QuitAll, 0);
        return eLauncherExit_Ran;
    }
    Cmn_Trace("Startel is already running... Command line: '%s'\n", inCommandLine.c_str());
    TellTerminal("the console is already running under another launcher: nothing was started");
    return eLauncherExit_AlreadyRunning;
}

// Chooses reset or reconnect for the data model and supervises the programs. The crash count
// of "Mixcore Is Running" stays raised while the data model runs and after it died, so that the
// next run reconnects to the mix engine it left running. Answers why the console did not run
// as asked (empty when it did).
Cmn_String SuperviseWithResetOrReconnect(ShellShared& inShared, ERunMode inRunMode, bool inResync)
{
    Cmn_CrashMonitor mixcoreRunning(cMixcoreRunning);
    const bool reconnect = inResync && !mixcoreRunning.Try(1);
    Cmn_String failure;
    if (IsSet(inShared.ShutdownEvent()))
        mixcoreRunning.Complete();
    else if (!SuperviseProcesses(inShared, inRunMode, reconnect, &failure))
        mixcoreRunning.Complete();
    return failure;
}

ELauncherExit ReportFailure(const Cmn_String& inFailure)
{
    Cmn_Trace("The console failed: %s.\n", inFailure.c_str());
    Cmn_String logs = Cmn_Log::GetLogFilePath();
    logs = logs.Begin(std::max<int32_t>(logs.RevFind("/", -1), 0));
    Cmn_String line;
    line.Printf("the console failed: %s; the run logs are in %s", inFailure.c_str(), logs.c_str());
    TellTerminal(line.c_str());
    return eLauncherExit_Failed;
}

// Waits for the pause to end (a request may have paused the launcher while an outside program
// replaces the console), or for that program to end.
void WaitWhilePaused(ShellShared& inShared)
{
    if (IsSet(inShared.ShutdownEvent()))
        return;
    Plt_Waitable waits[] = {inShared.PauseEvent().GetHandle(),
                            inShared.ExternalProcess().GetProcessHandle()};
    Plt_WaitAny(waits, inShared.ExternalProcess().IsValid() ? 2 : 1, kPlt_Infinite);
}

void EmptyTemporaryFolder()
{
    Cmn_String temporary;
    if (!gLSFolderFinder.FindFolder(temporary, eCmn_Folder_Temp, true))
    {
        Cmn_Assert::FailedVerify("gLSFolderFinder.FindFolder(tempFolder, eCmn_Folder_Temp, true)",
                                 __FILE__, __LINE__);
        return;
    }
    Cmn_FS::DeleteAll(temporary + "*", true);
}

// The data model runs the console's start event at its next start, unless the machine restarts
// for the console's own sake.
void EndRun(ShellShared& inShared, bool inEmbedded)
{
    const bool shutDown = IsSet(inShared.ShutdownEvent());
    const bool restart = shutDown && IsSet(inShared.RestartEvent());
    if (!inEmbedded || (shutDown && !restart))
        Cmn_Preferences::Registry.Write("Do Start Event", true);
    if (inEmbedded && shutDown)
    {
        ShellShared::TuneUpXPe(true);
        RestartOrShutDown(restart);
    }
}

// The console's own machine: the user-data partition and the rack's name. True when the machine
// must restart before the console can run.
bool PrepareConsoleMachine()
{
    const bool restartNeeded =
        !gLSFolderFinder.FoundUserDataPartition() && gLSFolderFinder.SearchForUserDataPartition();
    AssignRackComputerName();
    return restartNeeded;
}

// The folder to run a program in: its path up to its last slash (the root stays the root); a
// path without a slash after its first character is used whole.
Cmn_String FolderOfProgram(const Cmn_String& inProgram)
{
    const int32_t slash = inProgram.RevFind("/", -1);
    if (slash < 0)
        return inProgram;
    return inProgram.Begin(slash == 0 ? 1 : slash);
}
} // namespace

void OnLauncherStopRequest()
{
    std::lock_guard<std::mutex> lock(sSharedLock);
    if (!sShared)
        Plt_ExitNow(0);
    Cmn_Trace("Quit all requested by the terminal...\n");
    sShared->PauseEvent().SetEvent();
    sShared->QuitAllEvent().SetEvent();
}

void RunExitProgram(ShellShared& inShared)
{
    const Cmn_String program = inShared.ExitProcess();
    if (program.IsEmpty())
        return;
    IPC_RemoteProcess process;
    const Cmn_String folder = FolderOfProgram(program);
    if (!Cmn_VERIFY(process.Start(
            program, Cmn_String(),
            inShared.ShowExitProcessTerminal().load() ? 0 : IPC_RemoteProcess::kCreateNoWindow,
            folder.c_str())))
        return;
    process.WaitGone(kPlt_Infinite);
    if (inShared.CheckIfRestartNecessary().load() && LS_Startel::IsRestartNecessary() &&
        Cmn_Dialog::AskUser("To complete this operation, you need to restart the system.\nShould "
                            "we restart now?",
                            "A restart is necessary...", cRestartQuestionFlags, "Restart",
                            "Cancel") == eDialogButton_Action1)
    {
        inShared.RestartEvent().SetEvent();
        inShared.ShutdownEvent().SetEvent();
    }
}

void RestartOrShutDown(bool inRestart)
{
    ShellShared::SetWinlogonShell(true);
    Cmn_Preferences::Flush();
    // The console's machine has no power library of its own here: the machine is asked directly.
    IPC_SingletonProcess::ShutDown(inRestart ? cRestartFlags : cShutDownFlags);
    Cmn_Trace("Now Hanging the Startel, waiting for Windows to shutdown...\n");
    Cmn_Log::Flush();
    // Nothing may run after the request.
    for (;;)
        Plt_Sleep(kPlt_Infinite);
}

ELauncherExit RunLauncher(const Cmn_String& inCommandLine)
{
    Cmn_OrderedInit(nullptr, EOrderedInitPriority_Run);
    const bool embedded = LS_Startel::IsXPEmbedded();
    bool resync = true;
    const ERunMode runMode = ChooseRunMode(inCommandLine, resync);

    if (IsCommandWord(inCommandLine, kCommandWait) || runMode != eRunMode_Console)
        WaitForPreviousLauncher();
    else if (embedded && RunEmbeddedCommand(inCommandLine))
        return eLauncherExit_Ran;

    LauncherInstance instance(LauncherInstance::kName);
    ShellShared shared;
    if (instance.IsAlreadyRunning())
        return HandOverToRunningLauncher(inCommandLine);
    SharedPublisher published(shared);
    if (embedded && IsCommandWord(inCommandLine, kCommandReturn))
    {
        ShellShared::SetWinlogonShell(true);
        Cmn_Trace("System was started with Explorer.exe as the winlogon shell.  Rebooting with "
                  "Startel.exe as the winlogon shell.\n");
        RestartOrShutDown(true);
    }

    const bool boardMatches = !embedded || CheckBoardAndSystemSoftware();
    if (embedded)
        TraceConsoleName();
    CheckPhysicalMemory(embedded);

    if (Cmn_InTestMode())
        StartThreadMonitoring();
    uint32_t requestThreadID = 0;
    Plt_ThreadHandle requestThread = CreateKeyBoardFilterThread(shared, requestThreadID);
    if (requestThread)
        Cmn_Thread::SetThreadPriority(Cmn_ThreadPriority(cRequestThreadPriority), requestThread);

    if (!boardMatches)
        RefuseOtherBoardsSoftware();
    const bool restartNeeded = embedded && PrepareConsoleMachine();
    RegisterFileTypes();
    WaitForDeviceSetup(SystemDeviceSetupWatch());

    Cmn_String failure;
    if (!restartNeeded)
    {
        failure = SuperviseWithResetOrReconnect(shared, runMode, resync);
        WaitWhilePaused(shared);
    }
    if (embedded)
        RunExitProgram(shared);

    StopKeyBoardFilterThread();
    if (requestThread)
    {
        Plt_WaitForThread(requestThread, kPlt_Infinite);
        Plt_CloseThread(requestThread);
    }
    StopThreadMonitoring();

    bool byScript = false;
    // A clear console hands the console to a new launcher: the data model ended for it.
    const bool clearing = shared.ShouldClearConsoleAndRestart(byScript);
    if (clearing)
        ClearConsole(shared, byScript);
    EmptyTemporaryFolder();
    EndRun(shared, embedded);
    return failure.IsEmpty() || clearing ? eLauncherExit_Ran : ReportFailure(failure);
}
