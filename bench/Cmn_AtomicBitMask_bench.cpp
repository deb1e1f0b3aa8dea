// A receive tag taken and given back, as the host port does for each request: by the lock-free bit
// set (one compare-exchange each way), and beside it, in the same run, by a bitmap guarded by a
// mutex. Alone and with 8 threads at once on the same 16 tags, all free at the start, as the
// host port has them.
#include "LSCmn/Cmn_AtomicBitMask.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <mutex>

namespace
{
AtomicBitMask sFreeTags;

void LockFreeTakeAndReturn(benchmark::State& ioState)
{
    if (ioState.thread_index() == 0)
        *sFreeTags.GetWordPointer() = 0xFFFFu;
    for (auto _ : ioState)
    {
        const int32_t tag = sFreeTags.TakeLowestSetBit();
        benchmark::DoNotOptimize(tag);
        if (tag >= 0)
            sFreeTags.Or(1u << tag);
        else
            ioState.SkipWithError("no tag was free");
    }
    ioState.SetItemsProcessed(ioState.iterations());
}
BENCHMARK(LockFreeTakeAndReturn)->Threads(1)->Threads(8)->UseRealTime();

std::mutex sLock;
uint32_t sGuardedTags = 0;

void MutexTakeAndReturn(benchmark::State& ioState)
{
    if (ioState.thread_index() == 0)
        sGuardedTags = 0xFFFFu;
    for (auto _ : ioState)
    {
        int32_t tag = -1;
        {
            const std::lock_guard lock(sLock);
            tag = LowestSetBit(sGuardedTags);
            if (tag >= 0)
                sGuardedTags &= ~(1u << tag);
        }
        benchmark::DoNotOptimize(tag);
        if (tag < 0)
        {
            ioState.SkipWithError("no tag was free");
            continue;
        }
        const std::lock_guard lock(sLock);
        sGuardedTags |= 1u << tag;
    }
    ioState.SetItemsProcessed(ioState.iterations());
}
BENCHMARK(MutexTakeAndReturn)->Threads(1)->Threads(8)->UseRealTime();
} // namespace

BENCHMARK_MAIN();
