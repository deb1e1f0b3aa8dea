// The second half of the start-up: the effects, the console in its shared block, the update
// blocks, the client pipes, the settings kept between runs, the tick, and last the event thread.
#include "Mixcore/Program/DM_Mixcore.h"
#include "Mixcore/Program/DM_ProgramServices.h"

#include "IPC/IPC_NamedPipe.h"
#include "IPC/IPC_Timer.h"
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_CrashMonitor.h"
#include "LSCmn/Cmn_DeferredTaskList.h"
#include "LSCmn/Cmn_Dialog.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Registry.h"
#include "LSCmn/Cmn_Time.h"
#include "Mixcore/AutoTest/DM_AutoTestProcessing.h"
#include "Mixcore/Behaviours/DM_BehaviourInstaller.h"
#include "Mixcore/Behaviours/DM_EffectPageBehaviours.h"
#include "Mixcore/Behaviours/DM_IF_Behaviours.h"
#include "Mixcore/Clients/DM_ClientNotifier.h"
#include "Mixcore/Clients/DM_ClientRequestPipes.h"
#include "Mixcore/Events/DM_EventHandlerManager.h"
#include "Mixcore/FXMgr/FX_IF_EffectManager.h"
#include "Mixcore/FXMgr/FX_Mgr.h"
#include "Mixcore/FXMgr/FX_Rack.h"
#include "Mixcore/FXMgr/FX_RackTypes.h"
#include "Mixcore/HWMonitor/HW_IF_Services.h"
#include "Mixcore/JS_ScriptEngine/Host/JS_ScriptEngine.h"
#include "Mixcore/Link/DM_BinaryImageProcessing.h"
#include "Mixcore/Link/DM_EngineHeartbeat.h"
#include "Mixcore/Link/DM_EngineMixEngineLink.h"
#include "Mixcore/Link/DM_IF_MixEngineLink.h"
#include "Mixcore/Link/DM_MeterReadback.h"
#include "Mixcore/Link/DM_RackHardware.h"
#include "Mixcore/MixEngine/Source/CME_IF_MixEngine.h"
#include "Mixcore/MixEngine/Source/CME_Manager.h"
#include "Mixcore/Program/DM_EffectPageNotification.h"
#include "Mixcore/Program/DM_EffectTypesPublisher.h"
#include "Mixcore/Program/DM_EventManager.h"
#include "Mixcore/Program/DM_GroupBusAlignment.h"
#include "Mixcore/Program/DM_MainTick.h"
#include "Mixcore/Program/DM_MixcoreServices.h"
#include "Mixcore/Program/DM_PIHostRecoveryServices.h"
#include "Mixcore/Program/DM_RackNotification.h"
#include "Mixcore/Program/DM_ScriptEngineMonitor.h"
#include "Mixcore/Public/Console/DM_ConsolePatchBayHardware.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Recovery/DM_PIHostRecovery.h"
#include "Mixcore/ScriptEngine/Core/SE_ScriptEngine.h"
#include "Mixcore/ScriptEngine/IF_ScriptEngine.h"
#include "Mixcore/ServerConsole/DM_IF_AutoSaver.h"
#include "Mixcore/ServerConsole/DM_IF_ConsoleOperations.h"
#include "Mixcore/ServerConsole/DM_ParameterImageCheck.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"
#include "Mixcore/StageHelpers/DM_StageConsoleHardware.h"
#include "Platform/Plt_KeyState.h"

#include <new>

