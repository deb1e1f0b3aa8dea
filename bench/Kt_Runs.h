// How many iterations a benchmark with a fixed count runs: its own count, or one when the tests
// run every benchmark once to see that it still works (KESTRO_BENCH_BRIEF set, as ctest sets it).
#pragma once

#include <cstdlib>

namespace KtBench
{
// Whether the tests run the benchmark only to see that it works: a few seconds, not figures.
inline bool Brief()
{
    return std::getenv("KESTRO_BENCH_BRIEF") != nullptr;
}

inline int Runs(int inCount)
{
    return Brief() ? 1 : inCount;
}
} // namespace KtBench
