// The requests that other programs post to the GUI's host window (the launcher above all): each is
// carried out on the main thread, in the order posted; nothing is answered, but the system report
// sets its named event once written. A request whose work lies in a part of the GUI that is not
// built says so in the run log and does nothing else.
#include "GUI/App/GUIApp.h"

#include "GUI/App/GUI_AlertWatchers.h"
#include "GUI/App/GUI_HardwareMonitorWindow.h"
#include "GUI/App/GUI_RackAlerts.h"
#include "GUI/App/GUI_RegisteredMessages.h"
#include "GUI/App/GUI_UpdateAlert.h"
#include "GUI/Pages/Options/GUI_EthernetControlSection.h"
#include "GUI/Pages/Options/GUI_SystemConfigOptionsPane.h"
#include "GUI/Toolkit/Page/GUI_Shell.h"

#include "IPC/IPC_Event.h"
#include "IPC/IPC_RemoteProcess.h"
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Platform/Plt_Thread.h"
#include "Platform/Plt_WindowEndpoint.h"
#include "Shared/LS_RemoteProcess.h"
#include "Shared/LS_Startel.h"
#include "Shared/LS_SystemInfo.h"

namespace
{
constexpr int32_t cScriptDomain = 9;
// Script commands of the script-engine domain.
constexpr int32_t cScriptEdit = 1;
constexpr int32_t cScriptShowTrace = 3;
constexpr int32_t cScriptStart = 6;
constexpr int32_t cScriptPause = 7;
constexpr int32_t cScriptStep = 8;
// The script engine's states, as the data model keeps them.
constexpr int32_t cScriptNone = 0;
constexpr int32_t cScriptLoaded = 1;
constexpr int32_t cScriptPaused = 2;
constexpr int32_t cScriptRunning = 3;
constexpr int32_t cScriptLoadedWithErrors = 4;

constexpr uint32_t cForegroundProcessWaitMs = 500;
constexpr int32_t cForegroundWindowAttempts = 10;
constexpr uint32_t cForegroundWindowRetryMs = 20;

// The plug-in racks' two progress priorities.
constexpr int32_t cReshufflePriority = 10;
constexpr int32_t cInitialisePriority = 7;
constexpr uint32_t cRackProgressFinished = 101;
// The footer's default display time of the message's priority.
constexpr int32_t cDefaultFooterTime = -1;
} // namespace

// A program whose console window a request asks for, and what the footer says when it does not
// run.
struct GUI_OutsideProgram
{
    const char* mName;
    const char* mMissing;
};

namespace
{
// The programs whose console window requests 20, 22 and 23 ask for.
const GUI_OutsideProgram cCSProgram{"CS", "No CS process available."};
const GUI_OutsideProgram cPaliskProgram{"Palisk", "No Palisk process available"};
const GUI_OutsideProgram cLinkProgram{"TolvaLinkApp", "No TolvaLinkApp process available"};

bool IsVisibleWindow(Plt_WindowHandle inWindow)
{
    std::vector<Plt_WindowInfo> windows;
    if (!Plt_ListWindows(windows))
        return false;
    for (const Plt_WindowInfo& info : windows)
        if (info.mHandle == inWindow)
            return info.mVisible;
    return false;
}
} // namespace

void CGUIApp::ShowRequestFooterMessage(int32_t inPriority, const char* inText)
{
    mFooterMessages.SetFooterMessage(inPriority, inText, cDefaultFooterTime);
}

void CGUIApp::OnVNCIntegrationMessage(uint32_t inCode, int32_t inParameter)
{
    if (!(inCode >= eVNC_IntegrationProtocol_First && inCode < eVNC_IntegrationProtocol_Limit))
    {
        Cmn_Assert::FailedVerify("wParam >= eVNC_IntegrationProtocol_First && wParam < "
                                 "eVNC_IntegrationProtocol_Limit",
                                 __FILE__, __LINE__);
        return;
    }
    GUI_EthernetControlSection::OnRemoteControlStatus(inCode, inParameter);
}

