/*
 * Turns trigger events into the firing and resetting of events. DM_TriggerState::Apply works out a
 * trigger's new truth with TruthAfter and, on a change, marks its runtime dirty; a later
 * DM_EventRuntime::Update combines the truths in EvaluateLogic and moves the record between Idle
 * and LogicActive, running or undoing actions through the manager's runners. Perform bypasses the
 * logic and sets Performed, a state that Update leaves alone and Reset ends. Init must come first,
 * since the back pointers are used unchecked. Evaluation consumes the changed flags, so one rise
 * counts once.
 */
#include "Mixcore/Events/DM_EventRuntime.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/Events/DM_EventHandlerManager.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"

#include <exception>

namespace
{
// Indexed by EEventTriggerEvent, so the order must match the enumeration: entry 9 is GPI Close, as
// eEventTriggerEvent_GPIClose is 9. A new event needs its name at the same place.
const char* const kTriggerEventNames[] = {"Fader Up",
                                          "Fader Down",
                                          "Preview On",
                                          "Preview Off",
                                          "Talkback On",
                                          "Talkback Off",
                                          "Function Switch Pressed",
                                          "Function Switch Released",
                                          "GPI Open",
                                          "GPI Close",
                                          "Footswitch Pressed",
                                          "Footswitch Released",
                                          "Mute On",
                                          "Mute Off",
                                          "Solo On",
                                          "Solo Off",
                                          "Edit Mode On",
                                          "Edit Mode Off",
                                          "Propagate Mode On",
                                          "Propagate Mode Off",
                                          "Flip To Faders On",
                                          "Flip To Faders Off",
                                          "Config Mode On",
                                          "Config Mode Off",
                                          "StartUp",
                                          "Solo In Place On",
                                          "Solo In Place Off",
                                          "Load Snapshot",
                                          "Unload Snapshot",
                                          "Rack On",
                                          "Rack Off",
                                          "Variable Groups Mode On",
                                          "Variable Groups Mode Off",
                                          "User Button Pressed",
                                          "User Button Released"};

// The truth that an On/Off pair of events gives a trigger of condition inCondition; inTruth for
// any other event.
bool OnOffTruth(EEventTriggerEvent inEvent, EEventTriggerEvent inOn, EEventTriggerEvent inOff,
                int32_t inCondition, bool inTruth)
{
    // Condition 1 asks for the On side, any other value for the Off side. With condition 0, Mute
    // Off gives true and Mute On gives false.
    if (inEvent == inOn)
        return inCondition == 1;
    if (inEvent == inOff)
        return inCondition != 1;
    return inTruth;
}

// The On event of each trigger type that has an On/Off pair (its Off event follows, but for the
// fader types); -1 for the others.
int32_t OnEventOf(EEventTriggerType inType)
{
    switch (inType)
    {
    case eEventTriggerType_MuteChannel:
        return eEventTriggerEvent_MuteOn;
    case eEventTriggerType_SoloAFL:
        return eEventTriggerEvent_SoloOn;
    case eEventTriggerType_FunctionBtn:
        return eEventTriggerEvent_FunctionBtnPressed;
    case eEventTriggerType_Footswitch:
        return eEventTriggerEvent_FootswitchPressed;
    case eEventTriggerType_PreviewMode:
        return eEventTriggerEvent_PreviewOn;
    case eEventTriggerType_EditMode:
        return eEventTriggerEvent_EditModeOn;
    case eEventTriggerType_PropagateMode:
        return eEventTriggerEvent_PropagateModeOn;
    case eEventTriggerType_Talkback:
        return eEventTriggerEvent_TalkbackOn;
    case eEventTriggerType_FlipToFaders:
        return eEventTriggerEvent_FlipToFadersOn;
    case eEventTriggerType_ConfigMode:
        return eEventTriggerEvent_ConfigModeOn;
    case eEventTriggerType_SoloInPlace:
        return eEventTriggerEvent_SoloInPlaceOn;
    case eEventTriggerType_VariableGroupsMode:
        return eEventTriggerEvent_VariableGroupsModeOn;
    case eEventTriggerType_UserButton:
        return eEventTriggerEvent_UserButtonPressed;
    default:
        return -1;
    }
}

// The truth of a trigger of word inTrigger after event inEvent.
bool TruthAfter(EEventTriggerEvent inEvent, DM_EventTriggerInfo inTrigger, bool inTruth)
{
    const EEventTriggerType type = inTrigger.GetTriggerType();
    switch (type)
    {
    case eEventTriggerType_FaderAbove:
        return OnOffTruth(inEvent, eEventTriggerEvent_FaderUp, eEventTriggerEvent_FaderDown, 1,
                          inTruth);
    // The pair is swapped against FaderAbove: Fader Down makes this trigger true, Fader Up false.
    // The fixed 1 keeps the trigger's own condition out of it.
    case eEventTriggerType_FaderBelow:
        return OnOffTruth(inEvent, eEventTriggerEvent_FaderDown, eEventTriggerEvent_FaderUp, 1,
                          inTruth);
    // The general path at the end takes On + 1 as the Off event. For GPI Close (9) that would be
    // Footswitch Pressed (10), so GPI needs its own case.
    case eEventTriggerType_GPI:
        // GPI Open comes before GPI Close in the enumeration.
        return OnOffTruth(inEvent, eEventTriggerEvent_GPIClose, eEventTriggerEvent_GPIOpen,
                          inTrigger.GetCondition(), inTruth);
    // Latches: no other event makes it false again, so it stays true until Reset or until saved
    // truths are restored.
    case eEventTriggerType_StartUp:
        return inEvent == eEventTriggerEvent_StartUp ? true : inTruth;
    // Does not keep its truth as the pairs do: an event other than Load Snapshot makes it false.
    case eEventTriggerType_RecallSnapshot:
        return inEvent == eEventTriggerEvent_LoadSnapshot;
    case eEventTriggerType_PluginsReady:
        return OnOffTruth(inEvent, eEventTriggerEvent_RackOn, eEventTriggerEvent_RackOff, 1,
                          inTruth);
    default:
        break;
    }
    const int32_t on = OnEventOf(type);
    if (on < 0)
        return inTruth;
    // Relies on the Off event directly following its On event in the enumeration: Mute On is 12,
    // so 13 is taken as Mute Off.
    return OnOffTruth(inEvent, static_cast<EEventTriggerEvent>(on),
                      static_cast<EEventTriggerEvent>(on + 1), inTrigger.GetCondition(), inTruth);
}
} // namespace

