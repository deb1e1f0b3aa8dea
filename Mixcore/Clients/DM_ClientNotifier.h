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
// The batch's thread claims the bits of its plain changes a word at a time: one atomic operation
// per client for every run of changes that fall in one word of the blocks, where one per change
// would cost it more than the messages. The run's changes wait in the notifier (each property
// once, in the order it first changed) and are written once their bits are claimed, before
// anything else the thread writes and when the batch ends. Another thread that writes meanwhile
// first writes the waiting run itself, so its message still comes after the batch's earlier ones:
// the batch's thread marks the run's use with plain stores, and the other thread, which writes
// seldom, pays for the handshake with a barrier on every thread of the program
// (Plt_BarrierAllThreads). Without that barrier each change claims its bit alone.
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
#include <cstring>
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

    // The batch's run of plain changes in one word of the blocks, not written yet: each message
    // is the bare ID (as every plain change's is), so the run keeps the bit of each property, in
    // the order they first changed. Changed by the batch's thread inside a RunUse, or by another
    // thread while it keeps that thread out (WriteForeignRun).
    struct PlainRun
    {
        uint32_t mWord = 0;
        uint32_t mBits = 0; // the bits of the run's properties in that word
        uint32_t mCount = 0;
        uint8_t mOrder[32];
    };
    // Claims the run's bits for each client with a pipe and writes its messages whose bits were
    // clear; the run is empty afterwards (already when the writes begin: a failed write traces,
    // and the trace may write again).
    void WriteRun();
    // Adds the plain change to the open run, closing the run first when the change falls in
    // another word; false when it cannot wait in a run (its message is not the bare ID, or the ID
    // is not in the blocks).
    bool AddToRun(const void* inData, uint32_t inSize, uint32_t inPropertyID)
    {
        uint32_t index = 0;
        if (!RunIndex(inData, inSize, inPropertyID, index))
            return false;
        if (mRun.mWord != index / 32)
            WriteRun();
        AppendToRun(index);
        return true;
    }
    // The change's bit index when it can wait in a run.
    static bool RunIndex(const void* inData, uint32_t inSize, uint32_t inPropertyID,
                         uint32_t& outIndex)
    {
        uint32_t message = 0;
        if (inSize != sizeof message)
            return false;
        std::memcpy(&message, inData, sizeof message);
        outIndex = inPropertyID - 1;
        return message == inPropertyID && outIndex < DM_PropertyBase::cMaxNumberProperties;
    }
    // Into the open run, whose word it is (or which is empty). A property changed again before
    // its run went costs no second message, as a set bit would.
    void AppendToRun(uint32_t inIndex)
    {
        const uint32_t bit = 1u << (inIndex % 32);
        mRun.mWord = inIndex / 32;
        if ((mRun.mBits & bit) == 0)
        {
            if (mRun.mCount == 0)
                mRunWaiting.store(true, std::memory_order_relaxed);
            mRun.mBits |= bit;
            mRun.mOrder[mRun.mCount++] = static_cast<uint8_t>(inIndex % 32);
        }
    }
    // The batch's thread, while it uses the run: marked with plain stores; it waits while another
    // thread has asked to keep it out. Nested uses count once.
    class RunUse
    {
    public:
        explicit RunUse(DM_ClientNotifier& inNotifier) : mNotifier(inNotifier)
        {
            if (inNotifier.mRunUses++ == 0 && !inNotifier.EnterRun())
                inNotifier.WaitToUseRun();
        }
        ~RunUse()
        {
            if (--mNotifier.mRunUses == 0)
                mNotifier.LeaveRun();
        }
        RunUse(const RunUse&) = delete;
        RunUse& operator=(const RunUse&) = delete;

    private:
        DM_ClientNotifier& mNotifier;
    };
    // The marks of the batch's thread: in the run, and whether it may stay (false: another thread
    // keeps it out). No fence between the mark and the look: the other thread's barrier orders
    // them.
    bool EnterRun()
    {
        mInRun.store(true, std::memory_order_relaxed);
        std::atomic_signal_fence(std::memory_order_seq_cst);
        return !mKeepOut.load(std::memory_order_acquire);
    }
    void LeaveRun() { mInRun.store(false, std::memory_order_release); }
    // Steps out of the run while another thread keeps the batch's thread out, and back in.
    void WaitToUseRun();
    // The batch's thread, outside any RunUse: adds the change to the open run when it falls in
    // the run's word (or the run is empty); false otherwise.
    bool JoinOpenRun(const void* inData, uint32_t inSize, uint32_t inPropertyID);
    // Every other plain change: a run closed and a new one opened, a direct write, or another
    // thread's change.
    [[gnu::noinline]] void SendNotificationApart(const void* inData, uint32_t inSize,
                                                 uint32_t inPropertyID);
    // The batch's thread writes its run before anything else (and nothing when runs are off).
    void CloseRun();
    // Under the batch lock: the batch's thread, if it is the caller, writes its run (any other
    // thread holds the lock only between batches, when there is no run).
    void CloseRunOfOwner()
    {
        if (OwnsBatch())
            CloseRun();
    }
    // Another thread about to write while a batch is open: keeps the batch's thread out of the
    // run and writes the run first, so that what it writes comes after the batch's earlier
    // changes. Nothing when no batch is open or the runs are off.
    void WriteForeignRun();

    Client mClients[eDM_Client_Count];
    // Whether the batch's thread gathers runs (the barrier is there).
    const bool mRuns;
    PlainRun mRun;
    // The batch's thread is using the run; another thread asks it to keep out. mRunUses counts
    // the batch thread's nested uses and is its alone.
    std::atomic<bool> mInRun{false};
    std::atomic<bool> mKeepOut{false};
    int32_t mRunUses = 0;
    // Whether the run holds changes, for another thread to look at without the barrier: a change
    // made before its write (in the sense of the threads' own synchronisation) is seen set, and
    // one that is not is no change it must follow. Cleared (release) once the run is written.
    std::atomic<bool> mRunWaiting{false};
    // Held by the other thread that keeps the batch's thread out; its nested writes (a trace)
    // count in mKeepOuts.
    std::recursive_mutex mForeignLock;
    int32_t mKeepOuts = 0;
    // Held by the thread of the open batch (mBatchOwner) for the whole batch; the count of its
    // nested batches changes under it.
    std::recursive_mutex mBatchLock;
    std::atomic<const void*> mBatchOwner{nullptr};
    std::atomic<int32_t> mBatches{0};
};
