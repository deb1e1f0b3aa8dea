// The events' work queued on the deferred task list: trigger events that arrived while an event
// was being processed or a snapshot applied. Each task carries the event that raised it (none
// for changes from outside), so that the queued work of one event can be counted and removed
// together when the queue overflows.
#pragma once

#include "LSCmn/Cmn_DeferredTaskList.h"
#include "Mixcore/Events/DM_EventHandlerManager.h"

#include <functional>

class DM_EventTask : public Cmn_DefferedTask
{
public:
    explicit DM_EventTask(uint32_t inSourceEventID) : mSourceEventID(inSourceEventID) {}

    // The source event's stand-in, or the task itself without one.
    const void* GetOwner() const override;
    // Counts one recursion for the source event; the task stays queued.
    bool QueueOverflowWarning() override;
    // Switches the events off console-wide and shows the events-disabled alert; the task stays.
    bool QueuePanicWarning() override;

    // What stands for event inEventID as the owner of its tasks: records move in the list, their
    // IDs do not.
    static const void* OwnerOf(uint32_t inEventID)
    {
        return reinterpret_cast<const void*>(static_cast<uintptr_t>(inEventID));
    }

private:
    uint32_t mSourceEventID;
};

// A receiver's call made again later, on the manager of that moment (none: dropped).
class DM_DeferredTriggerTask : public DM_EventTask
{
public:
    using Call = std::function<void(DM_EventHandlerManager&)>;
    DM_DeferredTriggerTask(uint32_t inSourceEventID, Call inCall)
        : DM_EventTask(inSourceEventID), mCall(std::move(inCall))
    {
    }
    void Run() override;

private:
    Call mCall;
};
using DM_DeferredFaderTriggerTask = DM_DeferredTriggerTask;
using DM_DeferredFootswitchTriggerTask = DM_DeferredTriggerTask;
using DM_DeferredFunctionButtonTriggerTask = DM_DeferredTriggerTask;
using DM_DeferredGPITriggerTask = DM_DeferredTriggerTask;
using DM_DeferredMuteTriggerTask = DM_DeferredTriggerTask;
using DM_DeferredSnapshotTriggerTask = DM_DeferredTriggerTask;
using DM_DeferredSoloTriggerTask = DM_DeferredTriggerTask;

// A trigger event that an event's actions raised, with the registrations it was meant for.
class DM_DeferredRecursiveTriggerTask : public DM_EventTask
{
public:
    DM_DeferredRecursiveTriggerTask(uint32_t inSourceEventID, DM_EventRegistrations inRegistrations,
                                    EEventTriggerEvent inEvent)
        : DM_EventTask(inSourceEventID), mRegistrations(std::move(inRegistrations)), mEvent(inEvent)
    {
    }
    void Run() override;

private:
    DM_EventRegistrations mRegistrations;
    EEventTriggerEvent mEvent;
};

// Queues the call (the task) on the deferred task list; without a list it is reported and dropped.
void DM_QueueTriggerTask(uint32_t inSourceEventID, DM_DeferredTriggerTask::Call inCall);
void DM_QueueEventTask(DM_EventTask* inTask);