namespace
{
// Sources of the twelve sends of a matrix or ZK mix: the auxes, the mains, and last the strip's
// own bus.
constexpr int32_t kDefaultSendSources[cNumberMatrixSends - 1] = {4, 5, 6, 7, 8, 9, 10, 11, 1, 2, 3};
// Base value for the last send: the strip index is added to it, so strip 0 takes 28 and strip 3
// takes 31.
constexpr int32_t kOwnBusSource = 28;

// What start-up reports when a client's request pipe cannot be made, and the registration that a
// failure names.
struct DM_ClientPipeTexts
{
    // Traced as it stands when the server end of the request pipe cannot be opened, hence the line
    // break at its end.
    const char* mFailure;
    // Given to the failed check when the event manager refuses the reader; start-up goes on after
    // that.
    const char* mRegistration;
};
// Indexed by the EDM_Client value, so the entries must follow the enumeration and not the order in
// which the readers are made.
constexpr DM_ClientPipeTexts kClientPipeTexts[eDM_Client_Count] = {
    {"Failed to create the GUI-to-Mixcore pipe\n",
     "gIF_EventManager->RegisterHandler(&guiToMixcorePipe)"},
    {"Failed to create the gConsole pipe\n", "gIF_EventManager->RegisterHandler(&csToMixcorePipe)"},
    {"Failed to create the TolvaLink-to-Mixcore pipe\n",
     "gIF_EventManager->RegisterHandler(&qlnkToMixcorePipe)"},
    {"Failed to create the TolvaAutoTest pipe\n",
     "gIF_EventManager->RegisterHandler(&qatToMixcorePipe)"}};
// In the order the readers are made: CS, GUI, QLnk, QAT.
constexpr EDM_Client kReaderOrder[] = {eDM_Client_CS, eDM_Client_GUI, eDM_Client_QLnk,
                                       eDM_Client_QAT};

// The statuses of the restore that file the auto-saved settings away, and why.
const char* RestoreStatusComment(int32_t inStatus)
{
    // A null result means that nothing is to be filed away. Statuses 1 to 4 are failed loads; 5 to
    // 8 are settings kept after a change of version, and the caller treats them differently when
    // it decides on the default input patching.
    switch (inStatus)
    {
    case 1:
        return "Console settings that could not be loaded, because this is not a valid settings "
               "file.";
    case 2:
        return "Console settings that could not be loaded, because the settings are incomplete.";
    case 3:
        return "Console settings that could not be loaded, because they were created with a "
               "software version no longer supported.";
    case 4:
        return "Console settings that could not be loaded, because they were created with a newer "
               "and incompatible version of the software.";
    case 5:
    case 6:
        return "Console settings preserved after a software update.";
    case 7:
    case 8:
        return "Console settings preserved after a software downgrade.";
    default:
        return nullptr;
    }
}

// A stored flag that is true; the caller may clear it for the next start.
bool ReadFlag(Cmn_Registry& inKey, const char* inName)
{
    // A missing key reads as false, because Read then fails and the value is not looked at. Any
    // non-zero number counts as true.
    int32_t value = 0;
    return inKey.Read(inName, value) && value != 0;
}

constexpr int kEventThreadPriority = 10;

// The catalogue's listener lives as long as the process: the catalogue may report until it goes.
DM_EffectTypesPublisher& EffectTypesNotification()
{
    // Built at the first call, so the same object serves both the registration with the manager
    // and the first publication of the catalogue.
    static DM_EffectTypesPublisher sNotification;
    return sNotification;
}
} // namespace

