/*
 * Turns a script's floating-point value into a 32-bit integer and traces two strip names that
 * differ; the two functions are independent and share no state.
 */
#include "Mixcore/ScriptEngine/Commands/Strips/SE_StripValues.h"

#include "Mixcore/ScriptEngine/Commands/Arguments/SE_StripWords.h"
#include "Mixcore/ScriptEngine/Core/SE_ScriptEngine.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

int32_t SE_RoundStored(double inStored)
{
    if (std::isnan(inStored))
        return 0;
    // Adding half towards the value's own sign and cutting the fraction gives 3 for 2.5 and -3 for
    // -2.5.
    const double rounded = std::trunc(inStored > 0 ? inStored + 0.5 : inStored - 0.5);
    constexpr double cLow = std::numeric_limits<int32_t>::min();
    constexpr double cHigh = std::numeric_limits<int32_t>::max();
    // The clamp must precede the cast, because converting a double outside the int32_t range is
    // undefined.
    return static_cast<int32_t>(std::fmax(cLow, std::fmin(cHigh, rounded)));
}

void SE_TraceNameDifference(const SE_WalkedStrip& inStrip, const DM_Name<16>& inFirst,
                            const DM_Name<16>& inSecond)
{
    if (std::memcmp(inFirst.mText, inSecond.mText, sizeof inFirst.mText) == 0)
        return;
    const std::string first(inFirst.mText, inFirst.GetLength());
    const std::string second(inSecond.mText, inSecond.GetLength());
    gSE_ScriptEngine.Trace("%s #%d 'name' is \"%s\" instead of \"%s\".\n",
                           SE_GetStripKindName(inStrip.mKind), inStrip.mNumber, first.c_str(),
                           second.c_str());
}
