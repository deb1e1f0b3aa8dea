// The checks of a line's words that every command's constructor callback makes. They write their
// messages and the syntax report to the script trace and never end the program.
#pragma once

#include "Mixcore/ScriptEngine/Core/SE_Parameters.h"
#include "Mixcore/ScriptEngine/Core/SE_WordType.h"

#include <cstdint>

// The argument count lies between inMin and inMax; then exactly inMax ESE_WordType codes follow,
// the expected types of argument #1 to #inMax.
bool SE_CheckArguments(const SE_Parameters& inParameters, uint32_t inMin, uint32_t inMax, ...);
// Every word from inFirst on has a valid word type.
bool SE_CheckWords(const SE_Parameters& inParameters, uint32_t inFirst);
// The check of the commands that take a free list of arguments (any count, none included).
inline bool SE_CheckTokenKinds(const SE_CommandLine& inLine, uint32_t inFirst)
{
    return SE_CheckWords(inLine, inFirst);
}
