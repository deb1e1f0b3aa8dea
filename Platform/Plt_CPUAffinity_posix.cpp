#include "Platform/Plt_CPUAffinity.h"

#include <dirent.h>
#include <sched.h>

#include <cstdlib>

bool Plt_MayRunOnFirstCPU()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    return sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_ISSET(0, &allowed);
}

bool Plt_RunOnFirstCPUOnly()
{
    cpu_set_t first;
    CPU_ZERO(&first);
    CPU_SET(0, &first);
    // The affinity belongs to each thread: every thread of the process is set, and threads
    // started later inherit it from their creator.
    DIR* tasks = opendir("/proc/self/task");
    if (tasks == nullptr)
        return false;
    bool all = true;
    while (dirent* entry = readdir(tasks))
    {
        char* end = nullptr;
        const long thread = std::strtol(entry->d_name, &end, 10);
        if (thread > 0 && *end == 0 &&
            sched_setaffinity(static_cast<pid_t>(thread), sizeof first, &first) != 0)
            all = false;
    }
    closedir(tasks);
    return all;
}
