// The GUI's start-up, in its fixed order: the data model's shared memory, the client console, the
// watchers, the windows and pages, the pipes, and the wait until the data model has put the GUI in
// sync. Every wait for the data model ends when every program is asked to quit; the waits before
// the pipes also pump window messages, so that a quit message ends the start at once.
#include "GUI/App/GUIApp.h"
#include "GUI/App/GUI_DateTimeCheckUpdater.h"
#include "GUI/Pages/Options/GUI_DateTimeCheckAlert.h"
#include "GUI/Pages/Options/GUI_LicenseWindow.h"

#include "Filing/Cmn_CopyHandler.h"
#include "Filing/FL_Observatory.h"
#include "GUI/App/GUI_AlertWatchers.h"
#include "GUI/App/GUI_AppShell.h"
#include "GUI/App/GUI_AttentionAlerts.h"
#include "GUI/App/GUI_AutomationTraceSink.h"
#include "GUI/App/GUI_ConfigurationCheck.h"
#include "GUI/App/GUI_DSPCommunicationAlert.h"
#include "GUI/App/GUI_EventHandlers.h"
#include "GUI/App/GUI_EventManager.h"
#include "GUI/App/GUI_FileAlerts.h"
#include "GUI/App/GUI_FooterWatchers.h"
#include "GUI/App/GUI_HardwareAlerts.h"
#include "GUI/App/GUI_HardwareMonitorWindow.h"
#include "GUI/App/GUI_HostWindow.h"
#include "GUI/App/GUI_ModeWatchers.h"
#include "GUI/App/GUI_PaliskWindowWatcher.h"
#include "GUI/App/GUI_RackAlerts.h"
#include "GUI/App/GUI_ScreenshotRequest.h"
#include "GUI/App/GUI_SplashWindow.h"
#include "GUI/App/GUI_StandAloneFrame.h"
#include "GUI/Client/GUI_ClientObjects.h"
#include "GUI/Client/GUI_DMBehaviors.h"
#include "GUI/Client/GUI_DMPipes.h"
#include "GUI/Client/GUI_PageHooks.h"
#include "GUI/Client/GUI_ShellBehaviors.h"
#include "GUI/Client/GUI_StartupBehaviors.h"
#include "GUI/Client/GUI_StripBehaviors.h"
#include "GUI/Client/GUI_SyncWatcher.h"
#include "GUI/Client/GUI_ValueCallback.h"
#include "GUI/Frame/GUIFooter.h"
#include "GUI/Frame/GUIHeader.h"
#include "GUI/Pages/Filing/GUIPage_Filing.h"
#include "GUI/Pages/Filing/GUI_FilingWindow.h"
#include "GUI/Pages/Inputs/GUIPage_Inputs.h"
#include "GUI/Pages/Options/GUI_PageOptions.h"
#include "GUI/Pages/Outputs/GUIPage_Outputs.h"
#include "GUI/Pages/PlugIns/GUIPage_PlugIns.h"
#include "GUI/Pages/Routing/GUIPage_Routing.h"
#include "GUI/Pages/Snapshots/GUIPage_Snapshots.h"
#include "GUI/Settings/GUI_Mixcore.h"
#include "GUI/Toolkit/Page/GUIPage.h"
#include "GUI/Toolkit/Page/GUI_Cursor.h"
#include "GUI/Toolkit/Page/GUI_HelpText.h"
#include "GUI/Toolkit/Panes/GUI_Pane.h"
#include "IPC/IPC_Event.h"
#include "IPC/IPC_SharedMemory.h"
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_EventManager.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Registry.h"
#include "LSCmn/Cmn_Time.h"
#include "LSCmn/Cmn_TraceSink.h"
#include "Mixcore/Public/Console/DM_ConsolePatchBayHardware.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Platform/GUI/Plt_MessageQueue.h"
#include "Platform/GUI/Plt_WindowMessages.h"
#include "Platform/GUI/Plt_WindowSystem.h"
#include "Platform/Plt_OSRelease.h"
#include "Platform/Plt_Thread.h"
#include "Shared/LS_PresetCollections.h"
#include "Shared/LS_RemoteProcess.h"
#include "Shared/LS_Startel.h"

#include <boost/make_shared.hpp>

