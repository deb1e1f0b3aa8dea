// The client notifier: the data model's one writer of change notifications (message format in
// Mixcore/Public/Client/DM_ClientNotification.h). The property system calls it whenever a property
// changes; the request pipes hand it each client's reply pipe when that client connects and take
// it back when the client goes.
//
// A plain change is a 4-byte message written only when the client's bit for the property was
// clear, so a burst of changes to one property costs one message until the client has read the
// value. A bit whose message could not be written is cleared again, and a client's block is cleared
// when it gets a pipe: a bit left set by a dead client or a failed write would otherwise hold back
// that property's notifications for good.
//
// While the data model's event thread serves an event, writes are batched: each client's messages
// wait in its pipe and go together when the event has been served, so that a burst of changes
// costs the client one wake. A text goes at once, with what waited before it.
//
// Any thread that changes a property may call it. Each client has one write lock, held around the
// use of its pipe: writes to one client never interleave, and once a client's pipe is taken away
// no thread writes to it any more.
#pragma once

#include "Mixcore/Public/Client/DM_Clients.h"
#include "Mixcore/Public/DM_PropertySystem/DM_PropertyBase.h"

#include <atomic>
#include <cstdint>
#include <mutex>

class DM_UpdateBlock;
class IPC_NamedPipe;

class DM_ClientNotifier : public DM_MsgSender
{
public:
    // The blocks stay the caller's; a null block is reported when its client is connected.
    DM_ClientNotifier(DM_UpdateBlock* inGUIBlock, DM_UpdateBlock* inCSBlock,
                      DM_UpdateBlock* inQLnkBlock, DM_UpdateBlock* inQATBlock);
    DM_ClientNotifier(const DM_ClientNotifier&) = delete;
    DM_ClientNotifier& operator=(const DM_ClientNotifier&) = delete;

    // To the GUI, the control surface and the automatic-test program; not to the link program.
    void SendNotification(const void* inData, uint32_t inSize, uint32_t inPropertyID) override;
    bool SendWithHeader(uint32_t inHeader, const void* inValue, uint32_t inCount,
                        uint32_t inClientMask) override;
    void SendForced(const void* inData, uint32_t inSize) override;
    // The result is that of the last client of the mask, in the order GUI, control surface, link
    // program, automatic test: true when its pipe was set and took the message.
    bool SendToClients(const void* inBuffer, uint32_t inLength, uint32_t inClientMask) override;

    void BeginBatch() override;
    void EndBatch() override;

    // Gives the client a pipe (its block is cleared first) or, with null, takes it away.
    void SetClientPipe(EDM_Client inClient, IPC_NamedPipe* inPipe);
    IPC_NamedPipe* GetClientPipe(EDM_Client inClient);

private:
    struct Client
    {
        // Recursive: a failed write traces, and the trace may come back here on the same thread.
        std::recursive_mutex mWriteLock;
        IPC_NamedPipe* mPipe = nullptr;
        DM_UpdateBlock* mBlock = nullptr;
    };

    void Notify(EDM_Client inClient, const void* inData, uint32_t inSize, uint32_t inPropertyID);
    // False when the client has no pipe or the pipe did not take the message.
    bool Write(Client& inClient, const void* inData, uint32_t inSize);

    // A pipe is held while a batch is open (count above zero); each batch's first and last
    // steps hold and release the pipes of the moment.
    void HoldPipes(bool inHold);

    Client mClients[eDM_Client_Count];
    std::atomic<int32_t> mBatches{0};
};
