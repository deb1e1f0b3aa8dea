// The edits of one event's logic, triggers, actions and delays, performing and resetting events,
// the activation of the events that selected snapshots trigger, the default event list of a new
// console, the rewriting of channel references after a channel conversion, and the event list of
// a show. Records change under the snapshots lock, as the GUI reads them in place.
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_TraceGather.h"
#include "Mixcore/Public/Events/DM_Event.h"
#include "Mixcore/ServerConsole/DM_IF_EventRunner.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"
#include "Storage/St_Array.h"

#include <algorithm>
#include <array>

namespace
{
// Changes event records in place and, apart from the channel conversion, tells the clients
// afterwards. Single-field edits go through EditEvent, which finds the record, takes the snapshots
// lock, applies a lambda and sends change flags. Loading a show or building the default list
// instead empties the whole list, refills it, rebuilds the index map and then notifies. Performing
// and resetting are handed to mEventRunner, which may be null. The channel conversion returns
// whether a record changed. Event, trigger and action numbers count from 1 in the public methods
// and from 0 in the list and its records.
constexpr uint32_t kEventsLogicChanged =
    DM_ServerConsole::cEventsListChanged | DM_ServerConsole::cEventsTriggersChanged;
// The LED behaviours of a function-switch action.
constexpr int32_t kLEDFlash = 1;
constexpr int32_t kLEDLight = 2;
// Also given to the mode triggers, so a change made for the buttons alters the two LED-flash
// events as well.
constexpr int32_t kPressed = 1;

// One event of the default list: its name, trigger and up to two actions.
struct DefaultEvent
{
    // Points to a string literal, so it stays valid after MakeDefaultEvents returns its array by
    // value.
    const char* mName;
    DM_EventTriggerInfo mTrigger;
    // An entry that lists one action leaves the second default-constructed, and
    // CreateDefaultEvents still writes both slots.
    DM_EventActionInfo mActions[2];
};

// inIndex counts from 1 here, unlike the index of SwitchLEDAction: for F1 the trigger index is 1
// and the LED index 0.
DM_EventTriggerInfo SwitchTrigger(EEventTriggerType inType, int32_t inIndex)
{
    DM_EventTriggerInfo trigger;
    trigger.InitAsSwitch(inType, inIndex, kPressed);
    return trigger;
}

DM_EventTriggerInfo ModeTrigger(EEventTriggerType inType)
{
    DM_EventTriggerInfo trigger;
    trigger.InitAsType(inType, kPressed);
    return trigger;
}

// Latch, where SwitchLEDAction uses WhileActive: the mode is to outlast the button press that
// toggled it, while an LED goes with its event.
DM_EventActionInfo ModeAction(EEventActionType inType)
{
    DM_EventActionInfo action;
    action.InitAsSwitchAction(inType, eEventSwitchMode_Toggle, eEventResetMode_Latch);
    return action;
}

DM_EventActionInfo PlainAction(EEventActionType inType)
{
    DM_EventActionInfo action;
    action.InitAsType(inType);
    return action;
}

// Function switch inIndex (0-based) lit or flashing while the event is active.
DM_EventActionInfo SwitchLEDAction(int32_t inIndex, int32_t inLED)
{
    DM_EventActionInfo action;
    action.InitAsFunctionSwitch(eEventActionType_FunctionSwitch, inIndex, inLED,
                                eEventSwitchMode_On, eEventResetMode_WhileActive);
    return action;
}

// The 8 in the return type has to match the entries below: a larger number still compiles and
// leaves an entry whose mName is null. The two flash events are triggered by the mode and not by
// the button, so the LED follows the mode however it was switched on.
std::array<DefaultEvent, 8> MakeDefaultEvents(int32_t inFootswitch1, int32_t inFootswitch2)
{
    const auto footswitch = [](int32_t inFunction)
    {
        return DM_EventActionInfo(DM_ServerConsole::FootswitchFunctionToAction(inFunction));
    };
    return {{
        {"Footswitch 1",
         SwitchTrigger(eEventTriggerType_Footswitch, 1),
         {footswitch(inFootswitch1)}},
        {"Footswitch 2",
         SwitchTrigger(eEventTriggerType_Footswitch, 2),
         {footswitch(inFootswitch2)}},
        {"Preview Mode (F1)",
         SwitchTrigger(eEventTriggerType_FunctionBtn, 1),
         {ModeAction(eEventActionType_PreviewMode)}},
        {"   (Flash F1)",
         ModeTrigger(eEventTriggerType_PreviewMode),
         {SwitchLEDAction(0, kLEDFlash)}},
        {"Variable Groups Mode (F2)",
         SwitchTrigger(eEventTriggerType_FunctionBtn, 2),
         {ModeAction(eEventActionType_VariableGroupsMode)}},
        {"   (Flash F2)",
         ModeTrigger(eEventTriggerType_VariableGroupsMode),
         {SwitchLEDAction(1, kLEDFlash)}},
        {"Copy Channel (F3)",
         SwitchTrigger(eEventTriggerType_FunctionBtn, 3),
         {PlainAction(eEventActionType_CopySelectedChannel), SwitchLEDAction(2, kLEDLight)}},
        {"Paste to Selected Strips (F4)",
         SwitchTrigger(eEventTriggerType_FunctionBtn, 4),
         {PlainAction(eEventActionType_PasteToSelectedChannels), SwitchLEDAction(3, kLEDLight)}},
    }};
}

// The channel after the conversion: true when it changed, with None for a channel that is gone.
bool ConvertEventChannel(const DM_MicLineConvertor& inConvertor, DM_StripType& ioStrip)
{
    // The type test comes first, so a strip that is no mic/line input never reaches the convertor
    // and counts as unchanged.
    return ioStrip.GetType() == eStripType_Input_MicLine &&
           DM_ServerConsole::ConvertMicLineStripType(inConvertor, ioStrip);
}

// Closes the gaps the removed entries leave: the kept ones from the first removed index on move
// down in order, and the end is emptied from the last index down (an emptied entry pulls the
// later ones forward, so emptying upward would bring the stale copies back).
template <class Move, class Empty>
void CloseEventGaps(const std::array<bool, 8>& inRemoved, Move inMove, Empty inEmpty)
{
    // free is the next slot to fill. With entries 1 and 3 removed it starts at 1; then 2 moves to
    // 1, 4 to 2, 5 to 3, 6 to 4 and 7 to 5, which leaves free at 6, and 7 and 6 are emptied.
    int32_t free = 0;
    while (free < 8 && !inRemoved[static_cast<size_t>(free)])
        ++free;
    if (free == 8)
        return;
    // free stays below index, so a move writes to a slot that was removed or already moved from,
    // and no kept entry is lost.
    for (int32_t index = free + 1; index < 8; ++index)
        if (!inRemoved[static_cast<size_t>(index)])
            inMove(index, free++);
    for (int32_t index = 7; index >= free; --index)
        inEmpty(index);
}

bool ConvertEventTriggers(DM_Event& ioEvent, const DM_MicLineConvertor& inConvertor)
{
    // cEventTriggerCount has to be 8, the size CloseEventGaps walks: a larger count would index
    // past this array, and with a smaller one the gap closing would touch triggers beyond the
    // count.
    std::array<bool, 8> removed{};
    bool changed = false;
    for (int32_t index = 0; index < cEventTriggerCount; ++index)
    {
        // A local copy, so a converted channel reaches the event only through SetTrigger below.
        DM_EventTriggerInfo trigger = ioEvent.GetTrigger(index);
        if (trigger == DM_EventTriggerInfo() || !trigger.IsChannelType())
            continue;
        DM_StripType strip = trigger.GetStripType();
        if (!ConvertEventChannel(inConvertor, strip))
            continue;
        changed = true;
        // Marked here and emptied after the loop: emptying at once would pull the later triggers
        // forward, and the loop would skip the one that took this index.
        if (strip.IsNone())
            removed[static_cast<size_t>(index)] = true;
        else
        {
            trigger.SetStripType(strip);
            ioEvent.SetTrigger(index, trigger);
        }
    }
    CloseEventGaps(
        removed,
        [&ioEvent](int32_t inFrom, int32_t inTo)
        { ioEvent.SetTrigger(inTo, ioEvent.GetTrigger(inFrom)); },
        [&ioEvent](int32_t inIndex) { ioEvent.SetTrigger(inIndex, DM_EventTriggerInfo()); });
    return changed;
}

bool ConvertEventActions(DM_Event& ioEvent, const DM_MicLineConvertor& inConvertor)
{
    std::array<bool, 8> removed{};
    bool changed = false;
    for (int32_t index = 0; index < cEventActionCount; ++index)
    {
        DM_EventActionInfo action = ioEvent.GetAction(index);
        // Channel mutes are the one action type rewritten; an action of another type keeps its
        // strip, even when it has one.
        if (action.GetActionType() != eEventActionType_MuteChannel || !action.HasStripType())
            continue;
        DM_StripType strip = action.GetStripType();
        if (!ConvertEventChannel(inConvertor, strip))
            continue;
        changed = true;
        if (strip.IsNone())
            removed[static_cast<size_t>(index)] = true;
        else
        {
            action.SetStripType(strip);
            ioEvent.SetAction(index, action);
        }
    }
    // The two delays are read and written by index, apart from the action, so they have to move
    // along with it or they would apply to a different action.
    CloseEventGaps(
        removed,
        [&ioEvent](int32_t inFrom, int32_t inTo)
        {
            ioEvent.SetAction(inTo, ioEvent.GetAction(inFrom));
            ioEvent.SetActionResetDelay(inTo, ioEvent.GetActionResetDelay(inFrom));
            ioEvent.SetActionPerformDelay(inTo, ioEvent.GetActionPerformDelay(inFrom));
        },
        [&ioEvent](int32_t inIndex) { ioEvent.SetAction(inIndex, DM_EventActionInfo()); });
    return changed;
}
// One edit of event inNumber under the snapshots lock, then the clients told of inFlags; nothing
// for a number outside the list.
template <class Edit>
void EditEvent(DM_ServerConsole& ioConsole, int32_t inNumber, uint32_t inFlags, Edit inEdit)
{
    DM_Event* event = ioConsole.GetEventForEdit(inNumber);
    if (event == nullptr)
        return;
    // Held until the function returns, so the edit and its EventsChanged call happen under one
    // lock.
    DM_SnapshotsLock lock;
    inEdit(*event);
    ioConsole.EventsChanged(inFlags);
}
} // namespace

