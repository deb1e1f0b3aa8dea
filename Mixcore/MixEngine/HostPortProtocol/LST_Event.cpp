#include "Mixcore/MixEngine/HostPortProtocol/LST_Event.h"

#include "Mixcore/MixEngine/HostPortProtocol/LST_Time.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>

// One event. A waiter notes the pulse count when it starts; a manual-reset pulse bumps the count,
// so it releases exactly the waiters that were there, and leaves the event clear.
struct LST_EventState
{
    std::mutex mMutex;
    std::condition_variable mChanged;
    bool mManualReset;
    bool mSignalled;
    uint64_t mPulses = 0;  // pulses of a manual-reset event so far
    uint32_t mWaiters = 0; // threads waiting on it, alone or with another event

    // Under mMutex: whether a waiter that started at inPulses may go.
    bool Ready(uint64_t inPulses) const { return mSignalled || mPulses != inPulses; }
    // Under mMutex, when Ready: what the released waiter takes.
    void Take()
    {
        if (!mManualReset)
            mSignalled = false;
    }
    bool TryTake(uint64_t inPulses)
    {
        std::lock_guard lock(mMutex);
        if (!Ready(inPulses))
            return false;
        Take();
        return true;
    }
};

namespace
{
// The waits for two events sleep on one process-wide condition, which every change of an event
// signals while such a wait runs.
std::mutex sPairMutex;
std::condition_variable sPairChanged;
std::atomic<uint32_t> sPairWaiters{0};

void WakePairWaiters()
{
    if (sPairWaiters.load() > 0)
    {
        std::lock_guard lock(sPairMutex);
        sPairChanged.notify_all();
    }
}

bool NoLimit(double inMilliseconds)
{
    return inMilliseconds >= kLST_Infinite;
}

// The whole milliseconds a sleeping wait lasts: the time rounded up.
std::chrono::milliseconds SleepingWait(double inMilliseconds)
{
    return std::chrono::milliseconds(
        inMilliseconds > 0 ? static_cast<int64_t>(std::ceil(inMilliseconds)) : 0);
}

uint32_t Spin(LST_EventState& ioEvent, double inMilliseconds)
{
    uint64_t pulses;
    {
        std::lock_guard lock(ioEvent.mMutex);
        pulses = ioEvent.mPulses;
    }
    const double deadline = LST_Time::TB() + inMilliseconds * LST_Time::TicksPerMillisecond();
    while (LST_Time::TB() < deadline)
        if (ioEvent.TryTake(pulses))
            return kLST_WaitObject0;
    return ioEvent.TryTake(pulses) ? kLST_WaitObject0 : kLST_WaitTimeout;
}

// A wait for two events: counts itself as a waiter of both while it lasts and notes where their
// pulse counts stood when it started.
class PairWait
{
public:
    PairWait(LST_EventState& inFirst, LST_EventState& inSecond) : mEvents{&inFirst, &inSecond}
    {
        ++sPairWaiters;
        for (int i = 0; i < 2; ++i)
        {
            std::lock_guard lock(mEvents[i]->mMutex);
            ++mEvents[i]->mWaiters;
            mPulses[i] = mEvents[i]->mPulses;
        }
    }
    ~PairWait()
    {
        for (LST_EventState* event : mEvents)
        {
            std::lock_guard lock(event->mMutex);
            --event->mWaiters;
        }
        --sPairWaiters;
    }
    PairWait(const PairWait&) = delete;
    PairWait& operator=(const PairWait&) = delete;

    bool TryTake(int inIndex) { return mEvents[inIndex]->TryTake(mPulses[inIndex]); }

    // Takes both when both are ready at once.
    bool TryTakeBoth()
    {
        if (mEvents[0] == mEvents[1])
            return TryTake(0);
        std::scoped_lock lock(mEvents[0]->mMutex, mEvents[1]->mMutex);
        if (!mEvents[0]->Ready(mPulses[0]) || !mEvents[1]->Ready(mPulses[1]))
            return false;
        mEvents[0]->Take();
        mEvents[1]->Take();
        return true;
    }

private:
    LST_EventState* mEvents[2];
    uint64_t mPulses[2];
};
} // namespace

LST_Event::LST_Event(bool inManualReset, bool inInitialState) : mEvent(new LST_EventState)
{
    mEvent->mManualReset = inManualReset;
    mEvent->mSignalled = inInitialState;
}

LST_Event::~LST_Event()
{
    delete mEvent;
}

void LST_Event::Set()
{
    {
        std::lock_guard lock(mEvent->mMutex);
        mEvent->mSignalled = true;
        if (mEvent->mManualReset)
            mEvent->mChanged.notify_all();
        else
            mEvent->mChanged.notify_one();
    }
    WakePairWaiters();
}

void LST_Event::Reset()
{
    std::lock_guard lock(mEvent->mMutex);
    mEvent->mSignalled = false;
}

void LST_Event::Pulse()
{
    {
        std::lock_guard lock(mEvent->mMutex);
        if (mEvent->mManualReset)
        {
            mEvent->mSignalled = false;
            ++mEvent->mPulses;
            mEvent->mChanged.notify_all();
        }
        else
        {
            // The signal stands only for a waiter that is there to take it.
            mEvent->mSignalled = mEvent->mWaiters > 0;
            mEvent->mChanged.notify_one();
        }
    }
    WakePairWaiters();
}

uint32_t LST_Wait(LST_Event& inEvent, double inMilliseconds)
{
    LST_EventState& event = *inEvent.mEvent;
    if (inMilliseconds > 0 && inMilliseconds < 0.5)
        return Spin(event, inMilliseconds);
    std::unique_lock lock(event.mMutex);
    const uint64_t pulses = event.mPulses;
    const auto ready = [&]
    {
        return event.Ready(pulses);
    };
    ++event.mWaiters;
    bool released = true;
    if (NoLimit(inMilliseconds))
        event.mChanged.wait(lock, ready);
    else
        released = event.mChanged.wait_for(lock, SleepingWait(inMilliseconds), ready);
    --event.mWaiters;
    if (!released)
        return kLST_WaitTimeout;
    event.Take();
    return kLST_WaitObject0;
}

uint32_t LST_WaitForTwo(bool inWaitForAll, LST_Event& inFirst, LST_Event& inSecond,
                        double inMilliseconds)
{
    PairWait wait(*inFirst.mEvent, *inSecond.mEvent);
    const auto deadline = std::chrono::steady_clock::now() + SleepingWait(inMilliseconds);
    std::unique_lock lock(sPairMutex);
    for (bool timedOut = false;;)
    {
        if (inWaitForAll ? wait.TryTakeBoth() : wait.TryTake(0))
            return kLST_WaitObject0;
        if (!inWaitForAll && wait.TryTake(1))
            return kLST_WaitObject1;
        if (timedOut)
            return kLST_WaitTimeout;
        if (NoLimit(inMilliseconds))
            sPairChanged.wait(lock);
        else
            timedOut = sPairChanged.wait_until(lock, deadline) == std::cv_status::timeout;
    }
}