namespace
{
constexpr uint32_t cWakeAllInput = 0x04FF;
constexpr uint32_t cBlockRetryMs = 10;
constexpr uint32_t cSyncPollMs = 100;
constexpr const char* cStartedEventName = "Kestro Process Started";
constexpr const char* cQuitAllEventName = "Kestro Quit all Kestro Processes";
constexpr const char* cGUIUpdateName = "Kestro Shared Memory - GUI Update";
constexpr const char* cPresetImportValue = "Import Trackmill Presets on Next Start";

struct PageRow
{
    const char* mTrace;
};

constexpr PageRow cPages[eGUI_Page_Count] = {
    {"Creating Input page...\n"},    {"Creating Output page...\n"},  {"Creating Filing page...\n"},
    {"Creating Snapshot page...\n"}, {"Creating Routing page...\n"}, {"Creating Plugins page...\n"},
    {"Creating Options page...\n"},
};

bool QuitAllIsSet()
{
    return IPC_Event::GrabAndTest(cQuitAllEventName, 0) == IPC_Event::kSignalled;
}

// Wall and CPU time of one page's creation, traced when it ends.
class PageTimer
{
public:
    PageTimer() : mStart(Cmn_Time::GetInMilliseconds())
    {
        Plt_GetCurrentThreadTimes(mKernel, mUser);
    }
    void Trace() const
    {
        uint64_t kernel = 0, user = 0;
        Plt_GetCurrentThreadTimes(kernel, user);
        const double cpu = static_cast<double>((kernel - mKernel) + (user - mUser)) / 1e7;
        Cmn_Trace("Done in %.3f seconds (%.3f seconds CPU time).\n",
                  static_cast<double>(Cmn_Time::GetInMilliseconds() - mStart) / 1000.0, cpu);
    }

private:
    uint64_t mStart;
    uint64_t mKernel = 0;
    uint64_t mUser = 0;
};
} // namespace

Cmn_Registry gGUISettings;

EGUI_StartResult CGUIApp::Refuse()
{
    EndStart();
    return eGUI_StartResult_Refused;
}

// What only the start-up has: the splash, the start-up's screenshots and its busy cursor.
void CGUIApp::EndStart()
{
    RemoveSplash();
    if (mStartScreenshot)
    {
        if (gIF_EventManager != nullptr)
            gIF_EventManager->UnregisterHandler(mStartScreenshot.get());
        mStartScreenshot.reset();
    }
    mStartCursor.reset();
}

// Hidden at once; its window closes from the queue and the splash deletes itself.
void CGUIApp::RemoveSplash()
{
    if (mSplash == nullptr)
        return;
    if (mSplash->Exists())
    {
        mSplash->ShowWindow(kSW_Hide);
        mSplash->PostMessage(kWM_Close);
    }
    else
        delete mSplash;
    mSplash = nullptr;
}

// Dispatches every pending window message; false when the quit message came (left in the queue
// for nobody: the start-up ends).
bool CGUIApp::PumpMessages()
{
    Plt_Msg message;
    while (Plt_PeekMessage(message, kPM_Remove))
    {
        if (message.message == kWM_Quit)
            return false;
        if (!PreTranslateMessage(message.message))
            Plt_DispatchMessage(message);
    }
    return true;
}

// One wait of up to the time for a message or an inter-process event; false on the quit message.
bool CGUIApp::PumpFor(uint32_t inMilliseconds)
{
    if (gIF_EventManager->WaitForMessageOrEvent(inMilliseconds, cWakeAllInput) == eIF_Event_Message)
        return PumpMessages();
    return true;
}

// One retry interval of a wait for the data model's blocks; false when the wait is to end: no
// window exists yet to take the launcher's quit message, so quit-all is looked at here.
bool CGUIApp::WaitForDataModel()
{
    return !QuitAllIsSet() && PumpFor(cBlockRetryMs) && !QuitAllIsSet();
}

bool CGUIApp::Drain()
{
    for (;;)
    {
        const EIF_Event event = gIF_EventManager->WaitForMessageOrEvent(1, cWakeAllInput);
        if (event == eIF_Event_Timeout || event == eIF_Event_Error)
            return true;
        if (event == eIF_Event_Message && !PumpMessages())
            return false;
    }
}

