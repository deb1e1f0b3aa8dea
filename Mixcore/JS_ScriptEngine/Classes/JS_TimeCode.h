// TimeCode: a time code as four plain numbers (hours, minutes, seconds, frames), read and
// written without a range test; the classes that pass time codes to and from the console convert
// them to the console's time-code value themselves.
#pragma once

#include "Mixcore/JS_ScriptEngine/Host/JS_Binding.h"

class JS_TimeCode
{
public:
    struct Record : JS_PrivateRecord
    {
        int32_t mFields[4] = {0, 0, 0, 0}; // hours, minutes, seconds, frames
    };
    static const JS_ClassDef cClass;

    // (hours, minutes, seconds, frames).
    static bool Constructor(JS_Call& ioCall);
    static bool Getter(JS_Call& ioCall);
    static bool Setter(JS_Call& ioCall);
};
