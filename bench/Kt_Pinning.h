// Where the measuring process and its peers run. On a virtual machine a wake-up that crosses to
// an idle CPU costs more than the work measured, and where the scheduler puts each side differs
// from run to run and between a figure and its peer. KESTRO_BENCH_CPUS="a,b" puts the measuring
// process on CPU a and every peer (served pipes and bare sockets alike) on CPU b; "a" puts all on
// one CPU. Unset, the scheduler decides.
#pragma once

#include <sched.h>

#include <cstdio>
#include <cstdlib>

namespace KtBench
{
// The CPU of the measuring side (inPeer false) or of the peers; -1 when not set.
inline int PinnedCPU(bool inPeer)
{
    const char* cpus = std::getenv("KESTRO_BENCH_CPUS");
    int first = -1, second = -1;
    if (cpus == nullptr || std::sscanf(cpus, "%d,%d", &first, &second) < 1)
        return -1;
    return inPeer && second >= 0 ? second : first;
}

// Pins the calling thread, and the threads and children it makes from now on.
inline void Pin(bool inPeer)
{
    const int cpu = PinnedCPU(inPeer);
    if (cpu < 0)
        return;
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    if (sched_setaffinity(0, sizeof set, &set) != 0)
        std::perror("KESTRO_BENCH_CPUS");
}
} // namespace KtBench
