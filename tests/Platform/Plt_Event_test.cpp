#include "Platform/Plt_Event.h"
#include "Platform/Plt_Timer.h"
#include "tests/Platform/Plt_TestPeer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <thread>

namespace
{
struct EventCase
{
    const char* mLabel;
    bool mNamed;
    bool mManualReset;
};

void PrintTo(const EventCase& inCase, std::ostream* inStream)
{
    *inStream << inCase.mLabel;
}

class Plt_EventKinds : public testing::TestWithParam<EventCase>
{
protected:
    void Create(Plt_Event& outEvent, bool inInitialState)
    {
        bool existed = true;
        if (GetParam().mNamed)
            ASSERT_TRUE(outEvent.CreateNamed("Kestro Event - Kind", GetParam().mManualReset,
                                             inInitialState, existed));
        else
            ASSERT_TRUE(outEvent.CreateUnnamed(GetParam().mManualReset, inInitialState));
    }
};
} // namespace

TEST_P(Plt_EventKinds, SetResetAndWaitFollowTheResetMode)
{
    Plt_Event event;
    Create(event, true);
    EXPECT_EQ(GetParam().mManualReset, event.IsManualReset());
    EXPECT_EQ(0, event.Wait(0));
    // An auto-reset event was consumed by the wait; a manual-reset one stays set.
    EXPECT_EQ(GetParam().mManualReset ? 0 : kPlt_WaitTimeout, event.Wait(0));
    EXPECT_TRUE(event.Set());
    EXPECT_TRUE(event.Set());
    EXPECT_TRUE(event.Reset());
    EXPECT_EQ(kPlt_WaitTimeout, event.Wait(20));
    EXPECT_TRUE(event.Set());
    EXPECT_EQ(0, event.Wait(0));
}

INSTANTIATE_TEST_SUITE_P(All, Plt_EventKinds,
                         testing::Values(EventCase{"UnnamedAuto", false, false},
                                         EventCase{"UnnamedManual", false, true},
                                         EventCase{"NamedAuto", true, false},
                                         EventCase{"NamedManual", true, true}),
                         [](const auto& inInfo) { return std::string(inInfo.param.mLabel); });

TEST(Plt_Event, AnOpenerSharesTheCreatorsStateAndResetMode)
{
    Plt_Event creator, opener;
    bool existed = true;
    ASSERT_TRUE(creator.CreateNamed("Kestro Event - Shared", true, false, existed));
    EXPECT_FALSE(existed);
    ASSERT_TRUE(opener.CreateNamed("Kestro Event - Shared", false, true, existed));
    EXPECT_TRUE(existed);
    EXPECT_TRUE(opener.IsManualReset());
    EXPECT_EQ(kPlt_WaitTimeout, opener.Wait(0));
    EXPECT_TRUE(creator.Set());
    EXPECT_EQ(0, opener.Wait(0));
    EXPECT_TRUE(opener.Reset());
    EXPECT_EQ(kPlt_WaitTimeout, creator.Wait(0));
}

TEST(Plt_Event, ANamedEventIsGoneWithItsLastHolder)
{
    Plt_Event event;
    EXPECT_FALSE(event.OpenNamed("Kestro Event - Gone"));
    EXPECT_EQ(ENOENT, errno);
    bool existed = true;
    ASSERT_TRUE(event.CreateNamed("Kestro Event - Gone", true, true, existed));
    event.Close();
    EXPECT_FALSE(event.OpenNamed("Kestro Event - Gone"));

    // The same when its holder is killed: the new event of that name starts unset.
    Kt::ReadyEvent ready;
    Kt::Peer holder;
    ASSERT_TRUE(holder.Start({"event", "Kestro Event - Gone", ready.Name()}));
    ASSERT_TRUE(ready.Wait());
    ASSERT_TRUE(event.OpenNamed("Kestro Event - Gone"));
    EXPECT_EQ(0, event.Wait(0));
    event.Close();
    ASSERT_TRUE(holder.KillAndWait());
    EXPECT_FALSE(event.OpenNamed("Kestro Event - Gone"));
    ASSERT_TRUE(event.CreateNamed("Kestro Event - Gone", true, false, existed));
    EXPECT_FALSE(existed);
    EXPECT_EQ(kPlt_WaitTimeout, event.Wait(0));
}

