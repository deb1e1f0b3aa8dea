// The first half of the start-up: the process, its settings and keys, MIDI, and the system
// configuration with the hardware it runs on.
#include "Mixcore/Program/DM_Mixcore.h"

#include "IPC/IPC_Event.h"
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_CrashMonitor.h"
#include "LSCmn/Cmn_Dialog.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_OrderedInit.h"
#include "LSCmn/Cmn_Registry.h"
#include "LSCmn/Cmn_Thread.h"
#include "Mixcore/HWMonitor/HWM_Monitor.h"
#include "Mixcore/HWMonitor/HW_IF_Services.h"
#include "Mixcore/MixEngine/Source/CME_ConfigInfo.h"
#include "Mixcore/MixEngine/Source/CME_IF_MixEngine.h"
#include "Mixcore/Program/DM_EventManager.h"
#include "Mixcore/Public/Vocabulary/DM_StartupErrorTexts.h"
#include "Mixcore/ServerConsole/DM_IF_AutoSaver.h"
#include "Platform/Plt_KeyState.h"
#include "Shared/LS_RemoteProcess.h"
#include "Shared/LS_ShowFile.h"
#include "Shared/LS_SingletonProcess.h"
#include "Shared/LS_Startel.h"
#include "Shared/LS_SystemInfo.h"

// Opened in StartProcess; the MIDI start and the save at quit write to it, so neither may run
// before that.
Cmn_Registry gMixcoreSettings;
// Read once by ShutDown, after the event thread has been told to stop; false makes it skip
// SaveAtQuit. Atomic, so that another thread may change it while the console runs.
std::atomic<bool> gSaveSettingsAtQuit{true};

namespace
{
constexpr uint32_t kCommonExitWait = 3000;
constexpr uint32_t kRestartWait = 10000;
constexpr uint32_t kPaliskGoneWait = 2000;
constexpr const char* kClearConsoleComment = "Console settings before clearing the console.";

// The main thread and the event thread run above the ordinary priority.
constexpr int kMainPriority = 10;
} // namespace

// The command line wins over the stored preference. "reset" gives false and another first
// argument, such as "reconnect", gives true, whatever the preference; with no argument, 0 gives
// false and a nonzero preference true.
bool DM_WantsReconnect(int inArgc, const char* const* inArgv, int32_t inPreference)
{
    // inArgc counts the program's own name, so an argument is there from 2 on.
    if (inArgc > 1)
        return !Cmn_String(inArgv[1]).Equal("reset", false);
    return inPreference != 0;
}

// Built at the first call. Run makes that call before StartProcess installs the stop handler, so
// the event exists before OnStopSignal can need it.
IPC_Event& DM_Mixcore::QuitEvent()
{
    static IPC_Event sQuit(kQuitEventName, true, false);
    return sQuit;
}

// Asks the launcher for a command, then gives it a limited time to set the quit event. The result
// is 1 whether or not the event came, so a launcher that does not answer can't hold the program
// back.
int DM_Mixcore::CommonExit(EStartelCommand inCommand)
{
    LS_Startel::Request(inCommand, 0);
    QuitEvent().WaitForEvent(kCommonExitWait);
    return 1;
}

