/*
 * Gives scripts an Event object for reading, changing, testing and clearing one console event. The
 * object keeps the event's ID, from which the calls work out its current number, so a deleted
 * event is noticed at the call. Reads go to the event in the shared console. Changes take one of
 * two ways: commands sent through the console's first commander, or direct work with the server
 * console's event operations followed by EventsChanged. GetTrigger and GetAction rebuild script
 * objects from stored words, and SetTrigger and SetAction send such words back.
 */
#include "Mixcore/JS_ScriptEngine/Classes/JS_Event.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/JS_ScriptEngine/Classes/JS_EventAction.h"
#include "Mixcore/JS_ScriptEngine/Classes/JS_EventTrigger.h"
#include "Mixcore/JS_ScriptEngine/Classes/JS_Keywords.h"
#include "Mixcore/JS_ScriptEngine/Classes/JS_Strip.h"
#include "Mixcore/JS_ScriptEngine/Host/JS_ScriptEngine.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Events/DM_Event.h"
#include "Mixcore/ServerConsole/Interfaces/DM_IF_EventOperations.h"

namespace
{
constexpr JS_FunctionDef cEventFunctions[] = {
    {"GetName", &JS_Event::GetName, 0},
    {"SetName", &JS_Event::SetName, 1},
    {"GetSelected", &JS_Event::GetSelected, 0},
    {"SetSelected", &JS_Event::SetSelected, 1},
    {"GetEnabled", &JS_Event::GetEnabled, 0},
    {"SetEnabled", &JS_Event::SetEnabled, 1},
    {"GetLogicalOperator", &JS_Event::GetLogicalOperator, 0},
    {"SetLogicalOperator", &JS_Event::SetLogicalOperator, 1},
    {"GetState", &JS_Event::GetState, 0},
    {"Test", &JS_Event::Test, 0},
    {"Reset", &JS_Event::Reset, 0},
    {"Clear", &JS_Event::Clear, 0},
    {"GetTrigger", &JS_Event::GetTrigger, 1},
    {"SetTrigger", &JS_Event::SetTrigger, 2},
    {"RemoveTrigger", &JS_Event::RemoveTrigger, 1},
    {"GetAction", &JS_Event::GetAction, 1},
    {"SetAction", &JS_Event::SetAction, 2},
    {"RemoveAction", &JS_Event::RemoveAction, 1},
};

constexpr int32_t cEventsDomain = 27;
// These go out as the second field of a DM_Command in the events domain, so the values must agree
// with what the receiver expects and cannot be renumbered here alone.
enum EEventCommand : int32_t
{
    eEventCommand_Rename = 6,
    eEventCommand_Logic = 7,
    eEventCommand_Trigger = 8,
    eEventCommand_Action = 9,
    eEventCommand_ResetDelay = 10,
    eEventCommand_PerformDelay = 11,
    eEventCommand_Select = 13,
    eEventCommand_SelectRange = 14,
};

// Both tables are used in two directions, word to value and value to word, so a value should have
// just one word in its table.
JS_KeywordTable sLogicalTypeMap;
JS_KeywordTable sStateTypeMap;

// The event's 1-based number now; 0 once it is gone.
int32_t EventNumberOf(const JS_EventRecord& inRecord)
{
    // Relies on an ID that is no longer found giving index -1, which makes the sum 0; an event at
    // index 4 is number 5.
    return DM_EventIndexFromID(inRecord.mID) + 1;
}

// The record of the event, when it still exists.
DM_Event* EventOf(const JS_EventRecord& inRecord)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    return console != nullptr ? console->GetEventForEdit(EventNumberOf(inRecord)) : nullptr;
}

// The same for a read, which reports an event that is gone.
DM_Event* ReportedEventOf(const JS_EventRecord& inRecord)
{
    // The number is tested before the event is fetched, so an ID without an event and a console
    // that yields no event are reported by separate checks.
    const int32_t eventNumber = EventNumberOf(inRecord);
    if (!Cmn_VERIFY(eventNumber > 0))
        return nullptr;
    DM_Event* event = EventOf(inRecord);
    Cmn_VERIFY(event);
    return event;
}