void DM_ServerConsole::SetEventLogic(int32_t inNumber, int32_t inLogic)
{
    // A logic edit reports the list as well as the triggers as changed, where the edits below
    // report a single flag.
    EditEvent(*this, inNumber, kEventsLogicChanged,
              [inLogic](DM_Event& ioEvent) { ioEvent.SetLogic(inLogic); });
}

void DM_ServerConsole::SetEventTrigger(int32_t inNumber, int32_t inTrigger,
                                       DM_EventTriggerInfo inInfo)
{
    EditEvent(*this, inNumber, DM_ServerConsole::cEventsTriggersChanged,
              [inTrigger, inInfo](DM_Event& ioEvent)
              { ioEvent.SetTrigger(inTrigger - 1, inInfo); });
}

void DM_ServerConsole::SetEventAction(int32_t inNumber, int32_t inAction, DM_EventActionInfo inInfo)
{
    EditEvent(*this, inNumber, DM_ServerConsole::cEventsActionsChanged,
              [inAction, inInfo](DM_Event& ioEvent) { ioEvent.SetAction(inAction - 1, inInfo); });
}

void DM_ServerConsole::SetEventActionResetDelay(int32_t inNumber, int32_t inAction,
                                                int32_t inTenths)
{
    EditEvent(*this, inNumber, DM_ServerConsole::cEventsActionsChanged,
              [inAction, inTenths](DM_Event& ioEvent)
              { ioEvent.SetActionResetDelay(inAction - 1, inTenths); });
}

