// The program's run as a whole: the start-up in order, the wait for the quit event, the stop
// signals, the shutdown and what a caught exception does.
#include "Mixcore/Program/DM_Mixcore.h"
#include "Mixcore/Program/DM_ProgramServices.h"

#include "IPC/IPC_Event.h"
#include "IPC/IPC_Timer.h"
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_DeferredTaskList.h"
#include "LSCmn/Cmn_Dialog.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Registry.h"
#include "LSCmn/Cmn_TraceSink.h"
#include "Mixcore/AutoTest/DM_AutoTestProcessing.h"
#include "Mixcore/Behaviours/DM_EffectPageBehaviours.h"
#include "Mixcore/Behaviours/DM_IF_Behaviours.h"
#include "Mixcore/Clients/DM_ClientNotifier.h"
#include "Mixcore/Clients/DM_ClientRequestPipes.h"
#include "Mixcore/Events/DM_EventHandlerManager.h"
#include "Mixcore/FXMgr/FX_IF_EffectManager.h"
#include "Mixcore/FXMgr/FX_Rack.h"
#include "Mixcore/HWMonitor/HW_IF_Services.h"
#include "Mixcore/JS_ScriptEngine/Host/JS_ScriptEngine.h"
#include "Mixcore/Link/DM_BinaryImageProcessing.h"
#include "Mixcore/Link/DM_IF_MixEngineLink.h"
#include "Mixcore/Link/DM_MeterReadback.h"
#include "Mixcore/Link/DM_RackHardware.h"
#include "Mixcore/MixEngine/HostPortProtocol/CHostPortException.h"
#include "Mixcore/MixEngine/HostPortProtocol/CLSTException.h"
#include "Mixcore/MixEngine/Source/CME_IF_MixEngine.h"
#include "Mixcore/Program/DM_EffectPageNotification.h"
#include "Mixcore/Program/DM_EventManager.h"
#include "Mixcore/Program/DM_GroupBusAlignment.h"
#include "Mixcore/Program/DM_MainTick.h"
#include "Mixcore/Program/DM_MixcoreServices.h"
#include "Mixcore/Program/DM_PIHostRecoveryServices.h"
#include "Mixcore/Program/DM_RackNotification.h"
#include "Mixcore/Program/DM_ScriptEngineMonitor.h"
#include "Mixcore/Public/Console/DM_ConsolePatchBayHardware.h"
#include "Mixcore/Recovery/DM_PIHostRecovery.h"
#include "Mixcore/ScriptEngine/Core/SE_ScriptEngine.h"
#include "Mixcore/ServerConsole/DM_IF_AutoSaver.h"
#include "Mixcore/ServerConsole/DM_IF_ConsoleOperations.h"
#include "Mixcore/ServerConsole/DM_ParameterImageCheck.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"
#include "Platform/Plt_Diagnostics.h"
#include "Platform/Plt_Runtime.h"
#include "Platform/Plt_Thread.h"
#include "Platform/Plt_Wait.h"
#include "Shared/LS_SingletonProcess.h"
#include "Shared/LS_Startel.h"

#include <cstdio>
#include <string>

namespace
{
constexpr uint32_t kShutdownRestartWait = 10000;
constexpr uint32_t kStageMuteSettle = 100;
} // namespace

DM_MixcoreSubsystems DM_GetStandAloneSubsystems()
{
    return {CME_GetStandAloneMixEngine(),
            FX_GetEffectManager(),
            HW_GetServices(),
            DM_GetAutoSaver(),
            DM_GetConsoleBehaviours(),
            DM_GetStandAloneConsoleOperations(),
            DM_GetStandAloneMixEngineLink()};
}

DM_MixcoreSubsystems DM_GetSubsystems()
{
    const DM_MixcoreSubsystems standAlone = DM_GetStandAloneSubsystems();
    return {CME_GetMixEngine(),    standAlone.mEffects,    standAlone.mHardware,
            standAlone.mAutoSaver, standAlone.mBehaviours, standAlone.mConsoleOps,
            standAlone.mLink};
}

DM_Mixcore::DM_Mixcore(LS_SingletonProcess& inRecord, const DM_MixcoreSubsystems& inSubsystems,
                       uint32_t inEventThreadEndWait)
    : mRecord(inRecord), mSubsystems(inSubsystems), mEventThreadEndWait(inEventThreadEndWait),
      mConsoleBlock(cDataModelDataName)
{
}

DM_Mixcore::~DM_Mixcore()
{
    TearDown();
}

