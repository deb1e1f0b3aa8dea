// What the bridge archive's fuzz target does with each input, and what its kept inputs are put
// through: the input is read as a request archive; a refused one must end in an exception, and
// one that is read must give each element's text form (or refuse it) and read back the same from
// its own archive. A difference aborts.
#pragma once

#include <cstddef>
#include <cstdint>

namespace KtAutoTest
{
void ExerciseArchive(const uint8_t* inData, size_t inSize);
} // namespace KtAutoTest
