// The rack's side of the plug-in host: the rack state and the plug-in mute, switching on and
// off, starting, killing and losing the host, and the host's messages.
#include "Mixcore/FXMgr/FX_Rack.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_FS.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Time.h"
#include "Mixcore/Public/Engine/FX_EffectSetting.h"

#include <cstring>
#include <memory>

namespace
{
const char* const cBadFocusText = "inNthEffect >= 0 && inNthEffect <= cMaxNumberRackEffects";
} // namespace

bool FX_Rack::SendToPalisk(IPC_MessageBase& inMessage)
{
    return mPipeToPalisk.PostAMessage(inMessage);
}

bool FX_Rack::IsPaliskPipeConnected()
{
    return mPipeToPalisk.IsConnected();
}

// ---- the server pipe --------------------------------------------------------------------------

void FX_Rack::ProcessARead(IPC_Buffer* inBuffer)
{
    if (!Admit(inBuffer))
        return;
    // Handling a message often means posting an answer, as with the observer list or the control
    // surface type, so nothing is dispatched while the pipe towards the host is down.
    if (!IsPaliskPipeConnected())
    {
        Cmn_Trace("I can't talk to plugin host, so I won't listen to its messages!\n");
        // Dispatch is not reached on this path, so the buffer is recycled here; the handlers below
        // recycle theirs themselves.
        inBuffer->Recycle();
        return;
    }
    Dispatch(inBuffer);
}

void FX_Rack::ServiceHandler::HandleMessage(IPC_Buffer* inBuffer)
{
    // The message is copied and the buffer recycled before anything is done with it, so everything
    // below must read the copy and leave inBuffer alone.
    const auto message = CopyMessage<IPC_MessageClass_Service>(inBuffer);
    inBuffer->Recycle();
    const uint64_t now = Cmn_Time::GetInMicroseconds();
    switch (message->GetID())
    {
    case IPC_MessageClass_Service::eTerminate:
    case IPC_MessageClass_Service::eTerminateToo:
        Cmn_Trace("Service message Terminate received!\n");
        if (mRack.mTerminate)
            mRack.mTerminate();
        else
            Cmn_Trace("Nothing here ends the program on the plug-in host's request.\n");
        break;
    case IPC_MessageClass_Service::eTimeStamp:
    {
        // The host stamps the message with this machine's microsecond clock.
        uint64_t sent = 0;
        // The stamp is copied out as eight bytes. With a stamp of 1000 and a clock of 1250, the
        // trace shows 250us; the subtraction is unsigned and is done before the conversion to
        // double.
        std::memcpy(&sent, &message->mParameter, sizeof(sent));
        Cmn_Trace("Received by blue in %6.0fus\n", static_cast<double>(now - sent));
        break;
    }
    case IPC_MessageClass_Service::eCrash:
        Cmn_Trace("Will now crash PH a the request of a script!\n");
        break;
    case IPC_MessageClass_Service::eStatistics:
        // The data model builds no statistics message of its own: the time counts from the rack.
        Cmn_Trace("%d bytes messages processed in %6.0fus\n", message->GetSize(),
                  static_cast<double>(now - mRack.mMadeAt));
        break;
    case IPC_MessageClass_Service::eNewConsole:
        // The program's terminal is its console: the traces go there from now on.
        Cmn_Log::TraceInTerminal = true;
        Cmn_Trace("New console window.\n");
        break;
    default:
        Cmn_Assert::FailedVerify("false", __FILE__, __LINE__);
    }
}

void FX_Rack::CardInfoHandler::HandleMessage(IPC_Buffer* inBuffer)
{
    const auto message = CopyMessage<IPC_MessageClass_DSPCardInfo>(inBuffer);
    inBuffer->Recycle();
    // Update comes first in the condition, so the card list is kept current even without a
    // listener, which hears of it only when Update returns true.
    if (mRack.mCards.Update(*message) && mRack.mNotification)
        mRack.mNotification->CardListChanged(mRack.mCards);
}

// An announced connection means the host can be reached in return, so the outgoing pipe is opened
// too unless it already verifies. The background attempt is the fallback when the direct one
// fails.
void FX_Rack::ConnectionEstablished(bool inAnnounced)
{
    IPC_MessagePipe::ConnectionEstablished(inAnnounced);
    if (!inAnnounced || mPipeToPalisk.Verify())
        return;
    if (!mPipeToPalisk.Connect(800))
        mPipeToPalisk.BackgroundConnect();
}

// A lost pipe does not prove that the process has ended, so the loss is reported with inDied
// false.
void FX_Rack::ConnectionLost()
{
    IPC_MessagePipe::ConnectionLost();
    PaliskLost(false);
    Verify();
}