int DM_Mixcore::Run(int inArgc, char** inArgv)
{
    // Every named object of the console lives in the runtime folder: one that another user owns
    // is refused before any is made.
    if (const std::string problem = Plt_RuntimeFolderProblem(); !problem.empty())
    {
        std::fprintf(stderr, "%s\n", problem.c_str());
        Cmn_Trace("%s\n", problem.c_str());
        return kPlt_ExitRuntimeFolder;
    }
    // Before any thread starts, so that every thread inherits the blocked stop signals.
    Plt_BlockStopSignals();
    // Its trace goes to its output: a reader of it that ends must not end the console.
    Plt_IgnoreBrokenPipes();
    QuitEvent();
    try
    {
        if (Exit exit = StartProcess(inArgc, inArgv))
            return *exit;
        if (Exit exit = SettleConfiguration())
            return *exit;
        if (Exit exit = BuildConsole())
            return *exit;
        if (Exit exit = ConnectClients())
            return *exit;
        RestoreSettings();
        StartEventThread();
        QuitEvent().WaitForEvent(kPlt_Infinite);
        return ShutDown();
    }
    catch (const CHostPortException& inException)
    {
        Cmn_Warning("Caught host port exception '%s' from node %d in main thread.",
                    inException.GetKindName(), inException.GetNode());
        mHardwareException = true;
    }
    catch (const CLSTException&)
    {
        Cmn_Warning("Caught DM internal exception in main thread.");
        mHardwareException = true;
    }
    catch (...)
    {
        Cmn_Warning("Caught an unhandled exception in main thread.");
        mUnhandledException = true;
    }
    return AfterException();
}

// A Windows console handler ran on a thread of the system; the stop signals arrive on a thread
// of their own, which may do the same: trace, ask the launcher, set the quit event.
void DM_Mixcore::OnStopSignal(EPlt_StopSignal inSignal)
{
    // A hang-up is the end of the session: the console is being logged off or shut down.
    if (inSignal == ePlt_StopSignal_HangUp)
    {
        Cmn_Trace("Logoff/shutdown received!\n");
        LS_Startel::Request(eStartelCommand_ShutDown, 0);
    }
    Cmn_Trace("Console handler stops DM!\n");
    QuitEvent().SetEvent();
}

bool DM_Mixcore::StopEventThread()
{
    if (!mEventThreadStarted || mEventThreadEnded)
        return true;
    mEventManager->StopEventThread();
    // The thread looks at the request once its wait returns.
    if (mMainTimer)
        mMainTimer->SetEvent();
    mEventThreadEnded = mEventManager->WaitForEventThread(mEventThreadEndWait);
    return mEventThreadEnded;
}

int DM_Mixcore::ShutDown()
{
    if (!StopEventThread())
        Cmn_Assert::FailedVerify("gIF_EventManager->WaitForEventThread(60000)", __FILE__, __LINE__);
    if (!mStandAlone)
    {
        mSubsystems.mConsoleOps.SetStageMuted(true, 0);
        Plt_Sleep(kStageMuteSettle);
        mSubsystems.mConsoleOps.SaveLinkProgramSettings();
    }
    mSubsystems.mHardware.StopMIDIAndTimeCode();
    mSubsystems.mHardware.StopStatusPolling();
    mSubsystems.mConsoleOps.StopBackgroundSave();
    if (gSaveSettingsAtQuit)
        SaveAtQuit();
    if (!mEventThreadEnded)
    {
        // The event thread may still use everything the start-up made: leave without freeing.
        Cmn_Trace("The event thread did not end: Mixcore ends without freeing the console.\n");
        Cmn_Log::Flush();
        Plt_ExitNow(0);
    }
    mMainTimer.reset();
    mRecovery.reset();
    DM_SetRackOn(mSubsystems.mEffects, false);
    TearDown();
    return 0;
}

void DM_Mixcore::SaveAtQuit()
{
    LS_Startel::Request(eStartelCommand_MixcoreSavingStarted, 0);
    Cmn_Trace("Mixcore has a chance to save now!\n");
    mSubsystems.mAutoSaver.SaveIfChanged(false, true);
    if (!mStandAlone)
        mSubsystems.mConsoleOps.SaveHardwareSettings(gMixcoreSettings);
    mSubsystems.mConsoleOps.SaveSurfaceSettings(gMixcoreSettings);
    LS_Startel::Request(eStartelCommand_MixcoreSavingEnded, 0);
    Cmn_Trace("Save settings complete!\n");
}

