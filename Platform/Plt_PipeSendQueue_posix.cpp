#include "Platform/Plt_PipeSendQueue.h"

#include "Platform/Plt_PipeCancel.h"
#include "Platform/Plt_PipeFrame.h"
#include "Platform/Plt_Wait.h"

#include <algorithm>
#include <cerrno>
#include <chrono>

using namespace Plt_PipeFrame;

Plt_PipeSendQueue::Plt_PipeSendQueue(const Plt_PipeCancel& inCancel, int inWake)
    : mCancel(inCancel), mWake(inWake)
{
}

void Plt_PipeSendQueue::TakeLane(Lock& inLock)
{
    if (!mLane)
        return;
    mLaneOwner.store(nullptr, std::memory_order_relaxed);
    const uint64_t mark = mLaneMark.load(std::memory_order_acquire);
    if (mLaneThread == ThreadMark())
        mLaneMark.store(0, std::memory_order_relaxed);
    const uint64_t from = mLaneTaken;
    mLaneTaken = mLaneThread == ThreadMark() ? 0 : mark;
    if (mark == from)
        return;
    // Sent after the connection ended: dropped with what it had queued.
    if (mFd < 0 || mBrokenError != 0)
        return;
    Compact();
    const bool wasIdle = mHead == mBytes.size();
    const size_t bytes = LaneEnd(mark) - LaneEnd(from);
    const size_t messages = LaneCount(mark) - LaneCount(from);
    mBytes.insert(mBytes.end(), mLane.get() + LaneEnd(from), mLane.get() + LaneEnd(mark));
    mQueuedBytes += bytes - messages * sizeof(uint32_t);
    mQueuedMessages += messages;
    mDeliverWait = std::max(mDeliverWait, mLaneWait);
    // As Enqueue leaves them: held while the sends are and the run fits, else on their way.
    if (wasIdle && !mHeld && mHold && FitsHeld(0))
        mHeld = true;
    else if (mHeld ? !FitsHeld(0) : wasIdle)
        PushHeld(inLock);
}

void Plt_PipeSendQueue::OpenLane(uint32_t inMilliseconds, Lock&)
{
    if (mLaneThread != nullptr && mLaneThread != ThreadMark())
        return;
    if (!mLane)
        mLane.reset(new char[kLaneBytes]);
    mLaneThread = ThreadMark();
    // The lane is empty: its holder has just taken it.
    mLaneLimit = mHeld ? HeldLimit() - (mBytes.size() - mHead) : kLaneBytes;
    mLaneRoom = mCapacity - mQueuedBytes;
    mLaneWait = inMilliseconds;
    mLaneOwner.store(ThreadMark(), std::memory_order_relaxed);
}

void Plt_PipeSendQueue::Reset(size_t inCapacity, size_t inMaxFrame, Lock& inLock)
{
    Clear(inLock);
    mCapacity = inCapacity;
    mMaxFrame = inMaxFrame;
    mDeliverWait = 0;
    mBrokenError = 0;
}

// A long frame needs a long run of contiguous memory in the kernel, which a busy machine may not
// have at that moment (ENOBUFS, ENOMEM): the connection is sound, so its frames are halved for
// the rest of it, down to a page, rather than the connection given up.
bool Plt_PipeSendQueue::ShortenFrames(int inError)
{
    if ((inError != ENOBUFS && inError != ENOMEM) || mMaxFrame <= kLeastFrame)
        return false;
    mMaxFrame = std::max(kLeastFrame, mMaxFrame / 2);
    return true;
}

void Plt_PipeSendQueue::Clear(Lock&)
{
    mBytes.clear();
    mHead = 0;
    mPieceOffset = 0;
    mQueuedBytes = 0;
    mQueuedMessages = 0;
    mHeld = false;
}

void Plt_PipeSendQueue::SetLeastDeliverWait(uint32_t inMilliseconds, Lock&)
{
    mLeastDeliverWait = inMilliseconds;
}