// ---- rack state -------------------------------------------------------------------------------

bool FX_PlugInsMutedIn(EFX_RackState inState)
{
    // The test is a range over the enumeration, so the order of the states from BusyPending to
    // PaliskDestructing matters: a state inserted between them is muted as well. Outside the range
    // the answer is false, and any state but the three named below also raises the assertion.
    if (inState >= eFX_RackState_BusyPending && inState <= eFX_RackState_PaliskDestructing)
        return true;
    if (inState != eFX_RackState_Ready && inState != eFX_RackState_PaliskConnectionLost &&
        inState != eFX_RackState_PaliskDied)
        Cmn_Assert::FailedVerify("stateWePlannedFor", __FILE__, __LINE__);
    return false;
}

// Moves the rack to a new state and carries out what depends on it. Busy is a silent state: the
// listener is not told and the plug-in mute stays as it was.
void FX_Rack::SetRackState(EFX_RackState inState)
{
    if (inState == mState)
        return;
    const EFX_RackState previous = mState;
    // The state is stored before the calls below because SendControlSurfaceType tests mState
    // itself, and a listener that asks for the state should find the new one.
    mState = inState;
    if (inState != eFX_RackState_Busy && mNotification)
        mNotification->RackStateChanged(inState);
    // Focus and window wishes are kept while the host cannot be told of them. Reaching Ready
    // replays both, and each call returns early if the host already agrees.
    if (inState == eFX_RackState_Ready)
    {
        SetFocusedEffect(mWishedFocusedEffect);
        ShowPaliskWindow(mWishedWindowShown);
    }
    if (inState != eFX_RackState_Busy && mHardware.IsHardwarePresent())
    {
        const bool mute = FX_PlugInsMutedIn(inState);
        mHardware.SetPlugInsMuted(mute);
        mPluginMute = mute;
    }
    // The surface type goes out only on the step from a state that is not working to one that is,
    // so a change between two working states does not repeat it.
    if (!FX_IsRackWorking(previous) && FX_IsRackWorking(inState))
        SendControlSurfaceType();
}

bool FX_Rack::IsPaliskRunning()
{
    return mPaliskProcess.IsRunningOrLocate();
}

bool FX_Rack::SetRackOn(bool inOn)
{
    const bool running = IsPaliskRunning();
    // Both the wish and the real process must agree before the call is skipped. If the rack is
    // wished on but its host has gone, a second SetRackOn(true) gets past this test and starts the
    // host again.
    if (inOn == mWishedOn && inOn == running)
        return mWishedOn;
    // The wish is stored before the host is killed: should the kill be reported as a loss,
    // PaliskLost then finds the rack wished off and settles on Off instead of a connection error.
    mWishedOn = inOn;
    if (inOn)
    {
        if (!mHardware.IsHardwarePresent())
            SetRackState(eFX_RackState_HardwareNotPresent);
        else if (!running)
            StartPalisk();
    }
    else
    {
        if (running)
        {
            // PaliskDestructing is one of the muted states, so with hardware present the plug-ins
            // are muted before their process is taken away.
            SetRackState(eFX_RackState_PaliskDestructing);
            KillPalisk();
        }
        SetRackState(eFX_RackState_Off);
    }
    return mWishedOn;
}

bool FX_Rack::StartPalisk()
{
    if (mPaliskProcess.IsRunning())
        return true;
    // A data model that cannot serve the host's pipe has said so when it tried.
    const bool started = mServing && mPaliskProcess.Start();
    // The error text is fetched before SetRackState, whose listener and hardware calls could
    // replace the system's last error.
    if (mServing && !started)
        Cmn_Trace("The plug-in host could not be started (%s): the effect racks can't start.\n",
                  Cmn_FS::GetLastErrorDescription().c_str());
    SetRackState(started ? eFX_RackState_PaliskConstructing : eFX_RackState_CantStartPalisk);
    return started;
}

// Tells whether the host is as it should be, starting it if needed. A rack that is wished off
// counts as good without a process, while missing hardware gives false whatever the wish.
bool FX_Rack::CheckPalisk()
{
    if (!mHardware.IsHardwarePresent())
        return false;
    if (!mWishedOn)
        return true;
    if (!IsPaliskRunning())
        StartPalisk();
    return mPaliskProcess.IsRunning();
}

void FX_Rack::KillPalisk()
{
    if (mPaliskProcess.IsRunning())
        mPaliskProcess.KillAndWait();
}

