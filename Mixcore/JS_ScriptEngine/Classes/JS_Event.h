// Event and EventList: the console's event list. An Event object holds the ID of its event, never
// its place, so it follows the event when others are created, moved or deleted, and attaches to
// no other once its event is gone (deleted, or a show loaded: every record is new then). Reads
// come from the records; edits are event command records handed to the console's command
// property, which carries them out before the call returns, as the events editor's do; enabling,
// clearing, testing and resetting go through the server console's event operations. The
// triggers and actions travel as EventTrigger and EventAction objects.
#pragma once

#include "LSCmn/Cmn_String.h"
#include "Mixcore/JS_ScriptEngine/Host/JS_Binding.h"

#include <cstdint>

class DM_SharedConsole;

class JS_EventRecord : public JS_PrivateRecord
{
public:
    explicit JS_EventRecord(uint32_t inID) : mID(inID) {}
    const uint32_t mID;
};

class JS_Event
{
public:
    static const JS_ClassDef cClass;

    // An event number from 1, or -1 for a new event; an object for no event has no record, and
    // each of its functions then fails without a word.
    static bool Constructor(JS_Call& ioCall);
    static bool GetName(JS_Call& ioCall);
    static bool SetName(JS_Call& ioCall);
    static bool GetSelected(JS_Call& ioCall);
    static bool SetSelected(JS_Call& ioCall);
    static bool GetEnabled(JS_Call& ioCall);
    static bool SetEnabled(JS_Call& ioCall);
    static bool GetLogicalOperator(JS_Call& ioCall);
    static bool SetLogicalOperator(JS_Call& ioCall);
    static bool GetState(JS_Call& ioCall);
    static bool Test(JS_Call& ioCall);
    static bool Reset(JS_Call& ioCall);
    static bool Clear(JS_Call& ioCall);
    static bool GetTrigger(JS_Call& ioCall);
    static bool SetTrigger(JS_Call& ioCall);
    static bool RemoveTrigger(JS_Call& ioCall);
    static bool GetAction(JS_Call& ioCall);
    static bool SetAction(JS_Call& ioCall);
    static bool RemoveAction(JS_Call& ioCall);

    // The two name tables (logical operator, state), filled once.
    static void InitTypeMaps();
    // Case-insensitive; a word the table lacks is traced and gives 0.
    static int32_t GetLogicalTypeFromStr(const Cmn_String& inName);
    static int32_t GetStateTypeFromStr(const Cmn_String& inName);
    // Empty for a value without a name.
    static Cmn_String GetStrFromLogicalType(int32_t inLogic);
    static Cmn_String GetStrFromStateType(int32_t inState);

    // An event command record {27, command, arguments} requested on the console's command
    // property.
    static void SendCommand(DM_SharedConsole& ioConsole, int32_t inCommand, int32_t inArgument1 = 0,
                            int32_t inArgument2 = 0, int32_t inArgument3 = 0);
};

class JS_EventList
{
public:
    struct Record : JS_PrivateRecord
    {
    };
    static const JS_ClassDef cClass;

    static bool Constructor(JS_Call& ioCall);
    static bool GetNumEvents(JS_Call& ioCall);
    static bool GetEvent(JS_Call& ioCall);
    static bool CreateEvent(JS_Call& ioCall);
    static bool DeleteSelectedEvents(JS_Call& ioCall);
    static bool DuplicateSelectedEvents(JS_Call& ioCall);
    static bool MoveSelectedEvents(JS_Call& ioCall);
    static bool ResetAllEvents(JS_Call& ioCall);
    static bool DisableAllEvents(JS_Call& ioCall);
    static bool EventsAreDisabled(JS_Call& ioCall);
    static bool GetTriggerMapSize(JS_Call& ioCall);
    static bool GetNumValueChanges(JS_Call& ioCall);
};
