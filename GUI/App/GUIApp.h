// The GUI program's application object, theApp: it owns the display and its window system, the
// host window with the header, the footer and the seven pages, the GUI's client copy of the
// console and its two pipes to the data model. InitInstance builds all of this in a fixed order and
// returns once the data model has put the GUI in sync; Run then serves window messages and the
// data model's notifications on the main thread until the quit message. Main thread only.
#pragma once

#include "GUI/Frame/GUI_HeaderFooterProperties.h"
#include "GUI/Toolkit/Page/GUI_FooterMessages.h"
#include "LSCmn/Cmn_String.h"
#include "Platform/GUI/Plt_WindowTypes.h"
#include "Platform/Plt_Wait.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <utility>

class CGUIPage;
class Cmn_CopyHandler;
class GUI_FilingWindow;
class GUI_FilingWindowController;
class FL_ObservatoryInternals;
class DM_ConsolePatchBayHardware;
class DM_SharedConsole;
class DM_TriggerProperty;
class GUI_AppShell;
class GUI_BusyCursor;
class GUI_Mixcore;
class GUI_HelpDisplay;
class GUI_PairedControlDisplay;
class GUIFooter;
class GUIHeader;
class GUI_DMtoGUIPipe;
class GUI_EventManager;
class GUI_GUItoDMPipe;
class GUI_HostWindow;
class GUI_DateTimeCheckUpdater;
class GUI_IdleTarget;
class GUI_PaliskWindowWatcher;
class GUI_NamedEventHandler;
struct GUI_OutsideProgram;
class GUI_SplashWindow;
class IPC_SharedMemory;
class LS_RemoteProcess;
class Plt_DC;
class Plt_Display;
class Plt_WindowSystem;

// The pages by number: the value of the console's active-page property selects one.
enum EGUI_Page : int32_t
{
    eGUI_Page_Inputs = 0,
    eGUI_Page_Outputs = 1,
    eGUI_Page_Filing = 2,
    eGUI_Page_Snapshots = 3,
    eGUI_Page_Routing = 4,
    eGUI_Page_PlugIns = 5,
    eGUI_Page_Options = 6,
    eGUI_Page_Count = 7,
};

// What ended a start-up that did not complete.
enum EGUI_StartResult : int32_t
{
    eGUI_StartResult_Running = 0,      // in sync, the run loop may start
    eGUI_StartResult_Refused = 1,      // another instance, a quit, quit-all before sync
    eGUI_StartResult_WindowFailed = 2, // a window could not be made: the run loop ends at once
};

class CGUIApp
{
public:
    // The screen layout, in host-window pixels.
    static constexpr Plt_Rect cHeaderRect = {0, 0, 1024, 48};
    static constexpr Plt_Rect cPageRect = {0, 48, 1024, 723};
    static constexpr Plt_Rect cFooterRect = {0, 723, 1024, 768};

    CGUIApp();
    ~CGUIApp();
    CGUIApp(const CGUIApp&) = delete;
    CGUIApp& operator=(const CGUIApp&) = delete;

    // The screen the GUI draws on; taken before InitInstance.
    void UseDisplay(std::unique_ptr<Plt_Display> inDisplay);
    Plt_Display* GetDisplay() const { return mDisplay.get(); }

    // Start-up (GUIApp_Start.cpp).
    // inAlreadyRunning: another GUI owns the program's marker.
    EGUI_StartResult InitInstance(bool inAlreadyRunning);

    // The run loop and the services the rest of the GUI calls (GUIApp_Run.cpp).
    int32_t Run();
    bool OnIdle(int32_t inCount);
    // True when the message is swallowed (mouse and keys while input is blocked).
    bool PreTranslateMessage(uint32_t inMessage) const;
    // Pumps window messages until the handle is signalled (true) or the quit message comes
    // (false, the quit message left for the caller's loop).
    bool ProcessMessagesUntilEvent(Plt_Waitable inHandle, bool inBlockInput);
    void RegisterIdleTarget(GUI_IdleTarget* inIdleTarget, bool inAdd);
    // A command record {domain, handler, ...} of domain 9, with its argument and text, for a
    // living command handler; false else.
    bool DispatchCommand(const int32_t* inRecord, int32_t inArgument, const Cmn_String& inText);
    // Queues a command text for the handler of the key; the run loop hands it over once the
    // message or the event in hand is done, before the next message (RunPostedCommands).
    void PostCommand(int32_t inHandlerKey, const Cmn_String& inText);
    // Hands every command posted so far to its handler, in posting order; those posted meanwhile
    // wait for the next turn of the loop.
    void RunPostedCommands();
    bool IsInputBlocked() const { return mInputBlocked; }
    bool IsRunning() const { return mRunning; }
    // The client console; null until start-up built it.
    DM_SharedConsole* GetConsole() const { return mConsole.get(); }

    // Pages (GUIApp_Pages.cpp).
    void SetActivePage(int32_t inActivePage);
    CGUIPage* GetActivePage() const;
    int32_t GetActivePageNumber() const;
    CGUIPage* GetPage(int32_t inPage) const;
    CGUIPage* GetInputWindow() const;
    // The floating filing window's controller; null before start-up made it.
    GUI_FilingWindowController* GetFilingWindowController() const
    {
        return mFilingWindowController.get();
    }
    GUIHeader* GetHeader() const { return mHeader.get(); }
    // The GUI's main window, in which the alerts stand; null before start-up made it.
    GUI_HostWindow* GetHostWindow() const { return mHostWindow.get(); }
    GUIFooter* GetFooter() const { return mFooter.get(); }
    // The footer's line of messages and progress.
    GUI_FooterMessages& FooterMessages() { return mFooterMessages; }
    void RedrawActivePage();
    void RedrawFooter();
    void BroadcastPageHook(bool inConfigMode);
    // After sync: every page learns the console's state (config mode, a console refresh and a
    // strip refresh), the active page is shown and the footer refreshed.
    void RefreshAllPages();