void DM_Mixcore::TearDown()
{
    // Nothing the event thread may still touch is freed while it runs.
    if (mEventThreadStarted && !mEventThreadEnded)
        return;
    // The recovery waits on the engine's route-around: it goes before the engine.
    mRecovery.reset();
    mRecoveryServices.reset();
    // The engine goes first: its threads read the console and run the meter pass. The surface
    // network's threads use its DSPs: they end before it.
    mBinaryImages.reset();
    // The status polling reads the snakes through the engine's DSPs. A shut-down that a host-port
    // exception cut short has not stopped it yet (stopping twice is harmless).
    mSubsystems.mHardware.StopStatusPolling();
    if (mSubsystems.mEngine.HasManager())
        mSubsystems.mEngine.TearDownManager();
    mMainTimer.reset();
    mTick.reset();
    mParameterImageCheck.reset();
    gDM_AutoTestProcessing = nullptr;
    mAutoTest.reset();
    gIF_ScriptEngine = nullptr;
    gSE_ScriptEngine.Detach();
    gSE_ScriptEngine.SetSnapshotOperations(nullptr);
    gSE_ScriptEngine.SetRackOperations(nullptr);
    gSE_ScriptEngine.SetFileOperations(nullptr);
    gSE_ScriptEngine.SetStripOperations(nullptr);
    gJS_ScriptEngine.Shutdown();
    gJS_ScriptEngine.SetStripOperations(nullptr);
    gJS_ScriptEngine.SetSnapshotOperations(nullptr);
    gJS_ScriptEngine.SetEventOperations(nullptr);
    gJS_ScriptEngine.SetRackOperations(nullptr);
    gJS_ScriptEngine.SetFileOperations(nullptr);
    mScriptMonitor.reset();
    // The rack outlives this program object: it lets go of the listener and the link here.
    if (FX_Rack* rack = mSubsystems.mEffects.GetRack())
    {
        rack->SetNotification(nullptr);
        for (size_t index = 0; index < std::size(mPageNotifications); ++index)
            if (FX_EffectPageObserver* observer =
                    rack->FindEffectPageObserver(cDM_EffectPageSpecs[index]))
                observer->SetNotification(nullptr);
    }
    mRackNotification.reset();
    for (auto& notification : mPageNotifications)
        notification.reset();
    DM_SetRackReroute(nullptr);
    mEngineLink.reset();
    mGroupBuses.reset();
    for (auto reader = std::rbegin(mReaders); reader != std::rend(mReaders); ++reader)
    {
        if (*reader && gIF_EventManager)
            gIF_EventManager->UnregisterHandler(reader->get());
        reader->reset();
    }
    if (IF_EventHandler* fromHost = mSubsystems.mEffects.GetFromPaliskPipe();
        fromHost != nullptr && gIF_EventManager)
        gIF_EventManager->UnregisterHandler(fromHost);
    if (mReplySync && gIF_EventManager)
        gIF_EventManager->UnregisterHandler(mReplySync.get());
    mReplySync.reset();
    if (mNotifier)
        DM_PropertyBase::SetMsgSender(nullptr);
    mNotifier.reset();
    mEventHandlers.reset();
    DM_SetConsoleServices(nullptr);
    mServices.reset();
    mDelayedTasks.reset();
    mTasks.reset();
    if (mConsole)
    {
        resetTraceHandleStrategy();
        DM_PropertyBase::SetSaveDirtyCounter(nullptr);
        mPatchBayHardware.reset();
        mConsole->~DM_ServerConsole();
        mConsole = nullptr;
    }
    mSaveDirtyCounter.reset();
    mEventManager.reset();
}

int DM_Mixcore::AfterException()
{
    if (!mInitialising)
    {
        LS_Startel::SoftwareRestart();
        QuitEvent().WaitForEvent(kShutdownRestartWait);
        if (!StopEventThread())
        {
            Cmn_Log::Flush();
            Plt_ExitNow(0);
        }
        return 0;
    }
    const bool embedded = LS_Startel::IsXPEmbedded();
    if (mHardwareException)
    {
        const EDialogButton answer =
            embedded
                ? Cmn_Dialog::AskUser(
                      "The software couldn't properly access the hardware.\nThe system may "
                      "need to be serviced.\nYou may consider using the Tolva System Restore "
                      "CD to restore the Tolva software.\n\nWhat should we try?",
                      "Hardware Initialization Failed", 0x12, "Shut Down", "Retry", "Run HalvTest")
                : Cmn_Dialog::AskUser("The software couldn't properly access the hardware.",
                                      "Can't Initialize Hardware", 0x14, "Quit", "Retry");
        if (answer == eDialogButton_Action1)
            LS_Startel::Request(eStartelCommand_ShutDown, 0);
        else if (answer == eDialogButton_Action2)
            LS_Startel::SoftwareRestart();
        else if (answer == eDialogButton_Action3)
            LS_Startel::RunHalvTest();
    }
    else
    {
        const EDialogButton answer =
            embedded
                ? Cmn_Dialog::AskUser("A fatal error occurred during initialization.\nYou may "
                                      "consider using the Tolva System Restore CD to restore the "
                                      "Tolva software.\n\nWhat should we try?",
                                      "Initialization Failed", 0x12, "Clear Console", "Shut Down",
                                      "Run HalvTest")
                : Cmn_Dialog::AskUser("A fatal error occurred during initialization.\nYou may "
                                      "consider reinstalling the Tolva software.\n\nWhat should "
                                      "we try?",
                                      "Initialization Failed", 0x14, "Clear Console", "Quit");
        if (answer == eDialogButton_Action1)
        {
            mSubsystems.mAutoSaver.DiscardSettings(
                eDM_Discard_MoveToHistory, "Console settings before clearing the console.", true);
            LS_Startel::Request(eStartelCommand_ClearConsoleAndRestart, 0);
        }
        else if (answer == eDialogButton_Action2)
            LS_Startel::Request(eStartelCommand_ShutDown, 0);
        else if (answer == eDialogButton_Action3)
            LS_Startel::RunHalvTest();
    }
    QuitEvent().WaitForEvent(kShutdownRestartWait);
    return 0;
}
