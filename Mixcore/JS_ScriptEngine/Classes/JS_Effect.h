// Effect: the description of one effect (plug-in) type of the effect manager's catalogue, read
// only; the type is looked up again at every read.
#pragma once

#include "Mixcore/JS_ScriptEngine/Host/JS_Binding.h"

class JS_Effect
{
public:
    struct Record : JS_PrivateRecord
    {
        // 1-based in the catalogue; 0 when the constructor refused its number.
        int32_t mEffectType = 0;
    };
    static const JS_ClassDef cClass;

    // (effect type number).
    static bool Constructor(JS_Call& ioCall);
    static bool Getter(JS_Call& ioCall);
};
