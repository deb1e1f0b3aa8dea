// A figure beside its peer under the same load: on a shared machine the load moves within
// seconds, so two benchmarks run one after the other can differ by a third for nothing. The two
// are run in alternating blocks instead, each block timed on the wall clock, and the ratio of each
// pair of blocks taken; the median of those ratios is the figure's ratio to its peer.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace KtBench
{
// Runs inBlock of inSubject, then inBlock of inPeer, for every iteration of the state; each is a
// callable(int count) returning false on failure. Reports the subject's and the peer's median
// wall time per operation (ns), the median ratio of the pairs and, for its spread, the ratio's
// first and third quartiles.
template <class Subject, class Peer>
void Interleave(benchmark::State& ioState, int inBlock, Subject inSubject, Peer inPeer)
{
    using Clock = std::chrono::steady_clock;
    std::vector<double> subject, peer, ratio;
    auto timed = [&](auto& inRun, std::vector<double>& outTimes)
    {
        const auto start = Clock::now();
        if (!inRun(inBlock))
            return false;
        const std::chrono::duration<double, std::nano> spent = Clock::now() - start;
        outTimes.push_back(spent.count() / inBlock);
        return true;
    };
    for (auto _ : ioState)
    {
        if (!timed(inSubject, subject) || !timed(inPeer, peer))
        {
            ioState.SkipWithError("a block failed");
            return;
        }
        ratio.push_back(subject.back() / peer.back());
    }
    auto quantile = [](std::vector<double> inValues, size_t inQuarters)
    {
        const auto at = inValues.begin() + (inValues.size() - 1) * inQuarters / 4;
        std::nth_element(inValues.begin(), at, inValues.end());
        return *at;
    };
    ioState.counters["subject_ns"] = quantile(subject, 2);
    ioState.counters["peer_ns"] = quantile(peer, 2);
    ioState.counters["ratio"] = quantile(ratio, 2);
    ioState.counters["ratio_q1"] = quantile(ratio, 1);
    ioState.counters["ratio_q3"] = quantile(ratio, 3);
}
} // namespace KtBench
