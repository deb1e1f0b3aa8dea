// The data-model program: its start-up, which builds the whole system in a fixed order and starts
// the event-manager thread last, so that no client request is served before the console is
// complete; its wait for the quit event; and its shutdown, which stops the event thread, saves
// what it must and takes the system down in reverse order.
//
// Subsystems that are built later are reached through their interfaces (DM_MixcoreSubsystems);
// the program runs with their stand-alone implementations until then.
#pragma once

#include "IPC/IPC_SharedMemory.h"
#include "LSCmn/Cmn_String.h"
#include "Mixcore/Clients/DM_UpdateBlocks.h"
#include "Mixcore/Public/Engine/CME_ConfigDescriptor.h"
#include "Mixcore/Public/Engine/CME_HWEnvironment.h"
#include "Platform/Plt_StopSignals.h"
#include "Shared/LS_StartelCommands.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class CME_IF_MixEngine;
class Cmn_CrashMonitor;
class DM_MeterReadback;
class DM_BinaryImageProcessing;
class Cmn_DeferredTaskList;
class Cmn_DelayedTaskList;
class Cmn_Registry;
class DM_AutoTestProcessing;
class DM_ClientNotifier;
class DM_ClientRequestPipe;
class DM_ConsolePatchBayHardware;
class DM_ConsoleGroupBusView;
class DM_EventHandlerManager;
class DM_EventManager;
class DM_IF_AutoSaver;
class DM_IF_Behaviours;
class DM_IF_ConsoleOperations;
class DM_IF_MixEngineLink;
class DM_MainTick;
class DM_PIHostRecovery;
class DM_ParameterImageCheck;
class DM_PIHostRecoveryServices;
class DM_RackNotification;
class DM_ProgramServices;
class DM_ReplySync;
class DM_ScriptEngineMonitor;
class DM_SaveDirtyCounter;
class DM_ServerConsole;
class FX_IF_EffectManager;
class FX_IF_EffectPageObserverNotification;
class FX_Rack;
class HW_IF_Services;
class IPC_Event;
class IPC_Timer;
class LS_SingletonProcess;

struct DM_MixcoreSubsystems
{
    CME_IF_MixEngine& mEngine;
    FX_IF_EffectManager& mEffects;
    HW_IF_Services& mHardware;
    DM_IF_AutoSaver& mAutoSaver;
    DM_IF_Behaviours& mBehaviours;
    DM_IF_ConsoleOperations& mConsoleOps;
    DM_IF_MixEngineLink& mLink;
};

// What a machine without mixing hardware runs today.
DM_MixcoreSubsystems DM_GetStandAloneSubsystems();
// What the program runs: the same with the console's mix engine, which identifies the DSP cards
// when the console is not stand-alone.
DM_MixcoreSubsystems DM_GetSubsystems();

// The data model's own preferences: the key "DM Settings" below the program's preferences.
inline constexpr const char* PREFERENCE_DM_SETTINGS = "DM Settings";
extern Cmn_Registry gMixcoreSettings;
// True unless the console was cleared: the shutdown then saves nothing.
extern std::atomic<bool> gSaveSettingsAtQuit;

// Whether the start takes over DSPs that still run: the argument "reconnect" (any word but
// "reset", in any case) asks for it, "reset" refuses it; without an argument, the preference
// "Mixcore Try To Reconnect" (non-zero) decides, and no preference means reset.
bool DM_WantsReconnect(int inArgc, const char* const* inArgv, int32_t inPreference);

// The text of a configuration that could not be provided: one line per item of the actual
// configuration, each followed by what was requested where that differs.
Cmn_String DM_DescribeConfigReduction(const CME_ConfigDescriptor& inRequested,
                                      const CME_ConfigDescriptor& inActual);

