// Where the measuring process and its peers run. On a virtual machine a wake-up that crosses to
// an idle CPU costs more than the work measured, and where the scheduler puts each side differs
// from run to run and between a figure and its peer. KESTRO_BENCH_CPUS="a,b" puts the measuring
// process on CPU a and every peer (served pipes and bare sockets alike) on CPU b, "a,b-c" the
// peers on CPUs b to c; "a" puts all on one CPU. Unset, the scheduler decides.
#pragma once

#include <sched.h>

#include <cstdio>
#include <cstdlib>

namespace KtBench
{
// Pins the calling thread, and the threads and children it makes from now on: the measuring
// side (inPeer false) or a peer.
inline void Pin(bool inPeer)
{
    const char* cpus = std::getenv("KESTRO_BENCH_CPUS");
    int first = -1, low = -1, high = -1;
    const int fields = cpus ? std::sscanf(cpus, "%d,%d-%d", &first, &low, &high) : 0;
    if (fields < 1 || first < 0)
        return;
    if (!inPeer || fields < 2)
        low = high = first;
    else if (fields < 3)
        high = low;
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int cpu = low; cpu <= high && cpu < CPU_SETSIZE; ++cpu)
        CPU_SET(cpu, &set);
    if (sched_setaffinity(0, sizeof set, &set) != 0)
        std::perror("KESTRO_BENCH_CPUS");
}
} // namespace KtBench