// Brings the rack back to a state without a host, after its process died (inDied) or only its pipe
// broke. The slots lose their instances but keep their wished types and settings, so they can be
// built again when a host returns.
void FX_Rack::PaliskLost(bool inDied)
{
    // A disconnection reported while a loss is already being handled, for example from the pipe
    // checks below, would do the same work twice and is dropped. A death is still let through,
    // since it changes the state that is shown.
    if (mHandlingLoss && !inDied)
        return;
    const bool wasHandling = mHandlingLoss;
    mHandlingLoss = true;
    if (inDied)
    {
        mPipeToPalisk.Verify();
        Verify();
    }
    Suspend();
    mManager.ForgetPaliskReferences();
    // An acknowledgement still owed by the lost host will not come, so the credit for sending
    // settings is put back to one; otherwise settings could wait for it forever.
    mSettingsCredit = 1;
    if (mWishedOn)
    {
        mHardware.SetFXRackShadowFrozen(true);
        for (FX_RackEffect& effect : mEffects)
            ReleaseTDMPorts(effect);
        SetRackState(inDied ? eFX_RackState_PaliskDied : eFX_RackState_PaliskConnectionLost);
        if (inDied)
            Cmn_Assert::Failure("The Palisk has died...\n", __FILE__, __LINE__);
        else
            Cmn_Trace("The palisk has been disconnected\n");
    }
    else
        SetRackState(eFX_RackState_Off);
    for (FX_RackEffect& effect : mEffects)
    {
        // Done after the ports are released and the rack state is set. InactiveRackCondition is
        // also what lets ReceiveNewEffectState accept whatever instance a returning host reports
        // for the slot.
        effect.mInstanceID = -1;
        effect.mInstanceType = nullptr;
        SetEffectState(effect, eFX_EffectState_InactiveRackCondition);
    }
    mManager.NotifyChanged();
    ObserveAgain(0);
    // The earlier value is restored rather than false, so a death handled inside another loss does
    // not end the outer call's protection.
    mHandlingLoss = wasHandling;
}

// ---- host status ------------------------------------------------------------------------------

void FX_Rack::AdoptHostProcess(int32_t inProcessID)
{
    // The process ID comes from the host's own message, so a host that this object did not start
    // can be watched and killed like one it did.
    if (!mPaliskProcess.UseProcessID(inProcessID))
        Cmn_Assert::FailedVerify("mPaliskProcess.UseProcessID(message->mParameter)", __FILE__,
                                 __LINE__);
}

void FX_Rack::HandleHostStatus(const IPC_MessageClass_HostStatus& inMessage)
{
    switch (inMessage.GetID())
    {
    case IPC_MessageClass_HostStatus::eStarted:
    case IPC_MessageClass_HostStatus::eReconnected:
    {
        const bool started = inMessage.GetID() == IPC_MessageClass_HostStatus::eStarted;
        Cmn_Trace(started ? "Plugin Host was (re)started\n"
                          : "Plugin Host connection re-established\n");
        // The process must be adopted before the wish is looked at, because KillPalisk acts only
        // on a process that mPaliskProcess knows to be running.
        AdoptHostProcess(inMessage.mParameter);
        // A fresh host shows no window and has no focus, so the confirmed values are reset and the
        // wishes will be sent again. After a mere reconnection the host is the same one and the
        // values still hold.
        if (started)
        {
            mWindowShown = false;
            mFocusedEffect = 0;
        }
        if (mWishedOn)
            SetRackState(started ? eFX_RackState_PaliskConstructing
                                 : eFX_RackState_PaliskReconnecting);
        else
            KillPalisk();
        mManager.ForgetPaliskReferences();
        mCardInfoWanted = true;
        if (started)
            mHardware.ApplyTempoAgain();
        break;
    }
    case IPC_MessageClass_HostStatus::eTypeListComplete:
        Cmn_Trace("Plugin Host has completed building the list of available plugin types!\n");
        if (mWishedOn)
        {
            const bool wasWorking = FX_IsRackWorking(mState);
            // The state is written directly, so the surface type that SetRackState would send on
            // entering a working state has to be sent here. It must follow the assignment, as
            // SendControlSurfaceType does nothing in a state that is not working.
            mState = eFX_RackState_Busy;
            if (!wasWorking)
                SendControlSurfaceType();
        }
        else
            KillPalisk();
        // With the type list complete, the slots' old states no longer count: they become
        // Undefined before ResetAllEffects works through them between Suspend and Resume.
        for (FX_RackEffect& effect : mEffects)
            effect.mState = eFX_EffectState_Undefined;
        Suspend();
        ResetAllEffects();
        Resume();
        if (!mManager.PurgeUnusedEffectTypes())
            mManager.NotifyChanged();
        break;
    case IPC_MessageClass_HostStatus::eSetupFailed:
        Cmn_Trace("Zub setup failed!!!\n");
        break;
    case IPC_MessageClass_HostStatus::eShowWindow:
        Cmn_Trace("Plugin host is %s.\n", inMessage.mParameter != 0 ? "showing" : "hiding");
        mWindowShown = inMessage.mParameter != 0;
        // The host's report is compared with the wish. If it says hidden while the window is
        // wished shown, the request goes out once more.
        if (mWishedWindowShown != mWindowShown)
            ShowPaliskWindow(mWishedWindowShown);
        break;
    default:
        Cmn_Assert::FailedVerify("false", __FILE__, __LINE__);
    }
}

