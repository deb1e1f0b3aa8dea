// Thinning of repeated reports from one place: the first 50 occurrences are reported, then only
// some, and a count line tells how many occurred. Failure reports and filtered warnings keep one
// record per place.
#pragma once

#include "Corekit/Corekit_API.h"

#include <cstdint>

class COREKIT_API Cmn_RepeatCounter
{
public:
    // Counts one occurrence at the millisecond time inNow and tells whether to report it; a
    // report from the 50th occurrence on is preceded by a count line in the trace. The caller
    // holds the lock of the record's map.
    bool ShouldReport(uint64_t inNow);

    uint64_t mLastOccurrenceTime = 0;
    uint64_t mLastReportTime = 0;
    uint32_t mCount = 0;
    uint32_t mCountAtLastReport = 0;
};