class DM_Mixcore
{
public:
    static constexpr const char* kQuitEventName = "Kestro Quit Mixcore Process";
    static constexpr const char* kStartedEventName = "Kestro Process Started";
    static constexpr uint32_t kTickMilliseconds = 20;
    static constexpr uint32_t kEventThreadEndMilliseconds = 60000;
    // Restores of the auto-saved show that may start without ending before the start asks
    // whether the file is damaged.
    static constexpr int32_t kRestoreAttempts = 2;

    // inEventThreadEndWait: how long the shutdown waits for the event thread to end.
    DM_Mixcore(LS_SingletonProcess& inRecord, const DM_MixcoreSubsystems& inSubsystems,
               uint32_t inEventThreadEndWait = kEventThreadEndMilliseconds);
    ~DM_Mixcore();
    DM_Mixcore(const DM_Mixcore&) = delete;
    DM_Mixcore& operator=(const DM_Mixcore&) = delete;

    // The program: start-up, the wait for the quit event and the shutdown; the exit code.
    int Run(int inArgc, char** inArgv);

    // The manual-reset event that ends the program; made when first asked for.
    static IPC_Event& QuitEvent();

private:
    using Exit = std::optional<int>;

    // The steps of the start-up, in order.
    Exit StartProcess(int inArgc, char** inArgv);
    Exit StartMIDI();
    Exit SettleConfiguration();
    Exit ReadConfigurationAndEnvironment();
    Exit StartMixEngine();
    Exit TakeOverMixEngine();
    Exit AskToResume(Cmn_CrashMonitor& ioMonitor, bool& outResetChosen);
    Exit AskAfterFailedResume();
    Exit ResetMixEngine();
    // After the reset: the stage hub firmware update that an unfinished update, the F key or
    // out-of-date firmware asks for, when the user agrees.
    Exit OfferHubFirmwareUpdate();
    // The update with the firmware monitor, after which the console quits (exit code 1).
    int RunHubFirmwareUpdate(Cmn_CrashMonitor& ioMonitor);
    int32_t TimedDriverReset(const char* inWhat);
    // Traces "<what> done in <seconds> seconds.", timed from a microsecond clock reading.
    static void TraceDoneIn(const char* inWhat, uint64_t inStartMicroseconds);
    Exit SummariseConfiguration();
    Exit BuildConsole();
    // The listeners of the effect-type catalogue, the rack and its page observers.
    void RegisterEffectNotifications();
    // Copies the effects' whole state into the console once, before the clients are served.
    void SyncConsoleWithEffects();
    // The listeners of the rack's page observers, which copy the surface's pages into the console.
    void InstallEffectPageNotifications(FX_Rack& inRack);
    template <class Notification, class Page>
    void InstallEffectPageNotification(FX_Rack& inRack, int32_t inIndex, Page& ioPage);
    Exit CreateConsoleBlocks();
    void SetConsoleDefaults();
    void StartScriptEnginesAndNotifier();
    Exit ConnectClients();
    std::unique_ptr<DM_ClientRequestPipe> MakeRequestPipe(EDM_Client inClient);
    void RestoreSettings();
    DM_IF_MixEngineLink& Link();
    void RestoreAutoSavedSettings();
    // After a run that did not end well: the advice to shut down properly, unless the last run
    // asked to spare it once.
    void WarnOfBadShutdown();
    void StartEventThread();
    int ShutDown();
    void SaveAtQuit();

    // Start-up failures.
    // Posts the launcher request, waits up to 3 s for the quit event, and gives exit code 1.
    int CommonExit(EStartelCommand inCommand);
    int CannotInitializeHardware(const Cmn_String& inErrorText);
    // The mix engine could not be started: the user is told, and the console ends.
    int MixEngineNotUp();
    // The console's own machine asks what to try: shut down, restart, or run the test program.
    int AskWhatToTryWithHardware(const Cmn_String& inText);
    int AfterException();

    // Stops the event thread and waits for its end; false when it did not end in time.
    bool StopEventThread();
    // Frees what the start-up made, in reverse order; only once the event thread has ended.
    void TearDown();

