// The run-time side of one event of the list: the truth of each of its triggers, and its
// evaluation. The event's logic combines the triggers' truths; the event fires when the logic is
// true and some trigger rose (under XOr also without a rise), and it is reset when the logic falls.
// Its state in the record (idle, logic active, performed) is what the user interface shows.
#pragma once

#include "Mixcore/Public/Events/DM_Event.h"

#include <cstdint>

class DM_EventHandlerManager;
class DM_EventRuntime;

// What the console does when an event fires or is reset: the actions' runners. Delays and the
// work itself belong to them.
class DM_IF_EventActions
{
public:
    virtual ~DM_IF_EventActions() = default;
    // May throw: the event is then disabled and its remaining actions are not performed.
    virtual void Perform(const DM_Event& inEvent, int32_t inActionIndex) = 0;
    virtual void Reset(const DM_Event& inEvent, int32_t inActionIndex) = 0;
    // Drops the pending work of the action.
    virtual void Cancel(uint32_t inEventID, int32_t inActionIndex) = 0;
};

// The trigger events that watched changes become.
enum EEventTriggerEvent : int32_t
{
    eEventTriggerEvent_FaderUp = 0,
    eEventTriggerEvent_FaderDown = 1,
    eEventTriggerEvent_PreviewOn = 2,
    eEventTriggerEvent_PreviewOff = 3,
    eEventTriggerEvent_TalkbackOn = 4,
    eEventTriggerEvent_TalkbackOff = 5,
    eEventTriggerEvent_FunctionBtnPressed = 6,
    eEventTriggerEvent_FunctionBtnReleased = 7,
    eEventTriggerEvent_GPIOpen = 8,
    eEventTriggerEvent_GPIClose = 9,
    eEventTriggerEvent_FootswitchPressed = 10,
    eEventTriggerEvent_FootswitchReleased = 11,
    eEventTriggerEvent_MuteOn = 12,
    eEventTriggerEvent_MuteOff = 13,
    eEventTriggerEvent_SoloOn = 14,
    eEventTriggerEvent_SoloOff = 15,
    eEventTriggerEvent_EditModeOn = 16,
    eEventTriggerEvent_EditModeOff = 17,
    eEventTriggerEvent_PropagateModeOn = 18,
    eEventTriggerEvent_PropagateModeOff = 19,
    eEventTriggerEvent_FlipToFadersOn = 20,
    eEventTriggerEvent_FlipToFadersOff = 21,
    eEventTriggerEvent_ConfigModeOn = 22,
    eEventTriggerEvent_ConfigModeOff = 23,
    eEventTriggerEvent_StartUp = 24,
    eEventTriggerEvent_SoloInPlaceOn = 25,
    eEventTriggerEvent_SoloInPlaceOff = 26,
    eEventTriggerEvent_LoadSnapshot = 27,
    eEventTriggerEvent_UnloadSnapshot = 28,
    eEventTriggerEvent_RackOn = 29,
    eEventTriggerEvent_RackOff = 30,
    eEventTriggerEvent_VariableGroupsModeOn = 31,
    eEventTriggerEvent_VariableGroupsModeOff = 32,
    eEventTriggerEvent_UserButtonPressed = 33,
    eEventTriggerEvent_UserButtonReleased = 34,
};

// "Fader Up" and so on; "???" outside the enumeration.
const char* DM_GetTriggerEventName(int32_t inEvent);

class DM_TriggerState
{
public:
    void Init(DM_EventRuntime* inRuntime, int32_t inTriggerIndex);
    // The trigger event as the trigger of word inTrigger hears it; a change marks the event dirty.
    void Apply(EEventTriggerEvent inEvent, DM_EventTriggerInfo inTrigger);
    // False again, the event re-evaluated at its next update only.
    void Reset();

    bool IsTrue() const { return mTruth; }
    bool HasChanged() const { return mChanged; }
    void ClearChanged() { mChanged = false; }
    void Restore(bool inTruth, bool inChanged)
    {
        mTruth = inTruth;
        mChanged = inChanged;
    }

private:
    bool mTruth = false;
    bool mChanged = false;
    int32_t mTriggerIndex = 0;
    DM_EventRuntime* mRuntime = nullptr;
};

// What an event's runtime knows of its triggers; it goes with the event when the list moves it.
struct DM_TriggerTruths
{
    bool mDirty = false;
    bool mTruth[cEventTriggerCount] = {};
    bool mChanged[cEventTriggerCount] = {};
};

class DM_EventRuntime
{
public:
    void Init(DM_EventHandlerManager* inManager, int32_t inEventIndex);

    DM_TriggerTruths GetTruths() const;
    void SetTruths(const DM_TriggerTruths& inTruths);

    DM_TriggerState& GetTriggerState(int32_t inIndex) { return mTriggers[inIndex]; }
    void MarkDirty() { mDirty = true; }

    // Evaluates a dirty event: it fires on a rising logic and is reset on a falling one.
    void Update();
    // Fires the event whatever its triggers say, also while events are switched off.
    void Perform();
    // Back to idle, undoing the While Active actions of an event that fired.
    void Reset();
    void ResetIfLogicFalse();
    // The logic over the triggers up to the first empty one; outAllFell is false when a trigger
    // that changed is now true. Clears the triggers' changed flags.
    bool EvaluateLogic(bool& outAllFell);

private:
    DM_Event* GetEvent() const;
    void SetState(DM_Event& inEvent, EEventState inState) const;
    // Performs the 8 actions in order; false when one threw (the event is then disabled).
    void PerformActions(DM_Event& inEvent, bool inDisableOnFailure);
    void ResetWhileActiveActions(DM_Event& inEvent);

    DM_EventHandlerManager* mManager = nullptr;
    int32_t mEventIndex = 0;
    bool mDirty = false;
    DM_TriggerState mTriggers[cEventTriggerCount];
};