void DM_ServerConsole::SetEventActionPerformDelay(int32_t inNumber, int32_t inAction,
                                                  int32_t inTenths)
{
    EditEvent(*this, inNumber, DM_ServerConsole::cEventsActionsChanged,
              [inAction, inTenths](DM_Event& ioEvent)
              { ioEvent.SetActionPerformDelay(inAction - 1, inTenths); });
}

void DM_ServerConsole::PerformEvent(int32_t inNumber)
{
    // Without a runner the request is logged and dropped; it is not queued here for later. The
    // runner counts from 0, so event 1 is its index 0.
    if (mEventRunner != nullptr)
        mEventRunner->PerformEvent(inNumber - 1);
    else
        Cmn_Trace("Event %d is not performed: the event handler manager is not running.\n",
                  inNumber);
}

void DM_ServerConsole::ResetEvent(const DM_Event& inEvent)
{
    // Goes by the event's ID and not by its position, unlike PerformEvent.
    if (mEventRunner != nullptr)
        mEventRunner->ResetEventByID(inEvent.GetID());
    else
        Cmn_Trace("Event ID %u is not reset: the event handler manager is not running.\n",
                  inEvent.GetID());
}

void DM_ServerConsole::PerformSelectedEvents()
{
    // GetNextSelectedEvent moves position on to the number of the event it finds, so the loop can
    // pass it straight to PerformEvent. With events 2 and 5 selected, position goes from 0 to 2 to
    // 5, and the next call returns null.
    int32_t position = 0;
    while (GetNextSelectedEvent(position) != nullptr)
        PerformEvent(position);
    // The counts are refreshed before the notification, so that clients reading them in response
    // do not get the old ones.
    RefreshSnapshotEventCounts();
    mEventChangeTriggers[0].NotifyClients();
    ++mChangeCounter;
}

