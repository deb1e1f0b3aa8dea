// The request pipes of the four clients, and what the data model does when a client connects or
// goes away. A client connects its request pipe; the data model then connects the client's reply
// pipe, hands it to the client notifier, re-sends every value that travels in messages and last
// sends the empty text on the console's client-sync property, which tells the client that it is in
// sync. The reply pipe is connected by a thread of its own, never by the event thread, however
// long the client takes to serve it (a GUI still building its copy of the console, or a client
// that never does): the client gets all of that once its reply pipe comes up, in the same order
// and once, and until then nothing is written for it. A reply pipe that is lost while its client
// stays (dropped because the client did not read it) is connected again the same way, and the
// client is synchronised again. A client that goes away gives its pipe back, and the keys it held
// are released.
//
// Connections, losses and every request are served on the event-manager thread.
#pragma once

#include "IPC/IPC_Event.h"
#include "IPC/IPC_Timer.h"
#include "Mixcore/Clients/DM_RequestChangeValueReader.h"
#include "Mixcore/Public/Client/DM_Clients.h"

#include <atomic>
#include <memory>
#include <vector>

class DM_ClientNotifier;
class DM_ClientRequestPipe;
class FX_IF_EffectManager;

// Wakes the event thread when a reply pipe has connected or has been lost, so that its request
// pipe synchronises its client there, or stops writing to it.
// Switches the effect rack on or off and stores whether it is on in the console's racks-on switch,
// directly: the switch's own behaviour, which refuses clients' requests, is not involved. Whether
// the switch already showed the rack's state.
bool DM_SetRackOn(FX_IF_EffectManager& inEffects, bool inOn);

class DM_ReplySync : public IF_EventHandler
{
public:
    void Add(DM_ClientRequestPipe* inPipe) { mPipes.push_back(inPipe); }
    // Any thread.
    void Signal() { mEvent.SetEvent(); }

    Plt_Waitable GetEventToWaitOn() override { return mEvent.GetHandle(); }
    void RespondToEvent() override;

private:
    IPC_Event mEvent;
    std::vector<DM_ClientRequestPipe*> mPipes;
};

// The data model's end of a reply pipe: a client of the pipe that its client serves. It is
// written on the event thread, which never waits for it: a write that finds it full drops the
// client's connection at once rather than waiting for the client to make room.
class DM_ReplyPipe : public IPC_NamedPipe
{
public:
    static constexpr uint32_t kReconnectRate = 50;

    explicit DM_ReplyPipe(DM_ReplySync* inSync);
    // Ends a connection attempt first: its thread calls this object.
    ~DM_ReplyPipe() override;
    // On whichever thread connected or lost it; the request pipe is woken.
    void ConnectionEstablished(bool inAnnounced) override;
    void ConnectionLost() override;
    // How many connections it has had: a request pipe tells a new one by it.
    uint32_t GetConnectionCount() const { return mConnections.load(); }
    // Whether the present connection is in that count yet.
    bool IsCounted() const { return mCounted.load(); }

private:
    DM_ReplySync* mSync;
    std::atomic<uint32_t> mConnections{0};
    std::atomic<bool> mCounted{false};
};

// What the four request pipes share: the connection of the client and the return of its pipe.
class DM_ClientRequestPipe : public DM_RequestSetValueReader
{
public:
    // A connection that has not announced itself within this time (ms) is dropped: the pipe
    // takes one client at a time, and a client of the console announces itself with its
    // connection request.
    static constexpr uint32_t kAnnounceBound = 2000;

    // The reply pipe is owned from now on; the notifier and the sync stay the caller's.
    DM_ClientRequestPipe(EDM_Client inClient, DM_IF_StripControls* inConsole,
                         DM_ReplyPipe* inReplyPipe, DM_ClientNotifier* inNotifier,
                         DM_ReplySync* inSync);

    void ConnectionEstablished(bool inAnnounced) override;
    void ConnectionLost() override;
    // Synchronises the client when its reply pipe has come up (or come up again), and stops
    // writing to a reply pipe that has been lost while the client stays.
    void ServeReply();
    bool IsWaitingForReply() const { return mWaitingForReply; }

protected:
    // After the connection; the GUI's first one turns the effect rack on.
    virtual void OnConnected() {}
    // After the loss: releases what the client held.
    virtual void OnLost() {}
    // Whether the notifier gives up the client's pipe when the client goes.
    virtual bool ReleasesPipeOnLoss() const { return true; }
    EDM_Client GetClient() const { return mClient; }

private:
    // Hands the connected reply pipe to the notifier, re-sends the values and ends the sync.
    void Synchronise();
    // The announcement's deadline: drops a connection that is still unannounced.
    static void DropUnannounced(void* inPipe);

    EDM_Client mClient;
    DM_ReplyPipe* mReply;
    DM_ClientNotifier* mNotifier;
    bool mWaitingForReply = false;
    bool mReplyLost = false;        // the reply pipe went while the client stayed
    uint32_t mSyncedConnection = 0; // the reply pipe's connection that was synchronised
    std::unique_ptr<IPC_Timer> mAnnounceDeadline; // while a connection is unannounced
};

class DM_GUItoDMPipe : public DM_ClientRequestPipe
{
public:
    // inReconnectedToEngine: the start took over DSPs that were already running.
    DM_GUItoDMPipe(DM_IF_StripControls* inConsole, DM_ReplyPipe* inReplyPipe,
                   DM_ClientNotifier* inNotifier, DM_ReplySync* inSync, bool inReconnectedToEngine,
                   FX_IF_EffectManager& inEffects);

protected:
    void OnConnected() override;
    // A GUI that dies with a key down would leave the key held for good.
    void OnLost() override;

private:
    bool mFirstConnection = true;
    bool mReconnectedToEngine;
    FX_IF_EffectManager& mEffects;
};

class DM_CStoDMPipe : public DM_ClientRequestPipe
{
public:
    DM_CStoDMPipe(DM_IF_StripControls* inConsole, DM_ReplyPipe* inReplyPipe,
                  DM_ClientNotifier* inNotifier, DM_ReplySync* inSync);

protected:
    // The surface's keys and its user button.
    void OnLost() override;
};

// The link program's messages keep being offered to its reply pipe while it is gone; they fail
// until it connects again.
class DM_QLnkToDMPipe : public DM_ClientRequestPipe
{
public:
    DM_QLnkToDMPipe(DM_IF_StripControls* inConsole, DM_ReplyPipe* inReplyPipe,
                    DM_ClientNotifier* inNotifier, DM_ReplySync* inSync);

protected:
    bool ReleasesPipeOnLoss() const override { return false; }
};

class DM_TolvaAutoTestToDMPipe : public DM_ClientRequestPipe
{
public:
    DM_TolvaAutoTestToDMPipe(DM_IF_StripControls* inConsole, DM_ReplyPipe* inReplyPipe,
                             DM_ClientNotifier* inNotifier, DM_ReplySync* inSync);
};