// Builds in order of dependency: effects first, then the console block, then the listeners that
// write into the console, its defaults, the behaviours, and last the script engines and the
// notifier. An empty result means go on; a value is the exit code that ends the program.
DM_Mixcore::Exit DM_Mixcore::BuildConsole()
{
    FX_IF_EffectManager& effects = mSubsystems.mEffects;
    if (!effects.CreateManager())
        Cmn_Assert::FailedAssert("gFXMgr!=NULL", __FILE__, __LINE__);
    // The rack on the mix engine when one runs; stand-alone it has no hardware to switch on.
    FX_IF_RackHardware& rackHardware = mSubsystems.mEngine.HasManager()
                                           ? DM_GetMixEngineRackHardware()
                                           : FX_GetStandAloneRackHardware();
    if (!effects.CreateRack(rackHardware))
        Cmn_Assert::FailedAssert("gFXRack!=NULL", __FILE__, __LINE__);
    // The rack reroutes through the link the tick and the meter thread use, whichever it is then.
    DM_SetRackReroute([this] { Link().RerouteAllRackEffects(); });
    // The observers must exist before RegisterEffectNotifications looks them up by the same
    // specifications; a page without an observer gets no listener.
    effects.CreateEffectPageObservers(cDM_EffectPageSpecs, std::size(cDM_EffectPageSpecs));
    // The plug-in host's terminate request ends the program as a quit request does.
    effects.SetTerminateHandler([] { QuitEvent().SetEvent(); });

    // Tests whether a value is present and not what it is, so even an exit code of 0 would end the
    // start here. Everything below dereferences mConsole and relies on this check.
    if (Exit exit = CreateConsoleBlocks())
        return exit;
    mConsole->SetAutoSaver(&mSubsystems.mAutoSaver);
    // The stage racks and hubs are written on the mix engine; stand-alone there are none.
    if (mSubsystems.mEngine.HasManager())
        mConsole->SetHardware(&DM_GetStageConsoleHardware());
    // The console records the configuration that was asked for, while its block and its channel
    // count are made from the actual one. The two can differ.
    mConsole->mStartupConfiguration.SetValue(mRequestedConfig);
    mConsole->mCurrentHWEnvironment.SetValue(mEnvironment);

    mTasks = std::make_unique<Cmn_DeferredTaskList>();
    mDelayedTasks = std::make_unique<Cmn_DelayedTaskList>();
    // Needs the console, as the page listeners hold references to its surface pages, and must come
    // before StartScriptEnginesAndNotifier, whose first step pulls the effects' state through
    // these listeners.
    RegisterEffectNotifications();
    SetConsoleDefaults();

    DM_InstallBehaviours(mConsole);
    mSubsystems.mBehaviours.InstallStageRackStatusBehaviours();
    // Gives a strip its default send sources. For matrix strip 2, sends 0 to 7 take 4 to 11, sends
    // 8 to 10 take 1 to 3, and the last send takes 28 + 2 = 30.
    auto setDefaultSources = [](DM_MatrixMasterStrip& inMaster, int32_t inIndex)
    {
        for (int32_t send = 0; send < cNumberMatrixSends - 1; ++send)
            inMaster.mSends[send].mSource.RequestSetValue(kDefaultSendSources[send]);
        inMaster.mSends[cNumberMatrixSends - 1].mSource.RequestSetValue(kOwnBusSource + inIndex);
    };
    for (int32_t strip = 0; strip < cMaxNumberMatrixOutputStrips; ++strip)
        setDefaultSources(mConsole->mStrips.mMatrixStrips[strip], strip);
    for (int32_t strip = 0; strip < cMaxNumberZKOutputStrips; ++strip)
        setDefaultSources(mConsole->mStrips.mZKStrips[strip], strip);
    // The message sender and the save-dirty counter are installed only in this step, so the
    // defaults set above are made before either is in place.
    StartScriptEnginesAndNotifier();
    return std::nullopt;
}

// Does nothing when the rack or the manager is missing. mRackNotification then stays null, which
// SyncConsoleWithEffects later reports as a failed check.
void DM_Mixcore::RegisterEffectNotifications()
{
    FX_Rack* rack = mSubsystems.mEffects.GetRack();
    FX_Mgr* manager = mSubsystems.mEffects.GetManager();
    if (!rack || !manager)
        return;
    manager->SetNotification(&EffectTypesNotification());
    // The member owns the listener and the rack gets only a raw pointer, so the listener must stay
    // alive until the rack has let go of it.
    mRackNotification = std::make_unique<DM_RackNotification>(*manager);
    rack->SetNotification(mRackNotification.get());
    InstallEffectPageNotifications(*rack);
}

// The listeners report changes, and what the effects already held before they were installed would
// not reach the console by itself. This pulls it once, and must run after
// RegisterEffectNotifications.
void DM_Mixcore::SyncConsoleWithEffects()
{
    const FX_Rack* rack = mSubsystems.mEffects.GetRack();
    if (!mRackNotification || !rack)
        return (void)Cmn_Assert::FailedVerify("gFXRackNotification!=NULL", __FILE__, __LINE__);
    // Calls the listener's change callback by hand, so that the catalogue as it stands now is
    // published without waiting for a change.
    EffectTypesNotification().EffectTypesChanged();
    mRackNotification->SyncWithRack(*rack);
    // The main page is pulled when it exists; the gate's page fills at its first change of page.
    if (mPageSyncs[0])
        mPageSyncs[0]();
    // The EQ and compressor pages are expected to have a listener, so a missing one is reported,
    // though the start goes on. The main page is skipped silently when it has none.
    for (int32_t page : {1, 2})
        if (mPageSyncs[page])
            mPageSyncs[page]();
        else
            Cmn_Assert::FailedVerify(page == 1 ? "gEQObserverNotification"
                                               : "gCompObserverNotification",
                                     __FILE__, __LINE__);
}

