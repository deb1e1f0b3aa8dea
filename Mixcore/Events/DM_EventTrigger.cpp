/*
 * Performs, delays and undoes single event actions. DM_EventActionRunners finds the runner for an
 * event ID and action index and passes the call on; the runner reads the action from the console's
 * record each time and performs it or queues it on the delayed task list with itself as owner.
 * mPending tells whether there is something queued or performed that a Reset still has to deal
 * with.
 */
#include "Mixcore/Events/DM_EventTrigger.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/Events/DM_DelayedAction.h"
#include "Mixcore/Events/DM_EventActionSteps.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"

void DM_EventTrigger::Init(DM_ServerConsole* inConsole, int32_t inEventIndex, int32_t inActionIndex)
{
    mConsole = inConsole;
    mEventIndex = inEventIndex;
    mActionIndex = inActionIndex;
}

void DM_EventTrigger::Detach()
{
    // Set before cancelling: a queued reset resets on its way out, and Reset does nothing once
    // this flag is set.
    mDetached = true;
    if (Cmn_DelayedTaskList::GetInstance() != nullptr)
        Cmn_DeferredTaskList::CancelDelayedTasks(this);
    mPending = false;
}

const DM_Event* DM_EventTrigger::GetEvent() const
{
    return mConsole != nullptr ? mConsole->GetEvent(mEventIndex + 1) : nullptr;
}

void DM_EventTrigger::Perform(bool inHonourDelay)
{
    const DM_Event* event = GetEvent();
    if (!Cmn_VERIFY(event))
        return;
    const DM_EventActionInfo action = event->GetAction(mActionIndex);
    const int16_t performDelay = event->GetActionPerformDelay(mActionIndex);
    const int16_t resetDelay = event->GetActionResetDelay(mActionIndex);
    if (inHonourDelay && performDelay > 0)
    {
        SchedulePerform(performDelay);
        return;
    }
    // Set before the action runs, so that if it throws partway a later Reset still undoes it.
    mPending = true;
    if (!(action == DM_EventActionInfo()))
        Cmn_Trace("Event %d, Action %d. Performing Action:  %s.\n", mEventIndex + 1,
                  mActionIndex + 1, action.GetText().c_str());
    DM_PerformEventAction(*mConsole, action);
    // A Pulse action with a reset delay below 1 gets no automatic reset and stays pending until
    // Reset is called.
    if (action.GetResetMode() == eEventResetMode_Pulse && resetDelay >= 1)
        ScheduleReset(resetDelay);
}

void DM_EventTrigger::Reset()
{
    if (mDetached)
        return;
    // If something was queued, nothing is left to undo: a waiting performance never ran, and a
    // waiting reset has done its work while being cancelled.
    if (Cmn_DelayedTaskList::GetInstance() != nullptr &&
        Cmn_DeferredTaskList::CancelDelayedTasks(this) > 0)
    {
        mPending = false;
        return;
    }
    if (!mPending)
        return;
    // Cleared before undoing, so a second Reset does not undo the action twice.
    mPending = false;
    const DM_Event* event = GetEvent();
    if (!Cmn_VERIFY(event))
        return;
    const DM_EventActionInfo action = event->GetAction(mActionIndex);
    if (!(action == DM_EventActionInfo()))
        // It ends its line, as every trace does: without the line feed the reset would run into
        // the next trace's line of the run log, and a reader of the log would see the reset only
        // once something else is traced.
        Cmn_Trace("Event %d, Action %d. Resetting Action:  %s.\n", mEventIndex + 1,
                  mActionIndex + 1, action.GetText().c_str());
    DM_ResetEventAction(*mConsole, action);
}

void DM_EventTrigger::SchedulePerform(int32_t inTenths)
{
    Cmn_Trace("Event %d, Action %d. Scheduling delayed action for %d tenths.\n", mEventIndex + 1,
              mActionIndex + 1, inTenths);
    // A refused performance leaves nothing to undo, so the action is then not pending.
    mPending = Queue(new DM_DelayedPerform(this), inTenths);
}

void DM_EventTrigger::ScheduleReset(int32_t inTenths)
{
    Cmn_Trace("Event %d, Action %d. Scheduling action reset for %d tenths.\n", mEventIndex + 1,
              mActionIndex + 1, inTenths);
    Queue(new DM_DelayedReset(this), inTenths);
}

bool DM_EventTrigger::Queue(DM_DelayedAction* inTask, int32_t inTenths)
{
    // Without a list the task could be neither run nor cancelled.
    if (!Cmn_VERIFY(Cmn_DelayedTaskList::GetInstance() != nullptr))
    {
        delete inTask;
        return false;
    }
    // Tenths become milliseconds: 5 gives 500. The value is cast to unsigned, so it must not be
    // negative; Perform passes only delays above 0.
    return Cmn_DeferredTaskList::AddDelayedTask(inTask, static_cast<uint32_t>(inTenths) * 100) != 0;
}

void DM_EventTrigger::Cancel()
{
    // With nothing queued the flag is kept, so an action already performed can still be undone by
    // a later Reset.
    if (Cmn_DelayedTaskList::GetInstance() != nullptr &&
        Cmn_DeferredTaskList::CancelDelayedTasks(this) > 0)
        mPending = false;
}

// One flat row of runners, event by event: with 8 actions each, runner 19 serves event index 2,
// action index 3. The vector is sized once, since delayed tasks are owned by a runner's address
// and a reallocation would change it.
DM_EventActionRunners::DM_EventActionRunners(DM_ServerConsole& inConsole)
    : mRunners(static_cast<size_t>(cDM_MaxNumberEvents) * cEventActionCount)
{
    for (size_t i = 0; i < mRunners.size(); ++i)
        mRunners[i].Init(&inConsole, static_cast<int32_t>(i / cEventActionCount),
                         static_cast<int32_t>(i % cEventActionCount));
}

DM_EventActionRunners::~DM_EventActionRunners()
{
    // Must happen before the vector is freed, as queued tasks still refer to these runners.
    for (DM_EventTrigger& runner : mRunners)
        runner.Detach();
}

DM_EventTrigger* DM_EventActionRunners::Find(uint32_t inEventID, int32_t inActionIndex)
{
    const int32_t eventIndex = DM_Event::FindIndexByID(inEventID);
    if (eventIndex < 0 || eventIndex >= cDM_MaxNumberEvents || inActionIndex < 0 ||
        inActionIndex >= cEventActionCount)
        return nullptr;
    return &mRunners[static_cast<size_t>(eventIndex) * cEventActionCount +
                     static_cast<size_t>(inActionIndex)];
}

void DM_EventActionRunners::Perform(const DM_Event& inEvent, int32_t inActionIndex)
{
    if (DM_EventTrigger* runner = Find(inEvent.GetID(), inActionIndex); Cmn_VERIFY(runner))
        runner->Perform(true);
}

void DM_EventActionRunners::Reset(const DM_Event& inEvent, int32_t inActionIndex)
{
    if (DM_EventTrigger* runner = Find(inEvent.GetID(), inActionIndex); Cmn_VERIFY(runner))
        runner->Reset();
}

void DM_EventActionRunners::Cancel(uint32_t inEventID, int32_t inActionIndex)
{
    if (DM_EventTrigger* runner = Find(inEventID, inActionIndex))
        runner->Cancel();
}
