#include "Platform/Plt_ProcessStats.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

// glibc 2.36 declares pidfd_open without C linkage.
extern "C"
{
#include <sys/pidfd.h>
}

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
// 100 ns units of a count of the system's clock ticks.
uint64_t HundredNanosecondsOfTicks(unsigned long long inTicks)
{
    static const long sTicksPerSecond = sysconf(_SC_CLK_TCK);
    return static_cast<uint64_t>(inTicks) * 10000000u / static_cast<uint64_t>(sTicksPerSecond);
}

// A "Name:   123 kB" line of the status file, in bytes.
bool ReadStatusKilobytes(const char* inLine, const char* inName, uint64_t& outBytes)
{
    const size_t length = std::strlen(inName);
    if (std::strncmp(inLine, inName, length) != 0 || inLine[length] != ':')
        return false;
    unsigned long long kilobytes = 0;
    if (std::sscanf(inLine + length + 1, " %llu", &kilobytes) != 1)
        return false;
    outBytes = static_cast<uint64_t>(kilobytes) * 1024u;
    return true;
}

// The private writable mappings of the process: the memory that a page-out can take back.
bool PrivateRanges(int32_t inPid, std::vector<iovec>& outRanges)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/maps", inPid);
    FILE* file = std::fopen(path, "re");
    if (file == nullptr)
        return false;
    char line[4096];
    while (std::fgets(line, sizeof line, file) != nullptr)
    {
        unsigned long long start = 0, end = 0;
        char permissions[8] = {};
        if (std::sscanf(line, "%llx-%llx %7s", &start, &end, permissions) != 3)
            continue;
        if (permissions[1] == 'w' && permissions[3] == 'p')
            outRanges.push_back({reinterpret_cast<void*>(start), static_cast<size_t>(end - start)});
    }
    std::fclose(file);
    return true;
}
} // namespace

bool Plt_GetProcessTimes(int32_t inPid, uint64_t& outKernel, uint64_t& outUser)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/stat", inPid);
    FILE* file = std::fopen(path, "re");
    if (file == nullptr)
        return false;
    char line[1024];
    const bool read = std::fgets(line, sizeof line, file) != nullptr;
    std::fclose(file);
    // The name in parentheses may hold blanks and parentheses: the fields follow the last ')'.
    const char* fields = read ? std::strrchr(line, ')') : nullptr;
    unsigned long long user = 0, system = 0;
    // Fields 3 to 15: state, ids, faults, then utime (14) and stime (15).
    if (fields == nullptr ||
        std::sscanf(fields + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &user,
                    &system) != 2)
        return false;
    outKernel = HundredNanosecondsOfTicks(system);
    outUser = HundredNanosecondsOfTicks(user);
    return true;
}

bool Plt_GetProcessMemory(int32_t inPid, Plt_ProcessMemory& outMemory)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/status", inPid);
    FILE* file = std::fopen(path, "re");
    if (file == nullptr)
        return false;
    Plt_ProcessMemory memory;
    int found = 0;
    char line[256];
    while (std::fgets(line, sizeof line, file) != nullptr)
        found += ReadStatusKilobytes(line, "VmRSS", memory.mWorkingSet) ||
                 ReadStatusKilobytes(line, "VmHWM", memory.mPeakWorkingSet) ||
                 ReadStatusKilobytes(line, "VmData", memory.mCommitted) ||
                 ReadStatusKilobytes(line, "VmPeak", memory.mPeakCommitted);
    std::fclose(file);
    // A process that has ended but is not reaped yet has no memory lines.
    if (found != 4)
        return false;
    outMemory = memory;
    return true;
}

bool Plt_TrimWorkingSet(int32_t inPid)
{
    std::vector<iovec> ranges;
    if (!PrivateRanges(inPid, ranges))
        return false;
    const int pidFd = pidfd_open(inPid, 0);
    if (pidFd < 0)
        return false;
    bool trimmed = true;
    for (size_t first = 0; trimmed && first < ranges.size(); first += IOV_MAX)
    {
        const size_t count = std::min<size_t>(IOV_MAX, ranges.size() - first);
        trimmed = syscall(SYS_process_madvise, pidFd, ranges.data() + first, count, MADV_PAGEOUT,
                          0u) >= 0;
    }
    const int error = errno;
    close(pidFd);
    errno = error;
    return trimmed;
}
