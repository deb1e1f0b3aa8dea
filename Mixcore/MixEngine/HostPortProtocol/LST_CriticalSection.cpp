/*
 * Builds a recursive lock from an atomic state that waiters sleep on and an owner number that lets
 * the holder re-enter without touching the state. Each successful entry needs one Leave by the
 * same thread.
 */
#include "Mixcore/MixEngine/HostPortProtocol/LST_CriticalSection.h"

namespace
{
// A number for the calling thread, never 0.
uint32_t ThisThread()
{
    static std::atomic<uint32_t> sLastNumber{0};
    thread_local const uint32_t tNumber = ++sLastNumber;
    return tNumber;
}
} // namespace

void LST_CriticalSection::Enter()
{
    const uint32_t self = ThisThread();
    // A relaxed read is enough: only this thread ever stores its own number, so a match cannot be
    // stale.
    if (mOwner.load(std::memory_order_relaxed) == self)
    {
        ++mDepth;
        return;
    }
    uint32_t state = 0;
    if (!mState.compare_exchange_strong(state, 1, std::memory_order_acquire))
    {
        // Marked as waited for, so that the holder wakes a waiter when it leaves.
        while (mState.exchange(2, std::memory_order_acquire) != 0)
            mState.wait(2, std::memory_order_relaxed);
    }
    mOwner.store(self, std::memory_order_relaxed);
    mDepth = 1;
}

bool LST_CriticalSection::TryToEnter()
{
    const uint32_t self = ThisThread();
    if (mOwner.load(std::memory_order_relaxed) == self)
    {
        ++mDepth;
        return true;
    }
    uint32_t state = 0;
    if (!mState.compare_exchange_strong(state, 1, std::memory_order_acquire))
        return false;
    mOwner.store(self, std::memory_order_relaxed);
    mDepth = 1;
    return true;
}

void LST_CriticalSection::Leave()
{
    if (--mDepth > 0)
        return;
    // Cleared while the lock is still held; after the release it could wipe out the next holder's
    // number.
    mOwner.store(0, std::memory_order_relaxed);
    if (mState.exchange(0, std::memory_order_release) == 2)
        mState.notify_one();
}
