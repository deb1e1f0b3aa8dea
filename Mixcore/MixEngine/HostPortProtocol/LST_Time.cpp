/*
 * Supplies the tick count, its rate and a sleep, all in doubles, over the platform's clock and
 * sleep calls.
 */
#include "Mixcore/MixEngine/HostPortProtocol/LST_Time.h"

#include "Platform/Plt_Thread.h"
#include "Platform/Plt_Time.h"

#include <algorithm>

namespace
{
constexpr double kTicksPerMicrosecond = 1000.0; // the monotonic clock counts nanoseconds
} // namespace

double LST_Time::TB()
{
    return static_cast<double>(Plt_MonotonicNanoseconds());
}

double LST_Time::TicksPerMicrosecond()
{
    return kTicksPerMicrosecond;
}

double LST_Time::TicksPerMillisecond()
{
    return kTicksPerMicrosecond * 1000.0;
}

void LST_Sleep(double inMilliseconds)
{
    // Capped before the cast, because converting a larger double to uint32_t is undefined; 2.9
    // becomes 2, and 0.7 becomes 0.
    constexpr double kLongest = 4294967295.0; // Plt_Sleep's own limit
    Plt_Sleep(inMilliseconds >= 1.0 ? static_cast<uint32_t>(std::min(inMilliseconds, kLongest))
                                    : 0);
}
