// What the preset-load fuzz target does with each file, and what its kept inputs are put through:
// load it as a scope-set preset and as an input-channel preset into a data model's console, apply
// what loaded, and stop the process when a refused load changed anything.
#pragma once

#include <string>

namespace KtDM
{
// Builds the console the loads go into (seconds under the sanitizers: a fuzz target builds it
// before its first input).
void PreparePresetLoad();
void ExercisePresetLoad(const std::string& inPath);
// Writes a scope-set and an input-channel preset of a dressed console into the folder.
bool WritePresetSeeds(const std::string& inFolder);
} // namespace KtDM
