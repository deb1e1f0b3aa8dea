#include "Mixcore/Clients/DM_ClientRequestPipes.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/Clients/DM_ClientNotifier.h"
#include "Mixcore/FXMgr/FX_IF_EffectManager.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_ModifierKeys.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Recovery/DM_PIHostRecovery.h"
#include "Shared/LS_Startel.h"

namespace
{
// How long a lost client's reply pipe may take to give up a connection attempt in progress.
constexpr uint32_t kConnectorStopWait = 1000;

// Requests false on each switch that the client held.
void Release(std::initializer_list<DM_Property<bool>*> inSwitches)
{
    for (DM_Property<bool>* held : inSwitches)
        if (held != nullptr)
            held->RequestSetValue(false);
}

void ReleaseModifierKeys(DM_SharedConsole& inConsole, EDM_Client inClient)
{
    for (int32_t key = 0; key < eDM_ModifierKey_Count; ++key)
        Release({DM_GetModifierKeyProperty(inConsole, inClient, EDM_ModifierKey(key))});
}
} // namespace

void DM_ReplySync::RespondToEvent()
{
    for (DM_ClientRequestPipe* pipe : mPipes)
        pipe->ServeReply();
}

DM_ReplyPipe::DM_ReplyPipe(DM_ReplySync* inSync)
    : IPC_NamedPipe(eReconnectMode_None, kReconnectRate), mSync(inSync)
{
    SetDeliveryWait(0);
}

DM_ReplyPipe::~DM_ReplyPipe()
{
    Stop(kConnectorStopWait);
}

void DM_ReplyPipe::ConnectionEstablished(bool)
{
    ++mConnections;
    mCounted = true;
    // Only a flag for the event thread: the connecting thread holds the pipe's connect lock.
    if (mSync != nullptr)
        mSync->Signal();
}

void DM_ReplyPipe::ConnectionLost()
{
    mCounted = false;
    if (mSync != nullptr)
        mSync->Signal();
}

DM_ClientRequestPipe::DM_ClientRequestPipe(EDM_Client inClient, DM_IF_StripControls* inConsole,
                                           DM_ReplyPipe* inReplyPipe, DM_ClientNotifier* inNotifier,
                                           DM_ReplySync* inSync)
    : DM_RequestSetValueReader(inConsole, inReplyPipe,
                               kClientMask_DataModel | cDMClients[inClient].mMask),
      mClient(inClient), mReply(inReplyPipe), mNotifier(inNotifier)
{
    if (inSync != nullptr)
        inSync->Add(this);
}

void DM_ClientRequestPipe::ConnectionEstablished(bool inAnnounced)
{
    if (!inAnnounced)
    {
        if (gIF_EventManager != nullptr)
            mAnnounceDeadline = std::make_unique<IPC_Timer>(kAnnounceBound, &DropUnannounced, this);
        return;
    }
    mAnnounceDeadline.reset();
    DM_RequestSetValueReader::ConnectionEstablished(true);
    // A reply pipe is connected a moment before it counts the connection; one not counted yet
    // is synchronised by ServeReply once it is, or the count would make it look new again.
    if (mReply != nullptr && mReply->IsConnected() && mReply->IsCounted())
        Synchronise();
    else if (mReply != nullptr)
    {
        // Nothing is written for the client until its reply pipe is there and the re-send has
        // gone first; the texts it is sent meanwhile wait for its sync.
        mNotifier->HoldTexts(mClient);
        mWaitingForReply = true;
    }
    OnConnected();
}

void DM_ClientRequestPipe::ServeReply()
{
    if (mReply == nullptr || !IsClientConnected())
        return;
    // A connection is new once it has been counted: it is announced after it is usable.
    const uint32_t connection = mReply->GetConnectionCount();
    if (mReply->IsConnected())
    {
        if (connection == mSyncedConnection)
            return;
        if (mReplyLost)
            Cmn_Trace("The %s's reply pipe is back: its sync follows now.\n",
                      cDMClients[mClient].mName);
        Synchronise();
    }
    else if (!mWaitingForReply)
    {
        // What the client missed comes with the sync once its reply pipe is back.
        mNotifier->HoldTexts(mClient);
        mWaitingForReply = true;
        mReplyLost = true;
        Cmn_Trace("The %s's reply pipe was lost: its sync follows when it is there again.\n",
                  cDMClients[mClient].mName);
    }
}

