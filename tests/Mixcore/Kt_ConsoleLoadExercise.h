// What the console-load fuzz target does with each storage file, and what its regression cases are
// put through: load it as a show file, read every storage in it as a strip of some kind in some
// read mode and as a 1.0/1.1 snapshot, and every serial (as it is and expanded) as a snapshot
// stream, writing back what was read.
#pragma once

#include <string>

namespace KtDM
{
void ExerciseConsoleLoad(const std::string& inPath);
// Builds the console of strips that every exercise reads into. It takes seconds under the
// sanitizers: a fuzz target builds it before its first input, whose run time limit would
// otherwise count it.
void PrepareConsoleLoad();
// Writes a show file that holds strips of every kind and snapshots in both layouts.
bool WriteConsoleSeed(const std::string& inPath);
} // namespace KtDM
