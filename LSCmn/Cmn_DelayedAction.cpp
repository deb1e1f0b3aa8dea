/*
 * Runs delayed work without blocking: each object schedules itself in the delayed list and, when
 * Run is called again, decides from its stored state what is due. The action keeps one target in
 * milliseconds, the switch two settle deadlines in microseconds. Both destructors cancel what is
 * still scheduled.
 */
#include "LSCmn/Cmn_DelayedAction.h"

#include <algorithm>
#include <cstdint>

namespace
{
// Milliseconds of the delayed list's clock (0 without a list: nothing can be scheduled then).
uint64_t NowInMilliseconds()
{
    Cmn_DelayedTaskList* list = Cmn_DelayedTaskList::GetInstance();
    return list ? list->Now() / 1000 : 0;
}
} // namespace

Cmn_DelayedAction::~Cmn_DelayedAction()
{
    Cmn_DeferredTaskList::CancelDelayedTask(this);
}

uint64_t Cmn_DelayedAction::DelayAtLeast(uint32_t inMilliseconds)
{
    const uint64_t target = NowInMilliseconds() + inMilliseconds;
    if (target > mTarget)
    {
        const bool wasIdle = mTarget == 0;
        mTarget = target;
        // A pending action already has an entry, whose Run waits out the rest: asked for 100 ms
        // and again 50 ms later, it wakes at 100, finds 50 left and reschedules.
        if (wasIdle)
            Run();
    }
    return mTarget;
}

uint32_t Cmn_DelayedAction::GetRemainingTime() const
{
    const uint64_t now = NowInMilliseconds();
    if (mTarget == 0 || mTarget <= now)
        return 0;
    return static_cast<uint32_t>(std::min<uint64_t>(mTarget - now, UINT32_MAX));
}

void Cmn_DelayedAction::DoNow(bool inForce)
{
    if (!inForce && mTarget == 0)
        return;
    Cmn_DeferredTaskList::CancelDelayedTask(this);
    mTarget = 0;
    Action();
}

void Cmn_DelayedAction::Run()
{
    const uint64_t now = NowInMilliseconds();
    if (mTarget > now)
    {
        Cmn_DeferredTaskList::AddDelayedTask(
            this, static_cast<uint32_t>(std::min<uint64_t>(mTarget - now, UINT32_MAX)));
        return;
    }
    // Cleared before acting, so that a DelayAtLeast made inside Action finds the object idle and
    // schedules a new run.
    mTarget = 0;
    Action();
}

Cmn_SuspendableSwitch::~Cmn_SuspendableSwitch()
{
    Cmn_DeferredTaskList::CancelDelayedTask(this);
}

uint64_t Cmn_SuspendableSwitch::Settle(uint32_t inMilliseconds)
{
    return inMilliseconds ? Cmn_DeferredTaskList::AddDelayedTask(this, inMilliseconds) : 0;
}

bool Cmn_SuspendableSwitch::HasPassed(uint64_t inDue) const
{
    Cmn_DelayedTaskList* list = Cmn_DelayedTaskList::GetInstance();
    return inDue == 0 || list == nullptr || inDue <= list->Now();
}

uint32_t Cmn_SuspendableSwitch::GetOutputHoldRemaining() const
{
    Cmn_DelayedTaskList* list = Cmn_DelayedTaskList::GetInstance();
    if (HasPassed(mSwitchDue) || list == nullptr)
        return 0;
    // Rounds up: 1500 microseconds left gives 2.
    const uint64_t left = (mSwitchDue - list->Now() + 999) / 1000;
    return static_cast<uint32_t>(std::min<uint64_t>(left, UINT32_MAX));
}

bool Cmn_SuspendableSwitch::RunPendingChange()
{
    if (ChangeCondition() != 1)
    {
        if (mCurrentState)
        {
            mCurrentState = false;
            mSwitchDue = Settle(Switch(false));
        }
        // Without a settle time the change follows in this same run.
        if (mCurrentState || !HasPassed(mSwitchDue))
            return true;
    }
    mChangePending = false;
    mChangeDue = Settle(ChangeWhileOff());
    return mChangePending;
}

void Cmn_SuspendableSwitch::Run()
{
    if (mChangePending && RunPendingChange())
        return;
    // If the output must go off first and the settle times are 20 and 50 ms, one run switches off,
    // the next at 20 makes the change, and the one at 70 switches on.
    if (mTargetState == mCurrentState || !HasPassed(mChangeDue))
        return;
    mCurrentState = mTargetState;
    mSwitchDue = Settle(Switch(mTargetState));
}
