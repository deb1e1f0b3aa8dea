// Spaces out the reports of a fault that keeps coming back: each of the first ten occurrences is
// reported when it comes more than 20 ms after the last report, then at most one a minute, and
// after 60 reports at most one in five minutes; the counting lines go to the trace before the
// report they belong to.
#pragma once

#include "LSCmn/Cmn_String.h"

#include <cstdint>
#include <functional>

class HWM_FaultThrottle
{
public:
    // The clock in milliseconds; by default the common monotonic one.
    using Clock = std::function<uint64_t()>;
    explicit HWM_FaultThrottle(Clock inClock = nullptr);

    // Counts one occurrence; true when the caller is to report it.
    bool ShouldReport();
    // "Never failed", "Failed once", "Failed twice", else "Failed %u times".
    Cmn_String Describe() const;
    uint32_t GetCount() const { return mCount; }

private:
    Clock mClock;
    uint64_t mLastOccurrence = 0;
    uint64_t mLastReport = 0;
    uint32_t mCount = 0;
    uint32_t mReports = 0;
};
