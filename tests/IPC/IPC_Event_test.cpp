#include "IPC/IPC_Event.h"
#include "tests/Platform/Plt_TestPeer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

TEST(IPC_Event, GrabAndTestAndGrabAndSetReachOnlyExistingEvents)
{
    EXPECT_EQ(IPC_Event::kFailed, IPC_Event::GrabAndTest("Kestro Event - Grab", 0));
    EXPECT_FALSE(IPC_Event::GrabAndSet("Kestro Event - Grab", true));

    IPC_Event event("Kestro Event - Grab", true, false);
    EXPECT_EQ(IPC_Event::kTimeout, IPC_Event::GrabAndTest("Kestro Event - Grab", 0));
    EXPECT_TRUE(IPC_Event::GrabAndSet("Kestro Event - Grab", true));
    EXPECT_EQ(IPC_Event::kSignalled, IPC_Event::GrabAndTest("Kestro Event - Grab", 0));
    EXPECT_TRUE(event.WaitForEvent(0));
    EXPECT_TRUE(IPC_Event::GrabAndSet("Kestro Event - Grab", false));
    EXPECT_FALSE(event.WaitForEvent(0));
}

TEST(IPC_Event, AnotherProcessSetsANamedAutoResetEvent)
{
    IPC_Event event("Kestro Event - From Peer");
    Kt::Peer setter("ipc_peer");
    ASSERT_TRUE(setter.Start({"set", "Kestro Event - From Peer"}));
    EXPECT_EQ(0, setter.ExitCode());
    EXPECT_TRUE(event.WaitForEvent(Kt::kPeerBound));
    EXPECT_FALSE(event.WaitForEvent(0));
}

TEST(IPC_Event, AnUnnamedEventFollowsItsResetMode)
{
    IPC_Event automatic(nullptr, false, true);
    EXPECT_TRUE(automatic.WaitForEvent(0));
    EXPECT_FALSE(automatic.WaitForEvent(0));
    IPC_Event manual(nullptr, true, false);
    EXPECT_TRUE(manual.SetEvent());
    EXPECT_TRUE(manual.WaitForEvent(0));
    EXPECT_TRUE(manual.WaitForEvent(0));
    EXPECT_TRUE(manual.ResetEvent());
    EXPECT_FALSE(manual.WaitForEvent(0));
}

TEST(IPC_Event, AnEventThatCannotBeMadeRaisesTheAssertion)
{
    const std::string tooLong(300, 'x');
    EXPECT_THROW(IPC_Event event(tooLong.c_str()), std::runtime_error);
}