void DM_ServerConsole::ResetSelectedEvents()
{
    int32_t position = 0;
    for (const DM_Event* event = GetNextSelectedEvent(position); event != nullptr;
         event = GetNextSelectedEvent(position))
        ResetEvent(*event);
    EventsChanged(DM_ServerConsole::cEventsListChanged);
}

void DM_ServerConsole::ResetAllEvents()
{
    // The bounds keep number within the list, which is why the result of GetEvent is used without
    // a null test.
    for (int32_t number = 1; number <= GetNumberEvents(); ++number)
        ResetEvent(*GetEvent(number));
    RefreshSnapshotEventCounts();
    mEventChangeTriggers[0].NotifyClients();
    ++mChangeCounter;
}

// The selection that counts is that of the snapshots, not of the events: each event in the list is
// set for each selected snapshot. With 10 events and 2 selected snapshots that makes 20 calls.
void DM_ServerConsole::SetSnapshotTriggeredEventsActive(bool inActive)
{
    {
        // The inner block ends the lock before the refresh and the notifications below.
        DM_SnapshotsLock lock;
        for (int32_t number = 1; number <= GetNumberEvents(); ++number)
            for (int32_t snapshot = 1; snapshot <= GetNumberSnapshots(); ++snapshot)
                if (GetSnapshotRecord(snapshot)->IsSelected())
                    GetEventForEdit(number)->SetIsActiveForSnapshotTriggers(snapshot, inActive);
    }
    RefreshSnapshotEventCounts();
    mEventChangeTriggers[0].NotifyClients();
    ++mChangeCounter;
    NotifySnapshotListChanged();
}

