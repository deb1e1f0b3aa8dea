// The send side of a pipe end (Plt_Pipe.h). The kernel charges several hundred bytes for every
// small frame, so a burst of small messages would fill its buffer long before the caller's
// declared buffer size: the end keeps a queue of its own, in messages of {uint32_t length, bytes},
// charged in the caller's bytes against the declared size. A message goes straight into the
// socket when nothing waits before it; the queue goes as runs of whole messages packed into one
// frame, a message longer than a frame in pieces. While sends are held, a burst is kept back and
// goes packed at the release. The pipe's drain thread pushes the queue as the peer reads.
//
// Every call takes the queue's lock (Take()) as its proof: the drain thread's own state is kept
// under the same lock, so that it never misses a change of the queue. One exception: the thread
// that holds the sends appends its messages to a lane of its own without the lock (SendInLane)
// while the queue has room for them, held or behind what the drain thread pushes. The lane's
// messages are published one by one, and every Take moves those published into the queue first, so
// a message whose send returned is seen, in order, by every later call on the queue.
#pragma once

#include "Platform/Plt_PipeFrame.h"
#include "Platform/Plt_PipeResult.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

class Plt_PipeCancel;

class Plt_PipeSendQueue
{
public:
    using Lock = std::unique_lock<std::mutex>;

    // inWake: the drain thread's eventfd, set when the queue has work for it.
    Plt_PipeSendQueue(const Plt_PipeCancel& inCancel, int inWake);

    Lock Take()
    {
        Lock lock(mMutex);
        TakeLane(lock);
        return lock;
    }

    // A new connection, whose frames are at most inMaxFrame bytes with the kind byte, and whose
    // queue may hold inCapacity bytes of the callers'. The queue is emptied.
    void Reset(size_t inCapacity, size_t inMaxFrame, Lock& inLock);
    // The connection's socket, which the queue writes while it is not broken; -1: none, a send
    // is refused (ENOTCONN). The socket is closed only after the queue is marked broken and its
    // socket taken away, so that a send under the lock never writes a closed descriptor.
    void Attach(int inFd, Lock&) { mFd = inFd; }
    // The least a delivery waits for the peer to make room (Plt_Pipe::SetDeliveryWait).
    void SetLeastDeliverWait(uint32_t inMilliseconds, Lock& inLock);
    // The connection has ended: what was queued is dropped (it stays broken).
    void Clear(Lock& inLock);

    // Sends one message, waiting up to the time while the queue is full.
    EPlt_PipeResult Send(const void* inData, size_t inSize, uint32_t inMilliseconds, Lock& inLock);
    // Without the lock: appends the message to the holding thread's lane when the calling thread
    // holds the sends and the queue (held, or pushed by the drain thread) has room for it, as
    // Send would have queued it; false when Send must take it.
    bool SendInLane(const void* inData, size_t inSize, uint32_t inMilliseconds)
    {
        if (mLaneOwner.load(std::memory_order_relaxed) != ThreadMark() ||
            inMilliseconds != mLaneWait)
            return false;
        // What is checked is read before the record is written, whose bytes may alias it. The
        // lane was empty at its opening, so its callers' bytes are its bytes less the lengths.
        const uint64_t mark = mLaneMark.load(std::memory_order_relaxed);
        const size_t end = LaneEnd(mark);
        const size_t callerBytes = end - LaneCount(mark) * sizeof(uint32_t);
        if (inSize > mLaneRoom - callerBytes || end + sizeof(uint32_t) + inSize > mLaneLimit)
            return false;
        char* const at = mLane.get() + end;
        const uint32_t length = static_cast<uint32_t>(inSize);
        std::memcpy(at, &length, sizeof length);
        Plt_PipeFrame::CopyMessage(at + sizeof length, inData, inSize);
        mLaneMark.store(mark + kLaneMessage + sizeof length + inSize, std::memory_order_release);
        return true;
    }

    // The same for a run of 4-byte messages, one per word, in order: how many of the first went
    // by the lane (0 when none could); Send must take the next.
    size_t SendWordsInLane(const uint32_t* inWords, size_t inCount, uint32_t inMilliseconds)
    {
        if (mLaneOwner.load(std::memory_order_relaxed) != ThreadMark() ||
            inMilliseconds != mLaneWait)
            return 0;
        constexpr size_t kRecord = sizeof(uint32_t) + sizeof(uint32_t);
        const uint64_t mark = mLaneMark.load(std::memory_order_relaxed);
        const size_t end = LaneEnd(mark);
        const size_t callerBytes = end - LaneCount(mark) * sizeof(uint32_t);
        const size_t count =
            std::min({inCount, (mLaneRoom - callerBytes) / sizeof(uint32_t),
                      end < mLaneLimit ? (mLaneLimit - end) / kRecord : size_t{0}});
        char* at = mLane.get() + end;
        for (size_t i = 0; i < count; ++i, at += kRecord)
        {
            const uint32_t length = sizeof(uint32_t);
            std::memcpy(at, &length, sizeof length);
            std::memcpy(at + sizeof length, &inWords[i], sizeof(uint32_t));
        }
        if (count != 0)
            mLaneMark.store(mark + count * (kLaneMessage + kRecord), std::memory_order_release);
        return count;
    }

    void Hold(Lock& inLock);
    void Release(Lock& inLock);
    // A held queue goes as far as the socket takes it now (before a flush or an answer).
    void PushIfHeld(Lock& inLock);
    // The drain thread's part: whether it has a queue to push when the socket has room, and
    // the push.
    bool HasWork(Lock& inLock) const;
    void PushForDrain(Lock& inLock);

