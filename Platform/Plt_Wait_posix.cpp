/*
 * Waits with poll until one of up to 128 descriptors is ready, then takes the signal of that one
 * item in the way its mConsume asks for. A wait that may block first runs the thread's flush hook.
 * The hook and the message queue item are thread-local, so what one thread sets does not reach
 * another.
 */
#include "Platform/Plt_Wait.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace
{
constexpr int kMaxItems = 128;

thread_local Plt_Waitable tMessageQueue;
thread_local Plt_WaitFlush tWaitFlush = nullptr;
thread_local void* tWaitFlushArgument = nullptr;
thread_local bool tFlushing = false;

int64_t NowMilliseconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

bool IsReadable(int inFd)
{
    pollfd one{inFd, POLLIN, 0};
    return poll(&one, 1, 0) == 1 && (one.revents & POLLIN);
}
} // namespace

bool Plt_Consume(const Plt_Waitable& inItem)
{
    switch (inItem.mConsume)
    {
    case ePlt_Consume_None:
        return IsReadable(inItem.mFd);
    case ePlt_Consume_Counter:
    {
        uint64_t count;
        return read(inItem.mFd, &count, sizeof count) == sizeof count;
    }
    case ePlt_Consume_Fifo:
    {
        // Several setters may have raced to write a byte each: take them all, one signal.
        char bytes[64];
        bool any = false;
        ssize_t n;
        // Ends at the first read that returns 0 or fails, so the descriptor has to be
        // non-blocking; otherwise the read after the last byte could hang here.
        while ((n = read(inItem.mFd, bytes, sizeof bytes)) > 0)
            any = true;
        return any;
    }
    }
    return false;
}

int Plt_WaitAny(const Plt_Waitable* inItems, int inCount, uint32_t inMilliseconds, int* outBadIndex,
                int inFirst)
{
    if (inCount < 0 || inCount > kMaxItems)
    {
        errno = EINVAL;
        return kPlt_WaitError;
    }
    if (inMilliseconds != 0)
        Plt_FlushBeforeWait();
    pollfd fds[kMaxItems];
    for (int i = 0; i < inCount; ++i)
        fds[i] = pollfd{inItems[i].mFd, POLLIN, 0};

    // Fixed once, so interruptions do not lengthen the wait: with 250 ms and a signal after 100
    // ms, the next poll gets 150. -1 means no deadline.
    const int64_t deadline =
        inMilliseconds == kPlt_Infinite ? -1 : NowMilliseconds() + inMilliseconds;
    for (;;)
    {
        int timeout = -1;
        if (deadline >= 0)
        {
            int64_t left = deadline - NowMilliseconds();
            timeout = left > 0 ? static_cast<int>(left) : 0;
        }
        int ready = poll(fds, static_cast<nfds_t>(inCount), timeout);
        if (ready < 0 && errno != EINTR)
            return kPlt_WaitError;
        for (int n = 0; ready > 0 && n < inCount; ++n)
        {
            // A valid inFirst rotates the scan: 2 of 4 items gives 2, 3, 0, 1. Other values start
            // at 0.
            const int i = inFirst > 0 && inFirst < inCount ? (inFirst + n) % inCount : n;
            if (fds[i].revents & POLLNVAL)
            {
                if (outBadIndex)
                    *outBadIndex = i;
                errno = EBADF;
                return kPlt_WaitError;
            }
            if (fds[i].revents == 0)
                continue;
            // Only the object that is reported gives up its signal; the others keep theirs for
            // the following waits. Losing the race to another waiter means waiting on.
            if (inItems[i].mConsume == ePlt_Consume_None || Plt_Consume(inItems[i]))
                return i;
        }
        // A positive timeout that runs out goes round again to recheck the clock; only an empty
        // poll with timeout 0 ends the wait.
        if (ready == 0 && timeout == 0)
            return kPlt_WaitTimeout;
    }
}

void Plt_SetThreadMessageQueue(Plt_Waitable inQueue)
{
    tMessageQueue = inQueue;
}

Plt_Waitable Plt_ThreadMessageQueue()
{
    return tMessageQueue;
}

void Plt_SetWaitFlush(Plt_WaitFlush inFlush, void* inArgument)
{
    tWaitFlush = inFlush;
    tWaitFlushArgument = inArgument;
}

void Plt_FlushBeforeWait()
{
    // tFlushing stops recursion when the hook itself waits and so comes back here.
    if (tWaitFlush == nullptr || tFlushing)
        return;
    tFlushing = true;
    tWaitFlush(tWaitFlushArgument);
    tFlushing = false;
}
