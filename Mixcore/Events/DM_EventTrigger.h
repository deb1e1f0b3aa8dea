// The runner of one action slot of one event: it performs the action when the event fires, after
// the action's perform delay, schedules the automatic reset of a Pulse action after its reset
// delay, undoes the action when it is reset, and drops its queued work when the action or the
// event changes. The delayed work waits on the program's delayed task list with the runner as its
// owner.
//
// A delayed list that refuses the work (crowded) has reported it; a refused performance is not
// pending, and a refused reset resets at once, so that no action stays on for want of room.
#pragma once

#include "Mixcore/Events/DM_EventRuntime.h"

#include <cstdint>
#include <vector>

class DM_DelayedAction;
class DM_Event;
class DM_ServerConsole;

class DM_EventTrigger
{
public:
    void Init(DM_ServerConsole* inConsole, int32_t inEventIndex, int32_t inActionIndex);
    // Drops the queued work without resetting anything: the console is going away.
    void Detach();

    // With inHonourDelay a perform delay above 0 queues the performance instead.
    void Perform(bool inHonourDelay);
    // Drops the queued work (a queued reset resets on its way out); otherwise undoes the action
    // once when it is pending.
    void Reset();
    void SchedulePerform(int32_t inTenths);
    void ScheduleReset(int32_t inTenths);
    // Drops the queued work; the action is no longer pending when there was some.
    void Cancel();

    bool IsPending() const { return mPending; }

private:
    const DM_Event* GetEvent() const;
    // Queues a task of this runner after inTenths tenths of a second; false when refused.
    bool Queue(DM_DelayedAction* inTask, int32_t inTenths);

    DM_ServerConsole* mConsole = nullptr;
    int32_t mEventIndex = 0;
    int32_t mActionIndex = 0;
    bool mPending = false;
    bool mDetached = false;
};

// The runners of every action slot of every event of the list, by the event's place in it.
class DM_EventActionRunners : public DM_IF_EventActions
{
public:
    explicit DM_EventActionRunners(DM_ServerConsole& inConsole);
    // Drops every runner's queued work, resetting nothing.
    ~DM_EventActionRunners() override;
    DM_EventActionRunners(const DM_EventActionRunners&) = delete;
    DM_EventActionRunners& operator=(const DM_EventActionRunners&) = delete;

    void Perform(const DM_Event& inEvent, int32_t inActionIndex) override;
    void Reset(const DM_Event& inEvent, int32_t inActionIndex) override;
    void Cancel(uint32_t inEventID, int32_t inActionIndex) override;

    // Null outside the list.
    DM_EventTrigger* Find(uint32_t inEventID, int32_t inActionIndex);

private:
    std::vector<DM_EventTrigger> mRunners;
};
