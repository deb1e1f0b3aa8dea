/*
 * Gives scripts an EventList object over the console's events: counting, opening, editing,
 * disabling and trigger statistics. Nearly every method first passes ListCall, which checks the
 * argument count, the object's record and the console in that order, and fails the call if one is
 * missing. Edits of the selection and the reset leave as numbered commands through
 * JS_Event::SendCommand; the events' on/off state is the console property mEventsActive; trigger
 * counts come from the script engine's event operations. The object itself holds no event data, so
 * its answers are read anew at each call.
 */
#include "LSCmn/Cmn_String.h"
#include "Mixcore/JS_ScriptEngine/Classes/JS_Event.h"
#include "Mixcore/JS_ScriptEngine/Classes/JS_EventTrigger.h"
#include "Mixcore/JS_ScriptEngine/Host/JS_ScriptEngine.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/ServerConsole/Interfaces/DM_IF_EventOperations.h"

namespace
{
constexpr JS_FunctionDef cEventListFunctions[] = {
    {"GetNumEvents", &JS_EventList::GetNumEvents, 0},
    {"GetEvent", &JS_EventList::GetEvent, 1},
    {"CreateEvent", &JS_EventList::CreateEvent, 0},
    {"DeleteSelectedEvents", &JS_EventList::DeleteSelectedEvents, 0},
    {"DuplicateSelectedEvents", &JS_EventList::DuplicateSelectedEvents, 0},
    {"MoveSelectedEvents", &JS_EventList::MoveSelectedEvents, 1},
    {"ResetAllEvents", &JS_EventList::ResetAllEvents, 0},
    {"DisableAllEvents", &JS_EventList::DisableAllEvents, 1},
    {"EventsAreDisabled", &JS_EventList::EventsAreDisabled, 0},
    {"GetTriggerMapSize", &JS_EventList::GetTriggerMapSize, 1},
    {"GetNumValueChanges", &JS_EventList::GetNumValueChanges, 1},
};

// The command numbers this class sends through JS_Event::SendCommand. They are spelled out because
// they must agree with the receiver's numbering, so don't renumber them.
enum EEventListCommand : int32_t
{
    eEventListCommand_Duplicate = 1,
    eEventListCommand_Delete = 2,
    eEventListCommand_Move = 3,
    eEventListCommand_ResetAll = 18,
};

// The console of a call on an EventList object with the count checked; none (the call fails)
// after a wrong count, on another object, or without a console.
DM_SharedConsole* ListCall(JS_Call& ioCall, const char* inFunction, int32_t inCount)
{
    if (!ioCall.CheckCount(inFunction, inCount) ||
        ioCall.GetThis<JS_EventList::Record>() == nullptr)
        return nullptr;
    // May be null even for a correct call, so callers test the result before using the console or
    // reporting success.
    return DM_SharedConsole::GetConsole();
}

// Shared body of the commands that need no script argument. The true it returns to the script
// means that the command was handed on; no outcome of the command is looked at.
bool SendListCommand(JS_Call& ioCall, const char* inFunction, int32_t inCount, int32_t inCommand,
                     int32_t inArgument1 = 0)
{
    DM_SharedConsole* console = ListCall(ioCall, inFunction, inCount);
    if (console == nullptr)
        return false;
    JS_Event::SendCommand(*console, inCommand, inArgument1);
    ioCall.SetBool(true);
    return true;
}

// One of the event handler manager's counts for a trigger argument.
bool TriggerCount(JS_Call& ioCall, const char* inFunction,
                  int32_t (DM_IF_EventOperations::*inCount)(DM_EventTriggerInfo))
{
    // The console is not used here, but its absence still fails the call, as it does for the other
    // list methods.
    if (ListCall(ioCall, inFunction, 1) == nullptr)
        return false;
    const DM_EventTriggerInfo* trigger = JS_EventTrigger::TriggerOf(ioCall, 0);
    if (trigger == nullptr)
        return false;
    DM_IF_EventOperations* operations = gJS_ScriptEngine.GetEventOperations();
    // The member pointer picks the count, so both statistics share these checks. Without event
    // operations the script gets 0 and the call still succeeds.
    ioCall.SetInt(operations != nullptr ? (operations->*inCount)(*trigger) : 0);
    return true;
}
} // namespace

