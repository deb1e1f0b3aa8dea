#include "IPC/IPC_Timer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace
{
constexpr uint32_t kTimerBound = 10000;

class Kt_Counter : public IF_EventHandler
{
public:
    Plt_Waitable GetEventToWaitOn() override { return {}; }
    void RespondToEvent() override { ++mCalls; }
    int mCalls = 0;
};

void Count(void* inCounter)
{
    ++*static_cast<int*>(inCounter);
}
} // namespace

TEST(IPC_Timer, CallsItsFunctionOrItsHandlerOnTheManagersThread)
{
    Cmn_EventManager manager;
    int calls = 0;
    Kt_Counter handler;
    {
        IPC_Timer byFunction(5, Count, &calls);
        EXPECT_EQ(eIF_Event_Handled, manager.ProcessOneEvent(kTimerBound));
        EXPECT_EQ(1, calls);
        IPC_Timer byHandler(5, &handler);
        while (handler.mCalls == 0)
            ASSERT_EQ(eIF_Event_Handled, manager.ProcessOneEvent(kTimerBound));
    }
    // Destroyed timers are no longer waited on.
    EXPECT_EQ(eIF_Event_Error, manager.ProcessOneEvent(0));
}

TEST(IPC_Timer, ABusyHandlerGetsOneLateTickNotABacklog)
{
    constexpr auto kPeriod = std::chrono::milliseconds(20);
    Cmn_EventManager manager;
    int calls = 0;
    IPC_Timer timer(kPeriod.count(), Count, &calls);
    ASSERT_EQ(eIF_Event_Handled, manager.ProcessOneEvent(kTimerBound));

    // The handler is busy for ten periods: ten ticks fall meanwhile.
    std::this_thread::sleep_for(10 * kPeriod);
    calls = 0;
    const auto start = std::chrono::steady_clock::now();
    while (manager.ProcessOneEvent(0) == eIF_Event_Handled && calls < 20)
        ;
    const auto emptying = std::chrono::steady_clock::now() - start;
    // The ticks that fell meanwhile count as one; any further call needs a tick that fell while
    // the manager was asked again, however slowly a loaded machine asks.
    EXPECT_GE(calls, 1);
    EXPECT_LE(calls, 2 + emptying / kPeriod) << "while emptying for " << emptying.count() << " ns";
    // And it ticks on.
    EXPECT_EQ(eIF_Event_Handled, manager.ProcessOneEvent(kTimerBound));
}

TEST(IPC_Timer, MayBeDeletedFromItsOwnCallback)
{
    Cmn_EventManager manager;
    struct Self
    {
        IPC_Timer* mTimer;
    } self{nullptr};
    self.mTimer = new IPC_Timer(
        5, [](void* inSelf) { delete static_cast<Self*>(inSelf)->mTimer; }, &self);
    EXPECT_EQ(eIF_Event_Handled, manager.ProcessOneEvent(kTimerBound));
    EXPECT_EQ(eIF_Event_Error, manager.ProcessOneEvent(0));
}

TEST(IPC_Timer, SettingItsEventWakesTheManagerAtOnceAndThePeriodGoesOn)
{
    Cmn_EventManager manager;
    int calls = 0;
    IPC_Timer timer(60000, Count, &calls);
    EXPECT_EQ(eIF_Event_Timeout, manager.ProcessOneEvent(0));
    ASSERT_TRUE(timer.SetEvent());
    EXPECT_EQ(eIF_Event_Handled, manager.ProcessOneEvent(kTimerBound));
    EXPECT_EQ(1, calls);
    // The next tick is a whole period away.
    EXPECT_EQ(eIF_Event_Timeout, manager.ProcessOneEvent(0));
}