void DM_ServerConsole::CreateDefaultEvents(int32_t inFootswitch1Function,
                                           int32_t inFootswitch2Function)
{
    DM_EventList* list = GetEventList();
    if (!Cmn_VERIFY(list))
        return;
    // LoadEvents calls this method while it holds the same lock, so the lock must allow nesting on
    // one thread.
    DM_SnapshotsLock lock;
    SelectEvents(0, 0, false);
    list->Resize(0);
    for (const DefaultEvent& entry :
         MakeDefaultEvents(inFootswitch1Function, inFootswitch2Function))
    {
        list->Insert(list->GetSize(), 1);
        DM_Event& event = (*list)[list->GetSize() - 1];
        event.SetName(entry.mName);
        event.SetTrigger(0, entry.mTrigger);
        for (int32_t index = 0; index < 2; ++index)
            event.SetAction(index, entry.mActions[index]);
    }
    // Needed before the clients are told, as the map would otherwise still describe the events
    // that were just replaced.
    DM_RebuildEventIndexMap();
    EventsChanged(DM_ServerConsole::cEventsListChanged);
}

bool DM_ServerConsole::ConvertEventChannels(const DM_MicLineConvertor* inConvertor)
{
    if (!Cmn_VERIFY(inConvertor))
        return false;
    DM_SnapshotsLock lock;
    bool changed = false;
    for (int32_t number = 1; number <= GetNumberEvents(); ++number)
    {
        DM_Event& event = *GetEventForEdit(number);
        // The conversion stands to the left of || so that it runs even when changed is already
        // true; the other way round, the first changed event would stop the converting of the
        // rest.
        changed = ConvertEventTriggers(event, *inConvertor) || changed;
        changed = ConvertEventActions(event, *inConvertor) || changed;
    }
    // No client is notified here; the result lets the caller decide what has to follow.
    return changed;
}

void DM_ServerConsole::SaveEvents(St_Array<St_Serial>& outEvents) const
{
    const int32_t count = GetNumberEvents();
    // Event n goes to entry n - 1, the order in which LoadEvents reads them. An empty list gives
    // an empty array, which LoadEvents answers with the default events.
    outEvents.SetSize(static_cast<uint32_t>(count));
    for (int32_t number = 1; number <= count; ++number)
        GetEvent(number)->Write(outEvents[static_cast<uint32_t>(number - 1)]);
}

void DM_ServerConsole::LoadEvents(St_Array<St_Serial>& inEvents,
                                  const DM_EventConversion& inConversion,
                                  int32_t inFootswitch1Function, int32_t inFootswitch2Function)
{
    DM_EventList* list = GetEventList();
    if (!Cmn_VERIFY(list))
        return;
    DM_SnapshotsLock lock;
    SelectEvents(0, 0, false);
    list->Resize(0);
    // Rebuilt while the list is empty, so nothing of the old events is left in the map when the
    // new records are added; the second rebuild takes those in.
    DM_RebuildEventIndexMap();
    // A list holds at most cDM_MaxNumberEvents; a show's further events are not read.
    list->Resize(std::min(inEvents.GetSize(), static_cast<uint32_t>(cDM_MaxNumberEvents)));
    DM_RebuildEventIndexMap();
    // A show holds hundreds of events: their descriptions go to the log a few at a time.
    Cmn_TraceGather descriptions;
    for (uint32_t index = 0; index < list->GetSize(); ++index)
    {
        (*list)[index].Read(inEvents[index], inConversion);
        descriptions.Add((*list)[index].GetDescription());
    }
    descriptions.Flush();
    if (list->GetSize() == 0)
    {
        Cmn_Trace("Creating default events...\n");
        CreateDefaultEvents(inFootswitch1Function, inFootswitch2Function);
        // CreateDefaultEvents has already rebuilt the map and notified the clients.
        return;
    }
    EventsChanged(DM_ServerConsole::cEventsListChanged);
}
