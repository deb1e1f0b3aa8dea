// Hooks for the library's own tests and the programs' test peers; never called by the product.
#pragma once

#include "Corekit/Corekit_API.h"

namespace LS_TestSupport
{
// Stands in for the installation from now on, as if the process had started on the console's
// machine (inEmbedded) or as the stand-alone editor; the window-ordering answer is asked afresh.
COREKIT_API void SetInstallation(bool inEmbedded, bool inStandAlone);
// Forgets the board read so far: the next question reads the machine again.
COREKIT_API void ForgetMachine();
} // namespace LS_TestSupport