void DM_ClientRequestPipe::Synchronise()
{
    mWaitingForReply = false;
    mReplyLost = false;
    mSyncedConnection = mReply->GetConnectionCount();
    mNotifier->SetClientPipe(mClient, mReply);
    const uint32_t mask = cDMClients[mClient].mMask;
    DM_PropertyBase::SendInlineValues(mask, kValueMsgKind_Value);
    mNotifier->SendHeldTexts(mClient);
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr)
        Cmn_Assert::FailedVerify("gConsole", __FILE__, __LINE__);
    else
        console->mClientSync.SendTextMessage(Cmn_String(), mask);
}

void DM_ClientRequestPipe::DropUnannounced(void* inPipe)
{
    auto* pipe = static_cast<DM_ClientRequestPipe*>(inPipe);
    // The timer goes first: the loss below would end it from inside its own call.
    pipe->mAnnounceDeadline.reset();
    if (!pipe->IsConnected() || pipe->IsClientConnected())
        return;
    Cmn_Trace("A connection to '%s' did not announce itself within %u ms: dropped\n",
              cDMClients[pipe->mClient].mRequestPipe, kAnnounceBound);
    pipe->Disconnect();
}

void DM_ClientRequestPipe::ConnectionLost()
{
    mAnnounceDeadline.reset();
    mWaitingForReply = false;
    mReplyLost = false;
    if (mReply != nullptr)
    {
        // A connection attempt still running for the reply pipe ends here.
        mReply->SetReconnectMode(eReconnectMode_None);
        mReply->Stop(kConnectorStopWait);
    }
    DM_RequestSetValueReader::ConnectionLost();
    mNotifier->DropHeldTexts(mClient);
    if (ReleasesPipeOnLoss())
        mNotifier->SetClientPipe(mClient, nullptr);
    OnLost();
}

bool DM_SetRackOn(FX_IF_EffectManager& inEffects, bool inOn)
{
    const bool on = inEffects.SetRackOn(inOn);
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (!console)
        return Cmn_Assert::FailedVerify("gConsole", __FILE__, __LINE__), false;
    DM_Property<bool>& racksOn = DM_PlugInRacksOn(*console);
    const bool previous = racksOn.GetValue();
    racksOn.SetValue(on);
    return previous == on;
}

DM_GUItoDMPipe::DM_GUItoDMPipe(DM_IF_StripControls* inConsole, DM_ReplyPipe* inReplyPipe,
                               DM_ClientNotifier* inNotifier, DM_ReplySync* inSync,
                               bool inReconnectedToEngine, FX_IF_EffectManager& inEffects)
    : DM_ClientRequestPipe(eDM_Client_GUI, inConsole, inReplyPipe, inNotifier, inSync),
      mReconnectedToEngine(inReconnectedToEngine), mEffects(inEffects)
{
}

void DM_GUItoDMPipe::OnConnected()
{
    if (!mFirstConnection)
        return;
    mFirstConnection = false;
    if (LS_Startel::IsStandAlone())
        return;
    if (!mReconnectedToEngine)
        DM_SetRackOn(mEffects, true);
    else if (DM_PIHostRecovery* recovery = DM_PIHostRecovery::GetInstance())
        recovery->BeginRecovery(true);
}

void DM_GUItoDMPipe::OnLost()
{
    if (DM_SharedConsole* console = DM_SharedConsole::GetConsole())
        ReleaseModifierKeys(*console, eDM_Client_GUI);
}

DM_CStoDMPipe::DM_CStoDMPipe(DM_IF_StripControls* inConsole, DM_ReplyPipe* inReplyPipe,
                             DM_ClientNotifier* inNotifier, DM_ReplySync* inSync)
    : DM_ClientRequestPipe(eDM_Client_CS, inConsole, inReplyPipe, inNotifier, inSync)
{
}

void DM_CStoDMPipe::OnLost()
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr)
        return;
    ReleaseModifierKeys(*console, eDM_Client_CS);
    // The user button that the events' "User Button Pressed" trigger watches.
    Release({&console->mSwitchState});
}

DM_QLnkToDMPipe::DM_QLnkToDMPipe(DM_IF_StripControls* inConsole, DM_ReplyPipe* inReplyPipe,
                                 DM_ClientNotifier* inNotifier, DM_ReplySync* inSync)
    : DM_ClientRequestPipe(eDM_Client_QLnk, inConsole, inReplyPipe, inNotifier, inSync)
{
}

DM_TolvaAutoTestToDMPipe::DM_TolvaAutoTestToDMPipe(DM_IF_StripControls* inConsole,
                                                   DM_ReplyPipe* inReplyPipe,
                                                   DM_ClientNotifier* inNotifier,
                                                   DM_ReplySync* inSync)
    : DM_ClientRequestPipe(eDM_Client_QAT, inConsole, inReplyPipe, inNotifier, inSync)
{
}
