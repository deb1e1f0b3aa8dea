// Notice of every change of the calling thread's mount table (a volume mounted or unmounted, a
// medium that came or went), as the device changes of the machine. A thread of its own waits on
// the table and signals a counter, so that no change is lost to a wait that served another
// object; each signal carries the time at which the latest change was seen.
#pragma once

#include "Corekit/Corekit_API.h"
#include "Platform/Plt_Wait.h"

#include <atomic>
#include <cstdint>
#include <thread>

class COREKIT_API Plt_MountWatch
{
public:
    Plt_MountWatch() = default;
    ~Plt_MountWatch();
    Plt_MountWatch(const Plt_MountWatch&) = delete;
    Plt_MountWatch& operator=(const Plt_MountWatch&) = delete;

    // Starts watching the mount table of the calling thread's namespace; false with the last
    // error when it cannot be read.
    bool Open();
    void Close();
    bool IsOpen() const { return mTable >= 0; }
    // Signalled after changes; the wait that reports it takes the signal.
    Plt_Waitable GetWaitable() const { return {mSignal, ePlt_Consume_Counter}; }
    // When the latest change was seen: milliseconds of Plt_MonotonicNanoseconds, in 32 bits.
    uint32_t GetLastChangeTime() const { return mLastChange.load(); }

private:
    void Watch();

    int mTable = -1;
    int mSignal = -1;
    int mStop = -1;
    std::atomic<uint32_t> mLastChange{0};
    std::thread mThread;
};