// ---- rack-wide requests -----------------------------------------------------------------------

void FX_Rack::SendControlSurfaceType()
{
    if (!FX_IsRackWorking(mState))
        return;
    IPC_MessageClass_PluginControl message(IPC_MessageClass_PluginControl::eControlSurfaceType, -1,
                                           -1, -1);
    message.mParameter = mControlSurfaceType;
    if (!SendToPalisk(message))
        Cmn_Assert::FailedVerify("mPipeToPalisk.PostAMessage(&msg)", __FILE__, __LINE__);
}

void FX_Rack::SetControlSurfaceType(int32_t inType)
{
    if (inType == mControlSurfaceType)
        return;
    // The type is stored even when the rack is not working and nothing can be sent; the next step
    // into a working state sends it.
    mControlSurfaceType = inType;
    SendControlSurfaceType();
}

// Returns the confirmed window state when nothing is sent, and otherwise whether the request could
// be posted. A true result after posting therefore does not mean that the window is already up.
bool FX_Rack::ShowPaliskWindow(bool inShow)
{
    if (inShow == mWishedWindowShown && inShow == mWindowShown)
        return mWindowShown;
    mWishedWindowShown = inShow;
    if (!CanSendNow())
        return mWindowShown;
    IPC_MessageClass_HostStatus message(IPC_MessageClass_HostStatus::eShowWindow, inShow ? 1 : 0);
    return SendToPalisk(message);
}

bool FX_Rack::HasPlugInWindow(int32_t inNthEffect) const
{
    // Focus and visibility are the values the host has confirmed, not the wishes. Position 0 is a
    // valid focus, meaning no effect, but has no window.
    return inNthEffect >= 1 && inNthEffect <= cMaxNumberRackEffects && mWindowShown &&
           mFocusedEffect == inNthEffect;
}

bool FX_Rack::SetFocusedEffect(int32_t inNthEffect)
{
    if (inNthEffect < 0 || inNthEffect > cMaxNumberRackEffects)
        return Cmn_Assert::FailedVerify(cBadFocusText, __FILE__, __LINE__), false;
    if (inNthEffect == mWishedFocusedEffect && inNthEffect == mFocusedEffect)
        return false;
    // The wish is kept even if nothing can be sent, and true is returned because it was accepted.
    // mFocusedEffect stays unchanged until the host answers with eShowUI.
    mWishedFocusedEffect = inNthEffect;
    if (!CanSendNow())
        return true;
    const FX_RackEffect* effect = GetEffect(inNthEffect);
    // A slot without an instance is sent as no focus. With slot 4 wished but empty, the message
    // carries -1 three times while the wish stays 4, and the focus is requested again once slot 4
    // has its plug-in.
    const bool none = !effect || effect->mInstanceID < 1;
    IPC_MessageClass_PluginControl message(
        IPC_MessageClass_PluginControl::eShowUI, none ? -1 : inNthEffect,
        none ? -1 : (effect->mInstanceType ? effect->mInstanceType->GetPaliskReference() : -1),
        none ? -1 : effect->mInstanceID);
    SendToPalisk(message);
    return true;
}

void FX_Rack::SetTempo(float inBeatsPerMinute)
{
    // A tempo that arrives without a pipe is dropped and not stored here; when a host starts,
    // HandleHostStatus has the hardware apply the tempo again.
    if (!IsPaliskPipeConnected())
        return;
    IPC_MessageClass_Tempo message(inBeatsPerMinute);
    SendToPalisk(message);
}

