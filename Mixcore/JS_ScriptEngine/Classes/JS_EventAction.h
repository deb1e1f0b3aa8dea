// EventAction: the value of one action of a console event, the event model's action word built
// from a type keyword and the type's parameters by the event model's own builders, with the pulse
// length (when a pulse action is reset) and the delay length (how long the event waits before
// performing it), in tenths of a second. It reads and changes nothing of the console; the Event
// class stores it into an event and hands one back.
#pragma once

#include "LSCmn/Cmn_String.h"
#include "Mixcore/JS_ScriptEngine/Host/JS_Binding.h"
#include "Mixcore/Public/Events/DM_EventActionInfo.h"

class JS_EventActionRecord : public JS_PrivateRecord
{
public:
    // Fixed at construction.
    DM_EventActionInfo mActionInfo;
    // Kept as the script gave them; the event holds 16 bits of each.
    int32_t mPulseLength = 0;
    int32_t mDelayLength = 0;
};

class JS_EventAction
{
public:
    static const JS_ClassDef cClass;

    // The constructor's forms: which parameters follow the type keyword.
    enum EActionForm : int32_t
    {
        // "none", the types without a keyword and the values outside the types.
        eActionForm_Refused = 0,
        eActionForm_TypeOnly = 1,
        // Descriptor, behavior.
        eActionForm_Switch = 2,
        // Descriptor; always latched.
        eActionForm_Latched = 3,
        // Mute group number, descriptor, behavior.
        eActionForm_MuteGroup = 4,
        // GPO number, device ID, descriptor, behavior.
        eActionForm_GPO = 5,
        // Snapshot number.
        eActionForm_RecallSnapshot = 6,
        // Link type, descriptor, behavior.
        eActionForm_Link = 7,
        // Strip object, descriptor, behavior.
        eActionForm_MuteChannel = 8,
        // Switch number, switch behaviour, descriptor, behavior.
        eActionForm_FunctionSwitch = 9,
        // Switch behaviour, descriptor, behavior.
        eActionForm_UserButton = 10,
    };
    static EActionForm GetForm(int32_t inType);
    // The arguments of the form, the type keyword included.
    static int32_t GetFormCount(EActionForm inForm);

    // None: the empty action; else a type keyword and that type's parameters. "none", a word that
    // names no type, the types without a keyword and a null strip refuse the object without a
    // script error.
    static bool Constructor(JS_Call& ioCall);
    static bool GetType(JS_Call& ioCall);
    static bool GetDescriptor(JS_Call& ioCall);
    static bool GetBehavior(JS_Call& ioCall);
    static bool GetStrip(JS_Call& ioCall);
    // The three read one number field: a mute group, GPI output, snapshot or function switch.
    static bool GetMuteGroupNumber(JS_Call& ioCall);
    static bool GetDeviceNumber(JS_Call& ioCall);
    static bool GetDeviceID(JS_Call& ioCall);
    static bool GetLinkType(JS_Call& ioCall);
    static bool GetSnapshotNumber(JS_Call& ioCall);
    // Also serves GetUserButtonBehavior.
    static bool GetFunctionSwitchBehavior(JS_Call& ioCall);
    static bool GetPulseLength(JS_Call& ioCall);
    static bool SetPulseLength(JS_Call& ioCall);
    static bool GetDelayLength(JS_Call& ioCall);
    static bool SetDelayLength(JS_Call& ioCall);
    static bool IsEqual(JS_Call& ioCall);

    // The keyword tables, filled once.
    static void InitTypeMaps();
    // Case-insensitive; a word the table lacks is traced and gives 1, 0, 0, -1 and 0.
    static int32_t GetActionTypeFromStr(const Cmn_String& inName);
    static int32_t GetDescriptorTypeFromStr(const Cmn_String& inName);
    static int32_t GetBehaviorTypeFromStr(const Cmn_String& inName);
    static int32_t GetLinkTypeFromStr(const Cmn_String& inName);
    static int32_t GetSwitchBehaviorTypeFromStr(const Cmn_String& inName);
    // Empty for a value without a name.
    static Cmn_String GetStrFromActionType(int32_t inType);
    static Cmn_String GetStrFromDescriptorType(int32_t inDescriptor);
    static Cmn_String GetStrFromBehaviorType(int32_t inBehavior);
    static Cmn_String GetStrFromLinkType(int32_t inLink);
    static Cmn_String GetStrFromSwitchBehaviorType(int32_t inSwitchBehavior);

    // The record of an EventAction argument; none for any other value.
    static const JS_EventActionRecord* ActionOf(const JS_Call& inCall, int32_t inIndex);
};