    // Waits while the drain thread pushes the queue into the socket, as long as the queued
    // sends were willing to wait for room (the least delivery wait at least), counted afresh
    // whenever a frame goes. The messages left.
    size_t Deliver(Lock& inLock);
    // The peer has gone (its errno): the queue's senders and waiters give up.
    void MarkBroken(int inError, Lock& inLock);
    void MarkBroken(int inError);
    int BrokenError(Lock&) const { return mBrokenError; }
    bool IsEmpty(Lock&) const { return mHead == mBytes.size(); }
    // Wakes the senders waiting for room, to look at the cancel again.
    void WakeSenders(Lock&) { mRoom.notify_all(); }

private:
    // A held queue goes once it holds this many packed frames' worth: they go one after the
    // other, and the reader, woken by the first, finds the others there, rather than being woken
    // for each. The first runs of a hold are shorter, one frame's worth and then two, so that the
    // reader starts on a long burst while the rest is written, and is still busy with a run when
    // the next, twice as long, comes.
    static constexpr size_t kHeldFrames = 4;
    // The lane's bytes ({uint32_t length, bytes} each) at most.
    static constexpr size_t kLaneBytes = kHeldFrames * Plt_PipeFrame::kPackedMax;
    // The lane's published messages are marked by one word: their count in the high half, the
    // end of the last in the low half.
    static constexpr uint64_t kLaneMessage = uint64_t{1} << 32;
    static size_t LaneEnd(uint64_t inMark) { return static_cast<uint32_t>(inMark); }
    static size_t LaneCount(uint64_t inMark) { return static_cast<size_t>(inMark >> 32); }
    // A mark of the calling thread, which differs from thread to thread: its thread pointer
    // (read from a register, where a thread-local's address costs a call in a shared library).
    static const void* ThreadMark() { return __builtin_thread_pointer(); }

    // Moves the lane's published messages into the queue and closes the lane; the holding thread
    // empties it as well (no other thread may, since the holder may be appending).
    void TakeLane(Lock& inLock);
    // Opens the lane for the calling thread, when it is the lane's, for as many messages as the
    // queue has room for: the held queue up to its limit, any other up to its capacity.
    void OpenLane(uint32_t inMilliseconds, Lock& inLock);
    void Compact();
    void Enqueue(const void* inData, size_t inSize, uint32_t inMilliseconds, Lock& inLock);
    void Push(Lock& inLock);
    void PushHeld(Lock& inLock);
    // True when the frames were shortened for a send that failed with inError, to be tried again.
    bool ShortenFrames(int inError);
    static constexpr size_t kLeastFrame = 4096;
    // The longest run of whole messages in one packed frame, their lengths included.
    size_t PackLimit() const { return std::min(mMaxFrame - 1, Plt_PipeFrame::kPackedMax); }
    // The most bytes of a held run: one packed frame's worth for the first run of a hold, twice
    // as many for each run after it, kHeldFrames at most.
    size_t HeldLimit() const
    {
        return std::min(size_t{1} << std::min<size_t>(mHeldRuns, 8), kHeldFrames) * PackLimit();
    }
    // Whether the queue, with inMore caller bytes more in a message of their own, is as much as
    // a held queue may be: HeldLimit, and no more than its capacity.
    bool FitsHeld(size_t inMore) const
    {
        const size_t record = inMore > 0 ? sizeof(uint32_t) + inMore : 0;
        return mBytes.size() - mHead + record <= HeldLimit() && mQueuedBytes + inMore <= mCapacity;
    }

    const Plt_PipeCancel& mCancel;
    const int mWake;
    std::mutex mMutex;
    std::condition_variable mRoom; // the queue moved, or the end broke or was cancelled
    int mFd = -1;
    std::vector<char> mBytes;
    size_t mHead = 0;
    size_t mPieceOffset = 0;    // bytes of the head message already sent in pieces
    size_t mQueuedBytes = 0;    // the callers' bytes waiting, charged against mCapacity
    size_t mQueuedMessages = 0; // the messages waiting, the one in pieces included
    size_t mCapacity = 0;
    size_t mMaxFrame = 0;      // the longest frame the socket takes, our byte included
    uint32_t mDeliverWait = 0; // the longest time a queued message's send would wait for room
    uint32_t mLeastDeliverWait = 1000;
    uint64_t mFramesSent = 0; // progress, for a delivery that waits on it
    int mBrokenError = 0;     // the peer has gone (its errno); 0 while the connection holds
    bool mHold = false;       // sends are held (Hold)
    bool mHeld = false;       // the queue holds messages that nothing pushes yet
    size_t mHeldRuns = 0;     // the held runs pushed since the sends were held

    // The lane: written by one thread alone for the queue's life (mLaneThread, the first that
    // sent held), which publishes each message as it appends it (mLaneMark); read up to that mark
    // by whoever takes the lock. mLaneOwner (that thread while the lane is open) is set under the
    // lock and cleared by every Take. The counts below it are read without the lock by that thread
    // alone.
    std::unique_ptr<char[]> mLane;
    const void* mLaneThread = nullptr;
    std::atomic<const void*> mLaneOwner{nullptr};
    std::atomic<uint64_t> mLaneMark{0};
    uint64_t mLaneTaken = 0; // the mark up to which the lane was moved into the queue
    size_t mLaneLimit = 0;   // the end the lane may reach since the opening
    size_t mLaneRoom = 0;    // the callers' bytes the queue had room for at the opening
    uint32_t mLaneWait = 0;  // the wait of the send that opened it, which lane sends share
};
