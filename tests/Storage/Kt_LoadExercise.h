// What the fuzz target does with each storage file, and what its regression cases are put
// through: load it as a show file, expand its compressed serials, parse its description and write
// it as XML and as a difference from an empty document.
#pragma once

#include <string>

namespace KtSt
{
void ExerciseLoad(const std::string& inPath);
} // namespace KtSt
