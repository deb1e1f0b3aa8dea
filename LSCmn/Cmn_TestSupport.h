// Hooks for the library's own tests and the programs' test peers; never called by the product.
#pragma once

#include "Corekit/Corekit_API.h"

#include <cstdint>
#include <vector>

namespace Cmn_TestSupport
{
// Stands in for the preference "Test Mode" from now on and forgets the levels already read, as
// if the process had started with that preference.
COREKIT_API void SetTestModeLevel(int32_t inLevel);

// The library's process-wide objects as they were built and released so far: +n for object n of
// ECmn_LibraryGlobal built, -n released.
COREKIT_API std::vector<int32_t> GetLibraryJournal();
// From now on each release prints "released <n>" on the standard output, so that the releases
// at unload can be seen.
COREKIT_API void EchoLibraryReleases();
} // namespace Cmn_TestSupport
