/*
 * Checks how the event manager serves registered handlers, both when the caller waits and on the
 * manager's own thread. Registration adds a handler's waitable to the set, a wait picks one
 * signalled entry, and its handler is called before the wait returns. The manager publishes itself
 * in a global pointer while it lives. Refusals are checked through the growth of the failure log.
 */
#include "LSCmn/Cmn_EventManager.h"
#include "Platform/Plt_Event.h"
#include "LSCmn/Cmn_Log.h"
#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Support/Kt_CountingHandler.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

namespace
{
// Limit for waits that are expected to succeed; they return as soon as the event comes, so its
// length costs time only when a test fails.
constexpr uint32_t kBound = 10000;

using Kt_Handler = Kt::CountingHandler;

// Gives an empty waitable, which registration must refuse since there is nothing to wait on.
class Kt_NoHandle : public IF_EventHandler
{
public:
    Plt_Waitable GetEventToWaitOn() override { return {}; }
    void RespondToEvent() override {}
};

// The log keeps growing across tests, so callers compare the count before and after a call instead
// of expecting a fixed number.
size_t Reports()
{
    return KtLog::Count(KtLog::OwnLog(), Cmn_Log::kFailureTag);
}
} // namespace

TEST(Cmn_EventManager, PublishesItselfAndASecondDefaultIsRefused)
{
    {
        // The inner scope ends the manager's life so that the clearing of the global pointer can
        // be checked after it.
        Cmn_EventManager manager;
        EXPECT_EQ(&manager, gIF_EventManager);
        const size_t before = Reports();
        EXPECT_FALSE(IF_EventManager::CreateDefaultEventManager());
        EXPECT_GT(Reports(), before);
        EXPECT_EQ(&manager, gIF_EventManager);
    }
    EXPECT_EQ(nullptr, gIF_EventManager);
}

TEST(Cmn_EventManager, AcceptsSixtyThreeHandlersWithAHandle)
{
    Cmn_EventManager manager;
    Kt_NoHandle noHandle;
    size_t before = Reports();
    EXPECT_FALSE(manager.RegisterHandler(&noHandle));
    EXPECT_FALSE(manager.RegisterHandler(nullptr));
    EXPECT_GT(Reports(), before);

    std::vector<std::unique_ptr<Kt_Handler>> handlers;
    for (int i = 0; i < 64; ++i)
        handlers.push_back(std::make_unique<Kt_Handler>());
    // The vector keeps ownership; the manager is given plain pointers. Indices 0 to 62 fill the 63
    // places, and index 63 is the one turned away.
    for (int i = 0; i < 63; ++i)
        ASSERT_TRUE(manager.RegisterHandler(handlers[i].get())) << i;
    before = Reports();
    EXPECT_FALSE(manager.RegisterHandler(handlers[63].get()));
    EXPECT_GT(Reports(), before);

    // The last one accepted is waited on.
    handlers[62]->mEvent.Set();
    EXPECT_EQ(eIF_Event_Handled, manager.ProcessOneEvent(0));
    EXPECT_EQ(1, handlers[62]->mCalls);
}

TEST(Cmn_EventManager, OneHandlerPerWaitEarliestRegisteredFirst)
{
    Cmn_EventManager manager;
    Kt_Handler a, b, c;
    for (Kt_Handler* handler : {&a, &b, &c})
        ASSERT_TRUE(manager.RegisterHandler(handler));
    // Signalled in reverse on purpose: a is still served first, so registration order decides. c's
    // signal is kept for the second wait, and the third times out because serving a handler uses
    // up its signal.
    c.mEvent.Set();
    a.mEvent.Set();
    EXPECT_EQ(eIF_Event_Handled, manager.ProcessOneEvent(0));
    EXPECT_EQ(1, a.mCalls);
    EXPECT_EQ(0, c.mCalls);
    EXPECT_EQ(eIF_Event_Handled, manager.ProcessOneEvent(0));
    EXPECT_EQ(1, c.mCalls);
    EXPECT_EQ(eIF_Event_Timeout, manager.ProcessOneEvent(0));

    // Without the middle one the others keep their order.
    EXPECT_TRUE(manager.UnregisterHandler(&b));
    EXPECT_FALSE(manager.UnregisterHandler(&b));
    c.mEvent.Set();
    a.mEvent.Set();
    EXPECT_EQ(eIF_Event_Handled, manager.ProcessOneEvent(0));
    EXPECT_EQ(2, a.mCalls);
    EXPECT_EQ(1, c.mCalls);
}

