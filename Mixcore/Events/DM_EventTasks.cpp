/*
 * Runs trigger work that was put off, and answers the task list when its queue grows too long. Run
 * looks up the manager at that moment rather than holding a pointer, so work that outlives the
 * manager is dropped. An overflow is counted against the source event, a panic switches all events
 * off.
 */
#include "Mixcore/Events/DM_EventTasks.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"

const void* DM_EventTask::GetOwner() const
{
    // ID 0 means no source event. Such a task owns itself, so removing one event's tasks by owner
    // does not take it along.
    return mSourceEventID != 0 ? OwnerOf(mSourceEventID) : this;
}

bool DM_EventTask::QueueOverflowWarning()
{
    if (mSourceEventID != 0)
        if (DM_EventHandlerManager* manager = DM_EventHandlerManager::Get())
            manager->CountRecursion(mSourceEventID);
    return true;
}

bool DM_EventTask::QueuePanicWarning()
{
    Cmn_Warning("Disabling Event system.");
    if (DM_SharedConsole* console = DM_SharedConsole::GetConsole())
    {
        console->mEventsActive.RequestSetValue(false);
        DM_EventsDisabledAlert(*console).RequestSetValue(static_cast<EAlertControl>(2));
    }
    return true;
}

void DM_DeferredRecursiveTriggerTask::Run()
{
    if (DM_EventHandlerManager* manager = DM_EventHandlerManager::Get())
        manager->ProcessTrigger(mRegistrations, mEvent);
}

void DM_DeferredTriggerTask::Run()
{
    if (DM_EventHandlerManager* manager = DM_EventHandlerManager::Get())
        mCall(*manager);
}

void DM_QueueTriggerTask(uint32_t inSourceEventID, DM_DeferredTriggerTask::Call inCall)
{
    DM_QueueEventTask(new DM_DeferredTriggerTask(inSourceEventID, std::move(inCall)));
}

void DM_QueueEventTask(DM_EventTask* inTask)
{
    // Without a list the task would be lost, and with it the memory it holds.
    if (!Cmn_VERIFY(Cmn_DeferredTaskList::GetInstance() != nullptr))
    {
        delete inTask;
        return;
    }
    Cmn_DeferredTaskList::AddTask(inTask);
}
