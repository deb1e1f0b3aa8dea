// The stack walk of the library's failure and crash reports: the frames of the calling thread, or
// of a crashed thread from its saved registers, innermost first and at most cMaxFrames of them.
// Internal to the library; the walk itself is the platform's.
#pragma once

#include "Platform/Plt_Crash.h"
#include "Platform/Plt_StackTrace.h"

#include <cstddef>
#include <vector>

class Cmn_StackWalker
{
public:
    static constexpr size_t cMaxFrames = 100;

    // The calling thread's stack. Always inlined, so that the walk begins in the frame of the
    // function that builds the walker: the reports' counts of frames to leave out rely on it.
    __attribute__((always_inline)) Cmn_StackWalker()
        : mWalked(Plt_CaptureStack(mFrames, cMaxFrames))
    {
    }
    // A crashed thread's stack from its context; the calling thread's when there is none.
    __attribute__((always_inline)) explicit Cmn_StackWalker(const void* inCrashContext)
        : mWalked(inCrashContext ? Plt_CaptureCrashedStack(mFrames, cMaxFrames, inCrashContext)
                                 : Plt_CaptureStack(mFrames, cMaxFrames))
    {
    }

    // False when the walk could not start (the frames may then be empty).
    bool IsWalked() const { return mWalked; }
    const std::vector<Plt_StackFrame>& GetFrames() const { return mFrames; }

private:
    std::vector<Plt_StackFrame> mFrames;
    bool mWalked;
};