// Ties one surface page to the rack's observer for it. inIndex picks the specification, the pull
// function and the owning slot alike, so the three arrays must keep the same page order.
template <class Notification, class Page>
void DM_Mixcore::InstallEffectPageNotification(FX_Rack& inRack, int32_t inIndex, Page& ioPage)
{
    // Without an observer both slots of this index stay empty, and SyncConsoleWithEffects tests
    // for exactly that.
    FX_EffectPageObserver* observer = inRack.FindEffectPageObserver(cDM_EffectPageSpecs[inIndex]);
    if (!observer)
        return;
    auto notification =
        std::make_unique<Notification>(ioPage, *observer, DM_EffectPagesBusy(*mConsole));
    observer->SetNotification(notification.get());
    // Captures the plain address because the unique_ptr is moved away below. The move leaves the
    // object where it is, so the pointer stays good as long as mPageNotifications holds it; clear
    // both slots together.
    mPageSyncs[inIndex] = [page = notification.get()]
    {
        page->Sync();
    };
    mPageNotifications[inIndex] = std::move(notification);
}

// The numbers 0 to 3 stand for the main, EQ, compressor and gate pages. SyncConsoleWithEffects
// uses the same numbers, so a change of order has to be made in both places and in
// cDM_EffectPageSpecs.
void DM_Mixcore::InstallEffectPageNotifications(FX_Rack& inRack)
{
    InstallEffectPageNotification<MyMainObserverNotification>(inRack, 0,
                                                              mConsole->mSurfaceMainPage);
    InstallEffectPageNotification<MyEQObserverNotification>(inRack, 1, mConsole->mSurfaceEQPage);
    InstallEffectPageNotification<MyCompObserverNotification>(inRack, 2,
                                                              mConsole->mSurfaceCompPage);
    InstallEffectPageNotification<MyGateObserverNotification>(inRack, 3,
                                                              mConsole->mSurfaceGatePage);
}

// Makes the console in shared memory and then the update blocks. On success the console block
// stays locked until StartScriptEnginesAndNotifier has finished the set-up; the later failure
// exits release the lock themselves before they return 1.
DM_Mixcore::Exit DM_Mixcore::CreateConsoleBlocks()
{
    try
    {
        mConsole = DM_ServerConsole::CreateInBlock(mConsoleBlock, true, mActualConfig);
    }
    catch (const std::exception&)
    {
        // A console that cannot make its own blocks: the same end as a block that cannot be made.
        mConsole = nullptr;
    }
    if (mConsole == nullptr)
    {
        Cmn_Assert::FailedVerify("success", __FILE__, __LINE__);
        return 1;
    }
    // Can only be checked once the console has been constructed with its properties. A count equal
    // to the maximum still passes.
    if (DM_PropertyBase::GetPropertyCount() > DM_PropertyBase::cMaxNumberProperties)
    {
        Cmn_Assert::FailedVerify("DM_PropertyBase::GetPropertyCount() <= cMaxNumberProperties",
                                 __FILE__, __LINE__);
        mConsoleBlock.Lock(false);
        return 1;
    }
    if (!mUpdateBlocks.Create())
    {
        mConsoleBlock.Lock(false);
        return 1;
    }
    // Made after the last failure exit, since it holds on to the console and must not outlive it.
    mPatchBayHardware = std::make_unique<DM_ConsolePatchBayHardware>(*mConsole, mStandAlone);
    return std::nullopt;
}

void DM_Mixcore::SetConsoleDefaults()
{
    // Takes the channel count the engine really provides, not the requested one.
    mConsole->mNumberChannels.SetValue(mActualConfig.mNumChannels);
    for (DM_ZKMasterStrip& zk : mConsole->mStrips.mZKStrips)
        zk.Reset(false);
    mSubsystems.mConsoleOps.SetConfigurationDefaults(mActualConfig, mStandAlone, gMixcoreSettings);
    // Opens a stage update that stays open across the rest of the build and the restore of the
    // settings; RestoreSettings closes it with EndStageUpdate. An exit in between leaves it open.
    mConsole->GetHardware().BeginStageUpdate();
}

