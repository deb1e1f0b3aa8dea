// A pipe end's cancel (Plt_Pipe::SetCancel) and the waits that it ends: a flag for the checks
// between steps, and an eventfd, readable while the flag is set, for the waits in poll.
#pragma once

#include "Platform/Plt_PipeResult.h"

#include <atomic>
#include <cstdint>

class Plt_PipeCancel
{
public:
    Plt_PipeCancel();
    ~Plt_PipeCancel();
    Plt_PipeCancel(const Plt_PipeCancel&) = delete;
    Plt_PipeCancel& operator=(const Plt_PipeCancel&) = delete;

    // False (errno set) when its eventfd could not be made.
    bool IsValid() const { return mFd >= 0; }
    int Fd() const { return mFd; }

    void Set(bool inCancel);
    bool IsSet() const { return mSet.load(); }

    // Waits until the descriptor is ready for the events, the cancel is set or the deadline
    // (Plt_PipeFrame::DeadlineOf) passes.
    EPlt_PipeResult WaitFor(int inFd, short inEvents, int64_t inDeadline) const;
    // Sleeps up to the time; false when the cancel was set meanwhile.
    bool Pause(uint32_t inMilliseconds) const;

private:
    int mFd = -1;
    std::atomic<bool> mSet{false};
};
