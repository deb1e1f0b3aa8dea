// What the script-load fuzz target does with each input, and what its kept inputs are put
// through: the input is a script and also its include "lib.txt"; it is loaded and, when it
// loads, run line by line once.
#pragma once

#include <cstddef>
#include <cstdint>

namespace KtSE
{
void ExerciseScriptLoad(const uint8_t* inData, size_t inSize);
} // namespace KtSE