// Prepares the process and reads the user's start-up choices. The order counts: the
// single-instance check comes before anything shared is touched, and the settings and the
// auto-saver are ready before a key can have the console cleared. Ends with 1 for a second
// instance and 0 when a leftover plug-in host was found.
DM_Mixcore::Exit DM_Mixcore::StartProcess(int inArgc, char** inArgv)
{
    Cmn_OrderedInit(nullptr, EOrderedInitPriority_Run);
    // A second instance leaves at once and without CommonExit: it must neither report itself as
    // started nor ask the launcher for a command that would hit the running one.
    if (mRecord.IsAlreadyRunning())
    {
        Cmn_Warning("Fatal Error: Mixcore.exe already running!");
        return 1;
    }
    // The launcher waits on it; a program started without the launcher finds none.
    IPC_Event::GrabAndSet(kStartedEventName, true);
    Cmn_VERIFY(gMixcoreSettings.Create(Cmn_Preferences::Registry, PREFERENCE_DM_SETTINGS));
    // The console control handler: stop signals end the program through its shutdown.
    Plt_TakeStopSignals(OnStopSignal);
    // Needed before DiscardSettings below and before ReadConfigurationAndEnvironment looks for the
    // auto-save file.
    mSubsystems.mAutoSaver.Init();
    mPKeyHeld = Plt_IsKeyHeld('P');
    // Decides later whether the driver and the engine are started at all, and whether the shutdown
    // mutes the stage and saves the hardware settings.
    mStandAlone = LS_Startel::IsStandAlone();
    // A hub with the TN48's computer board makes a TN48 rack.
    CME_HWEnvironment::SetMotherboardQuery(
        [] { return static_cast<int32_t>(LS_Startel::GetMotherboard()); });

    if (LS_Startel::IsXPEmbedded() && Plt_IsKeyHeld('E'))
        return CommonExit(eStartelCommand_ExplorerOnRemovableDrive);
    // The dialog appears only while the key is held, and only "Clear Console" acts; with another
    // answer the start goes on and the settings stay.
    if (Plt_IsKeyHeld('C') &&
        Cmn_Dialog::AskUser("The 'C' key was pressed during startup.\nDo you want to clear the "
                            "console and archive the auto-saved settings,\nor continue normally "
                            "and load the auto-saved settings?",
                            "Clear Console?", 0x124, "Clear Console",
                            "Continue") == eDialogButton_Action1)
    {
        mSubsystems.mAutoSaver.DiscardSettings(eDM_Discard_MoveToHistory, kClearConsoleComment,
                                               true);
        return CommonExit(eStartelCommand_ClearConsoleAndRestart);
    }

    int32_t tryToReconnect = 0;
    Cmn_Preferences::Registry.Read("Mixcore Try To Reconnect", tryToReconnect);
    // This is only the wish. TakeOverMixEngine still checks the DSPs and may refuse.
    mReconnectWanted = DM_WantsReconnect(inArgc, inArgv, tryToReconnect);
    if (mReconnectWanted)
        Cmn_Warning("We will try to resync with the DSPs...");

    // A plug-in host left from an earlier run is ended, and so is this start: the launcher
    // starts the data model again.
    LS_RemoteProcess palisk("Palisk", "Kestro Process Palisk");
    if (palisk.LocateRunningInstance())
    {
        Cmn_Warning("Killing the Palisk process!...");
        // The wait is made only after a successful kill. The outcome is just traced: this start
        // ends with 0 either way.
        const bool killed = palisk.Kill() && palisk.WaitGone(kPaliskGoneWait);
        Cmn_Trace(killed ? "killed!\n" : "failed!\n");
        return 0;
    }

    // Refused without the right to raise priorities; the program then runs at the ordinary one.
    Cmn_Thread::SetThreadPriority(Cmn_ThreadPriority(kMainPriority), kPlt_CurrentThread);
    // Made early, but its thread is started by Run only after the console is built, the clients
    // are connected and the settings restored.
    mEventManager = std::make_unique<DM_EventManager>();
    return StartMIDI();
}

// On the console's own machine a first failure reboots without a choice and a repeated one asks
// the user; success clears the count, so a later failure gets its reboot again.
DM_Mixcore::Exit DM_Mixcore::StartMIDI()
{
    Cmn_CrashMonitor monitor("MIDI Services Init");
    if (mSubsystems.mHardware.InitMIDI())
    {
        monitor.Complete();
        return std::nullopt;
    }
    // Off the console's own machine the console goes on without MIDI.
    if (!LS_Startel::IsXPEmbedded())
        return std::nullopt;
    // The monitor is deliberately not completed on this path. The open try makes Try(1) refuse if
    // MIDI fails again after the reboot, which leads to the question below and not to an endless
    // row of reboots.
    if (monitor.Try(1))
    {
        Cmn_Warning("The MIDI services could not be initialized. Restarting ASAP!");
        if (Cmn_InTestMode())
            Cmn_Dialog::AskUser("The MIDI services could not be initialized, and therefore, we "
                                "will now reboot.\nThis dialog is only here in this Debug build "
                                "to help you understand why the console will reboot now...",
                                "We Need to Reboot", 0x30, "OK");
        gMixcoreSettings.Write("Disable Bad Shutdown Warning", int32_t(1));
        LS_Startel::ScheduleRebootOnQuit();
        // No CommonExit: the reboot is tied to the program's quitting, so it only has to end.
        return 0;
    }
    // Here the machine has already been rebooted once for this. "Continue without MIDI", or no
    // choice, lets the start go on.
    switch (Cmn_Dialog::AskUser(
        "The MIDI services could not be initialized.\nTry turning the console off and on. If "
        "this is not an option, you can choose to restart the console or continue without MIDI "
        "services.\nIf the problem persists, the console may need to be serviced.",
        "MIDI Services Failure", 0x232, "Shut Down", "Restart", "Continue without MIDI"))
    {
    case eDialogButton_Action1:
        return CommonExit(eStartelCommand_ShutDown);
    case eDialogButton_Action2:
        return CommonExit(eStartelCommand_Restart);
    default:
        return std::nullopt;
    }
}