EPlt_PipeResult Plt_PipeSendQueue::Send(const void* inData, size_t inSize, uint32_t inMilliseconds,
                                        Lock& inLock)
{
    if (mFd < 0)
    {
        errno = ENOTCONN;
        return ePlt_Pipe_Closed;
    }
    if (mBrokenError != 0)
    {
        errno = mBrokenError;
        return ePlt_Pipe_Closed;
    }
    // A held queue goes before it would have to wait for room, which nothing would make.
    if (mHeld && (!FitsHeld(inSize) || inSize + 1 > mMaxFrame))
        PushHeld(inLock);
    if (mHead == mBytes.size())
    {
        // Nothing waits before it: straight into the socket when it fits one frame and there
        // is room, unless sends are held.
        if (inSize + 1 <= mMaxFrame && !mHold)
        {
            if (Plt_PipeFrame::Send(mFd, kKindMessage, inData, inSize) >= 0)
            {
                ++mFramesSent;
                return ePlt_Pipe_Ok;
            }
            // A frame the kernel could not make now goes from the queue, shorter.
            if (errno != EAGAIN && !ShortenFrames(errno))
            {
                const int failure = errno;
                MarkBroken(failure, inLock);
                errno = failure;
                return ePlt_Pipe_Closed;
            }
        }
    }
    else
    {
        auto full = [&]
        {
            return mHead != mBytes.size() && mQueuedBytes + inSize > mCapacity;
        };
        // The clock is read only when the queue is full: a burst's sends rarely wait.
        std::chrono::steady_clock::time_point until{};
        if (full())
            until = inMilliseconds == kPlt_Infinite ? std::chrono::steady_clock::time_point::max()
                                                    : std::chrono::steady_clock::now() +
                                                          std::chrono::milliseconds(inMilliseconds);
        while (full() && mBrokenError == 0 && !mCancel.IsSet())
        {
            if (mRoom.wait_until(inLock, until) == std::cv_status::timeout && full() &&
                mBrokenError == 0 && !mCancel.IsSet())
            {
                errno = ETIMEDOUT;
                return ePlt_Pipe_Timeout;
            }
        }
        if (mBrokenError != 0)
        {
            errno = mBrokenError;
            return ePlt_Pipe_Closed;
        }
        if (full())
        {
            errno = ECANCELED;
            return ePlt_Pipe_Cancelled;
        }
    }
    Enqueue(inData, inSize, inMilliseconds, inLock);
    // While the sends are held, those that follow from this thread may go by the lane, without
    // the lock: into the held queue while it has room for more, or behind what the drain thread
    // is pushing while the queue has room.
    if (mHeld ? FitsHeld(1) : mHold && mHead < mBytes.size() && mQueuedBytes < mCapacity)
        OpenLane(inMilliseconds, inLock);
    return ePlt_Pipe_Ok;
}

// Drops the sent part of the storage once it has grown to half of it.
void Plt_PipeSendQueue::Compact()
{
    if (mHead > 0 && mHead * 2 >= mBytes.size())
    {
        mBytes.erase(mBytes.begin(), mBytes.begin() + static_cast<ptrdiff_t>(mHead));
        mHead = 0;
    }
}

// Appends a message to the queue; a queue that was empty is pushed at once as far as the socket
// takes it, and the drain thread pushes the rest as the peer reads.
void Plt_PipeSendQueue::Enqueue(const void* inData, size_t inSize, uint32_t inMilliseconds,
                                Lock& inLock)
{
    Compact();
    // Nothing pushes the queue when it was empty, or held.
    const bool wasIdle = mHead == mBytes.size() || mHeld;
    const uint32_t length = static_cast<uint32_t>(inSize);
    const char* lengthBytes = reinterpret_cast<const char*>(&length);
    mBytes.insert(mBytes.end(), lengthBytes, lengthBytes + sizeof length);
    mBytes.insert(mBytes.end(), static_cast<const char*>(inData),
                  static_cast<const char*>(inData) + inSize);
    mQueuedBytes += inSize;
    ++mQueuedMessages;
    if (inMilliseconds > mDeliverWait)
        mDeliverWait = inMilliseconds;
    if (!wasIdle)
        return;
    if (mHold && FitsHeld(0) && inSize + 1 <= mMaxFrame)
    {
        mHeld = true;
        return;
    }
    if (inSize + 1 > mMaxFrame || mHeld)
        PushHeld(inLock); // the first pieces of a long message go now, and what was held
    else if (mHead < mBytes.size())
        SetCounter(mWake);
}

// Pushes what the queue holds as far as the socket takes it now; the drain thread pushes the
// rest as the peer reads.
void Plt_PipeSendQueue::PushHeld(Lock& inLock)
{
    if (mHeld)
        ++mHeldRuns;
    mHeld = false;
    Push(inLock);
    if (mHead < mBytes.size())
        SetCounter(mWake);
}

void Plt_PipeSendQueue::PushIfHeld(Lock& inLock)
{
    if (mHeld)
        PushHeld(inLock);
}

void Plt_PipeSendQueue::Hold(Lock&)
{
    mHold = true;
    mHeldRuns = 0;
}

void Plt_PipeSendQueue::Release(Lock& inLock)
{
    mHold = false;
    PushIfHeld(inLock);
}

