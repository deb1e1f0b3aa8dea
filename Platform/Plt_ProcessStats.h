// What one process may learn of another of the same user: the processor time it has used, its
// memory figures, and a request that it give back the memory it is not using now. Each question
// names the process by its id and asks the system anew.
#pragma once

#include "Corekit/Corekit_API.h"

#include <cstdint>

// Processor time the process has used, in 100 ns units: in the kernel, and in its own code.
// False when the process is gone or cannot be read.
COREKIT_API bool Plt_GetProcessTimes(int32_t inPid, uint64_t& outKernel, uint64_t& outUser);

// Memory figures in bytes. The working set is the memory the process holds resident now, its peak
// the most it has held; the committed figure is its private data, which the system must keep in
// memory or swap, and its peak the most address space the process has held (the nearest record
// the system keeps).
struct Plt_ProcessMemory
{
    uint64_t mWorkingSet = 0;
    uint64_t mPeakWorkingSet = 0;
    uint64_t mCommitted = 0;
    uint64_t mPeakCommitted = 0;
};
COREKIT_API bool Plt_GetProcessMemory(int32_t inPid, Plt_ProcessMemory& outMemory);

// Asks the system to page out the process's private memory, so that its working set shows what
// it uses from now on. False, with errno set, when the system refuses (it may take the right to
// advise another process's memory) or the process is gone.
COREKIT_API bool Plt_TrimWorkingSet(int32_t inPid);
