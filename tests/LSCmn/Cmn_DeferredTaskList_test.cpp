#include "LSCmn/Cmn_DeferredTaskList.h"

#include "LSCmn/Cmn_DelayedAction.h"
#include "tests/LSCmn/Kt_LogSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The delayed list's clock, moved by the tests.
uint64_t sNow = 1000000;
uint64_t TestClock()
{
    return sNow;
}
void Advance(uint32_t inMilliseconds)
{
    sNow += uint64_t(inMilliseconds) * 1000;
}

// A task that writes what happens to it into a journal shared by the tests; overflow warnings,
// which a crowded queue gives by the million, are only counted.
std::vector<std::string> sJournal;
int sOverflows = 0;

class Kt_Task : public Cmn_DefferedTask
{
public:
    explicit Kt_Task(std::string inName, const void* inOwner = nullptr,
                     bool inStaysWhenCrowded = true)
        : mName(std::move(inName)), mOwner(inOwner), mStays(inStaysWhenCrowded)
    {
    }
    void Run() override { sJournal.push_back("run " + mName); }
    void Cancelled() override
    {
        sJournal.push_back("cancel " + mName);
        delete this;
    }
    bool QueueOverflowWarning() override
    {
        ++sOverflows;
        return mStays;
    }
    bool QueuePanicWarning() override
    {
        sJournal.push_back("panic " + mName);
        return mStays;
    }
    const void* GetOwner() const override { return mOwner ? mOwner : this; }

private:
    std::string mName;
    const void* mOwner;
    bool mStays;
};

class Kt_Manager : public Cmn_EventManager
{
public:
    using Cmn_EventManager::Cmn_EventManager;
};

class Cmn_DeferredTaskListTest : public KtLog::ReportTest<>
{
protected:
    void SetUp() override
    {
        KtLog::ReportTest<>::SetUp();
        sJournal.clear();
        sOverflows = 0;
    }

    Kt_Manager mManager;
    std::unique_ptr<Cmn_DeferredTaskList> mQueueOwner = std::make_unique<Cmn_DeferredTaskList>();
    std::unique_ptr<Cmn_DelayedTaskList> mDelayedOwner =
        std::make_unique<Cmn_DelayedTaskList>(&TestClock);
    Cmn_DeferredTaskList& mQueue = *mQueueOwner;
    Cmn_DelayedTaskList& mDelayed = *mDelayedOwner;
};

int Count(const std::string& inPrefix)
{
    int count = 0;
    for (const std::string& entry : sJournal)
        count += entry.rfind(inPrefix, 0) == 0;
    return count;
}
} // namespace

TEST_F(Cmn_DeferredTaskListTest, QueueRunsOneTaskPerPassAndIsRegisteredOnlyWhileItHoldsTasks)
{
    EXPECT_FALSE(mQueue.IsRegistered());
    Cmn_DeferredTaskList::AddTask(new Kt_Task("a"));
    Cmn_DeferredTaskList::AddTask(new Kt_Task("b"));
    EXPECT_TRUE(mQueue.IsRegistered());

    EXPECT_EQ(eIF_Event_Handled, mManager.ProcessOneEvent(0));
    EXPECT_EQ(std::vector<std::string>{"run a"}, sJournal);
    EXPECT_TRUE(mQueue.IsRegistered());
    EXPECT_EQ(eIF_Event_Handled, mManager.ProcessOneEvent(0));
    EXPECT_EQ((std::vector<std::string>{"run a", "run b"}), sJournal);
    EXPECT_FALSE(mQueue.IsRegistered());
    // Nothing is left to wait on.
    EXPECT_EQ(eIF_Event_Error, mManager.ProcessOneEvent(0));
}