const JS_ClassDef JS_EventList::cClass = {
    "EventList", &JS_EventList::Constructor, cEventListFunctions, {}};
namespace
{
const JS_ClassRegistrar sEventListRegistration(JS_EventList::cClass);
} // namespace

// The record only marks the object as an EventList: the methods test that it is there and read
// nothing from it.
bool JS_EventList::Constructor(JS_Call& ioCall)
{
    return ioCall.SetPrivate(new Record);
}

bool JS_EventList::GetNumEvents(JS_Call& ioCall)
{
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (ioCall.GetThis<Record>() == nullptr || console == nullptr)
        return false;
    ioCall.SetInt(console->GetNumberEvents());
    return true;
}

// The index is not range-checked here; it goes to the Event constructor as its only argument, and
// that constructor's success or failure becomes the call's.
bool JS_EventList::GetEvent(JS_Call& ioCall)
{
    if (ListCall(ioCall, "EventList::GetEvent", 1) == nullptr)
        return false;
    return ioCall.Construct(JS_Event::cClass, {ioCall.GetInt(0)}, "EventList::GetEvent", "Event");
}

// Takes the same path as GetEvent, but with a fixed -1 in place of an index; anything further is
// left to the Event constructor.
bool JS_EventList::CreateEvent(JS_Call& ioCall)
{
    if (ListCall(ioCall, "EventList::CreateEvent", 0) == nullptr)
        return false;
    return ioCall.Construct(JS_Event::cClass, {-1}, "EventList::CreateEvent", "Event");
}

bool JS_EventList::DeleteSelectedEvents(JS_Call& ioCall)
{
    return SendListCommand(ioCall, "EventList::DeleteSelectedEvents", 0, eEventListCommand_Delete);
}

bool JS_EventList::DuplicateSelectedEvents(JS_Call& ioCall)
{
    return SendListCommand(ioCall, "EventList::DuplicateSelectedEvents", 0,
                           eEventListCommand_Duplicate);
}

// Does not use SendListCommand, since its position argument would have to be read before that
// function could check the count.
bool JS_EventList::MoveSelectedEvents(JS_Call& ioCall)
{
    // The position is read after the count is checked.
    if (ListCall(ioCall, "EventList::MoveSelectedEvents", 1) == nullptr)
        return false;
    // The console can be dereferenced untested because ListCall has just found it.
    JS_Event::SendCommand(*DM_SharedConsole::GetConsole(), eEventListCommand_Move,
                          ioCall.GetInt(0));
    ioCall.SetBool(true);
    return true;
}

bool JS_EventList::ResetAllEvents(JS_Call& ioCall)
{
    return SendListCommand(ioCall, "EventList::ResetAllEvents", 0, eEventListCommand_ResetAll);
}

bool JS_EventList::DisableAllEvents(JS_Call& ioCall)
{
    DM_SharedConsole* console = ListCall(ioCall, "EventList::DisableAllEvents", 1);
    if (console == nullptr)
        return false;
    // The script's flag says "disabled" while the property says "active", hence the negation:
    // DisableAllEvents(true) requests false.
    console->mEventsActive.RequestSetValue(!ioCall.GetBool(0));
    ioCall.SetBool(true);
    return true;
}

bool JS_EventList::EventsAreDisabled(JS_Call& ioCall)
{
    const DM_SharedConsole* console = ListCall(ioCall, "EventList::EventsAreDisabled", 0);
    if (console == nullptr)
        return false;
    // Negated again to match DisableAllEvents: an mEventsActive of false is reported as true.
    ioCall.SetBool(!console->mEventsActive.GetValue());
    return true;
}

bool JS_EventList::GetTriggerMapSize(JS_Call& ioCall)
{
    return TriggerCount(ioCall, "EventList::GetTriggerMapSize",
                        &DM_IF_EventOperations::GetTriggerMapSize);
}

bool JS_EventList::GetNumValueChanges(JS_Call& ioCall)
{
    return TriggerCount(ioCall, "EventList::GetNumValueChanges",
                        &DM_IF_EventOperations::GetNumValueChanges);
}
