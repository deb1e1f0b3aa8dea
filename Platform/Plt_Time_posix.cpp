#include "Platform/Plt_Time.h"

#include "Platform/Plt_File.h"

#include <time.h>

uint64_t Plt_MonotonicNanoseconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
}

Plt_SystemTime Plt_GetLocalTime()
{
    Plt_SystemTime local{};
    Plt_File::ToLocalTime(Plt_File::GetSystemTimeAsFileTime(), local);
    return local;
}
