// Which processors the threads of this program may run on.
#pragma once

#include "Corekit/Corekit_API.h"

// True when the first processor is among those the program may use.
COREKIT_API bool Plt_MayRunOnFirstCPU();
// Confines every thread of the program, those running and those started later, to the first
// processor; false when the system refused it for one of them.
COREKIT_API bool Plt_RunOnFirstCPUOnly();
