// The system's clocks: a monotonic counter for intervals and the local calendar time.
#pragma once

#include "Corekit/Corekit_API.h"

#include <cstdint>

// A calendar moment, field by field (day of week 0 = Sunday).
struct Plt_SystemTime
{
    uint16_t wYear;
    uint16_t wMonth;
    uint16_t wDayOfWeek;
    uint16_t wDay;
    uint16_t wHour;
    uint16_t wMinute;
    uint16_t wSecond;
    uint16_t wMilliseconds;
};

// Nanoseconds of the monotonic clock since an arbitrary start; never goes back.
COREKIT_API uint64_t Plt_MonotonicNanoseconds();
// The current local time.
COREKIT_API Plt_SystemTime Plt_GetLocalTime();