bool FX_Rack::SetTargetEffect(int32_t inNthEffect, bool inFlag)
{
    // A rack whose host could not be started (or is lost) has no one to tell.
    if (!mWishedOn || !IsPaliskPipeConnected())
        return false;
    const FX_RackEffect* effect = GetEffect(inNthEffect);
    IPC_MessageClass_PluginControl message(IPC_MessageClass_PluginControl::eTargetEffect,
                                           effect ? inNthEffect : -1, effect ? (inFlag ? 0 : 1) : 0,
                                           effect ? effect->mInstanceID : -1);
    if (SendToPalisk(message))
        return true;
    Cmn_Assert::FailedVerify("mPipeToPalisk.PostAMessage(&msg)", __FILE__, __LINE__);
    return false;
}

bool FX_Rack::CrashPalisk()
{
    IPC_MessageClass_Service message(IPC_MessageClass_Service::eCrash);
    return SendToPalisk(message);
}

bool FX_Rack::OpenPaliskConsoleWindow()
{
    IPC_MessageClass_Service message(IPC_MessageClass_Service::eNewConsole);
    return SendToPalisk(message);
}

// ---- Plug-in Control --------------------------------------------------------------------------

void FX_Rack::HandlePluginControl(const IPC_MessageClass_PluginControl& inMessage)
{
    using PC = IPC_MessageClass_PluginControl;
    // The instantiation reply packs two flags into its parameter: bit 0 is bypass and bit 1 the
    // side chain. A value of 2 means side chain on and not bypassed. The other bypass messages use
    // the whole parameter as one flag.
    const int32_t bypassBit = inMessage.mParameter & 1;
    // A reply ends the wait for it: the rack is busy with its pending work again, which the
    // listener does not hear (it hears Ready when that work is done).
    const int32_t id = inMessage.GetID();
    // Settings count as a reply only with type and instance both -1, the form of an
    // acknowledgement. Settings with a real instance are a change made in the plug-in and must not
    // end the wait.
    if (mState == eFX_RackState_BusyPending &&
        (id == PC::eInstantiate || id == PC::eDelete || id == PC::eSetBypass ||
         id == PC::eSetSideChainEnable ||
         (id == PC::eSettings && inMessage.mTypeReference == -1 && inMessage.mInstanceID == -1)))
        mState = eFX_RackState_Busy;
    switch (id)
    {
    case PC::eInstantiate:
    {
        EFX_EffectState state = eFX_EffectState_MiscError;
        if (inMessage.mRequestStatus == eIPC_PIControlStatus_Success)
            state = eFX_EffectState_Ready;
        else if (inMessage.mRequestStatus == eIPC_PIControlStatus_NotEnoughDSP)
            state = eFX_EffectState_InactiveNotEnoughDSP;
        FX_RackEffect* effect = Slot(inMessage.mPosition, "inNthEffect >= 1 && inNthEffect <= "
                                                          "cMaxNumberRackEffects");
        if (!effect)
            return;
        // Only the reply the slot waits for frees its ports: a stray one must not take them
        // from a plug-in that runs.
        if (state != eFX_EffectState_Ready && effect->mState == eFX_EffectState_Constructing)
            ReleaseTDMPorts(*effect);
        // Stored ahead of ReceiveNewEffectState, which ends in UpdateEffect, so that the slot is
        // compared with its wishes using the new side chain value.
        effect->mSideChainEnabled = (inMessage.mParameter & 2) != 0;
        ReceiveNewEffectState(inMessage, inMessage.mTypeReference, inMessage.mInstanceID,
                              bypassBit != 0, state);
        break;
    }
    case PC::eRunningInstance:
        Cmn_Trace("Plugin host has an instance @ %d\n", inMessage.mPosition);
        [[fallthrough]];
    // A running instance is declared with the same fields as a bypass reply, so both share this
    // call; ReceiveNewEffectState tells them apart by the message ID.
    case PC::eSetBypass:
        ReceiveNewEffectState(
            inMessage, inMessage.mTypeReference, inMessage.mInstanceID, inMessage.mParameter != 0,
            inMessage.mRequestStatus == eIPC_PIControlStatus_Success ? eFX_EffectState_Ready
                                                                     : eFX_EffectState_MiscError);
        break;
    case PC::eDelete:
        if (FX_RackEffect* effect = Slot(inMessage.mPosition, "inNthEffect >= 1 && inNthEffect "
                                                              "<= cMaxNumberRackEffects"))
        {
            // A slot under construction keeps its ports, since they were taken for the plug-in
            // being built and not for the one whose deletion is reported.
            if (FX_IsBusy(effect->mState) && effect->mState != eFX_EffectState_Constructing)
                ReleaseTDMPorts(*effect);
            ReceiveNewEffectState(inMessage, -1, -1, false, eFX_EffectState_InactiveUser);
        }
        break;
    case PC::eSettings:
        HandleSettings(inMessage);
        break;
    case PC::eSettingsNotificationFlush:
        if (mNotification)
            mNotification->AllPendingSettingsUpdatesHaveBeenFlushed(inMessage.mTypeReference);
        break;
    case PC::eControlChange:
        if (FX_EffectPageObserver* observer = ObserverFor(inMessage))
            observer->ReceiveControlChange(inMessage);
        break;
    case PC::eObserverList:
        SendObserverList();
        break;
    case PC::eObserverRequest:
        if (FX_EffectPageObserver* observer = ObserverFor(inMessage))
            observer->ReceiveObserverRequestReply(inMessage);
        break;
    case PC::eShowUI:
        Cmn_Trace("Focused on plugin @ %d!\n", inMessage.mPosition);
        mFocusedEffect = inMessage.mPosition;
        break;
    case PC::eSetTypeNumberPages:
        SetTypePageCounts(inMessage);
        break;
    case PC::eSetExtraInfo:
        SetTypeExtraInfo(inMessage);
        break;
    case PC::eSetSideChainEnable:
    {
        Cmn_Trace("Plugin host has changed the SideChainEnable state @ %d!\n", inMessage.mPosition);
        FX_RackEffect* effect = Slot(inMessage.mPosition, "inNthEffect >= 1 && inNthEffect <= "
                                                          "cMaxNumberRackEffects");
        if (!effect)
            return;
        const bool wasWorking = FX_IsRackWorking(mState);
        mState = eFX_RackState_Busy;
        if (!wasWorking)
            SendControlSurfaceType();
        effect->mSideChainEnabled = inMessage.mParameter != 0;
        UpdateEffect(inMessage.mPosition, false);
        break;
    }
    case PC::eTargetEffect:
        if (mNotification)
            mNotification->TargetValueReceived(inMessage.mParameter);
        break;
    default:
        Cmn_Assert::FailedVerify("false", __FILE__, __LINE__);
    }
}