TEST_F(Cmn_DeferredTaskListTest, CancellingByOwnerRemovesOnlyThatOwnersTasks)
{
    int owner = 0;
    Cmn_DeferredTaskList::AddTask(new Kt_Task("a", &owner));
    Cmn_DeferredTaskList::AddTask(new Kt_Task("b"));
    Cmn_DeferredTaskList::AddTask(new Kt_Task("c", &owner));
    Cmn_DeferredTaskList::AddDelayedTask(new Kt_Task("d", &owner), 10);
    Cmn_DeferredTaskList::AddDelayedTask(new Kt_Task("e"), 10);

    EXPECT_EQ(2, Cmn_DeferredTaskList::CancelTasks(&owner));
    EXPECT_EQ(1, Cmn_DeferredTaskList::CancelDelayedTasks(&owner));
    EXPECT_EQ((std::vector<std::string>{"cancel a", "cancel c", "cancel d"}), sJournal);
    EXPECT_EQ(1u, mQueue.GetQueuedCount());
    EXPECT_EQ(1u, mDelayed.GetCount());
}

TEST_F(Cmn_DeferredTaskListTest, DelayedTasksRunWhenDueInDueOrderAndEqualTimesInAddingOrder)
{
    Cmn_DeferredTaskList::AddDelayedTask(new Kt_Task("late"), 30);
    Cmn_DeferredTaskList::AddDelayedTask(new Kt_Task("first"), 20);
    Cmn_DeferredTaskList::AddDelayedTask(new Kt_Task("second"), 20);
    Cmn_DeferredTaskList::AddDelayedTask(new Kt_Task("now"), 0);
    // Adding never runs a task, not even one due now.
    EXPECT_TRUE(sJournal.empty());

    Advance(19);
    Cmn_DeferredTaskList::RunDueDelayedTasks();
    EXPECT_EQ(std::vector<std::string>{"run now"}, sJournal);
    Advance(1);
    Cmn_DeferredTaskList::RunDueDelayedTasks();
    EXPECT_EQ((std::vector<std::string>{"run now", "run first", "run second"}), sJournal);
    EXPECT_EQ(1u, mDelayed.GetCount());
}

TEST_F(Cmn_DeferredTaskListTest, ATaskAddedWithoutDelayByARunningTaskRunsInTheSamePass)
{
    class Kt_Chain : public Kt_Task
    {
    public:
        Kt_Chain() : Kt_Task("chain") {}
        void Run() override
        {
            Kt_Task::Run();
            Cmn_DeferredTaskList::AddDelayedTask(new Kt_Task("follower"), 0);
        }
    };
    Cmn_DeferredTaskList::AddDelayedTask(new Kt_Chain, 0);
    Cmn_DeferredTaskList::RunDueDelayedTasks();
    EXPECT_EQ((std::vector<std::string>{"run chain", "run follower"}), sJournal);
}

// The 1,000th task is queued quietly; the next one finds a crowded list. A task that waits
// anyway stays; one that would rather be refused is cancelled and the adder learns of it.
TEST_F(Cmn_DeferredTaskListTest, CrowdedDelayedListTellsTheNewTaskAndRefusesItWhenItAsks)
{
    for (int i = 0; i < 999; ++i)
        ASSERT_NE(0u, Cmn_DeferredTaskList::AddDelayedTask(new Kt_Task("filler"), 100));
    EXPECT_EQ(0, sOverflows);

    EXPECT_NE(0u, Cmn_DeferredTaskList::AddDelayedTask(new Kt_Task("patient"), 100));
    EXPECT_EQ(1, sOverflows);
    EXPECT_EQ(1000u, mDelayed.GetCount());

    EXPECT_EQ(0u, Cmn_DeferredTaskList::AddDelayedTask(new Kt_Task("refused", nullptr, false), 1));
    EXPECT_EQ(1, Count("cancel refused"));
    EXPECT_EQ(1000u, mDelayed.GetCount());
    EXPECT_NE(std::string::npos, mMark.Since().find("Delayed task list queue overflow!"));

    // The refused task never runs; the others all do.
    Advance(100);
    Cmn_DeferredTaskList::RunDueDelayedTasks();
    EXPECT_EQ(1000, Count("run"));
    EXPECT_EQ(0, Count("run refused"));
}

