// A client program's side of its link to the data model: its update block, its request pipe and
// the server of its reply pipe. The order of a start matters: a client opens its update block,
// serves its reply pipe and then connects its request pipe, whose first message (the service word)
// makes the data model connect the reply pipe, re-send the values that travel in messages and then
// send the empty text on the client-sync property that ends the client's sync. A client whose
// reply pipe comes up later still gets all of that, once its reply pipe is there.
#pragma once

#include "IPC/IPC_NamedPipe.h"
#include "IPC/IPC_SharedMemory.h"
#include "Mixcore/Public/Client/DM_Clients.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ClientRequest.h"

class DM_ValueChangedReader;

// The request writer of the client's properties once installed (DM_PropertyBase::SetRequestWriter).
class DM_ClientConnection : public DM_RequestWriter
{
public:
    explicit DM_ClientConnection(EDM_Client inClient);
    DM_ClientConnection(const DM_ClientConnection&) = delete;
    DM_ClientConnection& operator=(const DM_ClientConnection&) = delete;

    // Maps the client's update block for reading and clearing bits; false while the data model
    // has not made it (callers retry).
    bool OpenUpdateBlock();
    // Null until the block is open.
    DM_UpdateBits* GetUpdateBits() const { return mBits; }

    // Makes the reader the server of the reply pipe; the caller registers it with the event
    // manager that services it.
    bool ServeReplies(DM_ValueChangedReader& inReader);

    // Connects the request pipe, waiting up to the time for the data model.
    bool ConnectRequests(uint32_t inMilliseconds);
    // Writes one request; false when the pipe did not take it (the request is then lost). Until
    // the first connect a write first tries to connect (at most every 50 ms); after a loss the
    // pipe's own thread reconnects and writes fail meanwhile.
    bool Send(const void* inData, int32_t inSize) override;
    bool Send(const DM_ClientRequest& inRequest)
    {
        return Send(inRequest.Data(), inRequest.Size());
    }
    IPC_NamedPipe& GetRequestPipe() { return mRequests; }

    // While held, the requests written wait in the pipe and go packed at the release, as the data
    // model's notifications do: a drag's or a page's burst costs the data model one wake, not one
    // per request. Holds nest on the holding thread (the outermost release sends); every wait of
    // that thread that may block sends what is held first (Plt_SetWaitFlush), so that a request
    // never waits for as long as the thread does (a pause, a dialog, a nested message loop).
    void HoldRequests();
    void ReleaseRequests();

    EDM_Client GetClient() const { return mClient; }

private:
    static void FlushHeld(void* inConnection);

    EDM_Client mClient;
    IPC_SharedMemory mBlock;
    DM_UpdateBits* mBits = nullptr;
    IPC_NamedPipe mRequests;
    int32_t mHolds = 0;
};

// The requests of a scope held and sent packed when it ends; a null connection holds nothing.
class DM_HeldRequests
{
public:
    explicit DM_HeldRequests(DM_ClientConnection* inConnection) : mConnection(inConnection)
    {
        if (mConnection != nullptr)
            mConnection->HoldRequests();
    }
    ~DM_HeldRequests()
    {
        if (mConnection != nullptr)
            mConnection->ReleaseRequests();
    }
    DM_HeldRequests(const DM_HeldRequests&) = delete;
    DM_HeldRequests& operator=(const DM_HeldRequests&) = delete;

private:
    DM_ClientConnection* mConnection;
};
