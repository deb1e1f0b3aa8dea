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
// use of its pipe, so that once a client's pipe is taken away no thread writes to it any more. The
// thread of an open batch (the event thread, serving an event) writes without the clients' locks,
// which would cost it more than the messages: it holds the batch lock from the batch's first step
// to its last, and a pipe is given or taken by another thread only under that lock. Each message
// is whole however the threads' writes interleave.
//
// A client that has connected but is not in sync yet (its reply pipe is not there) is not written
// to; the texts meant for it (answers to what it asked meanwhile, alerts) are kept, in order, and
// go just before its sync text. A client that goes before that has them dropped, and the run log
// says how many.
#pragma once

#include "Mixcore/Public/Client/DM_Clients.h"
#include "Mixcore/Public/DM_PropertySystem/DM_PropertyBase.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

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
    // Takes the client's pipe away and keeps its texts from now on, until SendHeldTexts writes
    // them on the pipe it has been given meanwhile, or DropHeldTexts drops them.
    void HoldTexts(EDM_Client inClient);
    void SendHeldTexts(EDM_Client inClient);
    void DropHeldTexts(EDM_Client inClient);

    // The most texts kept for one client: a client that never comes in sync costs no more.
    static constexpr size_t cMaxHeldTexts = 1000;

private:
    struct Client
    {
        // Recursive: a failed write traces, and the trace may come back here on the same thread.
        std::recursive_mutex mWriteLock;
        IPC_NamedPipe* mPipe = nullptr;
        DM_UpdateBlock* mBlock = nullptr;
        // While set, texts are kept in mHeldTexts rather than written; how many more were lost.
        bool mHoldingTexts = false;
        std::vector<std::string> mHeldTexts;
        uint32_t mTextsBeyondHold = 0;
    };

    // The plain change to one client, under its write lock or on the batch's thread.
    void Notify(EDM_Client inClient, const void* inData, uint32_t inSize, uint32_t inPropertyID);
    // False when the client has no pipe or the pipe did not take the message.
    static bool Write(Client& inClient, const void* inData, uint32_t inSize);
    // Keeps a text for a client not in sync yet; false beyond cMaxHeldTexts (it is counted).
    static bool Hold(Client& ioClient, const void* inData, uint32_t inSize);
    static void EndHold(Client& ioClient);

    // A pipe is held while a batch is open (count above zero); each batch's first and last
    // steps hold and release the pipes of the moment.
    void HoldPipes(bool inHold);
    // A mark of the calling thread that differs from thread to thread: its thread pointer, read
    // from a register (std::this_thread::get_id() is a call for every change).
    static const void* ThreadMark() { return __builtin_thread_pointer(); }
    // Whether the calling thread has the open batch.
    bool OwnsBatch() const { return mBatchOwner.load(std::memory_order_relaxed) == ThreadMark(); }
    // The client's write lock, or none for the thread of the open batch.
    class WriteLock
    {
    public:
        WriteLock(Client& inClient, bool inOwnsBatch) : mLock(inClient.mWriteLock, std::defer_lock)
        {
            if (!inOwnsBatch)
                mLock.lock();
        }

    private:
        std::unique_lock<std::recursive_mutex> mLock;
    };

    Client mClients[eDM_Client_Count];
    // Held by the thread of the open batch (mBatchOwner) for the whole batch; the count of its
    // nested batches changes under it.
    std::recursive_mutex mBatchLock;
    std::atomic<const void*> mBatchOwner{nullptr};
    std::atomic<int32_t> mBatches{0};
};
