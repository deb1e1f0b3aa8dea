// What a monitor of the whole machine's load reads of every thread: the threads of all processes
// that can be seen, and each one's CPU times, start time and priority, without holding anything
// open between two readings.
#pragma once

#include "Corekit/Corekit_API.h"

#include <cstdint>
#include <vector>

struct Plt_ThreadId
{
    int32_t mProcessId = 0;
    uint32_t mThreadId = 0;
};

struct Plt_ThreadSample
{
    uint64_t mKernelTime = 0; // CPU time in kernel mode, in units of 100 ns
    uint64_t mUserTime = 0;   // CPU time in user mode, in units of 100 ns
    // When the thread started, in units of 100 ns since the machine started: a thread id that
    // is used again by a new thread has another start time.
    uint64_t mCreationTime = 0;
    int32_t mPriority = 0; // on the scale of Plt_GetThreadPriority
};

// Every thread of every process that can be seen, in process and thread id order; false (errno
// set) when the system's process list cannot be read.
COREKIT_API bool Plt_ListSystemThreads(std::vector<Plt_ThreadId>& outThreads);
// Reads one thread; false when it is gone (or cannot be read).
COREKIT_API bool Plt_SampleThread(const Plt_ThreadId& inThread, Plt_ThreadSample& outSample);