TEST(Cmn_EventManager, ChangesFromInsideAHandlerCountFromTheNextWait)
{
    Cmn_EventManager manager;
    Kt_Handler first, added;
    ASSERT_TRUE(manager.RegisterHandler(&first));
    // The signal of first must be used up before this callback runs; otherwise the nested wait
    // would pick first again, as the earlier registration, and never reach added. The nested wait
    // already sees the new handler, and after the removal a fresh signal to first goes unanswered.
    first.mOnCall = [&]
    {
        // Re-entry: a handler may wait for the next event itself.
        manager.RegisterHandler(&added);
        added.mEvent.Set();
        EXPECT_EQ(eIF_Event_Handled, manager.ProcessOneEvent(0));
        manager.UnregisterHandler(&first);
    };
    first.mEvent.Set();
    EXPECT_EQ(eIF_Event_Handled, manager.ProcessOneEvent(0));
    EXPECT_EQ(1, added.mCalls);
    first.mEvent.Set();
    EXPECT_EQ(eIF_Event_Timeout, manager.ProcessOneEvent(0));
    EXPECT_EQ(1, first.mCalls);
}

TEST(Cmn_EventManager, AWaitOnNothingIsRefusedAtOnce)
{
    Cmn_EventManager manager;
    // With no handler an infinite wait could never end, so an error is returned instead of
    // blocking.
    EXPECT_EQ(eIF_Event_Error, manager.ProcessOneEvent(kPlt_Infinite));
}

TEST(Cmn_EventManager, HandlesComeBeforeTheThreadsMessages)
{
    Cmn_EventManager manager;
    Kt_Handler handler;
    ASSERT_TRUE(manager.RegisterHandler(&handler));
    Plt_Event queue;
    ASSERT_TRUE(queue.CreateUnnamed(true, false));
    EXPECT_EQ(eIF_Event_Timeout, manager.WaitForMessageOrEvent(0, 0));
    // The queue's event stays signalled once set, so the message is reported again after the
    // handler has been served. A waiting message is only reported, never consumed, by this call.
    Plt_SetThreadMessageQueue(queue.Waitable());
    queue.Set();
    EXPECT_EQ(eIF_Event_Message, manager.WaitForMessageOrEvent(0, 0));
    handler.mEvent.Set();
    EXPECT_EQ(eIF_Event_Handled, manager.WaitForMessageOrEvent(0, 0));
    EXPECT_EQ(1, handler.mCalls);
    EXPECT_EQ(eIF_Event_Message, manager.WaitForMessageOrEvent(0, 0));
    // Detach the queue before the local event it refers to is destroyed.
    Plt_SetThreadMessageQueue({});
}

TEST(Cmn_EventManager, TheEventThreadEndsAfterTheWaitThatFollowsTheStop)
{
    Cmn_EventManager manager;
    Kt_Handler handler;
    ASSERT_TRUE(manager.RegisterHandler(&handler));
    // With no thread started there is nothing to wait for, so this succeeds at once; a second
    // start is refused while one runs.
    EXPECT_TRUE(manager.WaitForEventThread(0));
    ASSERT_TRUE(manager.StartEventThread(Cmn_ThreadPriority::ePriority_Normal));
    EXPECT_FALSE(manager.StartEventThread(Cmn_ThreadPriority::ePriority_Normal));

    // Served on the thread.
    Plt_Event served;
    // Resets itself when a wait succeeds, which lets the same event confirm the service after the
    // restart below.
    ASSERT_TRUE(served.CreateUnnamed(false, false));
    handler.mOnCall = [&]
    {
        served.Set();
    };
    handler.mEvent.Set();
    ASSERT_EQ(0, served.Wait(kBound));

    // The stop is seen when the wait returns (or before the next one), and the handler whose
    // event ended the wait is not called.
    manager.StopEventThread();
    // Signalled to end a wait the thread may already be in. The call count is read only after the
    // thread has ended, so the two threads do not race for it.
    handler.mEvent.Set();
    EXPECT_TRUE(manager.WaitForEventThread(kBound));
    EXPECT_EQ(1, handler.mCalls);

    // An ended thread may be started again.
    ASSERT_TRUE(manager.StartEventThread(Cmn_ThreadPriority::ePriority_Normal));
    // No call count is checked here: if the stop was seen before a wait, the earlier signal is
    // still pending and may be served as well.
    handler.mEvent.Set();
    ASSERT_EQ(0, served.Wait(kBound));
    manager.StopEventThread();
    handler.mEvent.Set();
    // The thread must have ended before this scope does, since it uses the handler and the event
    // declared here.
    EXPECT_TRUE(manager.WaitForEventThread(kBound));
}
