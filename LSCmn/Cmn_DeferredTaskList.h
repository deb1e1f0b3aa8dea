// Work handed to the event-manager thread: a task is queued by code that must not do it in its
// own stack (a behaviour, a handler, an event's action) and run later on that thread, one task at
// a time. Two lists, one of each per program: the immediate queue, served one task per pass of
// the event manager so that pipes and timers are served between two tasks, and the delayed list,
// ordered by due time and served by the program's periodic tick. Both lists and everything that
// adds to them live on the event-manager thread; they take no lock.
//
// Crowding: a queue of 1,000 tasks or more is reported as an overflow, one of 10,000 or more as a
// panic, and the tasks concerned are told. A task kind that would rather be refused than wait in
// a crowded list says so through its answer; it is then taken back and cancelled, and the adder
// learns of it, instead of anything being thrown through the caller (a periodic tick among them).
#pragma once

#include "Corekit/Corekit_API.h"
#include "LSCmn/Cmn_EventManager.h"
#include "Platform/Plt_Event.h"

#include <cstdint>
#include <deque>
#include <map>

class COREKIT_API Cmn_DefferedTask
{
public:
    virtual ~Cmn_DefferedTask();
    // The work.
    virtual void Run() = 0;
    // After Run: by default the task is deleted.
    virtual void AfterRun();
    // Removed from a list without being run: by default the task is deleted.
    virtual void Cancelled();
    // The list the task waits in (or, for a new task, would wait in) is crowded. True: the task
    // stays queued; false: it is refused, taken out and cancelled. By default it stays.
    virtual bool QueueOverflowWarning();
    virtual bool QueuePanicWarning();
    // The object the task works for; all tasks of one owner can be cancelled together. By
    // default the task itself.
    virtual const void* GetOwner() const;
};

// The immediate queue, an event handler that is registered while it holds tasks. Its statics
// reach the one instance (and the delayed list) of the program.
class COREKIT_API Cmn_DeferredTaskList : public IF_EventHandler
{
public:
    static constexpr size_t kOverflowCount = 1000;
    static constexpr size_t kPanicCount = 10000;

    // A second instance is reported and stays unused.
    Cmn_DeferredTaskList();
    // Unregisters and cancels every queued task, in queue order.
    ~Cmn_DeferredTaskList();
    Cmn_DeferredTaskList(const Cmn_DeferredTaskList&) = delete;
    Cmn_DeferredTaskList& operator=(const Cmn_DeferredTaskList&) = delete;

    // Queues the task (reported and ignored without a list or a task); false when a crowded
    // queue refused it (it has then been cancelled).
    static bool AddTask(Cmn_DefferedTask* inTask);
    // Cancels every queued task of the owner; their count.
    static int32_t CancelTasks(const void* inOwner);
    // Queues the task on the delayed list to run inMilliseconds from now; the due time in
    // microseconds, or 0 when there is no list or task (reported) or a crowded list refused it
    // (it has then been cancelled).
    static uint64_t AddDelayedTask(Cmn_DefferedTask* inTask, uint32_t inMilliseconds);
    // Cancels every delayed task of the owner; their count.
    static int32_t CancelDelayedTasks(const void* inOwner);
    // Cancels the delayed entries of this one task; their count.
    static int32_t CancelDelayedTask(const Cmn_DefferedTask* inTask);
    // Runs, in due order, every delayed task whose time has come, reading the clock again before
    // each, so that a task added meanwhile with no delay runs in the same pass.
    static void RunDueDelayedTasks();

    Plt_Waitable GetEventToWaitOn() override { return mAlwaysSet.Waitable(); }
    // Runs the first task; unregisters once the queue is empty.
    void RespondToEvent() override;

    size_t GetQueuedCount() const { return mQueue.size(); }
    bool IsRegistered() const { return mRegistered; }
    static Cmn_DeferredTaskList* GetInstance() { return sInstance; }

private:
    void Register();

    std::deque<Cmn_DefferedTask*> mQueue;
    // Set once and never reset: the manager's wait returns at once while the queue is registered.
    Plt_Event mAlwaysSet;
    bool mRegistered = false;

    static Cmn_DeferredTaskList* sInstance;
};

// The delayed list: tasks by due time (microseconds of its clock); equal times keep their order.
class COREKIT_API Cmn_DelayedTaskList
{
public:
    using Clock = uint64_t (*)();

    // inClock gives the time in microseconds (the monotonic clock unless a test gives its own).
    // A second instance is reported and stays unused.
    explicit Cmn_DelayedTaskList(Clock inClock = nullptr);
    // Cancels every entry, in due order.
    ~Cmn_DelayedTaskList();
    Cmn_DelayedTaskList(const Cmn_DelayedTaskList&) = delete;
    Cmn_DelayedTaskList& operator=(const Cmn_DelayedTaskList&) = delete;

    size_t GetCount() const { return mTasks.size(); }
    // Microseconds of the list's clock.
    uint64_t Now() const { return mClock(); }
    static Cmn_DelayedTaskList* GetInstance() { return sInstance; }

private:
    friend class Cmn_DeferredTaskList;
    using Entries = std::multimap<uint64_t, Cmn_DefferedTask*>;

    // The work of the queue's statics of the same names, on the program's delayed list.
    static uint64_t Add(Cmn_DefferedTask* inTask, uint32_t inMilliseconds);
    static int32_t CancelOwner(const void* inOwner);
    static void RunDue();
    // Removes the entries that inSelect picks and cancels them; their count.
    template <class TSelect> int32_t CancelWhere(TSelect inSelect);

    Entries mTasks;
    Clock mClock;

    static Cmn_DelayedTaskList* sInstance;
};