TEST_F(Cmn_DeferredTaskListTest, CrowdedQueueTellsEveryQueuedTaskOnOverflowAndOnlyTheNewOneOnPanic)
{
    for (int i = 0; i < 999; ++i)
        Cmn_DeferredTaskList::AddTask(new Kt_Task("filler"));
    Cmn_DeferredTaskList::AddTask(new Kt_Task("quitter", nullptr, false));
    EXPECT_EQ(0, sOverflows);

    // Overflow: the 1,000 queued tasks are told; the one that would rather go is cancelled.
    EXPECT_TRUE(Cmn_DeferredTaskList::AddTask(new Kt_Task("next")));
    EXPECT_EQ(1000, sOverflows);
    EXPECT_EQ(1, Count("cancel quitter"));
    EXPECT_EQ(1000u, mQueue.GetQueuedCount());

    while (mQueue.GetQueuedCount() < Cmn_DeferredTaskList::kPanicCount)
        Cmn_DeferredTaskList::AddTask(new Kt_Task("more"));
    sJournal.clear();
    sOverflows = 0;
    EXPECT_FALSE(Cmn_DeferredTaskList::AddTask(new Kt_Task("panicky", nullptr, false)));
    EXPECT_EQ((std::vector<std::string>{"panic panicky", "cancel panicky"}), sJournal);
    EXPECT_TRUE(Cmn_DeferredTaskList::AddTask(new Kt_Task("calm")));
    EXPECT_EQ(1, Count("panic calm"));
    EXPECT_EQ(0, sOverflows);
    EXPECT_EQ(Cmn_DeferredTaskList::kPanicCount + 1, mQueue.GetQueuedCount());
}

TEST_F(Cmn_DeferredTaskListTest, DestroyingTheListsCancelsWhatTheyHold)
{
    {
        auto queue = std::make_unique<Cmn_DeferredTaskList>();
        Cmn_DeferredTaskList::AddTask(new Kt_Task("queued"));
        // The fixture's lists are the instances; a second one is refused.
        EXPECT_NE(queue.get(), Cmn_DeferredTaskList::GetInstance());
        EXPECT_NE(std::string::npos, mMark.Since().find("sInstance == 0"));
    }
    Cmn_DeferredTaskList::AddDelayedTask(new Kt_Task("late"), 10);
    Cmn_DeferredTaskList::AddDelayedTask(new Kt_Task("early"), 5);
    mDelayedOwner.reset();
    mQueueOwner.reset();
    EXPECT_EQ((std::vector<std::string>{"cancel early", "cancel late", "cancel queued"}), sJournal);
    EXPECT_FALSE(mManager.ProcessOneEvent(0) == eIF_Event_Handled);
    // Without lists nothing is queued, and each call says what was missing.
    Kt_Task* orphan = new Kt_Task("orphan");
    const KtLog::Mark mark;
    EXPECT_EQ(0u, Cmn_DeferredTaskList::AddDelayedTask(orphan, 1));
    EXPECT_FALSE(Cmn_DeferredTaskList::AddTask(orphan));
    EXPECT_EQ(2u, KtLog::Count(mark.Since(), "'sInstance != 0 && inTask != 0' failed"));
    EXPECT_EQ(0, Cmn_DeferredTaskList::CancelTasks(orphan));
    EXPECT_EQ(0, Cmn_DeferredTaskList::CancelDelayedTasks(orphan));
    Cmn_DeferredTaskList::RunDueDelayedTasks();
    EXPECT_EQ(3u, KtLog::Count(mark.Since(), "'sInstance != 0' failed"));
    delete orphan;
}

namespace
{
class Kt_Action : public Cmn_DelayedAction
{
public:
    void Action() override { mActed.push_back(sNow / 1000); }
    std::vector<uint64_t> mActed;
};
} // namespace

TEST_F(Cmn_DeferredTaskListTest, DelayedActionRunsOnceNoEarlierThanTheLatestTimeAsked)
{
    Kt_Action action;
    const uint64_t start = sNow / 1000;
    EXPECT_EQ(start + 100, action.DelayAtLeast(100));
    Advance(50);
    EXPECT_EQ(start + 150, action.DelayAtLeast(100));
    // An earlier time does not bring it forward.
    EXPECT_EQ(start + 150, action.DelayAtLeast(10));
    EXPECT_EQ(100u, action.GetRemainingTime());

    for (int tick = 0; tick < 10; ++tick)
    {
        Advance(20);
        Cmn_DeferredTaskList::RunDueDelayedTasks();
    }
    EXPECT_EQ(std::vector<uint64_t>{start + 150}, action.mActed);
    EXPECT_FALSE(action.IsPending());
    EXPECT_EQ(0u, mDelayed.GetCount());
}

