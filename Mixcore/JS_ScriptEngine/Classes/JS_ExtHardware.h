// ExtHardware: the console's input hardware by input kind (stage racks, front-of-house inputs):
// input gains in whole dB, the stage inputs' phantom power and pads, and the inputs of each kind.
#pragma once

#include "Mixcore/JS_ScriptEngine/Host/JS_Binding.h"

class JS_ExtHardware
{
public:
    // Marks an object made by the constructor; it holds nothing.
    struct Record : JS_PrivateRecord
    {
    };
    static const JS_ClassDef cClass;

    static bool Constructor(JS_Call& ioCall);
    static bool SetInputGain(JS_Call& ioCall);
    static bool GetInputGain(JS_Call& ioCall);
    static bool SetStage48V(JS_Call& ioCall);
    static bool GetStage48V(JS_Call& ioCall);
    static bool SetStagePad(JS_Call& ioCall);
    static bool GetStagePad(JS_Call& ioCall);
    static bool GetNumInputsOfType(JS_Call& ioCall);
    static bool GetInputTypeArray(JS_Call& ioCall);
};
