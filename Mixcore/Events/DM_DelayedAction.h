// The base of the delayed work of console events: an action's delayed performance or its
// automatic reset, queued on the delayed task list and owned by the action's runner, so that all
// tasks of one runner can be cancelled together.
//
// A crowded delayed list refuses these tasks instead of keeping them: the adder learns that its
// task was not queued (AddDelayedTask returns 0) and nothing is thrown through the caller, which
// may be the 20 ms tick itself. A list in panic also switches the console events off and shows the
// events-disabled alert, since runaway events are what fills it.
#pragma once

#include "LSCmn/Cmn_DeferredTaskList.h"

class DM_EventTrigger;

class DM_DelayedAction : public Cmn_DefferedTask
{
public:
    explicit DM_DelayedAction(DM_EventTrigger* inRunner) : mRunner(inRunner) {}

    const void* GetOwner() const override { return mRunner; }
    // Reported and refused.
    bool QueueOverflowWarning() override;
    // Disables the console events, reported and refused.
    bool QueuePanicWarning() override;

protected:
    DM_EventTrigger* GetRunner() const { return mRunner; }

private:
    DM_EventTrigger* mRunner;
};

// Performs its action when due, without honouring the perform delay again; dropped unperformed
// when cancelled.
class DM_DelayedPerform : public DM_DelayedAction
{
public:
    using DM_DelayedAction::DM_DelayedAction;
    void Run() override;
};

// Resets its action when due, and also when cancelled, so that a pending Pulse reset is never
// lost.
class DM_DelayedReset : public DM_DelayedAction
{
public:
    using DM_DelayedAction::DM_DelayedAction;
    void Run() override;
    void Cancelled() override;
};
