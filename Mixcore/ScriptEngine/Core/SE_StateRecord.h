// The byte records of the engine's saved state: values, value arrays, variable maps and the
// settings record. They cross a file, so every field has a fixed width, little-endian, packed one
// after the other:
// - a value: 1 byte, 1 for a number and 0 for a text; then a number's 8-byte IEEE double, or a
//   text's bytes and one zero byte;
// - a value array: a 4-byte unsigned count, then the values from the bottom (first) to the top;
// - a variable map: a 4-byte unsigned count, then for each variable in map order its name bytes
//   and one zero byte, then its value;
// - the settings record, SE_StateSettings::cSize bytes, laid out as its fields are listed.
// A reader takes one whole record: a record that is short, too long, or holds a byte that no
// writer makes (a kind other than 0 or 1, a text without its zero byte, a count beyond the bytes
// that follow) is refused and leaves its output empty.
#pragma once

#include "Mixcore/ScriptEngine/Core/SE_Value.h"

#include <cstdint>
#include <vector>

using SE_Bytes = std::vector<uint8_t>;

struct SE_StateSettings
{
    static constexpr uint32_t cSize = 23;

    uint8_t mTraceExecution = 0;     // offset 0
    uint8_t mTraceProgress = 0;      // 1
    uint8_t mStopOnFailure = 0;      // 2
    uint32_t mResumeLine = 0;        // 3: the line after the one that saved the state
    uint32_t mTimerPeriod = 0;       // 7
    uint64_t mSliceLength = 0;       // 11
    uint8_t mReseedRandom = 0;       // 19
    uint8_t mForceOnlineChanges = 0; // 20
    uint8_t mPaused = 0;             // 21: the engine was paused when it saved
    uint8_t mInheritValues = 0;      // 22

    bool operator==(const SE_StateSettings&) const = default;
};

void SE_WriteValues(const std::vector<SE_Value>& inValues, SE_Bytes& outBytes);
void SE_WriteVariables(const SE_VariableMap& inVariables, SE_Bytes& outBytes);
void SE_WriteSettings(const SE_StateSettings& inSettings, SE_Bytes& outBytes);

// Names are lower-cased as they are read; a name read twice keeps its last value.
bool SE_ReadValues(const SE_Bytes& inBytes, std::vector<SE_Value>& outValues);
bool SE_ReadVariables(const SE_Bytes& inBytes, SE_VariableMap& outVariables);
// Also refuses a flag byte other than 0 or 1.
bool SE_ReadSettings(const SE_Bytes& inBytes, SE_StateSettings& outSettings);