// The server console's event operations; none (traced) outside a data model.
DM_IF_EventOperations* EventOperations(const char* inFunction)
{
    DM_IF_EventOperations* operations = gJS_ScriptEngine.GetEventOperations();
    if (operations == nullptr)
        JS_Trace("Event::%s: The console's event operations are not available.\n", inFunction);
    return operations;
}

// The record of a call on an Event object after its count is checked; none when the count is
// wrong or the object stands for no event.
const JS_EventRecord* EventCall(JS_Call& ioCall, const char* inFunction, int32_t inCount)
{
    // The count comes first, so a wrong one is reported even on an object that stands for no
    // event.
    if (!ioCall.CheckCount(inFunction, inCount))
        return nullptr;
    return ioCall.GetThis<JS_EventRecord>();
}

// Sends an event command for the call's event (number 0 once it is gone: nothing changes).
bool SendForEvent(JS_Call& ioCall, const char* inFunction, int32_t inCount, int32_t inCommand,
                  int32_t inArgument2 = 0, int32_t inArgument3 = 0)
{
    const JS_EventRecord* record = EventCall(ioCall, inFunction, inCount);
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    // The callers set their result only after a true from here; a false fails the script's call
    // with nothing sent.
    if (record == nullptr || console == nullptr)
        return false;
    JS_Event::SendCommand(*console, inCommand, EventNumberOf(*record), inArgument2, inArgument3);
    return true;
}

// An action word with its two delays, as three commands.
void SendAction(DM_SharedConsole& ioConsole, int32_t inEvent, int32_t inAction, uint32_t inWord,
                int32_t inPulseLength, int32_t inDelayLength)
{
    // A command has room for three arguments, and the event, the action number and the word fill
    // them, so each delay needs a command of its own.
    JS_Event::SendCommand(ioConsole, eEventCommand_Action, inEvent, inAction,
                          static_cast<int32_t>(inWord));
    // The pulse length travels as the reset delay and the delay length as the perform delay.
    // GetAction reads them back by the same pairing; changing one side alone would swap the two
    // for a script that copies an action.
    JS_Event::SendCommand(ioConsole, eEventCommand_ResetDelay, inEvent, inAction, inPulseLength);
    JS_Event::SendCommand(ioConsole, eEventCommand_PerformDelay, inEvent, inAction, inDelayLength);
}