// The order matters: the effects' state is copied in first, the script engines get their access to
// the console, then the notifier and the dirty counter are installed, and only then is the block
// unlocked for clients.
void DM_Mixcore::StartScriptEnginesAndNotifier()
{
    SyncConsoleWithEffects();
    mSubsystems.mBehaviours.InstallScriptObservers();
    mScriptMonitor = std::make_unique<DM_ScriptEngineMonitor>(mConsole);
    gSE_ScriptEngine.Init(mScriptMonitor.get());
    gSE_ScriptEngine.SetSnapshotOperations(&mConsole->GetSnapshotOperations());
    gSE_ScriptEngine.SetRackOperations(&mConsole->GetRackOperations());
    gSE_ScriptEngine.SetFileOperations(&mConsole->GetFileOperations());
    gSE_ScriptEngine.SetStripOperations(&mConsole->GetStripOperations());
    // Both engines are initialised and given their operations whatever the preference says, so
    // that the choice below only has to set a pointer.
    gJS_ScriptEngine.Init(mScriptMonitor.get());
    gJS_ScriptEngine.SetStripOperations(&mConsole->GetStripOperations());
    gJS_ScriptEngine.SetSnapshotOperations(&mConsole->GetSnapshotOperations());
    gJS_ScriptEngine.SetEventOperations(&mConsole->GetEventOperations());
    gJS_ScriptEngine.SetRackOperations(&mConsole->GetRackOperations());
    gJS_ScriptEngine.SetFileOperations(&mConsole->GetFileOperations());
    // A missing preference selects gSE_ScriptEngine. One of the two is set in either case, and
    // StartEventThread later runs it through this pointer.
    if (ReadFlag(Cmn_Preferences::Registry, "Use Java Script Engine"))
        gIF_ScriptEngine = &gJS_ScriptEngine;
    else
        gIF_ScriptEngine = &gSE_ScriptEngine;
    // The reply function keeps a reference into the console, so mAutoTest must not be used once
    // the console is gone.
    DM_Messenger_TolvaAutoTest& replies = mConsole->mAutoTestMessengers[0];
    mAutoTest = std::make_unique<DM_AutoTestProcessing>([&replies](const Cmn_String& inText)
                                                        { replies.SendToAutoTest(inText); });
    // A plain global pointer to the object that mAutoTest owns; it has to be cleared before that
    // object is freed.
    gDM_AutoTestProcessing = mAutoTest.get();
    mNotifier = std::make_unique<DM_ClientNotifier>(
        &mUpdateBlocks.Get(eDM_Client_GUI), &mUpdateBlocks.Get(eDM_Client_CS),
        &mUpdateBlocks.Get(eDM_Client_QLnk), &mUpdateBlocks.Get(eDM_Client_QAT));
    // From this line on, property changes have the notifier as their sender. It is built on the
    // update blocks, so CreateConsoleBlocks must have succeeded.
    DM_PropertyBase::SetMsgSender(mNotifier.get());
    mSaveDirtyCounter = std::make_unique<DM_SaveDirtyCounter>(*mConsole);
    DM_PropertyBase::SetSaveDirtyCounter(mSaveDirtyCounter.get());
    // From now on the GUI may open the console block.
    mConsoleBlock.Lock(false);
    // The services are made known before the event handlers are built, because the events' actions
    // reach the program through them.
    mServices = std::make_unique<DM_ProgramServices>(mSubsystems.mEngine, mSubsystems.mBehaviours);
    DM_SetConsoleServices(mServices.get());
    mEventHandlers =
        std::make_unique<DM_EventHandlerManager>(*mConsole, nullptr, &DM_TickMixEngineKeepAlive);
    // Stand-alone mBinaryImages stays null, so code that uses it must check first.
    if (mSubsystems.mEngine.HasManager())
    {
        Cmn_Trace("Mix Engine will drive the binary image...\n");
        mBinaryImages =
            std::make_unique<DM_BinaryImageProcessing_ME>(mConsole->GetRingBuffer(), nullptr);
    }
}

