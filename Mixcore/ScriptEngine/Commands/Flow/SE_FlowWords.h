// What the flow-control commands share: their help category and their conditions.
#pragma once

#include "Mixcore/ScriptEngine/Core/SE_CommandWords.h"
#include "Mixcore/ScriptEngine/Core/SE_ScriptEngine.h"

inline constexpr const char* cSE_FlowControl = "Flow Control";

// A condition is postfix words: pushed, then the top of the stack taken as a truth (false, after
// the warning, when the stack is empty).
inline bool SE_EvaluateCondition(const SE_Parameters& inWords)
{
    double number = 0.0;
    if (gSE_ScriptEngine.TakeNumericWords(inWords, 0, number))
    {
        SE_Value value;
        value.SetNumber(number);
        return value.AsBool();
    }
    gSE_ScriptEngine.PushWords(inWords, 0);
    bool truth = false;
    gSE_ScriptEngine.PopBool(truth);
    return truth;
}