// Applies a host message to a slot. The branch is chosen by the slot's state together with the
// message ID, and the order counts: a slot in InactiveRackCondition takes over what it is told
// before the ID is looked at. Every branch ends in UpdateEffect, which brings the slot closer to
// the console's wish.
void FX_Rack::ReceiveNewEffectState(const IPC_MessageClass_PluginControl& inMessage,
                                    int32_t inTypeReference, int32_t inInstanceID, bool inBypass,
                                    EFX_EffectState inNewState)
{
    using PC = IPC_MessageClass_PluginControl;
    const int32_t n = inMessage.mPosition;
    FX_RackEffect* found = Slot(n, "inNthEffect >= 1 && inNthEffect <= cMaxNumberRackEffects");
    if (!found)
        return;
    FX_RackEffect& effect = *found;
    // References outside the table, such as the -1 sent for no type, give a null type instead of
    // reaching the manager.
    auto typeOf = [this](int32_t inReference)
    {
        return inReference >= 0 && inReference < FX_Mgr::cMaxPaliskReference
                   ? mManager.GetPaliskEffectType(inReference)
                   : nullptr;
    };
    const int32_t id = inMessage.GetID();
    if (effect.mState == eFX_EffectState_Constructing && id == PC::eInstantiate)
    {
        SendControlSurfaceType();
        effect.mInstanceID = inInstanceID;
        effect.mInstanceType = typeOf(inTypeReference);
        // A successful start leaves the slot Waiting, not Ready, while a failure is stored as it
        // came. The tests below therefore use inNewState, which still says Ready.
        effect.mState = inNewState == eFX_EffectState_Ready ? eFX_EffectState_Waiting : inNewState;
        if (mNotification)
            mNotification->EffectStateChanged(n, effect.mState);
        TakeBypass(effect, inBypass, false);
        const char* outcome = "Unexpected state";
        switch (inNewState)
        {
        case eFX_EffectState_Ready:
            outcome = "OK";
            break;
        case eFX_EffectState_InactiveNotEnoughDSP:
            outcome = "Not enough DSP";
            break;
        case eFX_EffectState_InactiveNotEnoughTDMSlots:
            outcome = "Not enough TDM slots";
            break;
        case eFX_EffectState_MiscError:
            outcome = "Misc Error";
            break;
        default:
            break;
        }
        if (inNewState == eFX_EffectState_Ready)
        {
            // The wish may have changed while the host was building. Settings belong to the wished
            // type, so they are not sent to a plug-in of another type.
            if (SameType(effect.mInstanceType, effect.mWishedType))
            {
                SendSettings(n);
                ObserveAgain(n);
            }
            if (n == mWishedFocusedEffect)
            {
                // The confirmed focus is cleared because SetFocusedEffect returns early when wish
                // and confirmation agree, and the new instance would then not be shown.
                mFocusedEffect = 0;
                SetFocusedEffect(n);
            }
        }
        Cmn_Trace("Instantiation of '%s' @ %d: %s\n", TypeName(effect.mInstanceType).c_str(), n,
                  outcome);
        mCardInfoWanted = true;
    }
    else if ((effect.mState == eFX_EffectState_Destructing ||
              effect.mState == eFX_EffectState_DestructingPrevious) &&
             id == PC::eDelete)
    {
        // Traced before the type is cleared, as the name is taken from it.
        Cmn_Trace("Deleted '%s' @ %d\n", TypeName(effect.mInstanceType).c_str(), n);
        effect.mInstanceID = -1;
        effect.mInstanceType = nullptr;
        SetEffectState(effect, inNewState);
        SendControlSurfaceType();
        ObserveAgain(n);
        mCardInfoWanted = true;
    }
    else if (effect.mState == eFX_EffectState_InactiveRackCondition)
    {
        effect.mInstanceID = inInstanceID;
        effect.mInstanceType = typeOf(inTypeReference);
        effect.mBypassed = inBypass;
        SetEffectState(effect, inNewState);
        Cmn_Trace("Notification of existing '%s' @ %d\n", TypeName(effect.mInstanceType).c_str(),
                  n);
    }
    else if (id == PC::eRunningInstance)
    {
        FX_EffectType* type = typeOf(inTypeReference);
        // Repeated declarations change nothing. If the slot holds instance 7 and the host declares
        // 7 of the same type, it is ignored; instance 9, or another type, replaces what the slot
        // holds. An unknown type is ignored as well.
        if (type && (inInstanceID != effect.mInstanceID || type != effect.mInstanceType))
        {
            effect.mInstanceID = inInstanceID;
            effect.mInstanceType = type;
            SetEffectState(effect, inNewState);
            TakeBypass(effect, inBypass, false);
            ObserveAgain(n);
            Cmn_Trace("Declaration of '%s' @ %d\n", TypeName(type).c_str(), n);
        }
    }
    else if (id == PC::eSetBypass)
    {
        TakeBypass(effect, inBypass, false);
        Cmn_Trace("Bypass changed for '%s' @ %d: %s.\n", TypeName(effect.mInstanceType).c_str(), n,
                  inBypass ? "bypassed" : "in");
    }
    else
    {
        Cmn_String text;
        text.Printf("Unhandled case in myReceiveNewEffectState: state=%s mid=%s",
                    FX_GetEffectStateName(effect.mState), PC::GetIDName(id));
        Cmn_Assert::Failure(text.c_str(), __FILE__, __LINE__);
    }
    UpdateEffect(n, false);
}