// The EventTrigger object of a stored trigger word as the call's result, built through the
// class's own constructor in the form of its type.
bool ConstructTrigger(JS_Call& ioCall, DM_EventTriggerInfo inTrigger)
{
    constexpr const char* cCaller = "Event::GetTrigger";
    const EEventTriggerType type = inTrigger.GetTriggerType();
    // Checked before the type is used to choose a form, so a word with a type outside the known
    // range ends in an error and not in an object.
    if (type < eEventTriggerType_First || type > eEventTriggerType_Last)
        return ioCall.ReportError("Event::GetTrigger - Unknown trigger type");
    const JS_ClassDef& trigger = JS_EventTrigger::cClass;
    const JS_EventTrigger::ETriggerForm form = JS_EventTrigger::GetForm(type);
    // A type within the range but without a constructor form gives an EventTrigger built without
    // arguments.
    if (form == JS_EventTrigger::eTriggerForm_Refused)
        return ioCall.Construct(trigger, {}, cCaller, "Trigger");
    const Cmn_String typeName = JS_EventTrigger::GetStrFromTriggerType(type);
    // Points into typeName, which therefore has to live until Construct has run; the same goes for
    // descriptorName and descriptor below.
    const char* name = typeName.c_str();
    // The fader types have no descriptor field: their strip fills its bits.
    const Cmn_String descriptorName = JS_EventTrigger::GetStrFromDescriptorType(
        inTrigger.IsFaderType() || form == JS_EventTrigger::eTriggerForm_RecallSnapshot
            ? 0
            : inTrigger.GetCondition());
    const char* descriptor = descriptorName.c_str();
    switch (form)
    {
    case JS_EventTrigger::eTriggerForm_Fader:
        // The Strip becomes the call's result first, and JS_Arg::Result() then hands that object
        // to the trigger's constructor, whose own object takes its place as the result. Building
        // another object in between would lose the strip.
        if (!JS_Strip::ConstructFor(ioCall, inTrigger.GetStripType(), cCaller))
            return false;
        // The stored level is ten times the unit the constructor takes: -100 is passed as -10.
        return ioCall.Construct(trigger, {name, JS_Arg::Result(), inTrigger.GetFaderLevel() / 10},
                                cCaller, "Trigger");
    case JS_EventTrigger::eTriggerForm_MuteChannel:
        if (!JS_Strip::ConstructFor(ioCall, inTrigger.GetStripType(), cCaller))
            return false;
        return ioCall.Construct(trigger, {name, JS_Arg::Result(), descriptor}, cCaller, "Trigger");
    case JS_EventTrigger::eTriggerForm_Solo:
    {
        // Kept in a local because the argument list holds only a pointer to its characters.
        const Cmn_String solo = JS_EventTrigger::GetStrFromSoloType(inTrigger.GetSoloType());
        return ioCall.Construct(trigger, {name, solo.c_str(), descriptor}, cCaller, "Trigger");
    }
    case JS_EventTrigger::eTriggerForm_Switch:
        return ioCall.Construct(trigger, {name, inTrigger.GetIndex(), descriptor}, cCaller,
                                "Trigger");
    case JS_EventTrigger::eTriggerForm_GPI:
        return ioCall.Construct(trigger,
                                {name, inTrigger.GetIndex(), inTrigger.GetDeviceID(), descriptor},
                                cCaller, "Trigger");
    case JS_EventTrigger::eTriggerForm_RecallSnapshot:
        return ioCall.Construct(trigger, {name, inTrigger.GetSnapshotNumber()}, cCaller, "Trigger");
    case JS_EventTrigger::eTriggerForm_Descriptor:
        return ioCall.Construct(trigger, {name, descriptor}, cCaller, "Trigger");
    // Refused has already returned above, so only a type that takes no further arguments gets here
    // and is built from its name alone.
    case JS_EventTrigger::eTriggerForm_TypeOnly:
    case JS_EventTrigger::eTriggerForm_Refused:
        break;
    }
    return ioCall.Construct(trigger, {name}, cCaller, "Trigger");
}

