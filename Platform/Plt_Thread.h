// Native threads as the thread classes expect them: created held, so that a priority can be set
// before any of their code runs, then released; waited on with a time-out; named; scheduled on the
// ordinary nice scale or as real-time threads; and asked for their CPU times.
#pragma once

#include "Corekit/Corekit_API.h"

#include <cstdint>

// A thread's handle; kPlt_CurrentThread stands for the calling thread wherever a handle is taken.
using Plt_ThreadHandle = struct Plt_ThreadRecord*;
inline Plt_ThreadHandle const kPlt_CurrentThread = reinterpret_cast<Plt_ThreadHandle>(-1);

using Plt_ThreadEntry = int32_t (*)(void* inArgument);

// Results of a wait on a thread.
enum EPlt_ThreadWait
{
    ePlt_ThreadWait_Ended,
    ePlt_ThreadWait_TimedOut,
    ePlt_ThreadWait_Failed,
};

// Starts a thread that is held before it calls inEntry until Plt_ReleaseThread. inStackSize 0 is
// the default size; inName (UTF-8, cut to the system's 15 bytes) names it. Null on failure, with
// the system's error in outError.
COREKIT_API Plt_ThreadHandle Plt_CreateHeldThread(Plt_ThreadEntry inEntry, void* inArgument,
                                                  int inStackSize, const char* inName,
                                                  uint32_t& outID, uint32_t& outError);
COREKIT_API void Plt_ReleaseThread(Plt_ThreadHandle inThread);
// Waits until the thread's entry has returned; 0xFFFFFFFF milliseconds waits without time-out.
COREKIT_API EPlt_ThreadWait Plt_WaitForThread(Plt_ThreadHandle inThread, uint32_t inMilliseconds);
// Gives the handle up; the thread runs on when it has not ended.
COREKIT_API void Plt_CloseThread(Plt_ThreadHandle inThread);

// The calling thread's system-wide ID.
COREKIT_API uint32_t Plt_GetCurrentThreadID();
COREKIT_API void Plt_Sleep(uint32_t inMilliseconds);
// Names the calling thread (UTF-8, cut to 15 bytes on a character boundary).
COREKIT_API void Plt_SetCurrentThreadName(const char* inName);

// The relative priorities of the ordinary scale: idle, -2 to +2 and time critical.
constexpr int kPlt_PriorityIdle = -15;
constexpr int kPlt_PriorityTimeCritical = 15;
// Ordinary scheduling at a relative priority (a nice value); 0 or the system's error. Raising a
// thread above the nice value it has needs the right to do so.
COREKIT_API uint32_t Plt_SetRelativePriority(Plt_ThreadHandle inThread, int inRelative);
// Obtains the right to real-time scheduling at inPriority: the soft limit is raised to the hard
// one. False when the process still may not use it.
COREKIT_API bool Plt_ObtainRealTimeRight(int inPriority);
// First-in-first-out real-time scheduling at inPriority (1 to 99); 0 or the system's error.
COREKIT_API uint32_t Plt_SetRealTimePriority(Plt_ThreadHandle inThread, int inPriority);
// The thread's current priority on the scale 1 to 31 (real-time threads: their real-time
// priority; others: 8 moved by the nice value, 1 for idle and 15 for time critical); -1 on failure
// with the system's error in outError.
COREKIT_API int Plt_GetThreadPriority(Plt_ThreadHandle inThread, uint32_t& outError);

// The calling thread's CPU times in kernel and user mode, in units of 100 ns.
COREKIT_API bool Plt_GetCurrentThreadTimes(uint64_t& outKernel, uint64_t& outUser);
