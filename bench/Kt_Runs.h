// How many iterations a benchmark with a fixed count runs: its own count, or one when the tests
// run every benchmark once to see that it still works (KESTRO_BENCH_BRIEF set, as ctest sets it).
#pragma once

#include <cstdlib>

namespace KtBench
{
inline int Runs(int inCount)
{
    return std::getenv("KESTRO_BENCH_BRIEF") ? 1 : inCount;
}
} // namespace KtBench