void CGUIApp::OnGUIRequest(int32_t inRequest, int32_t inParameter)
{
    switch (inRequest)
    {
    case eIPCGUIRequest_ShutDownPrompt:
    case eIPCGUIRequest_RestartPrompt:
        // Shut down (mode 1) or restart the system (mode 2).
        GUI_ShutDownConfirmation::Show(inRequest == eIPCGUIRequest_RestartPrompt ? 2 : 1);
        break;
    case eIPCGUIRequest_Redraw:
        RedrawActivePage();
        break;
    case eIPCGUIRequest_ShowHardwareMonitor:
        if (mConsole != nullptr)
            GUI_HardwareMonitorWindow::RequestPage(*mConsole,
                                                   GUI_HardwareMonitorWindow::cMainRackPage);
        break;
    case eIPCGUIRequest_FindUpdaters:
        GUI_UpdateAlert::OnUpdateRequest(mFrameProperties.IsInConfigMode());
        break;
    case eIPCGUIRequest_LogMarker:
        ShowRequestFooterMessage(1, "Marker log entry generated.");
        if (mConsole)
            DM_ManualAssert(*mConsole).SendTextMessage("making a manual assert",
                                                       kClientMask_DataModel);
        break;
    case eIPCGUIRequest_SetForegroundProcess:
    {
        IPC_RemoteProcess process;
        if (process.UseProcessID(inParameter))
            process.SetForeground(cForegroundProcessWaitMs);
        break;
    }
    case eIPCGUIRequest_SetForegroundWindow:
        BringWindowForward(static_cast<Plt_WindowHandle>(inParameter));
        break;
    case eIPCGUIRequest_StartScript:
    case eIPCGUIRequest_PauseScript:
    case eIPCGUIRequest_StepScript:
    case eIPCGUIRequest_EditScript:
    case eIPCGUIRequest_ShowScriptTrace:
        OnScriptRequest(inRequest);
        break;
    case eIPCGUIRequest_ShowVersions:
        ShowVersions();
        break;
    case eIPCGUIRequest_PlugInRacksReset:
        if (mConsole)
            GUI_RacksResetConfirmation::Request(*mConsole, inParameter);
        break;
    case eIPCGUIRequest_WriteSystemReport:
        WriteSystemInformationFile();
        break;
    case eIPCGUIRequest_ShortcutsEnabled:
        if (mConsole)
            mConsole->mSupportMode.RequestValue(true);
        ShowRequestFooterMessage(8, inParameter == 1 ? "Expert Shortcuts Enabled."
                                                     : "Support Shortcuts Enabled.");
        break;
    case eIPCGUIRequest_MixcoreConsoleWindow:
        if (mConsole)
            DM_ResetDataModelConsoleTrigger(*mConsole).Fire();
        break;
    case eIPCGUIRequest_CSConsoleWindow:
        AskForConsoleWindow(cCSProgram, &DM_ResetSurfaceConsoleTrigger);
        break;
    case eIPCGUIRequest_GUIConsoleWindow:
        // Trace output already goes to the run log and to the terminal that started the program.
        Cmn_Trace("GUI request %d: a program has no console window of its own on this system.\n",
                  inRequest);
        break;
    case eIPCGUIRequest_PaliskConsoleWindow:
        AskForConsoleWindow(cPaliskProgram, &DM_ResetPlugInHostConsoleTrigger);
        break;
    case eIPCGUIRequest_LinkConsoleWindow:
        AskForConsoleWindow(cLinkProgram, &DM_ResetLinkTerminalConsoleTrigger);
        break;
    default:
        Cmn_Assert::FailedVerify("false", __FILE__, __LINE__);
        break;
    }
}

