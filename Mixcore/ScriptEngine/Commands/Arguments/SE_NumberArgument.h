// A number argument that a command evaluates once for each strip it walks. A number written out
// is read once; a variable's number is read through the slot where the engine keeps it, found
// once; anything else (an expression, an operation, a text) is evaluated anew each time, warnings
// and all. The value is the same as the engine's evaluation of the word.
#pragma once

#include "LSCmn/Cmn_String.h"
#include "Mixcore/ScriptEngine/Core/SE_Parameters.h"

#include <cmath>

class SE_NumberArgument
{
public:
    explicit SE_NumberArgument(const char* inWord);

    double GetNumber();
    // True when the magnitude is at least 1e-10, as the engine's flags are.
    bool GetBool() { return std::fabs(GetNumber()) >= 1e-10; }

private:
    const char* mWord;
    bool mIsLiteral = false;
    double mLiteral = 0;
    // The lower-case name of a word that names a variable; empty otherwise.
    Cmn_String mVariable;
    SE_VariableSlot mSlot;
};
