// ControlInfo: the limits of one strip control (whether it can be used, its range and step, its
// link state and side), read only.
#pragma once

#include "Mixcore/JS_ScriptEngine/Host/JS_Binding.h"

class JS_ControlInfo
{
public:
    struct Record : JS_PrivateRecord
    {
        bool mUsable = false;
        int32_t mMin = 0;
        int32_t mMax = 0;
        int32_t mIncrement = 0;
        bool mLinked = false;
        bool mIsLeft = false;
    };
    static const JS_ClassDef cClass;

    // (usable, min, max, increment, linked, isLeft).
    static bool Constructor(JS_Call& ioCall);
    static bool Getter(JS_Call& ioCall);
};
