// The values and texts that the strip commands share: the stored integer of a script value, and
// the pieces of the strip checks' trace lines.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_Name.h"
#include "Mixcore/ScriptEngine/Commands/Arguments/SE_StripWalk.h"

#include <cstdint>

// Rounded half away from zero and kept inside the 32-bit integers (NaN gives 0), so that a value
// far outside any control's range reaches the control, which clamps it.
int32_t SE_RoundStored(double inStored);
inline const char* SE_OnOffText(bool inOn)
{
    return inOn ? "on" : "off";
}
// The name line when two names differ byte for byte: the strip's name (or its online name) first.
void SE_TraceNameDifference(const SE_WalkedStrip& inStrip, const DM_Name<16>& inFirst,
                            const DM_Name<16>& inSecond);
