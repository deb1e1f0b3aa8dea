// A periodic timer as one pollable descriptor (a timerfd on the monotonic clock). A tick is
// consumed by the wait that reports it; ticks that fell while nobody waited count as one, so a
// late waiter never sees a backlog.
#pragma once

#include "Corekit/Corekit_API.h"
#include "Platform/Plt_Wait.h"

#include <cstdint>

class COREKIT_API Plt_Timer
{
public:
    Plt_Timer() = default;
    ~Plt_Timer() { Stop(); }
    Plt_Timer(const Plt_Timer&) = delete;
    Plt_Timer& operator=(const Plt_Timer&) = delete;

    // Ticks every inPeriodMilliseconds from now on (0 is refused); false with errno set.
    bool Start(uint32_t inPeriodMilliseconds);
    void Stop();
    // Makes the next tick due at once; the period goes on from there. False when not running.
    bool Fire();
    bool IsRunning() const { return mFd >= 0; }
    Plt_Waitable Waitable() const { return {mFd, ePlt_Consume_Counter}; }

private:
    int mFd = -1;
    uint32_t mPeriodMilliseconds = 0;
};