// The EventAction object of a stored action word as the call's result (its lengths 0), built
// through the class's own constructor in the form of its type.
bool ConstructAction(JS_Call& ioCall, DM_EventActionInfo inAction)
{
    constexpr const char* cCaller = "Event::GetAction";
    const EEventActionType type = inAction.GetActionType();
    const JS_ClassDef& action = JS_EventAction::cClass;
    const JS_EventAction::EActionForm form = JS_EventAction::GetForm(type);
    // Taken before the form check, so an empty action gives an EventAction without arguments and
    // not the error for unknown types.
    if (type == eEventActionType_None)
        return ioCall.Construct(action, {}, cCaller, "Action");
    if (form == JS_EventAction::eActionForm_Refused)
        return ioCall.ReportError("Event::GetAction - Unknown action type");
    const Cmn_String typeName = JS_EventAction::GetStrFromActionType(type);
    // The descriptor and behavior texts are worked out ahead of the switch for all forms, though
    // some pass only one of them or neither.
    const Cmn_String descriptorName =
        JS_EventAction::GetStrFromDescriptorType(inAction.GetSwitchMode());
    const Cmn_String behaviorName = JS_EventAction::GetStrFromBehaviorType(inAction.GetResetMode());
    const char* name = typeName.c_str();
    const char* descriptor = descriptorName.c_str();
    const char* behavior = behaviorName.c_str();
    // Stored from 0 but given to scripts from 1: index 4 becomes 5. A type without an index gets
    // 0.
    const int32_t number = inAction.HasIndex() ? inAction.GetIndex() + 1 : 0;
    switch (form)
    {
    case JS_EventAction::eActionForm_Switch:
        return ioCall.Construct(action, {name, descriptor, behavior}, cCaller, "Action");
    case JS_EventAction::eActionForm_Latched:
        return ioCall.Construct(action, {name, descriptor}, cCaller, "Action");
    case JS_EventAction::eActionForm_MuteGroup:
        return ioCall.Construct(action, {name, number, descriptor, behavior}, cCaller, "Action");
    case JS_EventAction::eActionForm_GPO:
        return ioCall.Construct(action,
                                {name, number, inAction.GetDeviceID(), descriptor, behavior},
                                cCaller, "Action");
    case JS_EventAction::eActionForm_RecallSnapshot:
        return ioCall.Construct(action, {name, number}, cCaller, "Action");
    case JS_EventAction::eActionForm_Link:
    {
        const Cmn_String link = JS_EventAction::GetStrFromLinkType(inAction.GetLinkType());
        return ioCall.Construct(action, {name, link.c_str(), descriptor, behavior}, cCaller,
                                "Action");
    }
    case JS_EventAction::eActionForm_MuteChannel:
        // The same hand-over as in ConstructTrigger: the strip must still be the call's result
        // when JS_Arg::Result() is used.
        if (!JS_Strip::ConstructFor(ioCall, inAction.GetStripType(), cCaller))
            return false;
        return ioCall.Construct(action, {name, JS_Arg::Result(), descriptor, behavior}, cCaller,
                                "Action");
    case JS_EventAction::eActionForm_FunctionSwitch:
    case JS_EventAction::eActionForm_UserButton:
    {
        // Both forms carry the light behavior. A function switch also passes its number in front
        // of it, while a user button passes none.
        const Cmn_String light =
            JS_EventAction::GetStrFromSwitchBehaviorType(inAction.GetSwitchLEDBehavior());
        if (form == JS_EventAction::eActionForm_UserButton)
            return ioCall.Construct(action, {name, light.c_str(), descriptor, behavior}, cCaller,
                                    "Action");
        return ioCall.Construct(action, {name, number, light.c_str(), descriptor, behavior},
                                cCaller, "Action");
    }
    // Only the form that takes just a type name goes on to the last Construct; Refused was
    // reported above.
    case JS_EventAction::eActionForm_TypeOnly:
    case JS_EventAction::eActionForm_Refused:
        break;
    }
    return ioCall.Construct(action, {name}, cCaller, "Action");
}
} // namespace

const JS_ClassDef JS_Event::cClass = {"Event", &JS_Event::Constructor, cEventFunctions, {}};
namespace
{
const JS_ClassRegistrar sEventRegistration(JS_Event::cClass);
} // namespace

// Fills each table only while it is empty. The conversion functions call it themselves, so they
// work before an Event has been constructed.
void JS_Event::InitTypeMaps()
{
    if (sLogicalTypeMap.empty())
        sLogicalTypeMap = {
            {"or", eEventLogic_Or}, {"and", eEventLogic_And}, {"xor", eEventLogic_XOr}};
    // The script words differ from the enumerators: an event in eEventState_LogicActive reads as
    // "active" and one in eEventState_Performed as "test".
    if (sStateTypeMap.empty())
        sStateTypeMap = {{"ready", eEventState_Idle},
                         {"active", eEventState_LogicActive},
                         {"test", eEventState_Performed}};
}

int32_t JS_Event::GetLogicalTypeFromStr(const Cmn_String& inName)
{
    InitTypeMaps();
    return JS_LookupKeyword(sLogicalTypeMap, inName, 0, "JS_Event::GetLogicalTypeFromStr");
}

int32_t JS_Event::GetStateTypeFromStr(const Cmn_String& inName)
{
    InitTypeMaps();
    return JS_LookupKeyword(sStateTypeMap, inName, 0, "JS_Event::GetStateTypeFromStr");
}

Cmn_String JS_Event::GetStrFromLogicalType(int32_t inLogic)
{
    InitTypeMaps();
    return JS_KeywordName(sLogicalTypeMap, inLogic);
}

Cmn_String JS_Event::GetStrFromStateType(int32_t inState)
{
    InitTypeMaps();
    return JS_KeywordName(sStateTypeMap, inState);
}

