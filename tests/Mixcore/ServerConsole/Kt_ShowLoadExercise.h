// What the show-load fuzz target does with each file, and what its kept inputs are put through:
// load it as a show into a data model's console, and stop the process when a load refused before
// it read the document changed anything of the console.
#pragma once

#include <string>

namespace KtDM
{
// Builds and dresses the console the loads go into (seconds under the sanitizers: a fuzz target
// builds it before its first input).
void PrepareShowLoad();
// The load's result (an ELoadResult).
int ExerciseShowLoad(const std::string& inPath);
// Writes shows of the dressed console into the folder: the current form, and one that says it is
// of version 2.6.0, whose readers take other forms.
bool WriteShowSeeds(const std::string& inFolder);
} // namespace KtDM
