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
#include "Mixcore/AutoSaver/DM_IF_AutoSaver.h"
#include "Mixcore/HWMonitor/HW_IF_Services.h"
#include "Mixcore/MixEngine/Source/CME_IF_MixEngine.h"
#include "Mixcore/Program/DM_EventManager.h"
#include "Mixcore/Public/Vocabulary/DM_StartupErrorTexts.h"
#include "Platform/Plt_KeyState.h"
#include "Shared/LS_RemoteProcess.h"
#include "Shared/LS_ShowFile.h"
#include "Shared/LS_SingletonProcess.h"
#include "Shared/LS_Startel.h"

Cmn_Registry gMixcoreSettings;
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

bool DM_WantsReconnect(int inArgc, const char* const* inArgv, int32_t inPreference)
{
    if (inArgc > 1)
        return !Cmn_String(inArgv[1]).Equal("reset", false);
    return inPreference != 0;
}

IPC_Event& DM_Mixcore::QuitEvent()
{
    static IPC_Event sQuit(kQuitEventName, true, false);
    return sQuit;
}

int DM_Mixcore::CommonExit(EStartelCommand inCommand)
{
    LS_Startel::Request(inCommand, 0);
    QuitEvent().WaitForEvent(kCommonExitWait);
    return 1;
}

DM_Mixcore::Exit DM_Mixcore::StartProcess(int inArgc, char** inArgv)
{
    Cmn_OrderedInit(nullptr, EOrderedInitPriority_Run);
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
    mSubsystems.mAutoSaver.Init();
    mPKeyHeld = Plt_IsKeyHeld('P');
    mStandAlone = LS_Startel::IsStandAlone();

    if (LS_Startel::IsXPEmbedded() && Plt_IsKeyHeld('E'))
        return CommonExit(eStartelCommand_ExplorerOnRemovableDrive);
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
    mReconnectWanted = DM_WantsReconnect(inArgc, inArgv, tryToReconnect);
    if (mReconnectWanted)
        Cmn_Warning("We will try to resync with the DSPs...");

    // A plug-in host left from an earlier run is ended, and so is this start: the launcher
    // starts the data model again.
    LS_RemoteProcess palisk("Palisk", "Kestro Process Palisk");
    if (palisk.LocateRunningInstance())
    {
        Cmn_Warning("Killing the Palisk process!...");
        const bool killed = palisk.Kill() && palisk.WaitGone(kPaliskGoneWait);
        Cmn_Trace(killed ? "killed!\n" : "failed!\n");
        return 0;
    }

    // Refused without the right to raise priorities; the program then runs at the ordinary one.
    Cmn_Thread::SetThreadPriority(Cmn_ThreadPriority(kMainPriority), kPlt_CurrentThread);
    mEventManager = std::make_unique<DM_EventManager>();
    return StartMIDI();
}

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
        return 0;
    }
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
    switch (Cmn_Dialog::AskUser(text.c_str(), "Can't Initialize Hardware", 0x12, "Shut Down",
                                "Restart", "Run HalvTest"))
    {
    case eDialogButton_Action1:
        return CommonExit(eStartelCommand_ShutDown);
    case eDialogButton_Action2:
        return CommonExit(eStartelCommand_Restart);
    case eDialogButton_Action3:
        LS_Startel::RunHalvTest();
        return CommonExit(eStartelCommand_QuitAll);
    default:
        return CommonExit(eStartelCommand_QuitAll);
    }
}