EGUI_StartResult CGUIApp::InitInstance(bool inAlreadyRunning)
{
    for (auto& page : mGUIPage)
        page.reset();
    if (inAlreadyRunning)
    {
        Cmn_Trace("GUI.exe already running\n");
        return eGUI_StartResult_Refused;
    }
    if (!mDisplay)
        return eGUI_StartResult_Refused;
    mWindowSystem = std::make_unique<Plt_WindowSystem>(*mDisplay);
    GUI_Cursor::Set(eGUI_Cursor_Arrow);
    mStartCursor = std::make_unique<GUI_BusyCursor>(eGUI_Cursor_AppStarting);

    Cmn_Trace("Splashscreen...\n");
    mSplash =
        new GUI_SplashWindow({mDisplay->FrameBuffer().Width(), mDisplay->FrameBuffer().Height()});
    // The process's manager, published by its constructor and never deleted, as the default one.
    if (Cmn_VERIFY(gIF_EventManager == nullptr))
        mEventManager = new GUI_EventManager;
    if (gIF_EventManager == nullptr)
        return Refuse();
    // The headless GUI's screen while it starts.
    mStartScreenshot = std::make_unique<GUI_NamedEventHandler>(
        cGUI_StartScreenshotRequestName, [this] { WriteRequestedScreenshot(); });
    gIF_EventManager->RegisterHandler(mStartScreenshot.get());
    if (!Drain())
        return Refuse();

    gGUISettings.Create(Cmn_Preferences::Registry, "GUI Settings");
    // The plug-in installer asks the user through the GUI's own window.
    LS_InstallerCollection::SetLicenseWindow(&GUI_ShowLicenseAgreement);
    mSettings = std::make_unique<GUI_Mixcore>();
    gGUIMixcore = mSettings.get();
    mGUItoDMWriter = new GUI_GUItoDMPipe;
    if (mEventManager != nullptr)
        mEventManager->HoldRequestsOf(mGUItoDMWriter);
    mMixcoreProcess = std::make_unique<LS_RemoteProcess>("Mixcore", "Kestro Process Mixcore");
    IPC_Event::GrabAndSet(cStartedEventName, true);

    mConsoleBlock = std::make_unique<IPC_SharedMemory>(cDataModelDataName);
    const void* image = nullptr;
    while ((image = DM_OpenConsoleImage(*mConsoleBlock)) == nullptr)
        if (!WaitForDataModel())
            return Refuse();
    while (!mGUItoDMWriter->OpenUpdateBlock())
        if (!WaitForDataModel())
            return Refuse();
    Cmn_Trace("GUI has found the shared memory...\n");

    mConsole = std::make_unique<DM_SharedConsole>(image);
    if (const char* refusal = mConsole->CheckCompatibility(mConsoleBlock->GetUserDataSize()))
    {
        Cmn_Warning("%s", refusal);
        return Refuse();
    }
    DM_PropertyBase::SetRequestWriter(mGUItoDMWriter);
    mPatchBayHardware =
        std::make_unique<DM_ConsolePatchBayHardware>(*mConsole, LS_Startel::IsStandAlone());
    mShell = std::make_unique<GUI_AppShell>(*this, *mConsole);
    mFrameProperties.BindTo(*mConsole);

    InstallWatchers();
    // Before the pages: the date and time editor runs its check when it is built.
    new GUI_DateTimeCheckAlert;
    const EGUI_StartResult windows = CreateWindows();
    if (windows != eGUI_StartResult_Running)
    {
        EndStart();
        return windows;
    }
    if (gGUIDateTimeCheckAlert != nullptr && gGUIDateTimeCheckAlert->WantsIdleUpdates())
        mDateCheckUpdater = std::make_unique<GUI_DateTimeCheckUpdater>();
    GUI_InstallRackRecoveryAlerts(*mConsole);
    mInitialPage = GetActivePageNumber();
    if (!mCopyHandler)
        mCopyHandler = std::make_unique<Cmn_CopyHandler>();
    if (!mObservatory)
        mObservatory = std::make_unique<FL_ObservatoryInternals>();
    ImportPresetsOnce();
    GUI_CheckOperatingSystem(*mConsole, LS_Startel::IsXPEmbedded(), Plt_GetServicePackText);
    new GUI_SyncWatcher(mConsole->mClientSync, [] { theApp.RefreshAllPages(); });
    mPaliskWatcher = std::make_unique<GUI_PaliskWindowWatcher>(
        [this] { return mFrameProperties.GetRackState(); });

    if (!ConnectPipes() || !WaitForSync())
    {
        mMixcoreProcess.reset();
        return Refuse();
    }
    SetActivePage(mInitialPage);
    mFooter->UpdateTimeCodeDisplay();
    // The display's close button reaches the host window, which closes the console.
    mWindowSystem->SetMainWindow(mHostWindow.get());
    // Help texts show in the footer (through the shell) from now on.
    mHelpDisplay = std::make_unique<GUI_HelpDisplay>();
    GUI_Pane::SetHelpDisplay(mHelpDisplay.get());
    GUI_InstallANetTestModeAlerts(*mConsole);
    RemoveSplash();
    GUI_CheckConfiguration(*mConsole);
    mMixcoreProcess.reset();
    EndStart();
    return eGUI_StartResult_Running;
}