// Off the console's own machine the driver's text is not shown, only logged by the caller, and the
// single choice is to quit. On the console the text is added and the user may choose what to try.
int DM_Mixcore::CannotInitializeHardware(const Cmn_String& inErrorText)
{
    Cmn_String text = "The system couldn't properly access the hardware.\n";
    if (!LS_Startel::IsXPEmbedded())
    {
        text += "You may need to re-install the Mix Engine drivers.";
        Cmn_Dialog::AskUser(text.c_str(), "Can't Initialize Hardware", 0x10, "Quit");
        return CommonExit(eStartelCommand_QuitAll);
    }
    if (!inErrorText.IsEmpty())
        text += Cmn_String("\n") + inErrorText + "\n";
    text += "The system may need to be serviced.\nYou may also consider using the Tolva System "
            "Restore CD to restore the Tolva software.\n\nWhat should we try?";
    return AskWhatToTryWithHardware(text);
}

// Shared by the driver failure above and by MixEngineNotUp. All paths go through CommonExit, so
// the result is 1; a dialog closed without a choice quits everything.
int DM_Mixcore::AskWhatToTryWithHardware(const Cmn_String& inText)
{
    switch (Cmn_Dialog::AskUser(inText.c_str(), "Can't Initialize Hardware", 0x12, "Shut Down",
                                "Restart", "Run HalvTest"))
    {
    case eDialogButton_Action1:
        return CommonExit(eStartelCommand_ShutDown);
    case eDialogButton_Action2:
        return CommonExit(eStartelCommand_Restart);
    case eDialogButton_Action3:
        // Started before CommonExit, which blocks while it waits for the quit event.
        LS_Startel::RunHalvTest();
        return CommonExit(eStartelCommand_QuitAll);
    default:
        return CommonExit(eStartelCommand_QuitAll);
    }
}

// Works from the driver up: driver, stored configuration and environment, engine, then the
// comparison of what was asked for with what came out. Stand-alone mode skips the driver and the
// engine, and mActualConfig stays as computed from the stored environment.
DM_Mixcore::Exit DM_Mixcore::SettleConfiguration()
{
    if (!mStandAlone)
    {
        Cmn_CrashMonitor monitor("QEL Init");
        Cmn_String libraryText;
        // A refused try skips the driver and takes the ordinary failure path: -1122 is merely
        // nonzero here, and libraryText stays empty.
        const int32_t error =
            monitor.Try(2) ? mSubsystems.mEngine.InitSADriver(libraryText) : int32_t(-1122);
        // Completed for a reported error as well, so that only a run that ended inside
        // InitSADriver counts as a try.
        monitor.Complete();
        if (error != 0)
        {
            Cmn_Warning("InitSADriver failed: %s (%d).", libraryText.c_str(), error);
            return CannotInitializeHardware(libraryText);
        }
    }
    // The computer's own sensors, before the first DSP reset: the log of every run starts with a
    // full poll of them.
    if (HWM_CreateMonitor() && gHWM_Monitor != nullptr)
        gHWM_Monitor->TraceStatus(false);
    // Must come before StartMixEngine, which compares the detected hardware with mEnvironment and
    // builds from sDesiredConfiguration.
    if (Exit exit = ReadConfigurationAndEnvironment())
        return exit;
    if (mStandAlone)
        Cmn_Trace("Standalone Mode selected...\n");
    else if (Exit exit = StartMixEngine())
        return exit;
    return SummariseConfiguration();
}