// Builds the commands that carry numbers only; SetName makes its own because of the text. Nothing
// is returned, so a caller that answers true has sent a request and does not know its outcome.
void JS_Event::SendCommand(DM_SharedConsole& ioConsole, int32_t inCommand, int32_t inArgument1,
                           int32_t inArgument2, int32_t inArgument3)
{
    ioConsole.mCommanders[0].RequestSetValue(
        DM_Command{cEventsDomain, inCommand, {inArgument1, inArgument2, inArgument3}});
}

bool JS_Event::Constructor(JS_Call& ioCall)
{
    InitTypeMaps();
    if (!ioCall.CheckCount("Event::Constructor", 1))
        return false;
    const int32_t requested = ioCall.GetInt(0);
    // Numbers from 1 up name an existing event and -1 asks for a new one; 0 and the other
    // negatives end as 0, an object for no event. The 0 also remains when -1 is asked for but the
    // operations are missing.
    int32_t number = requested >= 1 ? requested : 0;
    if (requested == -1)
        if (DM_IF_EventOperations* operations = EventOperations("Constructor"))
            number = operations->CreateEvent();
    // Looked up after the creation, so a new event is found here in the same way as an existing
    // one.
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    const DM_Event* event = console != nullptr && number >= 1 ? console->GetEvent(number) : nullptr;
    // An object for no event: every function of it fails.
    if (event == nullptr)
        return true;
    // Keeps the ID and not the requested number, because the number is a position that later calls
    // work out afresh from the ID.
    return ioCall.SetPrivate(new JS_EventRecord(event->GetID()));
}

bool JS_Event::GetName(JS_Call& ioCall)
{
    const auto* record = ioCall.GetThis<JS_EventRecord>();
    if (record == nullptr)
        return false;
    // A deleted event gives an empty text without a report, unlike the reads that use
    // ReportedEventOf.
    const DM_Event* event = EventOf(*record);
    ioCall.SetText(event != nullptr ? event->GetName() : Cmn_String());
    return true;
}

bool JS_Event::SetName(JS_Call& ioCall)
{
    const JS_EventRecord* record = EventCall(ioCall, "Event::SetName", 1);
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (record == nullptr || console == nullptr)
        return false;
    // A command with a text goes as a text message to the data model only.
    const DM_Command command{cEventsDomain, eEventCommand_Rename, {EventNumberOf(*record), 0, 0}};
    // The command and the new name are joined into one string, since the three arguments of a
    // DM_Command hold only numbers.
    console->mCommanders[0].SendTextMessage(
        DM_Commander::ConvertToString(command, ioCall.GetText(0)), kClientMask_DataModel);
    // True says that the message was sent, not that the name has already changed.
    ioCall.SetBool(true);
    return true;
}

bool JS_Event::GetSelected(JS_Call& ioCall)
{
    const JS_EventRecord* record = EventCall(ioCall, "Event::GetSelected", 0);
    if (record == nullptr)
        return false;
    // An event that is gone is reported and then reads as not selected.
    const DM_Event* event = ReportedEventOf(*record);
    ioCall.SetBool(event != nullptr && event->IsSelected());
    return true;
}

bool JS_Event::SetSelected(JS_Call& ioCall)
{
    const JS_EventRecord* record = EventCall(ioCall, "Event::SetSelected", 2);
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (record == nullptr || console == nullptr)
        return false;
    const bool select = ioCall.GetBool(0);
    // Selecting without adding to the selection deselects the rest first.
    if (select && !ioCall.GetBool(1))
        SendCommand(*console, eEventCommand_SelectRange);
    // The last argument carries the wanted state, 1 to select and 0 to deselect. A deselection
    // sends this command alone and leaves the other events as they are.
    SendCommand(*console, eEventCommand_Select, EventNumberOf(*record), select ? 1 : 0);
    ioCall.SetBool(true);
    return true;
}

bool JS_Event::GetEnabled(JS_Call& ioCall)
{
    const JS_EventRecord* record = EventCall(ioCall, "Event::GetEnabled", 0);
    if (record == nullptr)
        return false;
    const DM_Event* event = ReportedEventOf(*record);
    ioCall.SetBool(event != nullptr && event->IsActive());
    return true;
}

