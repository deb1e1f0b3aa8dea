// Hooks for the library's own tests and the programs' test peers; never called by the product.
#pragma once

#include "Corekit/Corekit_API.h"

#include <cstdint>

namespace Cmn_TestSupport
{
// Stands in for the preference "Test Mode" from now on and forgets the levels already read, as
// if the process had started with that preference.
COREKIT_API void SetTestModeLevel(int32_t inLevel);
} // namespace Cmn_TestSupport
