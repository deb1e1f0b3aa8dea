// A figure beside its peer under the same load: on a shared machine the load moves within
// seconds, so two benchmarks run one after the other can differ by a third for nothing. The two
// are run in alternating blocks instead, each block timed on the wall clock, and the ratio of each
// pair of blocks taken; the median of those ratios is the figure's ratio to its peer.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <string>
#include <vector>

namespace KtBench
{
namespace Detail
{
inline double Quantile(std::vector<double> inValues, size_t inQuarters)
{
    const auto at = inValues.begin() + (inValues.size() - 1) * inQuarters / 4;
    std::nth_element(inValues.begin(), at, inValues.end());
    return *at;
}

// The peer's median time and the median and quartiles of the subject's ratios to it, under the
// counters' names with inSuffix.
inline void ReportPeer(benchmark::State& ioState, const std::vector<double>& inSubject,
                       const std::vector<double>& inPeer, const std::string& inSuffix)
{
    std::vector<double> ratio;
    for (size_t i = 0; i < inSubject.size(); ++i)
        ratio.push_back(inSubject[i] / inPeer[i]);
    ioState.counters["peer" + inSuffix + "_ns"] = Quantile(inPeer, 2);
    ioState.counters["ratio" + inSuffix] = Quantile(ratio, 2);
    ioState.counters["ratio" + inSuffix + "_q1"] = Quantile(ratio, 1);
    ioState.counters["ratio" + inSuffix + "_q3"] = Quantile(ratio, 3);
}

// Runs the subject, then each peer, for every iteration; false when a block failed.
template <class Subject, class... Peers>
bool RunInterleaved(benchmark::State& ioState, std::vector<double>& outSubject,
                    std::vector<std::vector<double>>& outPeers, Subject& inSubject,
                    Peers&... inPeers)
{
    outPeers.assign(sizeof...(Peers), {});
    for (auto _ : ioState)
    {
        const double subjectNs = inSubject();
        const double peerNs[] = {subjectNs < 0 ? -1 : inPeers()...};
        if (subjectNs < 0 || *std::min_element(std::begin(peerNs), std::end(peerNs)) < 0)
        {
            ioState.SkipWithError("a block failed");
            return false;
        }
        outSubject.push_back(subjectNs);
        for (size_t i = 0; i < sizeof...(Peers); ++i)
            outPeers[i].push_back(peerNs[i]);
    }
    ioState.counters["subject_ns"] = Quantile(outSubject, 2);
    return true;
}
} // namespace Detail

// Runs inSubject, then inPeer, for every iteration of the state; each is a callable() returning
// the time of its operation in ns, negative on failure (for operations that time only part of
// what they do, as a start timed to its first frame and not its quit). Reports the subject's and
// the peer's median time (ns), the median ratio of the pairs and, for its spread, the ratio's
// first and third quartiles.
template <class Subject, class Peer>
void InterleaveTimed(benchmark::State& ioState, Subject inSubject, Peer inPeer)
{
    std::vector<double> subject;
    std::vector<std::vector<double>> peers;
    if (Detail::RunInterleaved(ioState, subject, peers, inSubject, inPeer))
        Detail::ReportPeer(ioState, subject, peers[0], "");
}

// The same with a second peer run after the first in each iteration, for a subject that does
// more than the first peer can be asked to: its figures are the counters peer2_ns, ratio2,
// ratio2_q1 and ratio2_q3.
template <class Subject, class Peer, class SecondPeer>
void InterleaveTimed(benchmark::State& ioState, Subject inSubject, Peer inPeer,
                     SecondPeer inSecondPeer)
{
    std::vector<double> subject;
    std::vector<std::vector<double>> peers;
    if (!Detail::RunInterleaved(ioState, subject, peers, inSubject, inPeer, inSecondPeer))
        return;
    Detail::ReportPeer(ioState, subject, peers[0], "");
    Detail::ReportPeer(ioState, subject, peers[1], "2");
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
