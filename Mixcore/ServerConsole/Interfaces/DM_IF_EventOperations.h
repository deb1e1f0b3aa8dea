// What a caller that edits console events beside the event commands may ask of the server
// console: creating an event, the change-history comment and the change notice of an edit made
// on a record directly, performing and resetting an event, and the event handler manager's counts
// of what it watches for a trigger. Each runs on the data model's event-manager thread, as the
// console's own operations do; the server console implements it.
#pragma once

#include "Mixcore/Public/Events/DM_EventTriggerInfo.h"

#include <cstdint>

class DM_SharedConsole;

class DM_IF_EventOperations
{
public:
    // The console whose events these are, for reading its properties and records.
    virtual DM_SharedConsole& GetSharedConsole() = 0;
    // A new event behind the last selected one (at the end without a selection), selected alone;
    // its 1-based number, or 0 when the list is full.
    virtual int32_t CreateEvent() = 0;
    // inVerb followed by the event inWhich (1-based) or the event selection for -1.
    virtual void AddEventHistoryComment(const char* inVerb, int32_t inWhich) = 0;
    // After a direct edit of records: the parts that changed (1 the list, 2 the triggers, 4 the
    // actions) are told to the clients, and one change is counted.
    virtual void EventsChanged(uint32_t inFlags) = 0;
    // The event at 0-based position inEventIndex performed at once, whatever its active flag;
    // a position outside the list is reported and performs nothing.
    virtual void PerformEvent(int32_t inEventIndex) = 0;
    // The event's while-active actions reset and its state idle; a missing ID is reported.
    virtual void ResetEventByID(uint32_t inEventID) = 0;
    // How many event triggers are registered under this trigger's watch key, and how many
    // value-changed watches sit on the property it watches.
    virtual int32_t GetTriggerMapSize(DM_EventTriggerInfo inTrigger) = 0;
    virtual int32_t GetNumValueChanges(DM_EventTriggerInfo inTrigger) = 0;

protected:
    ~DM_IF_EventOperations() = default;
};