void FX_Rack::HandleSettings(const IPC_MessageClass_PluginControl& inMessage)
{
    // Type and instance both -1 mark the host's acknowledgement of settings sent to it; anything
    // else carries settings coming from a plug-in.
    if (inMessage.mTypeReference == -1 && inMessage.mInstanceID == -1)
    {
        ++mSettingsCredit;
        // Pending work is ordered, each entry being a kind in steps of 100 plus the slot number
        // less one. An acknowledgement for slot 3 removes eWork_Settings + 2; if eWork_Settings +
        // 4 is then first, slot 5 is sent next. With nothing left, slot 1 is tried.
        if (!mPending.empty() && *mPending.begin() - *mPending.begin() % 100 == eWork_Settings)
        {
            mPending.erase(inMessage.mPosition + eWork_Settings - 1);
            const int32_t next = mPending.empty() ? 1 : *mPending.begin() % 100 + 1;
            SendSettings(next);
        }
        ProcessPending();
        return;
    }
    FX_RackEffect* effect = Slot(inMessage.mPosition, "inNthEffect >= 1 && inNthEffect <= "
                                                      "cMaxNumberRackEffects");
    // Settings are ignored if the running plug-in is not the wished one, or if the console's own
    // settings still have to go out, since they would overwrite what is about to be sent.
    if (!effect || !SameType(effect->mInstanceType, effect->mWishedType) || effect->mSettingPending)
        return;
    if (effect->mInstanceID >= 0 && effect->mInstanceID != inMessage.mInstanceID)
        return void(Cmn_Assert::FailedVerify(
            "effect.mInstanceID < 0 || effect.mInstanceID == msg->mInstanceID", __FILE__,
            __LINE__));
    if (!effect->mSetting)
        effect->mSetting = std::make_unique<FX_EffectSetting>();
    if (inMessage.GetChunkSize() == 0)
        effect->mSetting->Clear();
    else
        effect->mSetting->InitFromPtr(inMessage.GetChunk(),
                                      static_cast<uint32_t>(inMessage.GetChunkSize()));
    // The type reference carries a serial here, and 0 means not a reference. With a stored
    // reference of serial 5, only 5 matches and 4 does not; without a stored reference any other
    // value counts as one.
    const bool isReference =
        !(inMessage.mTypeReference == 0 ||
          (effect->mReferenceSetting && inMessage.mTypeReference != effect->mReferenceSerial));
    if (isReference != effect->mSettingIsReference)
    {
        effect->mSettingIsReference = isReference;
        if (mNotification)
            mNotification->SettingReferenceChanged(inMessage.mPosition, isReference);
    }
    Cmn_Trace("Settings changed for '%s' @ %d (%s)\n", TypeName(effect->mInstanceType).c_str(),
              inMessage.mPosition, isReference ? "Ref" : "Not Ref");
    if (mNotification)
        mNotification->SettingsChanged(inMessage.mPosition);
}

