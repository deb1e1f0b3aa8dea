// What a program needs of the system when it crashes: the fatal signals (SEGV, BUS, FPE, ILL,
// ABRT) and std::terminate are caught, the report runs on a watchdog thread outside the signal
// handler's restricted context, and the process then ends with exit code 1. Also the walk of a
// crashed thread's stack and the writing of a dump file.
#pragma once

#include "Corekit/Corekit_API.h"
#include "Platform/Plt_StackTrace.h"

#include <cstdint>
#include <string>
#include <vector>

struct Plt_CrashInfo
{
    // The fatal signal; 0 for std::terminate.
    int mSignal;
    // The signal's si_code.
    int mCode;
    // The address that faulted (SEGV, BUS) or the faulting instruction (FPE, ILL).
    uint64_t mFaultAddress;
    // The instruction that was running.
    uint64_t mInstructionAddress;
    // The crashed thread's saved registers (a ucontext_t); null for std::terminate.
    const void* mContext;
};

// Runs once per crash on the watchdog thread (or, for std::terminate, on the terminating thread);
// when it returns the process ends with exit code 1.
using Plt_CrashReporter = void (*)(const Plt_CrashInfo& inInfo);

// Installs the handlers once per process (later calls only change the reporter) and gives the
// calling thread an alternate stack. False when the watchdog could not be started.
COREKIT_API bool Plt_InstallCrashHandlers(Plt_CrashReporter inReporter);
// Gives the calling thread an alternate signal stack, so that its stack overflow is reported too.
// Threads made by Plt_CreateHeldThread get one themselves.
COREKIT_API void Plt_PrepareCrashStack();
COREKIT_API void Plt_ReleaseCrashStack();

// Ends the process through an unhandled memory fault, as a test of the crash handling: the
// installed handlers report it as any crash.
[[noreturn]] COREKIT_API void Plt_RaiseFault();

// The name of a fatal signal as the crash report spells it ("ACCESS_VIOLATION",
// "INT_DIVIDE_BY_ZERO", "ABORT", ...); null for another signal.
COREKIT_API const char* Plt_CrashExceptionName(int inSignal, int inCode);

// Walks the stack of a crashed thread from its saved registers, the faulting frame first.
COREKIT_API bool Plt_CaptureCrashedStack(std::vector<Plt_StackFrame>& outFrames, size_t inMaxFrames,
                                         const void* inContext);

// Writes a dump of the process into a new file (an older one is replaced): inHeader, the memory
// map and, when inLarge, the bytes of every writable mapping. False with errno set on failure.
COREKIT_API bool Plt_WriteProcessDump(const char* inPath, const std::string& inHeader,
                                      bool inLarge);
