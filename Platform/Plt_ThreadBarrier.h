// A memory barrier run on every thread of this program at once, for a lock-free handshake where
// one side runs often and the other seldom: the frequent side orders its accesses with compiler
// barriers alone, and the seldom side pays for both with this call, which makes every running
// thread of the program pass a full barrier before it returns.
#pragma once

#include "Corekit/Corekit_API.h"

// Registers the program for Plt_BarrierAllThreads (once; later calls only tell the outcome);
// false when the system has no such barrier, and then the frequent side must use real fences.
COREKIT_API bool Plt_EnableThreadBarrier();
// Only after Plt_EnableThreadBarrier returned true.
COREKIT_API void Plt_BarrierAllThreads();