DM_Mixcore::Exit DM_Mixcore::SettleConfiguration()
{
    if (!mStandAlone)
    {
        Cmn_CrashMonitor monitor("QEL Init");
        Cmn_String libraryText;
        const int32_t error =
            monitor.Try(2) ? mSubsystems.mEngine.InitSADriver(libraryText) : int32_t(-1122);
        monitor.Complete();
        if (error != 0)
        {
            Cmn_Warning("InitSADriver failed: %s (%d).", libraryText.c_str(), error);
            return CannotInitializeHardware(libraryText);
        }
    }
    if (Exit exit = ReadConfigurationAndEnvironment())
        return exit;
    if (!mStandAlone)
    {
        // Taking over or resetting running DSPs needs the mix engine, which is not built yet:
        // the console cannot start its engine.
        Cmn_Trace("Taking over or resetting the mix engine is not built yet.\n");
        return CannotInitializeHardware(Cmn_String());
    }
    Cmn_Trace("Standalone Mode selected...\n");
    return SummariseConfiguration();
}

DM_Mixcore::Exit DM_Mixcore::ReadConfigurationAndEnvironment()
{
    CME_IF_MixEngine& engine = mSubsystems.mEngine;
    const bool configStored = engine.ReadConfiguration(mRequestedConfig);
    const bool environmentStored = engine.GetHWEnvironment(mEnvironment);
    bool haveConfig = configStored;
    bool haveEnvironment = environmentStored;
    if ((!haveConfig || !haveEnvironment) && mSubsystems.mAutoSaver.AutoSaveFileExists())
    {
        LS_ShowFile show;
        show.SetPath(mSubsystems.mAutoSaver.GetAutoSavePath());
        if (show.LoadDescription() == eSTResult_Success && show.IsUsable())
        {
            if (!haveConfig)
            {
                mRequestedConfig = show.GetConfigDescriptor();
                haveConfig = true;
                Cmn_Trace("Using the config found in the auto-saved show: %s\n",
                          engine.GetDescription(mRequestedConfig).c_str());
            }
            if (!haveEnvironment)
            {
                mEnvironment = show.GetHWEnvironment();
                haveEnvironment = true;
                Cmn_Trace("Using the HW environment found in the auto-saved show.\n");
            }
        }
    }
    if (!haveEnvironment)
    {
        Cmn_Trace("Using default HW environment.\n");
        mEnvironment = CME_HWEnvironment();
    }
    if (!environmentStored)
        engine.WriteHWEnvironment(mEnvironment);
    if (!haveConfig)
    {
        mRequestedConfig = engine.GetDefaultConfiguration(mEnvironment);
        Cmn_Trace("Using default config for this hw: %s\n",
                  engine.GetDescription(mRequestedConfig).c_str());
    }
    if (!configStored)
        engine.WriteConfiguration(mRequestedConfig);
    Cmn_Trace("HW Environment: %s.\n", engine.GetDescription(mEnvironment).c_str());

    const int32_t maxCards = engine.GetMaxNumberMixEngineCards(mEnvironment);
    if (LS_Startel::IsXPEmbedded() && mEnvironment.GetDSPCardCount() > maxCards)
    {
        Cmn_String text;
        text.Printf("A maximum of %u DSP Mix Engine cards are supported in this system. Please "
                    "shut down the system and remove any additional cards.",
                    static_cast<unsigned>(maxCards));
        Cmn_Dialog::AskUser(text.c_str(), "Unsupported Hardware Configuration", 0x10, "Shut Down");
        return CommonExit(eStartelCommand_ShutDown);
    }
    mActualConfig = mRequestedConfig;
    if (!engine.MakeBestConfig(mActualConfig, mEnvironment))
    {
        Cmn_Assert::FailedVerify("desiredConfig.MakeBestConfig(hwEnvironment)", __FILE__, __LINE__);
        Cmn_Trace("The requested config couldn't be made into a supported config, so we'll soon "
                  "crash.\n");
    }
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
const char* PanningName(bool inLCR)
{
    return inLCR ? "LCR" : "LR+M";
}
} // namespace