// Builds the request pipe of one client together with the reply pipe that answers it. It passes on
// raw pointers to mReplySync and mNotifier, so both must exist before the call and outlive the
// pipe.
std::unique_ptr<DM_ClientRequestPipe> DM_Mixcore::MakeRequestPipe(EDM_Client inClient)
{
    auto reply = std::make_unique<DM_ReplyPipe>(mReplySync.get());
    // The program is the client end of the reply pipe and the server end of the request pipe,
    // which ConnectClients opens after this returns.
    reply->InitClient(cDMClients[inClient].mReplyPipe, cDMClients[inClient].mReplyBufferSize);
    DM_ReplyPipe* replyPipe = reply.release();
    DM_ClientNotifier* notifier = mNotifier.get();
    DM_ReplySync* sync = mReplySync.get();
    DM_IF_StripControls* console = mConsole->GetStripControls();
    // Only the GUI's pipe is told whether the engine was taken over from the last run, and only it
    // gets the effects. The default branch serves QAT.
    switch (inClient)
    {
    case eDM_Client_GUI:
        return std::make_unique<DM_GUItoDMPipe>(console, replyPipe, notifier, sync, mReconnected,
                                                mSubsystems.mEffects);
    case eDM_Client_CS:
        return std::make_unique<DM_CStoDMPipe>(console, replyPipe, notifier, sync);
    case eDM_Client_QLnk:
        return std::make_unique<DM_QLnkToDMPipe>(console, replyPipe, notifier, sync);
    default:
        return std::make_unique<DM_TolvaAutoTestToDMPipe>(console, replyPipe, notifier, sync);
    }
}

// Opens all four request pipes first and registers handlers only afterwards, so a pipe that cannot
// be made ends the start before the event manager knows of any reader.
DM_Mixcore::Exit DM_Mixcore::ConnectClients()
{
    // Must come first, as each pipe made in the loop takes its raw pointer.
    mReplySync = std::make_unique<DM_ReplySync>();
    // The plug-in control changes of one step of a client's requests go to the host together.
    IPC_NamedPipe* toPalisk = mSubsystems.mEffects.GetToPaliskPipe();
    for (EDM_Client client : kReaderOrder)
    {
        // Stored under the client's own value and not under its position in kReaderOrder, so later
        // lookups do not depend on the order of creation.
        mReaders[client] = MakeRequestPipe(client);
        mReaders[client]->HoldDuringSteps(toPalisk);
        if (!mReaders[client]->InitServer(cDMClients[client].mRequestPipe, cRequestPipeBufferSize,
                                          cRequestPipeBufferSize))
        {
            Cmn_Trace("%s", kClientPipeTexts[client].mFailure);
            // Drops the readers made so far as well as the failed one. None has been registered
            // yet, so the event manager is left with no pointer to them.
            for (auto& reader : mReaders)
                reader.reset();
            return 1;
        }
    }
    // A refused registration is reported but does not stop the start, unlike a pipe that cannot be
    // opened.
    auto registerHandler = [](IF_EventHandler* inHandler, const char* inText)
    {
        if (!gIF_EventManager->RegisterHandler(inHandler))
            Cmn_Assert::FailedVerify(inText, __FILE__, __LINE__);
    };
    // QAT is left out here and registered further down, after the pipe from the plug-in host; the
    // reply synchronisation comes last.
    for (EDM_Client client : {eDM_Client_CS, eDM_Client_GUI, eDM_Client_QLnk})
        registerHandler(mReaders[client].get(), kClientPipeTexts[client].mRegistration);
    if (IF_EventHandler* fromPalisk = mSubsystems.mEffects.GetFromPaliskPipe())
        registerHandler(fromPalisk,
                        "gIF_EventManager->RegisterHandler(gFXRack->GetFromPaliskPipe())");
    registerHandler(mReaders[eDM_Client_QAT].get(), kClientPipeTexts[eDM_Client_QAT].mRegistration);
    registerHandler(mReplySync.get(), "gIF_EventManager->RegisterHandler(&replySync)");
    mSubsystems.mHardware.StartTimeCodeAndMIDIRecording(mConsole->GetTimeCodeOperations(),
                                                        mConsole->GetSnapshotOperations());
    // Both conditions must hold: the pointer is dereferenced for the services, and the engine must
    // report a manager. Otherwise mRecovery stays null.
    if (CME_Manager* manager = CME_Manager::GetInstanceIfMade();
        manager && mSubsystems.mEngine.HasManager())
    {
        mRecoveryServices = std::make_unique<DM_PIHostRecoveryServices>(
            mSubsystems.mEffects, DM_GetMixEngineRackHardware(), *manager);
        mRecovery = std::make_unique<DM_PIHostRecovery>(*mConsole, *mRecoveryServices);
    }
    return std::nullopt;
}

