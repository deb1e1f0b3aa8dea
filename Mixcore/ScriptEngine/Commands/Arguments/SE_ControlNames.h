// The scripts' names of strip controls and recall-safe scopes: three tables, each an ordered map
// from a name (without regard to case) to a number, built on first use from the console model's
// name lists and kept for the life of the program. Every numbered control that has a name is also
// named by a decimal number: an on/off control by its own number ("3" is Mute), a continuous
// control by its number plus 156 ("156" is the fader), so that a number names at most one control.
#pragma once

#include "Mixcore/ScriptEngine/Core/SE_KeywordLess.h"

#include <cstdint>
#include <map>
#include <string>

struct SE_ControlNameLess
{
    bool operator()(const std::string& inLeft, const std::string& inRight) const
    {
        return SE_KeywordLess()(inLeft.c_str(), inRight.c_str());
    }
};
using SE_ControlNameTable = std::map<std::string, int32_t, SE_ControlNameLess>;

// The first continuous control's number name.
constexpr int32_t cSE_IntControlNumberNameBase = 156;

const SE_ControlNameTable& SE_BoolControlNameTable();
const SE_ControlNameTable& SE_IntControlNameTable();
const SE_ControlNameTable& SE_RecallSafeScopeNameTable();

// The control number of a name, blanks removed and letter case ignored; -1 when absent.
int32_t SE_FindBoolControl(const char* inName);
int32_t SE_FindIntControl(const char* inName);
// The recall-safe scope of a name, blanks removed and letter case ignored; 63 (no scope) when
// absent.
int32_t SE_FindRecallSafeScope(const char* inName);
// What a script's value of a continuous control is multiplied by to give the stored integer.
double SE_ControlScalingFactor(int32_t inIntControl);

// A control argument of the commands that read, set or check controls: the strip's name, a
// continuous control (with its factor), or an on/off control. The lookup warns "Invalid control
// name: '%s'" and gives false for a name in neither table.
struct SE_ControlRef
{
    enum class EKind
    {
        eName,
        eInt,
        eBool,
    };
    EKind mKind = EKind::eName;
    int32_t mNumber = -1;
    double mFactor = 1.0;
};
bool SE_LookUpControl(const char* inName, SE_ControlRef& outControl);
