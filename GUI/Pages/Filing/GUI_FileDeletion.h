// Deleting a file of the console's folders with a line in the run log, so that a file that goes
// (a thumbnail, a preset) is always accounted for.
#pragma once

#include "LSCmn/Cmn_String.h"

// Traces "Deleting '<path>'" and, when the file could not be deleted, why; true when it went.
bool DeleteFileWithTrace(const Cmn_String& inPath);
