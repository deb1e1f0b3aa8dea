// EventTrigger: the value of one trigger of a console event, the event model's trigger word built
// from a type keyword and the type's parameters by the event model's own builders. It reads and
// changes nothing of the console; the Event class stores it into an event and hands one back.
#pragma once

#include "LSCmn/Cmn_String.h"
#include "Mixcore/JS_ScriptEngine/Host/JS_Binding.h"
#include "Mixcore/Public/Events/DM_EventTriggerInfo.h"

class JS_EventTriggerRecord : public JS_PrivateRecord
{
public:
    // Fixed at construction.
    DM_EventTriggerInfo mTriggerInfo;
};

class JS_EventTrigger
{
public:
    static const JS_ClassDef cClass;

    // The constructor's forms: which parameters follow the type keyword.
    enum ETriggerForm : int32_t
    {
        // "none" and the values outside the types: not built from a keyword.
        eTriggerForm_Refused = 0,
        eTriggerForm_TypeOnly = 1,
        // Strip object, level in whole dB.
        eTriggerForm_Fader = 2,
        // Strip object, descriptor.
        eTriggerForm_MuteChannel = 3,
        // Solo type, descriptor.
        eTriggerForm_Solo = 4,
        // Switch number, descriptor.
        eTriggerForm_Switch = 5,
        // GPI number, device ID, descriptor.
        eTriggerForm_GPI = 6,
        // Snapshot number.
        eTriggerForm_RecallSnapshot = 7,
        // Descriptor.
        eTriggerForm_Descriptor = 8,
    };
    static ETriggerForm GetForm(int32_t inType);
    // The arguments of the form, the type keyword included.
    static int32_t GetFormCount(ETriggerForm inForm);

    // None: the empty trigger; else a type keyword and that type's parameters. "none", a word that
    // names no type and a null strip refuse the object without a script error.
    static bool Constructor(JS_Call& ioCall);
    static bool GetType(JS_Call& ioCall);
    static bool GetDescriptor(JS_Call& ioCall);
    static bool GetStrip(JS_Call& ioCall);
    static bool GetGainLevel(JS_Call& ioCall);
    static bool IsFaderType(JS_Call& ioCall);
    static bool IsChannelType(JS_Call& ioCall);
    static bool GetDeviceNumber(JS_Call& ioCall);
    static bool GetDeviceID(JS_Call& ioCall);
    static bool GetSoloType(JS_Call& ioCall);
    static bool GetSnapshotNumber(JS_Call& ioCall);
    static bool IsEqual(JS_Call& ioCall);

    // The keyword tables, filled once.
    static void InitTypeMaps();
    // Case-insensitive; a word the table lacks is traced and gives 1, 0 and 0.
    static int32_t GetTriggerTypeFromStr(const Cmn_String& inName);
    static int32_t GetDescriptorTypeFromStr(const Cmn_String& inName);
    static int32_t GetSoloTypeFromStr(const Cmn_String& inName);
    // Empty for a value without a name.
    static Cmn_String GetStrFromTriggerType(int32_t inType);
    static Cmn_String GetStrFromDescriptorType(int32_t inDescriptor);
    static Cmn_String GetStrFromSoloType(int32_t inSoloType);

    // The trigger of an EventTrigger argument; none for any other value.
    static const DM_EventTriggerInfo* TriggerOf(const JS_Call& inCall, int32_t inIndex);
};
