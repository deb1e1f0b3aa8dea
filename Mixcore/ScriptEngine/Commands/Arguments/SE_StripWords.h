// The words by which scripts name strip kinds, ranges of kinds, strip numbers and sides, turned
// into the console model's numbers. Every command that takes such an argument parses it here, so
// that one word means the same everywhere. Warnings go to the running script.
#pragma once

#include "LSCmn/Cmn_String.h"
#include "Mixcore/Public/Model/DM_StripType.h"

#include <cstdint>

class DM_SharedConsole;
class SE_Value;

// The kind code 0 to 8 of a strip-kind word ("ch", "fx return", "mtx", ...), compared whole
// without regard to case; a word not in the table warns "Invalid strip name: '%s'" and gives 0,
// which means no strip.
int32_t SE_ParseStripName(const char* inWord);
// A kind or a group of kinds: "all" (or the number 0) 1 to 8, "inputs" 1 to 2, "outputs" 3 to 7;
// any other word its single kind. False when it names no kind.
bool SE_ParseStripKindRange(const SE_Value& inValue, int32_t& outFirst, int32_t& outLast);
// The strips of a kind that a number names: 0 every strip, N strip N. A number below 0 or above
// the count warns "Strip number out of range: %d [0-%d]" and gives false.
bool SE_ParseStripNumberRange(int32_t inKind, const SE_Value& inValue, int32_t& outFirst,
                              int32_t& outLast);
// Side 1 ("l", "left", "1", "m", "mono") or 2 ("r", "right", "2"); any other word warns
// "Invalid side: '%s'" and gives 0.
int32_t SE_ParseSide(const char* inWord);
// "Channel", "FX Return", "Aux", "Group", "Matrix", "ZK", "Main", "VCA"; "Invalid Name" for any
// other code.
const char* SE_GetStripKindName(int32_t inKind);
// The key under which a command finds the variable that an argument names.
Cmn_String SE_VariableName(const char* inWord);

// The console of this process; none (after a failed verification) before start-up built it.
DM_SharedConsole* SE_GetConsole();
// The strip count of a kind in the current configuration; 0 for None and codes beyond VCA.
int32_t SE_GetNumberStrips(int32_t inKind);
// The 1-based strip N of a kind.
inline DM_StripType SE_MakeStripType(int32_t inKind, int32_t inNumber)
{
    return DM_StripType::Make(static_cast<uint32_t>(inKind), static_cast<uint32_t>(inNumber - 1));
}