bool Plt_PipeSendQueue::HasWork(Lock&) const
{
    // A held queue is pushed by its sender, at the release.
    return mHead < mBytes.size() && mBrokenError == 0 && !mHeld;
}

void Plt_PipeSendQueue::PushForDrain(Lock& inLock)
{
    if (!mHeld)
        Push(inLock);
}

// Sends from the head of the queue until the socket is full: runs of whole messages packed
// into one frame, a message that needs a frame of its own alone, and a message longer than a
// frame in pieces.
void Plt_PipeSendQueue::Push(Lock& inLock)
{
    bool sentAny = false;
    while (mHead < mBytes.size() && mBrokenError == 0)
    {
        const size_t packLimit = PackLimit();
        const uint32_t length = LengthAt(mBytes.data(), mHead);
        const char* body = mBytes.data() + mHead + sizeof length;
        ssize_t sent;
        size_t next = mHead, bytes = 0, messages = 1;
        if (mPieceOffset > 0 || length + 1 > mMaxFrame)
        {
            const size_t piece = std::min<size_t>(length - mPieceOffset, mMaxFrame - 1);
            const bool last = mPieceOffset + piece == length;
            sent = Plt_PipeFrame::Send(mFd, last ? kKindLastPiece : kKindPiece, body + mPieceOffset,
                                       piece);
            if (sent >= 0 && !last)
            {
                mPieceOffset += piece;
                ++mFramesSent;
                sentAny = true;
                continue;
            }
            next += sizeof length + length;
            bytes = length;
        }
        else
        {
            // The run of whole messages that fits one packed frame: all of them when they fit
            // (as a held queue's do), which needs no walk over them.
            size_t count = 0;
            if (mBytes.size() - mHead <= packLimit)
            {
                next = mBytes.size();
                bytes = mQueuedBytes;
                count = mQueuedMessages;
            }
            // A burst's records are mostly of one length: those of the length of the one before
            // are taken a stride at a time, each length checked without waiting for the last.
            const char* records = mBytes.data();
            const size_t stop = mHead + std::min(packLimit, mBytes.size() - mHead);
            while (next < stop)
            {
                const uint32_t each = LengthAt(records, next);
                const size_t stride = sizeof each + size_t{each};
                if (stride > stop - next)
                    break;
                size_t at = next + stride;
                size_t same = 1;
                for (; stride <= stop - at && LengthAt(records, at) == each; at += stride)
                    ++same;
                next = at;
                bytes += same * each;
                count += same;
            }
            if (count >= 2)
            {
                messages = count;
                sent = Plt_PipeFrame::Send(mFd, kKindPacked, mBytes.data() + mHead, next - mHead);
            }
            else
            {
                next = mHead + sizeof length + length;
                bytes = length;
                sent = Plt_PipeFrame::Send(mFd, kKindMessage, body, length);
            }
        }
        if (sent < 0)
        {
            if (ShortenFrames(errno))
                continue; // the same messages again, in shorter frames
            if (errno != EAGAIN)
                MarkBroken(errno, inLock);
            break;
        }
        mHead = next;
        mPieceOffset = 0;
        mQueuedBytes -= bytes;
        mQueuedMessages -= messages;
        ++mFramesSent;
        sentAny = true;
    }
    if (mHead == mBytes.size())
    {
        mBytes.clear();
        mHead = 0;
        mDeliverWait = 0;
    }
    if (sentAny)
        mRoom.notify_all();
}

size_t Plt_PipeSendQueue::Deliver(Lock& inLock)
{
    PushHeld(inLock);
    while (mHead < mBytes.size() && mBrokenError == 0)
    {
        const uint64_t progress = mFramesSent;
        const uint32_t wait = std::max(mDeliverWait, mLeastDeliverWait);
        auto moved = [&]
        {
            return mFramesSent != progress || mBrokenError != 0;
        };
        if (wait == kPlt_Infinite)
            mRoom.wait(inLock, moved);
        else if (!mRoom.wait_for(inLock, std::chrono::milliseconds(wait), moved))
            break;
    }
    return mQueuedMessages;
}

// The flag changes under the queue lock, so that a sender about to wait for room cannot miss
// the wake-up.
void Plt_PipeSendQueue::MarkBroken(int inError, Lock&)
{
    if (mBrokenError == 0)
        mBrokenError = inError != 0 ? inError : EPIPE;
    mRoom.notify_all();
}

void Plt_PipeSendQueue::MarkBroken(int inError)
{
    Lock lock = Take();
    MarkBroken(inError, lock);
}