// The requesting program waits on the event for a complete file: it is set only once the file
// is written (a report that could not be written has said so).
void CGUIApp::WriteSystemInformationFile()
{
    Cmn_String folder;
    Cmn_String name = kLS_SystemInformationEventName;
    if (GUI_SystemConfigOptionsPane::WriteSystemReport(folder, name, true, true))
        IPC_Event::GrabAndSet(kLS_SystemInformationEventName, true);
}

// A program cannot raise another program's window here: the window's owner is asked to, once it
// shows the window.
void CGUIApp::BringWindowForward(Plt_WindowHandle inWindow)
{
    for (int32_t attempt = 0; attempt < cForegroundWindowAttempts; ++attempt)
    {
        if (IsVisibleWindow(inWindow) &&
            Plt_PostWindowMessage(inWindow, {kPlt_WM_SetForeground, 0, 0}))
            return;
        Plt_Sleep(cForegroundWindowRetryMs);
    }
}

void CGUIApp::OnScriptRequest(int32_t inRequest)
{
    const int32_t state = mFrameProperties.GetScriptState();
    switch (inRequest)
    {
    case eIPCGUIRequest_StartScript:
        if (state == cScriptNone)
            ShowRequestFooterMessage(1, "Can't start script: no script selected.");
        else if (state == cScriptLoaded)
            GUI_Shell::Get().SendCommand(cScriptDomain, cScriptStart);
        else if (state == cScriptPaused)
            IPC_Event::GrabAndSet(kLS_ContinueScriptEventName, true);
        else if (state == cScriptLoadedWithErrors)
            ShowRequestFooterMessage(1, "Can't start script: the selected script has errors. "
                                        "Select 'View Log' for details.");
        break;
    case eIPCGUIRequest_PauseScript:
        if (state == cScriptNone || state == cScriptRunning)
            GUI_Shell::Get().SendCommand(cScriptDomain, cScriptPause);
        break;
    case eIPCGUIRequest_StepScript:
        if (state == cScriptPaused)
            GUI_Shell::Get().SendCommand(cScriptDomain, cScriptStep);
        break;
    case eIPCGUIRequest_EditScript:
        GUI_Shell::Get().SendCommand(cScriptDomain, cScriptEdit);
        break;
    default:
        GUI_Shell::Get().SendCommand(cScriptDomain, cScriptShowTrace);
        break;
    }
}

void CGUIApp::ShowVersions()
{
    Cmn_String heading, details, summary, label;
    LS_Startel::GetVersionStrings(heading, details, summary, label);
    GUI_VersionAlert::Show(heading, details);
}

void CGUIApp::AskForConsoleWindow(const GUI_OutsideProgram& inProgram,
                                  DM_TriggerProperty& (*inTrigger)(DM_SharedConsole&))
{
    LS_RemoteProcess program(inProgram.mName,
                             (Cmn_String("Kestro Process ") + inProgram.mName).c_str());
    if (!program.FindSingleInstance(program.ProcessSignature().c_str()))
    {
        ShowRequestFooterMessage(1, inProgram.mMissing);
        return;
    }
    if (mConsole)
        inTrigger(*mConsole).Fire();
}

void CGUIApp::OnRackProgress(uint32_t inPercent, int32_t inKind)
{
    const int32_t priority = inKind == 0 ? cReshufflePriority : cInitialisePriority;
    if (inPercent >= cRackProgressFinished)
    {
        mFooterMessages.EnableFooterProgress(priority, false);
        if (priority == cReshufflePriority)
            mFooterMessages.SetFooterMessage(priority, "", cDefaultFooterTime);
        return;
    }
    mFooterMessages.EnableFooterProgress(priority, true);
    ShowRequestFooterMessage(priority, priority == cReshufflePriority
                                           ? "The plug-in racks are shuffling plug-ins..."
                                           : "Initializing the plug-in racks...");
    mFooterMessages.SetFooterProgress(priority, static_cast<float>(inPercent) / 100.0f, true);
}
