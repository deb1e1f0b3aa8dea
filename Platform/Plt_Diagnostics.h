// What the failure reports and the run log need of the operating system: the terminal, the
// debugger, memory figures and the quick exit.
#pragma once

#include "Corekit/Corekit_API.h"
#include "Platform/Plt_File.h"

#include <cstddef>
#include <cstdint>

// The debugger output of a trace line: standard error, unless standard error is the file of
// standard output (one terminal, or 2>&1), where the console's copy is the line already.
COREKIT_API void Plt_WriteDebugOutput(const char* inText, size_t inLength);
// The console of a trace line: standard output. False when the write failed or was short.
COREKIT_API bool Plt_WriteConsole(const char* inText, size_t inLength);

// Whether a debugger (a tracer) is attached to the process.
COREKIT_API bool Plt_IsDebuggerPresent();
// Stops in the attached debugger; the process goes on when the debugger continues it.
COREKIT_API void Plt_BreakIntoDebugger();

// Memory figures in bytes; false when they cannot be read.
struct Plt_MemoryStatus
{
    uint64_t mTotalPhysical;
    uint64_t mAvailablePhysical;
    // Physical memory and swap still available.
    uint64_t mAvailablePageFile;
    // Percent of physical memory in use.
    uint32_t mLoad;
};
COREKIT_API bool Plt_GetMemoryStatus(Plt_MemoryStatus& outStatus);

// Flushes a file's written data to disk.
COREKIT_API bool Plt_FlushFile(Plt_File::Handle inHandle);
// Flushes every C stream and ends the process at once, without exit handlers.
[[noreturn]] COREKIT_API void Plt_ExitNow(int inExitCode);
