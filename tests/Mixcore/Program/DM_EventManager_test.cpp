#include "Mixcore/Program/DM_EventManager.h"

#include "IPC/IPC_Timer.h"
#include "LSCmn/Cmn_DeferredTaskList.h"
#include "Mixcore/Events/DM_DelayedAction.h"
#include "Mixcore/MixEngine/HostPortProtocol/CHostPortException.h"
#include "Mixcore/MixEngine/HostPortProtocol/CLSTException.h"
#include "Mixcore/Public/DM_PropertySystem/DM_PropertyBase.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"
#include "Platform/Plt_Event.h"
#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Support/Kt_CountingHandler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>

using testing::HasSubstr;
using testing::Not;

namespace
{
constexpr uint32_t kBound = 10000;

using Kt_Handler = Kt::CountingHandler;

// Tells the test when the event thread has served it.
class Kt_Served : public IF_EventHandler
{
public:
    Kt_Served()
    {
        mRequest.CreateUnnamed(false, false);
        mDone.CreateUnnamed(false, false);
    }
    Plt_Waitable GetEventToWaitOn() override { return mRequest.Waitable(); }
    void RespondToEvent() override { mDone.Set(); }
    // True when the thread served a request within the bound.
    bool RoundTrip()
    {
        mRequest.Set();
        return mDone.Wait(kBound) == 0;
    }

    Plt_Event mRequest;
    Plt_Event mDone;
};

class Kt_EventManager : public DM_EventManager
{
public:
    using DM_EventManager::EventLoop;
};

class DM_EventManagerTest : public KtLog::ReportTest<>
{
protected:
    void SetUp() override
    {
        KtLog::ReportTest<>::SetUp();
        gHostPortExceptionSeen = false;
    }
    void TearDown() override
    {
        gHostPortExceptionSeen = false;
        KtLog::ReportTest<>::TearDown();
    }
    // Serves the faulty handler's event on the manager's thread, then a round trip through the
    // served one, so that the faulty event is known to be over.
    void ServeOneFaultyEvent(Kt_EventManager& inManager, Kt_Handler& inFaulty, Kt_Served& inServed)
    {
        ASSERT_TRUE(inManager.RegisterHandler(&inFaulty));
        ASSERT_TRUE(inManager.RegisterHandler(&inServed));
        ASSERT_TRUE(inManager.StartEventThread(Cmn_ThreadPriority()));
        inFaulty.mEvent.Set();
        EXPECT_TRUE(inServed.RoundTrip());
    }
    void Stop(Kt_EventManager& inManager, Kt_Served& inWaker)
    {
        inManager.StopEventThread();
        inWaker.mRequest.Set();
        EXPECT_TRUE(inManager.WaitForEventThread(kBound));
    }
};
} // namespace

// A fault of one DSP does not stop the console from serving its clients: the loop goes on and
// only the flag remembers it. A device turned off is expected and not warned about.
TEST_F(DM_EventManagerTest, HostPortFaultsAreAbsorbedAndTheNextEventIsServed)
{
    const struct
    {
        EHostPortError mKind;
        const char* mWarning;
    } cases[] = {
        {eHostPortError_PutTimeout,
         "Caught host port exception 'PutTimeout' in DM's event thread, node 3. We keep going..."},
        {eHostPortError_Disabled, nullptr},
    };
    for (const auto& test : cases)
    {
        gHostPortExceptionSeen = false;
        KtLog::Mark mark;
        Kt_EventManager manager;
        Kt_Handler faulty;
        faulty.mOnCall = [&]
        {
            throw CHostPortException(test.mKind, 3);
        };
        Kt_Served served;
        ServeOneFaultyEvent(manager, faulty, served);
        EXPECT_EQ(1, faulty.mCalls.load());
        EXPECT_TRUE(gHostPortExceptionSeen.load());
        if (test.mWarning)
            EXPECT_THAT(mark.Since(), HasSubstr(test.mWarning));
        else
            EXPECT_THAT(mark.Since(), Not(HasSubstr("Caught host port exception")));
        Stop(manager, served);
    }
}

// Anything else is reported and passed on: it ends the thread.
TEST_F(DM_EventManagerTest, InternalAndUnknownExceptionsAreReportedAndPassedOn)
{
    Kt_EventManager manager;
    Kt_Handler faulty;
    ASSERT_TRUE(manager.RegisterHandler(&faulty));

    faulty.mOnCall = []
    {
        throw CLSTException();
    };
    faulty.mEvent.Set();
    EXPECT_THROW(manager.EventLoop(nullptr), CLSTException);
    EXPECT_THAT(mMark.Since(),
                HasSubstr("Caught DM internal exception in DM's event thread.  Rethrowing."));

    faulty.mOnCall = []
    {
        throw std::logic_error("broken");
    };
    faulty.mEvent.Set();
    EXPECT_THROW(manager.EventLoop(nullptr), std::logic_error);
    EXPECT_THAT(mMark.Since(),
                HasSubstr("FATAL PROBLEM! An unhandled exception occurred in the DM's event "
                          "thread!"));
    EXPECT_FALSE(gHostPortExceptionSeen.load());
}

namespace
{
// An event's delayed action that never comes due within the test.
class Kt_DelayedAction : public DM_DelayedAction
{
public:
    Kt_DelayedAction() : DM_DelayedAction(nullptr) {}
    void Run() override {}
};
} // namespace