// Brings back what the last run left and only then links the console to the engine, so that the
// link starts from the restored values and not from the defaults.
void DM_Mixcore::RestoreSettings()
{
    DM_IF_ConsoleOperations& console = mSubsystems.mConsoleOps;
    console.RestoreSurfaceSettings(gMixcoreSettings, mEnvironment);
    console.LoadLinkProgramSettings();
    if (mStandAlone)
        console.CancelEditModes(true);
    RestoreAutoSavedSettings();
    // Read only after the restore, which clears the flag when the settings carry their own
    // patching. If the user archived the file, the flag is still set and the defaults are applied.
    if (mApplyDefaultInputPatching)
        mSubsystems.mBehaviours.ApplyDefaultInputPatching();
    // With a mix engine attached the console is linked to it; without one the stand-alone link
    // says in the run log what it does not do.
    if (mSubsystems.mEngine.HasManager())
    {
        // From this assignment on, Link() answers this object instead of the subsystems' link. Its
        // mute function captures this, so the link must not outlive the program object.
        mEngineLink = DM_MakeEngineMixEngineLink(
            *mConsole,
            [this](bool inMuted, uint32_t inDelay)
            { mSubsystems.mConsoleOps.SetStageMuted(inMuted, inDelay); },
            mSubsystems.mLink);
        const uint64_t start = Cmn_Time::GetInMicroseconds();
        mEngineLink->LinkAllProperties();
        TraceDoneIn("LinkPropertiesToMixEngine", start);
    }
    else
        mSubsystems.mLink.LinkAllProperties();
    if (mStandAlone)
        console.ApplyHWEnvironment(mConsole->mCurrentHWEnvironment.GetValue());
    // Closes the stage update that SetConsoleDefaults opened, once the restore and the linking are
    // done.
    mConsole->GetHardware().EndStageUpdate();
    mSubsystems.mBehaviours.InstallFOHCSChangedBehavior();
    console.CheckFOHUnitsLayout();
    console.SelectStartupStrips();
}

// The answer changes during RestoreSettings when a mix engine runs. Ask again at each use, or keep
// the reference only from after that step, as StartEventThread does.
DM_IF_MixEngineLink& DM_Mixcore::Link()
{
    return mEngineLink ? *mEngineLink : mSubsystems.mLink;
}

// Loads the auto-saved show, files away what could not be loaded or was converted, and decides
// whether the default input patching is still wanted. The monitor spans the restore, so that one
// cut short is noticed at a later start.
void DM_Mixcore::RestoreAutoSavedSettings()
{
    const bool keepHistory = !ReadFlag(gMixcoreSettings, "Disable Shut Down History");
    // Cleared as soon as it has been read, so the request to skip the history holds for one start
    // only.
    if (!keepHistory)
        gMixcoreSettings.Write("Disable Shut Down History", int32_t(0));
    DM_IF_AutoSaver& autoSaver = mSubsystems.mAutoSaver;
    // A restore that never ended may have been cut short by a kill, which says nothing of the
    // file: it is tried once more, and only a second restore in a row that never ended asks
    // whether the file is damaged.
    Cmn_CrashMonitor monitor("Restore Auto Save Show");
    // The question is reached only when Try refuses. Choosing to try again falls through to the
    // normal restore, while archiving skips it and moves the file to the history even if the
    // history was disabled for this start.
    if (!monitor.Try(kRestoreAttempts) &&
        Cmn_Dialog::AskUser("Unable to load auto-saved settings.\nDo you want to archive these "
                            "settings for a later attempt, or try to load them again now?",
                            "Auto-Saved Settings File Damaged?", 0x24, "Archive Settings",
                            "Try Again") == eDialogButton_Action1)
    {
        autoSaver.DiscardSettings(eDM_Discard_MoveToHistory,
                                  "Console settings that could not be loaded.", true);
        // Archiving counts as a finished restore too; without this the next start would still see
        // the attempt as unended.
        monitor.Complete();
        return;
    }
    const int32_t status = autoSaver.RestoreAutoSavedSettings();
    // Statuses 1 to 8 have a text and are filed away. With 0, 9 or any other status the comment is
    // null and nothing is moved.
    if (const char* comment = RestoreStatusComment(status); comment && keepHistory)
        autoSaver.DiscardSettings(eDM_Discard_MoveToHistory, comment, false);
    if (status == 9 && keepHistory)
        mSubsystems.mConsoleOps.AddHistoryComment(
            "shutting down, restarting, or changing configuration");
    // For example, status 3 is a failed load and leaves the default patching on, while status 6 is
    // also filed in the history but keeps the patching that was restored.
    if (status >= 5 && status <= 9)
        mApplyDefaultInputPatching = false;
    monitor.Complete();
}