// For observer messages the type reference field holds an index into mEffectPageObservers. The
// sign is tested too, because a negative value turns into a huge index when cast.
FX_EffectPageObserver* FX_Rack::ObserverFor(const IPC_MessageClass_PluginControl& inMessage)
{
    const auto index = static_cast<size_t>(inMessage.mTypeReference);
    if (inMessage.mTypeReference < 0 || index >= mEffectPageObservers.size())
        return Cmn_Assert::FailedVerify("index < mEffectPageObservers.size()", __FILE__, __LINE__),
               nullptr;
    return mEffectPageObservers[index].get();
}

void FX_Rack::SendObserverList()
{
    auto message = std::make_unique<IPC_MessageClass_PluginControl>(
        IPC_MessageClass_PluginControl::eObserverList, 0, 0, 0);
    message->mParameter = static_cast<int32_t>(mEffectPageObservers.size());
    // The specifications go out in list order, and later messages name an observer by its index,
    // so the order must not change without sending the list again.
    for (const auto& observer : mEffectPageObservers)
        message->Put(observer->GetSpec());
    SendToPalisk(*message);
}

void FX_Rack::SetTypePageCounts(const IPC_MessageClass_PluginControl& inMessage)
{
    Cmn_Trace("Setting page numbers for type #%d\n", inMessage.mTypeReference);
    FX_EffectType* type = mManager.GetPaliskEffectType(inMessage.mTypeReference);
    if (!type)
        return;
    // Cleared first so that a second announcement replaces the counts instead of adding to them.
    // If the message ends early, the counts read so far remain.
    type->ClearPageCounts();
    int32_t cookie = 0;
    for (int32_t i = 0; i < inMessage.mParameter; ++i)
    {
        uint32_t count = 0;
        if (!inMessage.Get(cookie, &count))
        {
            Cmn_Assert::FailedVerify("msg->Get(cookie, &value)", __FILE__, __LINE__);
            break;
        }
        type->AddPageCount(static_cast<int32_t>(count));
    }
}

void FX_Rack::SetTypeExtraInfo(const IPC_MessageClass_PluginControl& inMessage)
{
    Cmn_Trace("Setting delay for type #%d (%d)\n", inMessage.mTypeReference, inMessage.mParameter);
    FX_EffectType* type = mManager.GetPaliskEffectType(inMessage.mTypeReference);
    if (!type)
        return;
    int32_t cookie = 0;
    uint8_t eq = 0;
    uint8_t comp = 0;
    uint8_t gate = 0;
    const char* productName = nullptr;
    // The cookie moves on with each read, so the fields must be read in the order they were
    // written. Nothing is stored in the type until all four have been read.
    if (!inMessage.Get(cookie, &eq) || !inMessage.Get(cookie, &comp) ||
        !inMessage.Get(cookie, &gate) || !inMessage.GetString(cookie, productName))
    {
        Cmn_Assert::FailedVerify("msg->Get(cookie, &value)", __FILE__, __LINE__);
        return;
    }
    const int32_t previousDelay = type->GetDelay();
    type->SetDelay(inMessage.mParameter);
    type->SetExtraInfo(eq, comp, gate);
    type->SetProductName(productName);
    Cmn_Trace("Plugin '%s' %d->%d, Product Name: '%s' EQ: %d Comp: %d Gate: %d\n",
              type->GetName(FX_EffectType::cShownNameLength).c_str(), previousDelay,
              inMessage.mParameter, productName, eq, comp, gate);
}
