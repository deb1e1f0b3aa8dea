// A switch whose new state may take effect only after a delay: it holds the state to reach and one
// deadline for switching on and one for switching off, compares the target with the real state,
// and either switches now or looks again, through the delayed task list, when the deadline has
// passed. A later request can postpone a switch, never bring it forward; a request for the other
// state simply changes the target, and a look that finds the real state equal to the target does
// nothing, so several pending looks of one switch are harmless.
//
// Its owner keeps it: the task lists never delete it, and destroying it cancels its pending looks.
// Like the lists, it lives on the event-manager thread and takes no lock.
#pragma once

#include "LSCmn/Cmn_DeferredTaskList.h"
#include "LSCmn/Cmn_Time.h"

#include <cstdint>
#include <limits>
#include <type_traits>

template <class T> class Cmn_DelayedSwitch : public Cmn_DefferedTask
{
    static_assert(std::is_same_v<T, bool>, "a switch is on or off");

public:
    explicit Cmn_DelayedSwitch(T inInitialTarget) : mTarget(inInitialTarget) {}
    ~Cmn_DelayedSwitch() override { Cmn_DeferredTaskList::CancelDelayedTask(this); }
    Cmn_DelayedSwitch(const Cmn_DelayedSwitch&) = delete;
    Cmn_DelayedSwitch& operator=(const Cmn_DelayedSwitch&) = delete;

    // Aims at inState not before inDelay milliseconds from now, and looks at once unless
    // inComputeOnly; the deadline (milliseconds of Now's clock).
    uint64_t SetTarget(T inState, uint32_t inDelay, bool inComputeOnly)
    {
        mTarget = inState;
        const uint64_t deadline = Now() + inDelay;
        uint64_t& stored = inState ? mOnDeadline : mOffDeadline;
        if (deadline > stored)
            stored = deadline;
        if (!inComputeOnly)
            Run();
        return deadline;
    }

    // Switches when the target's deadline has passed, else looks again then.
    void Run() override
    {
        const T target = mTarget;
        if (GetState() == target)
            return;
        const uint64_t now = Now();
        const uint64_t deadline = target ? mOnDeadline : mOffDeadline;
        if (deadline > now)
        {
            const uint64_t wait = deadline - now;
            Cmn_DeferredTaskList::AddDelayedTask(this, wait > std::numeric_limits<uint32_t>::max()
                                                           ? std::numeric_limits<uint32_t>::max()
                                                           : static_cast<uint32_t>(wait));
            return;
        }
        SetState(target);
    }
    // The owner keeps the switch: the lists neither delete it after a run nor when they cancel it.
    void AfterRun() override {}
    void Cancelled() override {}

    T GetTarget() const { return mTarget; }
    uint64_t GetOnDeadline() const { return mOnDeadline; }
    uint64_t GetOffDeadline() const { return mOffDeadline; }

    // The real state now, and switching the real thing.
    virtual T GetState() = 0;
    virtual void SetState(T inState) = 0;

    // Milliseconds of the delayed task list's clock, so that deadlines and due times agree; of
    // the common clock when there is no list.
    static uint64_t Now()
    {
        const Cmn_DelayedTaskList* list = Cmn_DelayedTaskList::GetInstance();
        return list != nullptr ? list->Now() / 1000 : Cmn_Time::GetInMilliseconds();
    }

private:
    T mTarget;
    uint64_t mOnDeadline = 0;
    uint64_t mOffDeadline = 0;
};
