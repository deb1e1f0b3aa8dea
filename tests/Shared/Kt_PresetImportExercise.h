// What the preset-import fuzz target does with each input, and what its kept inputs are put
// through: the input as a plug-in preset file, listed by a kind folder of the plug-in type its
// header names and imported with a move; the process stops when either does other than the
// header says (a preset imported whole, or left where it was, untouched).
#pragma once

#include <cstddef>
#include <cstdint>

namespace KtLS
{
void ExercisePresetImport(const uint8_t* inData, size_t inSize);
} // namespace KtLS