bool JS_Event::SetEnabled(JS_Call& ioCall)
{
    const JS_EventRecord* record = EventCall(ioCall, "Event::SetEnabled", 1);
    if (record == nullptr)
        return false;
    // The flag is set on the event itself and no command is sent, so both the event and the
    // operations must be there before anything is touched.
    DM_Event* event = ReportedEventOf(*record);
    DM_IF_EventOperations* operations = EventOperations("SetEnabled");
    if (event != nullptr && operations != nullptr)
    {
        const bool enable = ioCall.GetBool(0);
        // Held to the end of the block, so the history comment, the change and EventsChanged all
        // happen under it.
        DM_SnapshotsLock lock;
        // The console's comment names its event selection, whichever event changes.
        operations->AddEventHistoryComment(enable ? "activating " : "deactivating ", -1);
        event->SetIsActive(enable);
        operations->EventsChanged(1);
    }
    // True even when the event or the operations were missing and nothing changed; the call fails
    // only on a wrong count or an object for no event.
    ioCall.SetBool(true);
    return true;
}

bool JS_Event::GetLogicalOperator(JS_Call& ioCall)
{
    const JS_EventRecord* record = EventCall(ioCall, "Event::GetLogicalOperator", 0);
    if (record == nullptr)
        return false;
    const DM_Event* event = ReportedEventOf(*record);
    // An event that is gone reads as "or".
    ioCall.SetText(GetStrFromLogicalType(event != nullptr ? event->GetLogic() : eEventLogic_Or));
    return true;
}

bool JS_Event::SetLogicalOperator(JS_Call& ioCall)
{
    const JS_EventRecord* record = EventCall(ioCall, "Event::SetLogicalOperator", 1);
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (record == nullptr || console == nullptr)
        return false;
    // The operator goes out as its value from the keyword table, so "and" is sent as
    // eEventLogic_And.
    SendCommand(*console, eEventCommand_Logic, EventNumberOf(*record),
                GetLogicalTypeFromStr(ioCall.GetText(0)));
    ioCall.SetBool(true);
    return true;
}

bool JS_Event::GetState(JS_Call& ioCall)
{
    const JS_EventRecord* record = EventCall(ioCall, "Event::GetState", 0);
    if (record == nullptr)
        return false;
    const DM_Event* event = ReportedEventOf(*record);
    // An event that is gone counts as idle, which the state table words as "ready".
    const uint32_t state = event != nullptr ? event->GetState() : eEventState_Idle;
    ioCall.SetText(GetStrFromStateType(static_cast<int32_t>(state)));
    return true;
}

bool JS_Event::Test(JS_Call& ioCall)
{
    const JS_EventRecord* record = EventCall(ioCall, "Event::Test", 0);
    if (record == nullptr)
        return false;
    if (DM_IF_EventOperations* operations = EventOperations("Test"))
    {
        // PerformEvent is given the position counted from 0, so event 5 is passed as 4.
        operations->PerformEvent(EventNumberOf(*record) - 1);
        operations->EventsChanged(1);
    }
    ioCall.SetBool(true);
    return true;
}

bool JS_Event::Reset(JS_Call& ioCall)
{
    const JS_EventRecord* record = EventCall(ioCall, "Event::Reset", 0);
    if (record == nullptr)
        return false;
    if (DM_IF_EventOperations* operations = EventOperations("Reset"))
    {
        // Goes by the ID directly, so no number has to be worked out as in Test.
        operations->ResetEventByID(record->mID);
        operations->EventsChanged(1);
    }
    ioCall.SetBool(true);
    return true;
}

bool JS_Event::Clear(JS_Call& ioCall)
{
    const JS_EventRecord* record = EventCall(ioCall, "Event::Clear", 0);
    if (record == nullptr)
        return false;
    if (DM_IF_EventOperations* operations = EventOperations("Clear"))
    {
        // The lock ends with this block, before EventsChanged runs. For an event that is gone the
        // block is skipped, but EventsChanged is still called.
        if (DM_Event* event = EventOf(*record))
        {
            DM_SnapshotsLock lock;
            operations->AddEventHistoryComment("clearing ", -1);
            event->Clear();
        }
        // The triggers and the actions.
        operations->EventsChanged(6);
    }
    ioCall.SetBool(true);
    return true;
}