TEST(Plt_Event, OneSetOfAnAutoResetEventWakesOneOfTwoWaitingProcesses)
{
    Plt_Event event;
    bool existed = true;
    ASSERT_TRUE(event.CreateNamed("Kestro Event - One", false, false, existed));
    Kt::ReadyEvent ready;
    Kt::Peer waiters[2];
    for (Kt::Peer& waiter : waiters)
    {
        ASSERT_TRUE(waiter.Start({"wait", "Kestro Event - One", ready.Name(), "20000"}));
        ASSERT_TRUE(ready.Wait());
    }
    ASSERT_TRUE(event.Set());

    Plt_Waitable gone[2] = {waiters[0].mProcess.Waitable(), waiters[1].mProcess.Waitable()};
    int first = Plt_WaitAny(gone, 2, Kt::kPeerBound);
    ASSERT_TRUE(first == 0 || first == 1);
    EXPECT_EQ(0, waiters[first].ExitCode());
    // The other one sleeps on: a wake-up would have come by now.
    EXPECT_EQ(kPlt_WaitTimeout, waiters[1 - first].mProcess.WaitGone(300));
    ASSERT_TRUE(event.Set());
    EXPECT_EQ(0, waiters[1 - first].ExitCode());
    EXPECT_EQ(kPlt_WaitTimeout, event.Wait(0));
}

TEST(Plt_Event, OneSetOfAManualResetEventWakesBothWaitingProcessesAndStays)
{
    Plt_Event event;
    bool existed = true;
    ASSERT_TRUE(event.CreateNamed("Kestro Event - Both", true, false, existed));
    Kt::ReadyEvent ready;
    Kt::Peer waiters[2];
    for (Kt::Peer& waiter : waiters)
    {
        ASSERT_TRUE(waiter.Start({"wait", "Kestro Event - Both", ready.Name(), "20000"}));
        ASSERT_TRUE(ready.Wait());
    }
    ASSERT_TRUE(event.Set());
    EXPECT_EQ(0, waiters[0].ExitCode());
    EXPECT_EQ(0, waiters[1].ExitCode());
    EXPECT_EQ(0, event.Wait(0));
}

TEST(Plt_Wait, TheLowestReadyIndexWinsAndOnlyItsSignalIsConsumed)
{
    Plt_Event manual, automatic, named;
    bool existed = true;
    ASSERT_TRUE(manual.CreateUnnamed(true, false));
    ASSERT_TRUE(automatic.CreateUnnamed(false, true));
    ASSERT_TRUE(named.CreateNamed("Kestro Event - Index", false, true, existed));
    Plt_Waitable items[] = {manual.Waitable(), automatic.Waitable(), named.Waitable()};

    EXPECT_EQ(1, Plt_WaitAny(items, 3, 0));
    EXPECT_EQ(2, Plt_WaitAny(items, 3, 0));
    EXPECT_EQ(kPlt_WaitTimeout, Plt_WaitAny(items, 3, 0));
    ASSERT_TRUE(named.Set());
    ASSERT_TRUE(manual.Set());
    EXPECT_EQ(0, Plt_WaitAny(items, 3, 0));
    EXPECT_EQ(0, Plt_WaitAny(items, 3, 0));
    ASSERT_TRUE(manual.Reset());
    EXPECT_EQ(2, Plt_WaitAny(items, 3, 0));
}

TEST(Plt_Wait, AnEmptyListWaitsOutItsTime)
{
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(kPlt_WaitTimeout, Plt_WaitAny(nullptr, 0, 30));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
}

TEST(Plt_Timer, ALateWaiterGetsOneTickNotABacklog)
{
    constexpr auto kPeriod = std::chrono::milliseconds(20);
    Plt_Timer timer;
    EXPECT_FALSE(timer.Start(0));
    ASSERT_TRUE(timer.Start(kPeriod.count()));
    Plt_Waitable tick = timer.Waitable();
    ASSERT_EQ(0, Plt_WaitAny(&tick, 1, Kt::kPeerBound));

    // A handler busy for ten periods: ten ticks fall meanwhile.
    std::this_thread::sleep_for(10 * kPeriod);
    int ticks = 0;
    const auto start = std::chrono::steady_clock::now();
    while (ticks < 20 && Plt_WaitAny(&tick, 1, 0) == 0)
        ++ticks;
    const auto emptying = std::chrono::steady_clock::now() - start;
    // They count as one; any further tick fell while the waiter asked again, however slowly a
    // loaded machine asks.
    EXPECT_GE(ticks, 1);
    EXPECT_LE(ticks, 2 + emptying / kPeriod) << "while emptying for " << emptying.count() << " ns";
    // And it ticks on at its period.
    EXPECT_EQ(0, Plt_WaitAny(&tick, 1, Kt::kPeerBound));
}
