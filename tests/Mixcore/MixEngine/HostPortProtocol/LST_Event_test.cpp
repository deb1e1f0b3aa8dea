// The mix engine's events and waits: manual and auto reset, pulses that release only the threads
// already waiting, the spinning short wait and the waits for two events.
#include "Mixcore/MixEngine/HostPortProtocol/LST_Event.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>

namespace
{
// Runs the wait on a thread of its own.
template <class Wait> std::future<uint32_t> Waiting(Wait inWait)
{
    return std::async(std::launch::async, inWait);
}

// Pulses until the waiter has gone: a pulse releases only a thread that waits at that moment, and
// the waiter may not have started yet.
void PulseUntilReleased(LST_Event& ioEvent, std::future<uint32_t>& ioWaiter)
{
    while (ioWaiter.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
        ioEvent.Pulse();
}
} // namespace

TEST(LST_Event, ManualResetStaysSignalledAutoResetIsTakenByOneWait)
{
    struct Case
    {
        bool mManualReset;
        uint32_t mSecondWait;
    };
    for (const Case& c : {Case{true, kLST_WaitObject0}, Case{false, kLST_WaitTimeout}})
    {
        SCOPED_TRACE(c.mManualReset);
        LST_Event event(c.mManualReset, true);
        EXPECT_EQ(kLST_WaitObject0, LST_Wait(event, 0));
        EXPECT_EQ(c.mSecondWait, LST_Wait(event, 0));
        event.Reset();
        EXPECT_EQ(kLST_WaitTimeout, LST_Wait(event, 1));
        event.Set();
        EXPECT_EQ(kLST_WaitObject0, LST_Wait(event, kLST_Infinite));
    }
}

TEST(LST_Event, APulseReleasesTheWaitersThereAndLeavesTheEventClear)
{
    LST_Event manual(true, false);
    std::future<uint32_t> first = Waiting([&] { return LST_Wait(manual, kLST_Infinite); });
    PulseUntilReleased(manual, first);
    EXPECT_EQ(kLST_WaitObject0, first.get());
    EXPECT_EQ(kLST_WaitTimeout, LST_Wait(manual, 0));

    // A set event is cleared by a pulse as well.
    manual.Set();
    manual.Pulse();
    EXPECT_EQ(kLST_WaitTimeout, LST_Wait(manual, 0));

    // Without a waiter, a pulse of an auto-reset event leaves nothing behind.
    LST_Event automatic(false, false);
    automatic.Pulse();
    EXPECT_EQ(kLST_WaitTimeout, LST_Wait(automatic, 0));
    std::future<uint32_t> second = Waiting([&] { return LST_Wait(automatic, 10000); });
    PulseUntilReleased(automatic, second);
    EXPECT_EQ(kLST_WaitObject0, second.get());
}

TEST(LST_Event, AShortWaitSpinsAndSeesASetFromAnotherThread)
{
    LST_Event event(true, false);
    EXPECT_EQ(kLST_WaitTimeout, LST_Wait(event, 0.25));
    event.Set();
    EXPECT_EQ(kLST_WaitObject0, LST_Wait(event, 0.25));

    LST_Event later(false, false);
    std::future<uint32_t> waiter = Waiting(
        [&]
        {
            uint32_t result = kLST_WaitTimeout;
            while (result == kLST_WaitTimeout)
                result = LST_Wait(later, 0.1);
            return result;
        });
    later.Set();
    EXPECT_EQ(kLST_WaitObject0, waiter.get());
    EXPECT_EQ(kLST_WaitTimeout, LST_Wait(later, 0)); // taken by the spinning wait
}

TEST(LST_Event, AWaitForEitherAnswersWhichAndAWaitForBothTakesBoth)
{
    LST_Event first(false, false);
    LST_Event second(true, false);
    EXPECT_EQ(kLST_WaitTimeout, LST_WaitForTwo(false, first, second, 0));
    second.Set();
    EXPECT_EQ(kLST_WaitObject1, LST_WaitForTwo(false, first, second, 0));
    first.Set();
    EXPECT_EQ(kLST_WaitObject0, LST_WaitForTwo(false, first, second, 0));

    // Both at once or nothing: the auto-reset one is not taken while the other is clear.
    second.Reset();
    first.Set();
    EXPECT_EQ(kLST_WaitTimeout, LST_WaitForTwo(true, first, second, 1));
    second.Set();
    EXPECT_EQ(kLST_WaitObject0, LST_WaitForTwo(true, first, second, 0));
    EXPECT_EQ(kLST_WaitTimeout, LST_Wait(first, 0));
    EXPECT_EQ(kLST_WaitObject0, LST_Wait(second, 0));
}

TEST(LST_Event, AWaitForTwoEndsWhenAnotherThreadSetsOrPulses)
{
    LST_Event first(false, false);
    LST_Event second(true, false);
    std::future<uint32_t> either =
        Waiting([&] { return LST_WaitForTwo(false, first, second, kLST_Infinite); });
    first.Set();
    EXPECT_EQ(kLST_WaitObject0, either.get());

    std::future<uint32_t> pulsed =
        Waiting([&] { return LST_WaitForTwo(false, first, second, kLST_Infinite); });
    PulseUntilReleased(second, pulsed);
    EXPECT_EQ(kLST_WaitObject1, pulsed.get());

    second.Set();
    std::future<uint32_t> both =
        Waiting([&] { return LST_WaitForTwo(true, first, second, kLST_Infinite); });
    first.Set();
    EXPECT_EQ(kLST_WaitObject0, both.get());
}