// The watchers that start-up itself installs before the windows exist.
void CGUIApp::InstallWatchers()
{
    mConsole->mGUIActivePage.AddValueChangedBehavior(
        new GUI_ActivePageHookBehavior<int32_t>(cGUI_ShowActivePageCode, false));
    GUI_InstallStartupBehaviors(*mConsole);
    GUI_InstallStripBehaviors(*mConsole);
    mPairedDisplay = GUI_InstallPageHookBehaviors(*mConsole);
    setTraceHandleStrategy(boost::make_shared<GUI_AutomationTraceSink>(*mConsole));
    GUI_InstallDMBehaviors(*mConsole);
    GUI_InstallAlertWatchers(*mConsole);
    GUI_InstallAttentionAlerts(*mConsole);
    GUI_InstallFooterWatchers(*mConsole);
    // The footer's time code shows dashes while no incoming time code is found.
    GUI_OnValueChanged(DM_MTCRateDetected(*mConsole),
                       [this](const bool&)
                       {
                           if (mFooter)
                               mFooter->UpdateTimeCodeDisplay();
                       });
    GUI_InstallModeWatchers(*mConsole);
    GUI_InstallRackAlerts(*mConsole);
    GUI_InstallFileAlerts(*mConsole);
    const bool standAlone = LS_Startel::IsStandAlone();
    GUI_InstallHardwareAlerts(*mConsole, standAlone);
    GUI_InstallDSPCommunicationWatcher(*mConsole);
    // Only the console's own hardware has a monitor.
    if (!standAlone)
        new GUI_HardwareMonitorWindow(*mConsole);
}

EGUI_StartResult CGUIApp::CreateWindows()
{
    const Plt_Rect screen = {0, 0, mDisplay->FrameBuffer().Width(),
                             mDisplay->FrameBuffer().Height()};
    const Plt_Rect primary = mDisplay->GetScreens().mPrimary;
    const bool holdsConsole = primary.Width() >= 1024 && primary.Height() >= 768;
    const EGUI_HostChoice choice = GUI_ChooseHost(LS_Startel::IsStandAlone(), primary);
    if (choice == eGUI_HostChoice_ScreenTooSmall)
    {
        GUI_RefuseSmallScreen();
        return eGUI_StartResult_Refused;
    }
    GUI_StandAloneFrame* frame = nullptr;
    if (choice == eGUI_HostChoice_StandAloneFrame)
    {
        auto standAlone = std::make_unique<GUI_StandAloneFrame>(*mDisplay, gGUISettings);
        frame = standAlone.get();
        mHostWindow = std::move(standAlone);
    }
    else
        mHostWindow = std::make_unique<GUI_HostWindow>();
    if (!mHostWindow->CreateHost({screen.left, screen.top, screen.left + 1024, screen.top + 768}))
    {
        Cmn_Trace("Failed to Create GUI Host Window\n");
        return eGUI_StartResult_WindowFailed;
    }
    if (frame != nullptr)
        frame->RestorePosition();
    else if (holdsConsole)
    {
        mDisplay->SetFramed(false, GUI_HostWindow::cTitle);
        mDisplay->MoveWindow({primary.left, primary.top});
    }
    CGUIPage::RegisterWindowClass();
    // Each traces its own failure.
    if (!mHeader)
    {
        mHeader = std::make_unique<GUIHeader>(mFrameProperties);
        if (!mHeader->CreateHeader(mHostWindow.get()))
            return eGUI_StartResult_WindowFailed;
    }
    if (!mFooter)
    {
        mFooter = std::make_unique<GUIFooter>(mFrameProperties, &mFooterMessages);
        if (!mFooter->CreateFooter(mHostWindow.get()))
            return eGUI_StartResult_WindowFailed;
        mFooterMessages.SetDisplay(mFooter.get());
    }
    if (!CreatePages())
    {
        Cmn_Trace("Failed to Create GUI Page Window\n");
        return eGUI_StartResult_WindowFailed;
    }
    CreateFilingWindow();
    mHostWindow->ShowWindow(kSW_Show);
    mHostWindow->SetWindowPos(kPlt_HWND_Top, 0, 0, 0, 0, kSWP_NoMove | kSWP_NoSize);
    return eGUI_StartResult_Running;
}