const char* DM_GetTriggerEventName(int32_t inEvent)
{
    if (inEvent < 0 || inEvent >= static_cast<int32_t>(std::size(kTriggerEventNames)))
        return "???";
    return kTriggerEventNames[inEvent];
}

void DM_TriggerState::Init(DM_EventRuntime* inRuntime, int32_t inTriggerIndex)
{
    mRuntime = inRuntime;
    mTriggerIndex = inTriggerIndex;
}

void DM_TriggerState::Apply(EEventTriggerEvent inEvent, DM_EventTriggerInfo inTrigger)
{
    const bool truth = TruthAfter(inEvent, inTrigger, mTruth);
    // Must be compared before mTruth is overwritten. An event that leaves the truth as it was does
    // not mark the runtime dirty, so it asks for no evaluation of its own.
    mChanged = truth != mTruth;
    mTruth = truth;
    if (mChanged)
        mRuntime->MarkDirty();
}

void DM_TriggerState::Reset()
{
    // Read before the truth is cleared: a trigger that was true counts as changed, while one
    // already false leaves no change behind.
    mChanged = mTruth;
    mTruth = false;
    if (mChanged)
        mRuntime->Update();
}

// The triggers keep a raw pointer to this runtime. In a copied runtime they would go on marking
// the old one dirty until Init is called again, which is why GetTruths and SetTruths carry the
// values alone.
void DM_EventRuntime::Init(DM_EventHandlerManager* inManager, int32_t inEventIndex)
{
    mManager = inManager;
    mEventIndex = inEventIndex;
    for (int32_t i = 0; i < cEventTriggerCount; ++i)
        mTriggers[i].Init(this, i);
}

DM_TriggerTruths DM_EventRuntime::GetTruths() const
{
    DM_TriggerTruths truths;
    truths.mDirty = mDirty;
    for (int32_t i = 0; i < cEventTriggerCount; ++i)
    {
        truths.mTruth[i] = mTriggers[i].IsTrue();
        truths.mChanged[i] = mTriggers[i].HasChanged();
    }
    return truths;
}

void DM_EventRuntime::SetTruths(const DM_TriggerTruths& inTruths)
{
    // The saved flags are put back directly, not through Apply, so restoring neither raises a
    // change nor marks the event dirty beyond what was saved.
    mDirty = inTruths.mDirty;
    for (int32_t i = 0; i < cEventTriggerCount; ++i)
        mTriggers[i].Restore(inTruths.mTruth[i], inTruths.mChanged[i]);
}

DM_Event* DM_EventRuntime::GetEvent() const
{
    // Indexes here count from 0 and the console's event numbers from 1: index 0 is event 1.
    // Callers check the result for null.
    return mManager->GetConsole().GetEventForEdit(mEventIndex + 1);
}

void DM_EventRuntime::SetState(DM_Event& inEvent, EEventState inState) const
{
    // The user interface reads the record in place.
    DM_SnapshotsLock lock;
    inEvent.SetState(inState);
}

bool DM_EventRuntime::EvaluateLogic(bool& outAllFell)
{
    outAllFell = true;
    const DM_Event* event = GetEvent();
    if (event == nullptr)
        return false;
    int32_t count = 0;
    int32_t trueCount = 0;
    bool differs = false;
    // The first empty trigger ends the list, so a trigger placed after a gap takes no part and
    // keeps its changed flag.
    for (; count < cEventTriggerCount && !(event->GetTrigger(count) == DM_EventTriggerInfo());
         ++count)
    {
        DM_TriggerState& state = mTriggers[count];
        if (state.HasChanged() && state.IsTrue())
            outAllFell = false;
        // Cleared once read, so a second evaluation without a new trigger event sees no rise and
        // reports that all fell.
        state.ClearChanged();
        trueCount += state.IsTrue() ? 1 : 0;
        differs = differs || state.IsTrue() != mTriggers[0].IsTrue();
    }
    switch (event->GetLogic())
    {
    case eEventLogic_Or:
        return trueCount > 0;
    case eEventLogic_And:
        // Without the count check an event with no triggers would pass, as 0 of 0 are true.
        return count > 0 && trueCount == count;
    case eEventLogic_XOr:
        // True when the triggers disagree, not when an odd number is true: true, true, false
        // passes, while three true ones do not.
        return count >= 2 && differs;
    default:
        return false;
    }
}