// Looks for the configuration and the environment separately, in the registry, then in the
// auto-saved show, then in the defaults. Afterwards mRequestedConfig holds the wish and
// mActualConfig what the environment allows.
DM_Mixcore::Exit DM_Mixcore::ReadConfigurationAndEnvironment()
{
    const bool configStored = mRequestedConfig.ReadFromRegistry();
    const bool environmentStored = mSubsystems.mEngine.GetHWEnvironment(mEnvironment);
    // Two sets of flags: "stored" means found in the registry, "have" means found anywhere. A
    // configuration taken from the show has configStored false and haveConfig true, so no default
    // replaces it but it is written to the registry below.
    bool haveConfig = configStored;
    bool haveEnvironment = environmentStored;
    if ((!haveConfig || !haveEnvironment) && mSubsystems.mAutoSaver.AutoSaveFileExists())
    {
        LS_ShowFile show;
        show.SetPath(mSubsystems.mAutoSaver.GetAutoSavePath());
        // A show that can't be loaded or used is passed over, and the defaults fill the gap.
        if (show.LoadDescription() == eSTResult_Success && show.IsUsable())
        {
            if (!haveConfig)
            {
                mRequestedConfig = show.GetConfigDescriptor();
                haveConfig = true;
                Cmn_Trace("Using the config found in the auto-saved show: %s\n",
                          mRequestedConfig.GetDescription().c_str());
            }
            if (!haveEnvironment)
            {
                mEnvironment = show.GetHWEnvironment();
                haveEnvironment = true;
                Cmn_Trace("Using the HW environment found in the auto-saved show.\n");
            }
        }
    }
    // An environment read incompletely holds the defaults for what was missing.
    if (!haveEnvironment)
        Cmn_Trace("Using default HW environment.\n");
    if (!environmentStored)
        mEnvironment.WriteToRegistry();
    if (!haveConfig)
    {
        // The default depends on the hardware, which is why the environment is settled first.
        mRequestedConfig.MakeDefaultConfig(mEnvironment);
        Cmn_Trace("Using default config for this hw: %s\n",
                  mRequestedConfig.GetDescription().c_str());
    }
    if (!configStored)
        mRequestedConfig.WriteToRegistry();
    Cmn_Trace("HW Environment: %s.\n", mEnvironment.GetDescription().c_str());

    const int32_t maxCards = mEnvironment.GetMaxNumberMixEngineCards();
    // The maximum itself is allowed: if it were 4, a fifth card would stop the start. Elsewhere
    // than on the console's own machine the number is not checked.
    if (LS_Startel::IsXPEmbedded() && mEnvironment.mNumMixEngineCards > maxCards)
    {
        Cmn_String text;
        text.Printf("A maximum of %u DSP Mix Engine cards are supported in this system. Please "
                    "shut down the system and remove any additional cards.",
                    static_cast<unsigned>(maxCards));
        Cmn_Dialog::AskUser(text.c_str(), "Unsupported Hardware Configuration", 0x10, "Shut Down");
        return CommonExit(eStartelCommand_ShutDown);
    }
    // MakeBestConfig changes the copy in place; mRequestedConfig keeps the original wish for
    // SummariseConfiguration to compare.
    mActualConfig = mRequestedConfig;
    if (!mActualConfig.MakeBestConfig(mEnvironment))
    {
        Cmn_Assert::FailedVerify("desiredConfig.MakeBestConfig(hwEnvironment)", __FILE__, __LINE__);
        Cmn_Trace("The requested config couldn't be made into a supported config, so we'll soon "
                  "crash.\n");
    }
    // What the engine's layout is built from.
    CME_ConfigInfo::sDesiredConfiguration = mActualConfig;
    return std::nullopt;
}

namespace
{
const char* Stage2Text(bool inOn)
{
    return inOn ? "Stage 2 enabled" : "Stage 2 disabled";
}
const char* SecondCardText(bool inOn)
{
    return inOn ? "Orvend2 enabled" : "Orvend2 disabled";
}
const char* MirrorText(bool inOn)
{
    return inOn ? "Orvend2 mirrors Orvend1" : "Orvend2 doesn't mirror Orvend1";
}
} // namespace

