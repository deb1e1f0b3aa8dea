// Runs kestro-dspsim, the simulated cards' tool, for tests that look at the cards from outside.
#pragma once

#include <string>
#include <vector>

namespace Kt
{
// Runs the tool to its end: its exit code, and what it wrote to either output.
int DSPSimTool(const std::vector<std::string>& inArgs, std::string* outOutput = nullptr);
// What "dump" with the arguments prints; a failing dump fails the test.
std::string DSPSimDump(const std::vector<std::string>& inArgs);
} // namespace Kt
