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
// Runs inSubject, then inPeer, for every iteration of the state; each is a callable() returning
// the time of its operation in ns, negative on failure (for operations that time only part of
// what they do, as a start timed to its first frame and not its quit). Reports the subject's and
// the peer's median time (ns), the median ratio of the pairs and, for its spread, the ratio's
// first and third quartiles.
template <class Subject, class Peer>
void InterleaveTimed(benchmark::State& ioState, Subject inSubject, Peer inPeer)
{
    std::vector<double> subject, peer, ratio;
    for (auto _ : ioState)
    {
        const double subjectNs = inSubject();
        const double peerNs = subjectNs < 0 ? -1 : inPeer();
        if (peerNs < 0)
        {
            ioState.SkipWithError("a block failed");
            return;
        }
        subject.push_back(subjectNs);
        peer.push_back(peerNs);
        ratio.push_back(subjectNs / peerNs);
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

// Runs inBlock of inSubject, then inBlock of inPeer, for every iteration of the state; each is a
// callable(int count) returning false on failure, and each block is timed whole; the figures are
// per operation.
template <class Subject, class Peer>
void Interleave(benchmark::State& ioState, int inBlock, Subject inSubject, Peer inPeer)
{
    auto timed = [inBlock](auto& inRun)
    {
        return [&inRun, inBlock]
        {
            using Clock = std::chrono::steady_clock;
            const auto start = Clock::now();
            if (!inRun(inBlock))
                return -1.0;
            const std::chrono::duration<double, std::nano> spent = Clock::now() - start;
            return spent.count() / inBlock;
        };
    };
    InterleaveTimed(ioState, timed(inSubject), timed(inPeer));
}
} // namespace KtBench
