// The cost of a failure report's stack trace: a walk of the calling thread's stack with every
// frame named, as each of the first reports of a failed verification takes it. A damaged show
// file can fail the same check thousands of times while it loads.
#include "Platform/Plt_StackTrace.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

namespace
{
// Ten frames of our own below the walk, as a check deep in a loader would have.
__attribute__((noinline)) size_t Walk(int inDepth, std::vector<Plt_StackFrame>& outFrames)
{
    if (inDepth > 0)
    {
        size_t count = Walk(inDepth - 1, outFrames);
        benchmark::DoNotOptimize(count);
        return count;
    }
    Plt_CaptureStack(outFrames, 100);
    return outFrames.size();
}

void BM_CaptureStack(benchmark::State& ioState)
{
    std::vector<Plt_StackFrame> frames;
    for (auto _ : ioState)
        benchmark::DoNotOptimize(Walk(10, frames));
    ioState.counters["frames"] = static_cast<double>(frames.size());
}
BENCHMARK(BM_CaptureStack)->Unit(benchmark::kMicrosecond);
} // namespace

BENCHMARK_MAIN();
