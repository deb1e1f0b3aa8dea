// An event handler on an unnamed event that a test sets: it counts its calls and runs the test's
// function on each, on whichever thread serves it.
#pragma once

#include "LSCmn/Cmn_EventManager.h"
#include "Platform/Plt_Event.h"

#include <atomic>
#include <functional>

namespace Kt
{
class CountingHandler : public IF_EventHandler
{
public:
    explicit CountingHandler(bool inManualReset = false)
    {
        mEvent.CreateUnnamed(inManualReset, false);
    }
    Plt_Waitable GetEventToWaitOn() override { return mEvent.Waitable(); }
    void RespondToEvent() override
    {
        ++mCalls;
        if (mOnCall)
            mOnCall();
    }

    Plt_Event mEvent;
    std::atomic<int> mCalls{0};
    std::function<void()> mOnCall;
};
} // namespace Kt
