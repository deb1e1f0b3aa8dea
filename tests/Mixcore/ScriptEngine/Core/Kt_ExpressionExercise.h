// What the expression fuzz target does with each input, and what its kept inputs are put through:
// the input, up to its first quote or NUL byte, is the text of an expression word; it is
// compiled as a loaded line would compile it (blanks removed) and, when it compiles, evaluated,
// then evaluated as a text value holding it would be (blanks kept).
#pragma once

#include <cstddef>
#include <cstdint>

namespace KtSE
{
void ExerciseExpression(const uint8_t* inData, size_t inSize);
} // namespace KtSE
