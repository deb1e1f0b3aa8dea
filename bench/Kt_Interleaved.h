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
// wall time per operation (ns) and the median ratio of the pairs.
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
    auto median = [](std::vector<double> inValues)
    {
        std::nth_element(inValues.begin(), inValues.begin() + inValues.size() / 2,
                         inValues.end());
        return inValues[inValues.size() / 2];
    };
    ioState.counters["subject_ns"] = median(subject);
    ioState.counters["peer_ns"] = median(peer);
    ioState.counters["ratio"] = median(ratio);
}
} // namespace KtBench