// The try block encloses the whole loop, so the first action that throws also ends those after it.
// Actions already performed are not undone here.
void DM_EventRuntime::PerformActions(DM_Event& inEvent, bool inDisableOnFailure)
{
    try
    {
        for (int32_t i = 0; i < cEventActionCount; ++i)
            if (!(inEvent.GetAction(i) == DM_EventActionInfo()))
                mManager->GetActions().Perform(inEvent, i);
    }
    catch (const std::exception& inException)
    {
        Cmn_Warning("Event %d: an action failed: %s", mEventIndex + 1, inException.what());
        if (inDisableOnFailure)
            mManager->DisableEvent(mEventIndex);
    }
}

void DM_EventRuntime::ResetWhileActiveActions(DM_Event& inEvent)
{
    for (int32_t i = 0; i < cEventActionCount; ++i)
        if (inEvent.GetAction(i).GetResetMode() == eEventResetMode_WhileActive)
            mManager->GetActions().Reset(inEvent, i);
}

void DM_EventRuntime::Update()
{
    if (!mDirty)
        return;
    // Cleared before the evaluation and the actions, so a trigger change that an action causes
    // marks the event dirty again and is kept for the next update.
    mDirty = false;
    DM_Event* event = GetEvent();
    if (!Cmn_VERIFY(event))
        return;
    bool allFell = true;
    // Evaluated before the Performed check, so a performed event still uses up its changed flags
    // and does not act on an old rise after it is reset.
    const bool logic = EvaluateLogic(allFell);
    if (event->GetState() == eEventState_Performed)
        return;
    const int32_t number = mEventIndex + 1;
    const bool globally = mManager->AreEventsActive();
    // Requiring a rise keeps an Or event from firing again when one of two true triggers falls.
    // XOr is exempt because a fall can make it true: from true and true to false and true.
    // LogicActive is not checked, so a further rise under Or fires the event again.
    if (logic && (!allFell || event->GetLogic() == eEventLogic_XOr))
    {
        Cmn_Trace("Event %d Logic is active.\n", number);
        // The state follows the logic even when the event or all events are disabled; only the
        // actions depend on those switches.
        SetState(*event, eEventState_LogicActive);
        if (globally && event->IsActive())
            PerformActions(*event, true);
        else if (!globally)
            Cmn_Trace("Events are globally disabled.\n");
        else
            Cmn_Trace("Event %d is disabled.\n", number);
    }
    else if (!logic && event->GetState() != eEventState_Idle)
    {
        Cmn_Trace("Event %d Logic is inactive.\n", number);
        SetState(*event, eEventState_Idle);
        if (globally && event->IsActive())
            ResetWhileActiveActions(*event);
        else if (!globally)
            Cmn_Trace("Events are globally disabled.\n");
        else
            Cmn_Trace("Event %d is disabled.\n", number);
    }
    mManager->GetConsole().EventsChanged(DM_ServerConsole::cEventsListChanged);
}

void DM_EventRuntime::Perform()
{
    DM_Event* event = GetEvent();
    if (!Cmn_VERIFY(event))
        return;
    // Set before the actions run. From here Update neither fires nor resets the event, whatever
    // its triggers do, until Reset returns it to Idle.
    SetState(*event, eEventState_Performed);
    // While events are globally off, a failing action is only logged; the event is disabled for it
    // only while they are on.
    PerformActions(*event, mManager->AreEventsActive());
    mManager->GetConsole().EventsChanged(DM_ServerConsole::cEventsListChanged);
}

void DM_EventRuntime::Reset()
{
    DM_Event* event = GetEvent();
    if (event == nullptr || event->GetState() == eEventState_Idle)
        return;
    // Perform runs actions regardless of the switches, so a Performed event has them undone
    // regardless too. A LogicActive event that is switched off just returns to Idle. The state has
    // to be read before it is set to Idle below.
    if ((mManager->AreEventsActive() && event->IsActive()) ||
        event->GetState() == eEventState_Performed)
        ResetWhileActiveActions(*event);
    SetState(*event, eEventState_Idle);
    mManager->GetConsole().EventsChanged(DM_ServerConsole::cEventsListChanged);
}

void DM_EventRuntime::ResetIfLogicFalse()
{
    const DM_Event* event = GetEvent();
    bool allFell = true;
    // The state is tested first so that the changed flags of an event that is not LogicActive stay
    // untouched; EvaluateLogic would clear them.
    if (event != nullptr && event->GetState() == eEventState_LogicActive && !EvaluateLogic(allFell))
        Reset();
}