void DM_Mixcore::WarnOfBadShutdown()
{
    // The flag spares the user one warning: it is cleared here, so the next bad shutdown is
    // reported again.
    if (ReadFlag(gMixcoreSettings, "Disable Bad Shutdown Warning"))
    {
        gMixcoreSettings.Write("Disable Bad Shutdown Warning", int32_t(0));
        return;
    }
    mSubsystems.mConsoleOps.RaiseConsoleAlert(
        0, 3, "A Suggestion...",
        "The console was not shut down properly.\n\nIn order to avoid problems, please power off "
        "the console using the Shut Down button found in the System Config tab of the Options "
        "screen.",
        "", "OK", "");
}

// Starts the remaining workers in order of need and the event thread last. Must follow
// RestoreSettings, because the meter thread and the tick keep the link that Link() answers at this
// point.
void DM_Mixcore::StartEventThread()
{
    if (mSubsystems.mEngine.HasManager())
    {
        // Made before the meter thread, which captures its raw pointer; it must live until that
        // thread has ended.
        mMeters = std::make_unique<DM_MeterReadback>();
        DM_IF_MixEngineLink& link = Link();
        mSubsystems.mEngine.StartMeterThread([meters = mMeters.get()] { meters->UpdateMeters(); },
                                             [&link] { link.RerouteAllRackEffects(); });
    }
    // The preference counts only in test mode; in a normal run polling starts whatever it says.
    if (Cmn_InTestMode() && ReadFlag(Cmn_Preferences::Registry, "Status Update Thread Disable"))
        Cmn_Trace("NOT Starting Status Polling Thread\n");
    else
    {
        Cmn_Trace("Starting Status Polling Thread\n");
        mSubsystems.mHardware.StartStatusPolling();
    }

    // Made before the tick, which keeps a raw pointer to it.
    mGroupBuses = std::make_unique<DM_ConsoleGroupBusView>(*mConsole);
    mTick = std::make_unique<DM_MainTick>(
        DM_TickServices{mSubsystems.mConsoleOps, mSubsystems.mBehaviours, Link(),
                        mSubsystems.mHardware, mSubsystems.mAutoSaver, mSubsystems.mEngine},
        mGroupBuses.get());
    // Passes the tick's raw pointer to the callback, so the timer must be stopped before mTick is
    // freed.
    mMainTimer =
        std::make_unique<IPC_Timer>(kTickMilliseconds, &DM_MainTick::MainTimerTick, mTick.get());

    // The P key counts if it was held earlier in the start or is held now, so the user need not
    // hit the exact moment.
    if (gIF_ScriptEngine)
        gIF_ScriptEngine->AutoRun(mPKeyHeld || Plt_IsKeyHeld('P'));
    else
        Cmn_Trace("No script engine to start.\n");

    if (mBadShutdown)
        WarnOfBadShutdown();
    mParameterImageCheck = std::make_unique<DM_ParameterImageCheck>(
        [this] { return mSubsystems.mEngine.CheckImages(); });
    mParameterImageCheck->Run();
    if (ReadFlag(Cmn_Preferences::Registry, "Do Start Event"))
    {
        // Cleared before the task is queued, so the start event happens once even if this run ends
        // before the task is carried out.
        Cmn_Preferences::Registry.Write("Do Start Event", int32_t(0));
        Cmn_DeferredTaskList::AddTask(new DM_StartEvent(mSubsystems.mBehaviours));
    }

    // Set before the thread is started, so that no event is handled while the program still counts
    // as initialising.
    mInitialising = false;
    // The result is kept as well as checked, so that the rest of the program can tell whether
    // there is an event thread at all.
    mEventThreadStarted = mEventManager->StartEventThread(Cmn_ThreadPriority(kEventThreadPriority));
    Cmn_VERIFY(mEventThreadStarted);
}
