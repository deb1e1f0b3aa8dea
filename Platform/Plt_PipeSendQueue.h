// The send side of a pipe end (Plt_Pipe.h). The kernel charges several hundred bytes for every
// small frame, so a burst of small messages would fill its buffer long before the caller's
// declared buffer size: the end keeps a queue of its own, in messages of {uint32_t length, bytes},
// charged in the caller's bytes against the declared size. A message goes straight into the
// socket when nothing waits before it; the queue goes as runs of whole messages packed into one
// frame, a message longer than a frame in pieces. While sends are held, a burst is kept back and
// goes packed at the release. The pipe's drain thread pushes the queue as the peer reads.
//
// Every call takes the queue's lock (Lock()) as its proof: the drain thread's own state is kept
// under the same lock, so that it never misses a change of the queue.
#pragma once

#include "Platform/Plt_PipeResult.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

class Plt_PipeCancel;

class Plt_PipeSendQueue
{
public:
    using Lock = std::unique_lock<std::mutex>;

    // inWake: the drain thread's eventfd, set when the queue has work for it.
    Plt_PipeSendQueue(const Plt_PipeCancel& inCancel, int inWake);

    Lock Take() { return Lock(mMutex); }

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
    void Enqueue(const void* inData, size_t inSize, uint32_t inMilliseconds, Lock& inLock);
    void Push(Lock& inLock);
    void PushHeld(Lock& inLock);
    size_t HoldLimit() const;
    size_t QueuedMessages() const;

    const Plt_PipeCancel& mCancel;
    const int mWake;
    std::mutex mMutex;
    std::condition_variable mRoom; // the queue moved, or the end broke or was cancelled
    int mFd = -1;
    std::vector<char> mBytes;
    size_t mHead = 0;
    size_t mPieceOffset = 0; // bytes of the head message already sent in pieces
    size_t mQueuedBytes = 0; // the callers' bytes waiting, charged against mCapacity
    size_t mCapacity = 0;
    size_t mMaxFrame = 0;      // the longest frame the socket takes, our byte included
    uint32_t mDeliverWait = 0; // the longest time a queued message's send would wait for room
    uint32_t mLeastDeliverWait = 1000;
    uint64_t mFramesSent = 0; // progress, for a delivery that waits on it
    int mBrokenError = 0;     // the peer has gone (its errno); 0 while the connection holds
    bool mHold = false;       // sends are held (Hold)
    bool mHeld = false;       // the queue holds messages that nothing pushes yet
};