// Builds the text for the log, one item to a line. With 96 channels requested and 48 provided, the
// first line reads "48 input channels (96 were requested)"; an unchanged count stands without the
// brackets.
Cmn_String DM_DescribeConfigReduction(const CME_ConfigDescriptor& inRequested,
                                      const CME_ConfigDescriptor& inActual)
{
    Cmn_String text;
    // The line break goes before each item but the first, so the text neither starts nor ends with
    // an empty line.
    auto line = [&text](const Cmn_String& inItem)
    {
        text += (text.IsEmpty() ? Cmn_String("\t") : Cmn_String("\n\t")) + inItem;
    };
    auto count = [&line](int32_t inActual, int32_t inRequested, const char* inWhat)
    {
        Cmn_String item;
        item.Printf("%d %s", inActual, inWhat);
        if (inActual != inRequested)
            item.AppendPrintf(" (%d were requested)", inRequested);
        line(item);
    };
    // inClose carries the end of the remark with its closing bracket, because the wording differs
    // between items.
    auto choice = [&line](const char* inActual, const char* inRequested, const char* inClose)
    {
        Cmn_String item = inActual;
        // One side is made a Cmn_String so that the texts are compared; two plain pointers would
        // compare addresses.
        if (Cmn_String(inActual) != inRequested)
            item += Cmn_String(" (") + inRequested + inClose;
        line(item);
    };
    count(inActual.mNumChannels, inRequested.mNumChannels, "input channels");
    count(inActual.mNumFXReturns, inRequested.mNumFXReturns, "FX returns");
    count(inActual.mNumGEQs, inRequested.mNumGEQs, "graphic EQs");
    choice((Cmn_String(inActual.GetPanningModeName()) + " Panning Mode").c_str(),
           inRequested.GetPanningModeName(), " Panning Mode was requested)");
    choice(CME_ConfigDescriptor::GetBusConfigModeName(inActual.mBusConfigMode),
           CME_ConfigDescriptor::GetBusConfigModeName(inRequested.mBusConfigMode),
           " was requested)");
    choice(Stage2Text(inActual.mEnableStage2), Stage2Text(inRequested.mEnableStage2),
           " was requested)");
    choice(SecondCardText(inActual.mEnableOrvend2), SecondCardText(inRequested.mEnableOrvend2),
           " was requested)");
    choice(MirrorText(inActual.mOrvend2MirrorsOrvend1),
           MirrorText(inRequested.mOrvend2MirrorsOrvend1), " was requested)");
    choice(inActual.GetInputs1To48SourceName(), inRequested.GetInputs1To48SourceName(),
           " requested)");
    choice(inActual.GetInputs49To96SourceName(), inRequested.GetInputs49To96SourceName(),
           " requested)");
    return text;
}

// Runs after the engine has reported its layout. An empty exit means that the console can be built
// from mActualConfig; 0 means that a restart was asked for.
DM_Mixcore::Exit DM_Mixcore::SummariseConfiguration()
{
    // Replaces the wish in the registry, so the next start asks for what the hardware could
    // provide and does not report the same reduction again.
    if (!(mActualConfig == mRequestedConfig))
        mActualConfig.WriteToRegistry();
    const CME_ConfigDescriptor& actual = mActualConfig;
    Cmn_Trace("Number of input channels: %d\n", actual.mNumChannels);
    Cmn_Trace("    Number of FX returns: %d\n", actual.mNumFXReturns);
    Cmn_Trace("          Number of GEQs: %d\n", actual.mNumGEQs);
    Cmn_Trace("            Panning Mode: %s\n", actual.GetPanningModeName());
    Cmn_Trace("         Bus config Mode: %s\n", actual.GetBusConfigModeName(actual.mBusConfigMode));
    Cmn_Trace("                 Stage 2: %s\n", Stage2Text(actual.mEnableStage2));
    Cmn_Trace("                     Orvend2: %s\n", SecondCardText(actual.mEnableOrvend2));
    Cmn_Trace("              Orvend2 Mirror: %s\n", MirrorText(actual.mOrvend2MirrorsOrvend1));
    Cmn_Trace("              Input 1-48: %s\n", actual.GetInputs1To48SourceName());
    Cmn_Trace("             Input 49-96: %s\n", actual.GetInputs49To96SourceName());
    if (mRequestedConfig == mActualConfig)
        return std::nullopt;

    Cmn_Trace("The config requested could not be provided:\n%s\n",
              DM_DescribeConfigReduction(mRequestedConfig, mActualConfig).c_str());
    // Copied and not moved, unlike when the console is cleared: this start may go on and still
    // needs the settings.
    mSubsystems.mAutoSaver.DiscardSettings(
        eDM_Discard_CopyToHistory,
        "Console settings before the configuration was reduced, because the hardware could not "
        "accommodate it.",
        false);
    // Fits the engine's layout to the environment once more. If that changes nothing, the start
    // goes on with it; if it does, the running engine and the stored configuration differ, and
    // only a restart brings them together.
    CME_ConfigDescriptor final = mActualConfig;
    final.MakeBestConfig(mEnvironment);
    // Written before the restart below, so that the new run reads it as its request.
    final.WriteToRegistry();
    if (final == mActualConfig)
        return std::nullopt;
    LS_Startel::SoftwareRestart();
    // Gives the restart a limited time to set the quit event; the program ends with 0 even if it
    // doesn't come.
    QuitEvent().WaitForEvent(kRestartWait);
    return 0;
}