    // Requests of other programs to the host window (GUIApp_Requests.cpp): a GUI request (codes
    // 2 to 23; any other is a failed verification) and the plug-in racks' progress (percent, 101
    // and more: finished; kind 0: reshuffling, else initialising).
    void OnGUIRequest(int32_t inRequest, int32_t inParameter);
    // A status code of the remote-control server's protocol, passed to the remote-control
    // options; a code outside the protocol is reported and dropped.
    void OnVNCIntegrationMessage(uint32_t inCode, int32_t inParameter);
    void OnRackProgress(uint32_t inPercent, int32_t inKind);

    // Writes what the screen shows as a PNG file; false with why not.
    bool SaveScreenshot(const std::string& inPath, std::string& outWhy) const;
    // Ends what start-up built, in order (the destructor runs it when main did not).
    void Teardown();

private:
    // Start-up steps.
    EGUI_StartResult Refuse();
    void RemoveSplash();
    void EndStart();
    bool Drain();
    bool PumpUntilOpen(IPC_SharedMemory& inBlock, bool inReadOnly);
    bool PumpFor(uint32_t inMilliseconds);
    bool WaitForDataModel();
    bool PumpMessages();
    EGUI_StartResult CreateWindows();
    bool CreatePages();
    void CreateFilingWindow();
    void InstallWatchers();
    void WriteRequestedScreenshot();
    void ImportPresetsOnce();
    bool ConnectPipes();
    bool WaitForSync();

    // Steps of the requests.
    void ShowRequestFooterMessage(int32_t inPriority, const char* inText);
    void BringWindowForward(uint32_t inWindow);
    void OnScriptRequest(int32_t inRequest);
    // Request 17: "System Information.html" in the temporary folder, then its named event.
    void WriteSystemInformationFile();
    void ShowVersions();
    // Fires the program's console-window trigger when the program runs, else says it does not.
    void AskForConsoleWindow(const GUI_OutsideProgram& inProgram,
                             DM_TriggerProperty& (*inTrigger)(DM_SharedConsole&));

    // The window system first, the windows after it, so that the windows go first.
    std::unique_ptr<Plt_Display> mDisplay;
    std::unique_ptr<Plt_WindowSystem> mWindowSystem;
    // The arrow with hourglass while the start-up runs.
    std::unique_ptr<GUI_BusyCursor> mStartCursor;
    // The GUI's own settings (gGUIMixcore), from before the console copy until after it.
    std::unique_ptr<GUI_Mixcore> mSettings;
    // Shown until the GUI is in sync; it deletes itself once its window is gone.
    GUI_SplashWindow* mSplash = nullptr;
    std::unique_ptr<GUI_NamedEventHandler> mStartScreenshot;
    std::unique_ptr<GUI_HostWindow> mHostWindow;
    std::unique_ptr<GUIHeader> mHeader;
    std::unique_ptr<GUIFooter> mFooter;
    std::unique_ptr<CGUIPage> mGUIPage[eGUI_Page_Count];
    std::unique_ptr<IPC_SharedMemory> mConsoleBlock;
    std::unique_ptr<LS_RemoteProcess> mMixcoreProcess;
    std::unique_ptr<GUI_AppShell> mShell;
    std::unique_ptr<GUI_HelpDisplay> mHelpDisplay;
    std::unique_ptr<GUI_PaliskWindowWatcher> mPaliskWatcher;
    std::unique_ptr<GUI_DateTimeCheckUpdater> mDateCheckUpdater;
    // The program's one copy handler (gIF_CopyHandler), from the start-up on.
    std::unique_ptr<Cmn_CopyHandler> mCopyHandler;
    std::unique_ptr<GUI_FilingWindow> mFilingWindow;
    std::unique_ptr<GUI_FilingWindowController> mFilingWindowController;
    // The watcher of the machine's drives (gFL_Observatory), for the lists of drives.
    std::unique_ptr<FL_ObservatoryInternals> mObservatory;
    GUI_HeaderFooterProperties mFrameProperties;
    GUI_FooterMessages mFooterMessages;
    // The two monitoring levels' turns on the message line; its watchers belong to the console.
    std::unique_ptr<GUI_PairedControlDisplay> mPairedDisplay;
    std::unique_ptr<DM_SharedConsole> mConsole;
    // The patch bay's view of that console, for as long as the console is there.
    std::unique_ptr<DM_ConsolePatchBayHardware> mPatchBayHardware;
    GUI_DMtoGUIPipe* mDMtoGUIReader = nullptr;
    GUI_GUItoDMPipe* mGUItoDMWriter = nullptr;
    // The process's event manager once the start made it (it outlives the application).
    GUI_EventManager* mEventManager = nullptr;
    std::set<GUI_IdleTarget*> mIdleTargets;
    // Commands posted for handlers, not yet handed over: the handler's key and the text.
    std::deque<std::pair<int32_t, Cmn_String>> mPostedCommands;
    int32_t mInitialPage = 0;
    bool mIdleSetChanged = false;
    bool mRunning = false;
    bool mInputBlocked = false;
};

extern CGUIApp theApp;
