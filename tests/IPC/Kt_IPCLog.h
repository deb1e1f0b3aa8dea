// Reading this test process's own run log, to see the traces and failure reports of a test.
#pragma once

#include <cstddef>
#include <string>

namespace KtIPC
{
std::string OwnLog();
// How many failure reports (and warnings) the log holds so far.
size_t FailureCount();
// Whether the log holds the text.
bool LogHas(const std::string& inText);
// Whether a line of the log ends with the text (after its time stamp, say).
bool LogHasLineEndingWith(const std::string& inText);
} // namespace KtIPC
