// GEQ: one graphic EQ of the console by its number (1 to 24, 0 none), its output gain and band
// gains in whole dB and its in-circuit switch. Every call reads or requests the console's values.
#pragma once

#include "Mixcore/JS_ScriptEngine/Host/JS_Binding.h"

class JS_GEQ
{
public:
    struct Record : JS_PrivateRecord
    {
        int32_t mNumber = 0;
    };
    static const JS_ClassDef cClass;

    // (graphic EQ number).
    static bool Constructor(JS_Call& ioCall);
    static bool SetOutputGain(JS_Call& ioCall);
    static bool GetOutputGain(JS_Call& ioCall);
    static bool SetBandGain(JS_Call& ioCall);
    static bool GetBandGain(JS_Call& ioCall);
    static bool SetInCircuit(JS_Call& ioCall);
    static bool GetInCircuit(JS_Call& ioCall);
};