// Event actions that keep delaying themselves fill the delayed list from inside the 20 ms tick.
// Once it holds 1,000 tasks, new ones are refused and reported; the tick and the event thread go
// on serving.
TEST_F(DM_EventManagerTest, AThousandDelayedActionsQueuedByTheTickDoNotEndTheEventThread)
{
    Kt_EventManager manager;
    Cmn_DeferredTaskList tasks;
    Cmn_DelayedTaskList delayed;
    struct Tick
    {
        int mRuns = 0;
        int mRefused = 0;
        Plt_Event mSecondRun;
    } tick;
    tick.mSecondRun.CreateUnnamed(true, false);
    IPC_Timer timer(
        20,
        [](void* inTick)
        {
            Tick& tick = *static_cast<Tick*>(inTick);
            Cmn_DeferredTaskList::RunDueDelayedTasks();
            if (++tick.mRuns == 1)
                for (int i = 0; i < 1100; ++i)
                    if (Cmn_DeferredTaskList::AddDelayedTask(new Kt_DelayedAction, 3600000) == 0)
                        ++tick.mRefused;
            if (tick.mRuns == 2)
                tick.mSecondRun.Set();
        },
        &tick);
    Kt_Served served;
    ASSERT_TRUE(manager.RegisterHandler(&served));
    ASSERT_TRUE(manager.StartEventThread(Cmn_ThreadPriority()));

    // The tick that filled the list came back, and the thread still serves other handlers.
    ASSERT_EQ(0, tick.mSecondRun.Wait(kBound));
    EXPECT_TRUE(served.RoundTrip());
    Stop(manager, served);
    EXPECT_EQ(999u, delayed.GetCount());
    EXPECT_EQ(101, tick.mRefused);
    EXPECT_THAT(mMark.Since(), HasSubstr("an event's delayed action was refused"));
}

namespace
{
// A task that waits however crowded the list is.
class Kt_PatientTask : public Cmn_DefferedTask
{
public:
    void Run() override {}
};
} // namespace

// A delayed list in panic was filled by runaway events: the console's events are switched off and
// the user is shown why.
TEST_F(DM_EventManagerTest, ADelayedActionMeetingAPanickedListDisablesTheEvents)
{
    IPC_SharedMemory block(cDataModelDataName);
    DM_ServerConsole* console = DM_ServerConsole::CreateInBlock(block);
    ASSERT_NE(nullptr, console);
    Cmn_DeferredTaskList tasks;
    Cmn_DelayedTaskList delayed;
    while (delayed.GetCount() < Cmn_DeferredTaskList::kPanicCount - 1)
        Cmn_DeferredTaskList::AddDelayedTask(new Kt_PatientTask, 3600000);
    ASSERT_TRUE(console->mEventsActive.GetValue());

    EXPECT_EQ(0u, Cmn_DeferredTaskList::AddDelayedTask(new Kt_DelayedAction, 1));
    EXPECT_FALSE(console->mEventsActive.GetValue());
    EXPECT_EQ(2, console->mEventAlerts[1].GetValue());
    EXPECT_THAT(mMark.Since(), HasSubstr("Disabling Event system."));
    EXPECT_EQ(Cmn_DeferredTaskList::kPanicCount - 1, delayed.GetCount());
    console->~DM_ServerConsole();
}

namespace
{
// Counts the open batches of the data model's notifications; the property system's sender while
// it lives.
class Kt_BatchCounter : public DM_MsgSender
{
public:
    Kt_BatchCounter() : mBefore(DM_PropertyBase::SetMsgSender(this)) {}
    ~Kt_BatchCounter() override { DM_PropertyBase::SetMsgSender(mBefore); }
    Kt_BatchCounter(const Kt_BatchCounter&) = delete;
    Kt_BatchCounter& operator=(const Kt_BatchCounter&) = delete;
    void SendNotification(const void*, uint32_t, uint32_t) override {}
    bool SendWithHeader(uint32_t, const void*, uint32_t, uint32_t) override { return true; }
    void SendForced(const void*, uint32_t) override {}
    bool SendToClients(const void*, uint32_t, uint32_t) override { return true; }
    void BeginBatch() override { ++mOpen; }
    void EndBatch() override { --mOpen; }
    std::atomic<int> mOpen{0};

private:
    DM_MsgSender* mBefore;
};
} // namespace

// Each event is served inside a batch of the notifications it causes, which ends with it, also
// when a host-port fault ends the event.
TEST_F(DM_EventManagerTest, EachEventIsServedInABatchThatEndsWithIt)
{
    Kt_BatchCounter counter;
    Kt_EventManager manager;
    Kt_Handler faulty;
    std::atomic<int> openDuring{-1};
    faulty.mOnCall = [&]
    {
        openDuring = counter.mOpen.load();
        throw CHostPortException(eHostPortError_Disabled, 3);
    };
    Kt_Served served;
    ServeOneFaultyEvent(manager, faulty, served);
    EXPECT_EQ(1, openDuring.load());
    // A handler's batch ends after it returns: counted once the thread has ended.
    Stop(manager, served);
    EXPECT_EQ(0, counter.mOpen.load());
}
