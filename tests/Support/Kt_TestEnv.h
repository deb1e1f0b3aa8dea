// What every test process gets from the test main: a console home and a namespace of its own.
#pragma once

#include <string>

namespace Kt
{
// The console home ($KESTRO_HOME) made for this test process; removed when the process ends
// after its tests passed, kept (and named on stderr) when one failed.
const std::string& HomeFolder();

// The folder holding the system's programs and the test peers (bin/ of the build).
std::string BinFolder();

// A file or folder of the source tree (kept inputs, golden files), inRelative to its root.
std::string SourcePath(const char* inRelative);

// Removes the named objects of this process's namespace ($KESTRO_NAMESPACE): its runtime folder
// and its shared-memory objects, which a killed peer leaves behind. For the end of a test
// process, when no peer of it runs any more.
void RemoveNamespaceObjects();
} // namespace Kt