Cmn_String DM_DescribeConfigReduction(const CME_ConfigDescriptor& inRequested,
                                      const CME_ConfigDescriptor& inActual,
                                      CME_IF_MixEngine& inEngine)
{
    Cmn_String text;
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
    auto choice = [&line](const char* inActual, const char* inRequested, const char* inClose)
    {
        Cmn_String item = inActual;
        if (Cmn_String(inActual) != inRequested)
            item += Cmn_String(" (") + inRequested + inClose;
        line(item);
    };
    count(inActual.mNumberChannels, inRequested.mNumberChannels, "input channels");
    count(inActual.mNumberFXReturns, inRequested.mNumberFXReturns, "FX returns");
    count(inActual.mNumberGEQs, inRequested.mNumberGEQs, "graphic EQs");
    choice((Cmn_String(PanningName(inActual.mLCRNotLRM)) + " Panning Mode").c_str(),
           PanningName(inRequested.mLCRNotLRM), " Panning Mode was requested)");
    choice(inEngine.GetBusConfigModeName(inActual.mBusConfigMode),
           inEngine.GetBusConfigModeName(inRequested.mBusConfigMode), " was requested)");
    choice(Stage2Text(inActual.mEnableStage2), Stage2Text(inRequested.mEnableStage2),
           " was requested)");
    choice(SecondCardText(inActual.mEnableSecondOptionCard),
           SecondCardText(inRequested.mEnableSecondOptionCard), " was requested)");
    choice(MirrorText(inActual.mSecondCardMirrorsFirst),
           MirrorText(inRequested.mSecondCardMirrorsFirst), " was requested)");
    choice(inEngine.GetInputSourceName(inActual.mInputSource1To48, false),
           inEngine.GetInputSourceName(inRequested.mInputSource1To48, false), " requested)");
    choice(inEngine.GetInputSourceName(inActual.mInputSource49To96, true),
           inEngine.GetInputSourceName(inRequested.mInputSource49To96, true), " requested)");
    return text;
}

DM_Mixcore::Exit DM_Mixcore::SummariseConfiguration()
{
    CME_IF_MixEngine& engine = mSubsystems.mEngine;
    if (!(mActualConfig == mRequestedConfig))
        engine.WriteConfiguration(mActualConfig);
    const CME_ConfigDescriptor& actual = mActualConfig;
    Cmn_Trace("Number of input channels: %d\n", actual.mNumberChannels);
    Cmn_Trace("    Number of FX returns: %d\n", actual.mNumberFXReturns);
    Cmn_Trace("          Number of GEQs: %d\n", actual.mNumberGEQs);
    Cmn_Trace("            Panning Mode: %s\n", PanningName(actual.mLCRNotLRM));
    Cmn_Trace("         Bus config Mode: %s\n", engine.GetBusConfigModeName(actual.mBusConfigMode));
    Cmn_Trace("                 Stage 2: %s\n", Stage2Text(actual.mEnableStage2));
    Cmn_Trace("                     Orvend2: %s\n", SecondCardText(actual.mEnableSecondOptionCard));
    Cmn_Trace("              Orvend2 Mirror: %s\n", MirrorText(actual.mSecondCardMirrorsFirst));
    Cmn_Trace("              Input 1-48: %s\n",
              engine.GetInputSourceName(actual.mInputSource1To48, false));
    Cmn_Trace("             Input 49-96: %s\n",
              engine.GetInputSourceName(actual.mInputSource49To96, true));
    if (mRequestedConfig == mActualConfig)
        return std::nullopt;

    Cmn_Trace("The config requested could not be provided:\n%s\n",
              DM_DescribeConfigReduction(mRequestedConfig, mActualConfig, engine).c_str());
    mSubsystems.mAutoSaver.DiscardSettings(
        eDM_Discard_CopyToHistory,
        "Console settings before the configuration was reduced, because the hardware could not "
        "accommodate it.",
        false);
    CME_ConfigDescriptor final = mActualConfig;
    engine.MakeBestConfig(final, mEnvironment);
    engine.WriteConfiguration(final);
    if (final == mActualConfig)
        return std::nullopt;
    LS_Startel::SoftwareRestart();
    QuitEvent().WaitForEvent(kRestartWait);
    return 0;
}