bool JS_Event::GetTrigger(JS_Call& ioCall)
{
    const JS_EventRecord* record = EventCall(ioCall, "Event::GetTrigger", 1);
    if (record == nullptr)
        return false;
    // Stays a default trigger when the event is gone; ConstructTrigger treats it like a stored
    // one.
    DM_EventTriggerInfo trigger;
    if (const DM_Event* event = EventOf(*record))
        trigger = event->GetTrigger(ioCall.GetInt(0) - 1);
    return ConstructTrigger(ioCall, trigger);
}

bool JS_Event::SetTrigger(JS_Call& ioCall)
{
    // Has to come before argument 1 is read as a trigger; the same check inside SendForEvent then
    // passes.
    if (!ioCall.CheckCount("Event::SetTrigger", 2))
        return false;
    // A null here fails the call before anything is sent.
    const DM_EventTriggerInfo* trigger = JS_EventTrigger::TriggerOf(ioCall, 1);
    if (trigger == nullptr ||
        !SendForEvent(ioCall, "Event::SetTrigger", 2, eEventCommand_Trigger, ioCall.GetInt(0),
                      static_cast<int32_t>(trigger->GetWord())))
        return false;
    ioCall.SetBool(true);
    return true;
}

bool JS_Event::RemoveTrigger(JS_Call& ioCall)
{
    // Removing writes the default word over the trigger. The trigger number goes out as the script
    // gave it, counted from 1, while GetTrigger subtracts 1 because it reads the event itself:
    // trigger 2 is index 1 there.
    if (!SendForEvent(ioCall, "Event::RemoveTrigger", 1, eEventCommand_Trigger, ioCall.GetInt(0),
                      static_cast<int32_t>(DM_EventTriggerInfo::cDefaultWord)))
        return false;
    ioCall.SetBool(true);
    return true;
}

bool JS_Event::GetAction(JS_Call& ioCall)
{
    const JS_EventRecord* record = EventCall(ioCall, "Event::GetAction", 1);
    if (record == nullptr)
        return false;
    // Used for the action word and for both delays, so the three come from the same position.
    const int32_t index = ioCall.GetInt(0) - 1;
    const DM_Event* event = EventOf(*record);
    if (!ConstructAction(ioCall, event != nullptr ? event->GetAction(index) : DM_EventActionInfo()))
        return false;
    // ConstructAction leaves the lengths at 0, so they are filled in afterwards through the record
    // of the object that is now the result. For an event that is gone they stay 0.
    if (event != nullptr)
        if (auto* action = ioCall.GetResultAs<JS_EventActionRecord>(JS_EventAction::cClass))
        {
            action->mPulseLength = event->GetActionResetDelay(index);
            action->mDelayLength = event->GetActionPerformDelay(index);
        }
    return true;
}

bool JS_Event::SetAction(JS_Call& ioCall)
{
    if (!ioCall.CheckCount("Event::SetAction", 2))
        return false;
    // The event record, the action and the console are all fetched before the first command, so a
    // missing one stops the call with nothing sent and an action is not left half written.
    const auto* record = ioCall.GetThis<JS_EventRecord>();
    const JS_EventActionRecord* action = JS_EventAction::ActionOf(ioCall, 1);
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (record == nullptr || action == nullptr || console == nullptr)
        return false;
    SendAction(*console, EventNumberOf(*record), ioCall.GetInt(0), action->mActionInfo.GetWord(),
               action->mPulseLength, action->mDelayLength);
    ioCall.SetBool(true);
    return true;
}

bool JS_Event::RemoveAction(JS_Call& ioCall)
{
    const JS_EventRecord* record = EventCall(ioCall, "Event::RemoveAction", 1);
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (record == nullptr || console == nullptr)
        return false;
    // Removal sends the same three commands as a new action, with the default word and both
    // lengths 0, so the old lengths do not stay behind in the emptied position.
    SendAction(*console, EventNumberOf(*record), ioCall.GetInt(0), DM_EventActionInfo::cDefaultWord,
               0, 0);
    ioCall.SetBool(true);
    return true;
}