TEST_F(Cmn_DeferredTaskListTest, DelayedActionDoneNowOrDestroyedLeavesNoEntryBehind)
{
    Kt_Action action;
    action.DoNow(false);
    EXPECT_TRUE(action.mActed.empty());
    action.DelayAtLeast(100);
    action.DoNow(false);
    EXPECT_EQ(1u, action.mActed.size());
    EXPECT_EQ(0u, mDelayed.GetCount());
    action.DoNow(true);
    EXPECT_EQ(2u, action.mActed.size());

    {
        Kt_Action doomed;
        doomed.DelayAtLeast(100);
        EXPECT_EQ(1u, mDelayed.GetCount());
    }
    EXPECT_EQ(0u, mDelayed.GetCount());
    Advance(200);
    Cmn_DeferredTaskList::RunDueDelayedTasks();
}

namespace
{
// A bus with a source: the source may change only while the bus is off.
class Kt_Bus : public Cmn_SuspendableSwitch
{
public:
    uint32_t Switch(bool inOn) override
    {
        mSteps.push_back(std::string(inOn ? "on" : "off") + "@" + std::to_string(sNow / 1000));
        return 40;
    }
    uint32_t ChangeWhileOff() override
    {
        mSteps.push_back("change@" + std::to_string(sNow / 1000));
        return 40;
    }
    int32_t ChangeCondition() override { return mChangeNeedsOff ? 0 : 1; }

    bool mChangeNeedsOff = true;
    std::vector<std::string> mSteps;
};

void Ticks(int inCount)
{
    for (int i = 0; i < inCount; ++i)
    {
        Advance(20);
        Cmn_DeferredTaskList::RunDueDelayedTasks();
    }
}
} // namespace

TEST_F(Cmn_DeferredTaskListTest,
       SuspendableSwitchTurnsTheOutputOffAroundAChangeAndBackAfterSettling)
{
    Kt_Bus bus;
    const uint64_t t = sNow / 1000;
    bus.SetTargetState(true);
    bus.Run();
    EXPECT_EQ(std::vector<std::string>{"on@" + std::to_string(t)}, bus.mSteps);
    Ticks(3);

    bus.mSteps.clear();
    const uint64_t c = sNow / 1000;
    bus.SetChangePending();
    bus.Run();
    Ticks(6);
    EXPECT_EQ(
        (std::vector<std::string>{"off@" + std::to_string(c), "change@" + std::to_string(c + 40),
                                  "on@" + std::to_string(c + 80)}),
        bus.mSteps);
    EXPECT_TRUE(bus.GetCurrentState());
    EXPECT_FALSE(bus.IsChangePending());

    // A change that may be made live does not switch the output.
    bus.mSteps.clear();
    bus.mChangeNeedsOff = false;
    bus.SetChangePending();
    bus.Run();
    Ticks(4);
    EXPECT_EQ(std::vector<std::string>{"change@" + std::to_string(sNow / 1000 - 80)}, bus.mSteps);
}

// What is left of the last output change's settle time, in whole milliseconds rounded up: its
// owners wait that long before they act behind the output.
TEST_F(Cmn_DeferredTaskListTest, SuspendableSwitchTellsWhatIsLeftOfItsOutputsSettleTime)
{
    Kt_Bus bus;
    EXPECT_EQ(0u, bus.GetOutputHoldRemaining()) << "no output change yet";
    bus.SetTargetState(true);
    bus.Run();
    EXPECT_EQ(40u, bus.GetOutputHoldRemaining());
    sNow += 15500;
    EXPECT_EQ(25u, bus.GetOutputHoldRemaining());
    Advance(25);
    EXPECT_EQ(0u, bus.GetOutputHoldRemaining());
}
