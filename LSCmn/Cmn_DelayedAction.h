// Two task kinds that their owners keep and reuse, driving themselves through the delayed list of
// Cmn_DeferredTaskList: the action that runs once no earlier than the latest time asked of it, and
// the switch that turns its output off around a change and back on after the settle times.
#pragma once

#include "LSCmn/Cmn_DeferredTaskList.h"

#include <cstdint>

// An action that can be postponed: however often DelayAtLeast is called, the action runs once, no
// earlier than the latest time asked. The owner keeps it; the lists never delete it.
class COREKIT_API Cmn_DelayedAction : public Cmn_DefferedTask
{
public:
    // Drops its pending entry without running the action.
    ~Cmn_DelayedAction() override;

    // Moves the target to now + inMilliseconds when that is later; an idle action is scheduled at
    // once. The resulting target (milliseconds of the delayed list's clock).
    uint64_t DelayAtLeast(uint32_t inMilliseconds);
    // Milliseconds until the target; 0 when idle or passed.
    uint32_t GetRemainingTime() const;
    // When forced or pending: drops the pending entry, clears the target and acts now.
    void DoNow(bool inForce);
    bool IsPending() const { return mTarget != 0; }

    // Reschedules itself while the target lies ahead, otherwise acts.
    void Run() override;
    void AfterRun() override {}
    void Cancelled() override {}

protected:
    virtual void Action() = 0;

private:
    uint64_t mTarget = 0; // 0: idle
};

// A switch whose output must be off while a change is made. The owner sets the target state or
// marks a change pending, then calls Run: the switch turns the output off (when the change needs
// it), waits the settle time that Switch returned, makes the change, waits the settle time that
// ChangeWhileOff returned, then turns the output to its target state. The owner keeps it.
class COREKIT_API Cmn_SuspendableSwitch : public Cmn_DefferedTask
{
public:
    // Target and output start in the same state: nothing is switched until the owner asks.
    explicit Cmn_SuspendableSwitch(bool inInitialState = false)
        : mTargetState(inInitialState), mCurrentState(inInitialState)
    {
    }
    // Drops its pending entries.
    ~Cmn_SuspendableSwitch() override;

    void SetTargetState(bool inOn) { mTargetState = inOn; }
    void SetChangePending() { mChangePending = true; }
    bool IsChangePending() const { return mChangePending; }
    bool GetTargetState() const { return mTargetState; }
    bool GetCurrentState() const { return mCurrentState; }
    // Milliseconds until the settle time of the last output change ends (rounded up); 0 when it
    // has passed or there was none.
    uint32_t GetOutputHoldRemaining() const;

    void Run() override;
    void AfterRun() override {}
    void Cancelled() override {}

protected:
    // Turns the output on or off; the settle time in milliseconds (0: none).
    virtual uint32_t Switch(bool inOn) = 0;
    // Makes the pending change; the settle time in milliseconds (0: none, or nothing changed).
    virtual uint32_t ChangeWhileOff() = 0;
    // 1 when the change may be made with the output as it is, 0 when it must be off first.
    virtual int32_t ChangeCondition() = 0;

private:
    // Records where a settle time ends; 0 for none.
    uint64_t Settle(uint32_t inMilliseconds);
    bool HasPassed(uint64_t inDue) const;
    // Step 1 of Run: true when the run stops there.
    bool RunPendingChange();

    bool mChangePending = false;
    bool mTargetState = false;
    bool mCurrentState = false;
    uint64_t mSwitchDue = 0; // microseconds; 0 none
    uint64_t mChangeDue = 0; // microseconds; 0 none
};