namespace
{
// The page of the page table's index.
std::unique_ptr<CGUIPage> MakeConsolePage(int32_t inPage)
{
    switch (inPage)
    {
    case eGUI_Page_Inputs:
        return std::make_unique<GUIPage_Inputs>();
    case eGUI_Page_Outputs:
        return std::make_unique<GUIPage_Outputs>();
    case eGUI_Page_Filing:
        return std::make_unique<GUIPage_Filing>();
    case eGUI_Page_Snapshots:
        return std::make_unique<GUIPage_Snapshots>();
    case eGUI_Page_Routing:
        return std::make_unique<GUIPage_Routing>();
    case eGUI_Page_PlugIns:
        return std::make_unique<GUIPage_PlugIns>();
    default:
        return std::make_unique<GUI_PageOptions>(&gGUIMixcore->mOptionsTab,
                                                 LS_Startel::IsStandAlone(), Cmn_InTestMode());
    }
}
} // namespace

// The one floating filing window, hidden until a filing button shows it.
void CGUIApp::CreateFilingWindow()
{
    if (mFilingWindow)
        return;
    mFilingWindow = std::make_unique<GUI_FilingWindow>();
    if (!mFilingWindow->CreateWindow(mHostWindow.get()))
    {
        Cmn_Trace("Failed to create the filing window\n");
        mFilingWindow.reset();
        return;
    }
    mFilingWindowController = std::make_unique<GUI_FilingWindowController>(
        mFilingWindow.get(), mFilingWindow->GetRootPane());
    mFilingWindow->SetController(mFilingWindowController.get());
    gGUI_FilingWindowController = mFilingWindowController.get();
    mFilingWindowController->BuildPanes();
}

bool CGUIApp::CreatePages()
{
    for (int32_t number = 0; number < eGUI_Page_Count; ++number)
    {
        const PageTimer timer;
        if (!mGUIPage[number])
        {
            mGUIPage[number] = MakeConsolePage(number);
            Cmn_Trace("%s", cPages[number].mTrace);
            mGUIPage[number]->SetShowsPreviewOverlay(true);
        }
        if (!mGUIPage[number]->Exists() &&
            !mGUIPage[number]->Create(CGUIPage::cWindowClass, "GUI Page", kWS_Child,
                                      kWS_EX_ToolWindow, cPageRect, mHostWindow.get()))
            return false;
        timer.Trace();
    }
    return true;
}

// The one-shot preference: the presets of the studio program are imported at the next start.
void CGUIApp::ImportPresetsOnce()
{
    bool import = false;
    if (!gGUISettings.Read(cPresetImportValue, import) || !import)
        return;
    Cmn_Trace("Importing Trackmill Preset files\n");
    gGUISettings.Write(cPresetImportValue, false);
    LS_EffectPresetCollection::ImportFactoryPresets(nullptr, true);
}

bool CGUIApp::ConnectPipes()
{
    Cmn_Trace("Initing pipes...\n");
    const bool connected = mGUItoDMWriter->ConnectUntilQuit();
    if (!connected)
        return false;
    mDMtoGUIReader =
        new GUI_DMtoGUIPipe(mGUItoDMWriter->GetUpdateBits(), &mGUItoDMWriter->GetRequestPipe());
    return mGUItoDMWriter->ServeReplies(*mDMtoGUIReader) &&
           gIF_EventManager->RegisterHandler(mDMtoGUIReader);
}

// Serves inter-process events (no window messages) until the sync text came or every program is
// asked to quit.
bool CGUIApp::WaitForSync()
{
    while (!mConsole->mClientSync.GetValue())
    {
        if (QuitAllIsSet())
            return false;
        // Bounded, so that the quit-all event is seen while the data model stays silent.
        gIF_EventManager->ProcessOneEvent(cSyncPollMs);
    }
    return true;
}