    static void OnStopSignal(EPlt_StopSignal inSignal);

    LS_SingletonProcess& mRecord;
    DM_MixcoreSubsystems mSubsystems;
    uint32_t mEventThreadEndWait;

    // Start-up flags.
    bool mStandAlone = true;
    bool mReconnectWanted = true;
    bool mInitialising = true;
    bool mHardwareException = false;
    bool mUnhandledException = false;
    bool mApplyDefaultInputPatching = true;
    bool mPKeyHeld = false;
    // The mix engine was taken over from the last run, not reset.
    bool mReconnected = false;
    // The driver saw the last run end without its shutdown.
    bool mBadShutdown = false;
    // What the user is told of the last failed step of the engine's start.
    Cmn_String mEngineErrorText;

    CME_ConfigDescriptor mRequestedConfig{};
    CME_ConfigDescriptor mActualConfig{};
    CME_HWEnvironment mEnvironment;

    std::unique_ptr<DM_EventManager> mEventManager;
    bool mEventThreadStarted = false;
    bool mEventThreadEnded = false;
    IPC_SharedMemory mConsoleBlock;
    DM_ServerConsole* mConsole = nullptr;
    // The patch bay's view of the console, for as long as the console is there.
    std::unique_ptr<DM_ConsolePatchBayHardware> mPatchBayHardware;
    DM_UpdateBlocks mUpdateBlocks;
    std::unique_ptr<Cmn_DeferredTaskList> mTasks;
    std::unique_ptr<Cmn_DelayedTaskList> mDelayedTasks;
    std::unique_ptr<DM_SaveDirtyCounter> mSaveDirtyCounter;
    std::unique_ptr<DM_ClientNotifier> mNotifier;
    // Its watchers sit on the console's properties: it goes before the console.
    std::unique_ptr<DM_EventHandlerManager> mEventHandlers;
    // The control-surface network's frames through the DSPs; only with a mix-engine manager.
    std::unique_ptr<DM_BinaryImageProcessing> mBinaryImages;
    // What the command records and the events' actions reach beside the console.
    std::unique_ptr<DM_ProgramServices> mServices;
    // What the script engines tell the console; the engine lets go of it before the console goes.
    std::unique_ptr<DM_ScriptEngineMonitor> mScriptMonitor;
    // Answers the automatic-test program's requests.
    std::unique_ptr<DM_AutoTestProcessing> mAutoTest;
    std::unique_ptr<DM_ReplySync> mReplySync;
    // By client, made in the order CS, GUI, QLnk, QAT.
    std::unique_ptr<DM_ClientRequestPipe> mReaders[eDM_Client_Count];
    std::unique_ptr<DM_ConsoleGroupBusView> mGroupBuses;
    // The link the start-up made on the console when a mix engine runs; it goes before the
    // console. Link() answers it, else the subsystems' link.
    std::unique_ptr<DM_IF_MixEngineLink> mEngineLink;
    // The rack's listener writes into the console: the rack lets go of it before the console goes.
    std::unique_ptr<DM_RackNotification> mRackNotification;
    // The listeners of the main, EQ, compressor and gate page observers, likewise.
    std::unique_ptr<FX_IF_EffectPageObserverNotification> mPageNotifications[4];
    // Each listener's pull of its page as the observer shows it.
    std::function<void()> mPageSyncs[4];
    std::unique_ptr<DM_MainTick> mTick;
    // The process's parameter-image check, from the end of the start-up on.
    std::unique_ptr<DM_ParameterImageCheck> mParameterImageCheck;
    // Only while a mix-engine manager runs.
    std::unique_ptr<DM_PIHostRecoveryServices> mRecoveryServices;
    std::unique_ptr<DM_PIHostRecovery> mRecovery;
    // The Meter thread's pass; it outlives the mix-engine manager's threads.
    std::unique_ptr<DM_MeterReadback> mMeters;
    std::unique_ptr<IPC_Timer> mMainTimer;
};
