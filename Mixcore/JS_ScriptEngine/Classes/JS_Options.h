// Options: the console's options by name (plain, or by index for the indexed ones), the aux bus
// pairs' link, pan and pick-off settings, and the MIDI time-code generator's start time. Every
// object is alike; the values live in the console.
#pragma once

#include "Mixcore/JS_ScriptEngine/Host/JS_Binding.h"

class JS_Options
{
public:
    struct Record : JS_PrivateRecord
    {
    };
    static const JS_ClassDef cClass;

    static bool Constructor(JS_Call& ioCall);
    // (name, value) or (name, index, value).
    static bool SetValue(JS_Call& ioCall);
    // (name) or (name, index).
    static bool GetValue(JS_Call& ioCall);
    static bool SetMTCGenerateStartTime(JS_Call& ioCall);
    static bool GetMTCGenerateStartTime(JS_Call& ioCall);
    static bool SetAuxBusPairIsLinked(JS_Call& ioCall);
    static bool GetAuxBusPairIsLinked(JS_Call& ioCall);
    static bool SetAuxBusPairPan(JS_Call& ioCall);
    static bool GetAuxBusPairPan(JS_Call& ioCall);
    static bool SetAuxBusPairPickOffPoint(JS_Call& ioCall);
    static bool GetAuxBusPairPickOffPoint(JS_Call& ioCall);
    static bool GetBoolOptionsNameArray(JS_Call& ioCall);
    static bool GetIntOptionsNameArray(JS_Call& ioCall);
    static bool GetIndexedBoolOptionsNameArray(JS_Call& ioCall);
    static bool GetIndexedIntOptionsNameArray(JS_Call& ioCall);

    // The option a script's name stands for (blanks and hyphens dropped, case ignored): its
    // number and whether it is boolean. False, after a trace line, for a name of no option.
    static bool GetOptionTypeByName(const Cmn_String& inName, int32_t& outNumber, bool& outIsBool);
};
