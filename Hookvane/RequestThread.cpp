#include "Hookvane/RequestThread.h"

#include "Hookvane/ShellShared.h"
#include "IPC/IPC_Event.h"
#include "IPC/IPC_MessageWindow.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Registry.h"
#include "Platform/GUI/Plt_WindowMessages.h"
#include "Shared/LS_RemoteProcess.h"
#include "Shared/LS_Startel.h"

#include <atomic>

namespace
{
constexpr const char* cContinueScriptEventName = "Kestro Continue Script";

ShellShared* sShared = nullptr;
std::atomic<bool> sStop{false};
// Set while a thread serves the window: a second thread then ends at once.
std::atomic<bool> sServing{false};
// Wakes the thread's wait when it is asked to stop, and tells the starter that the window is
// there (or will never be); the library's own, made when it loads.
IPC_Event sWake(nullptr, true, false);
IPC_Event sReady(nullptr, true, false);

// The quit-all event is set last, so that whoever sees it sees all that the request set.
void QuitAll(ShellShared& inShared)
{
    inShared.PauseEvent().SetEvent();
    inShared.QuitAllEvent().SetEvent();
}

void Serve(ShellShared& inShared, int32_t inCommand)
{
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
    case eStartelCommand_QuitAll:
        Cmn_Trace("Quit all requested by shortcut...\n");
        QuitAll(inShared);
        break;
    case eStartelCommand_Restart:
        inShared.RestartEvent().SetEvent();
        inShared.ShutdownEvent().SetEvent();
        QuitAll(inShared);
        break;
    case eStartelCommand_ShutDown:
        inShared.ShutdownEvent().SetEvent();
        QuitAll(inShared);
        break;
    case eStartelCommand_LauncherCrashTest:
        // The launcher is the one program that must not crash: the request is only noted.
        Cmn_Trace("Crash test of the launcher requested: ignored.\n");
        break;
    case eStartelCommand_ContinueScript:
        IPC_Event::GrabAndSet(cContinueScriptEventName, true);
        break;
    case eStartelCommand_KillMixcore:
    {
        LS_RemoteProcess mixcore("Mixcore", "Kestro Process Mixcore");
        if (mixcore.FindSingleInstance(mixcore.ProcessSignature().c_str()))
            mixcore.Kill();
        break;
    }
    default:
        if (inCommand >= eStartelCommand_First && inCommand < eStartelCommand_Limit &&
            inCommand != 14)
            Cmn_Trace("Launcher request %d is not carried out by this launcher.\n", inCommand);
        break;
    }
    Cmn_Preferences::Flush();
}

class RequestWindow : public IPC_MessageWindow
{
protected:
    void OnMessage(uint32_t inMessage, uint32_t inWParam, int32_t) override
    {
        if (inMessage == kWM_App && !sStop.load())
            Serve(*sShared, static_cast<int32_t>(inWParam));
    }
};

int32_t RequestThread(void*)
{
    if (sServing.exchange(true))
        return 0;
    RequestWindow window;
    const bool created =
        window.Create(LS_Startel::kLauncherWindowClass, LS_Startel::kLauncherWindowTitle);
    sReady.SetEvent();
    if (created)
    {
        Cmn_Trace("Message filtering running!\n");
        const Plt_Waitable waits[] = {sWake.GetHandle(), window.GetEventToWaitOn()};
        while (!sStop.load() && Plt_WaitAny(waits, 2, kPlt_Infinite) == 1)
            window.RespondToEvent();
        window.Destroy();
        QuitAll(*sShared);
        Cmn_Trace("End of message filtering\n");
    }
    sServing.store(false);
    return 0;
}

Plt_ThreadHandle StartRequestThread(uint32_t& outThreadID)
{
    uint32_t error = 0;
    Plt_ThreadHandle thread =
        Plt_CreateHeldThread(RequestThread, nullptr, 0, "Request Thread", outThreadID, error);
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
    sShared = &inShared;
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
    sStop.store(true);
    sWake.SetEvent();
}
