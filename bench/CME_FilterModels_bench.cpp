// EQ coefficients as the strip link computes them: one band through a table-based model, and the
// whole EQ of 96 channels (four bands and the two side-chain sections each, in both EQ styles),
// each beside the same number of closed-form peaking sections in double precision, the cost of
// designing every section directly. The tables buy the boost curves' shapes, not speed: a
// three-axis lookup reads 40 table entries per band, where the direct design takes a few
// transcendental calls.
#include "Mixcore/Public/Filters/CME_FilterModels.h"
#include "bench/Kt_Interleaved.h"
#include "bench/Kt_Pinning.h"
#include "bench/Kt_Runs.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace
{
constexpr int kChannels = 96;
constexpr int kBands = 4;

// A spread of settings so that the lookups do not repeat one cell.
double Frequency(int inStep)
{
    return 25.0 * std::pow(1.0713, inStep % 100);
}
double Gain(int inStep)
{
    return -15.0 + 0.37 * (inStep % 81);
}
double Q(int inStep)
{
    return 0.3 + 0.11 * (inStep % 40);
}

double sSink = 0.0;

bool PeakingSections(int inCount, int inBase)
{
    double b0, b1, b2, a1, a2;
    for (int i = 0; i < inCount; ++i)
    {
        ComputePeakingHalf(Frequency(inBase + i), Q(inBase + i), Gain(inBase + i), 48000.0, b0, b1,
                           b2, a1, a2);
        sSink += b0 + a2;
    }
    return true;
}

bool BellBands(int inCount)
{
    double b0, b1, b2, a1, a2;
    for (int i = 0; i < inCount; ++i)
    {
        ComputeEQCoefficients(Frequency(i), Gain(i), Q(i), eCME_EQType_Bell, 48000.0, b0, b1, b2,
                              a1, a2);
        sSink += b0 + a2;
    }
    return true;
}

// The strip EQ of every channel: bands 0 to 3 of its style and the two high-pass sections.
bool ChannelEQSet(int inSets)
{
    static const int32_t standard[kBands] = {eCME_EQType_HighShelf, eCME_EQType_Bell,
                                             eCME_EQType_Bell, eCME_EQType_LowShelf};
    static const int32_t classic[kBands] = {eCME_ClassicEQType_Treble, eCME_ClassicEQType_HiMid,
                                            eCME_ClassicEQType_LoMid, eCME_ClassicEQType_Bass};
    double b0, b1, b2, a1, a2;
    for (int set = 0; set < inSets; ++set)
    {
        for (int channel = 0; channel < kChannels; ++channel)
        {
            const bool isClassic = channel % 2 == 1;
            for (int band = 0; band < kBands; ++band)
            {
                const int step = set * 7 + channel * kBands + band;
                if (isClassic)
                    ComputeClassicEQCoefficients(Frequency(step), Gain(step), Q(step) / 3.0,
                                                 classic[band], 48000.0, b0, b1, b2, a1, a2);
                else
                    ComputeEQCoefficients(Frequency(step), Gain(step), Q(step), standard[band],
                                          48000.0, b0, b1, b2, a1, a2);
                sSink += b0;
            }
            for (int section = 1; section <= 2; ++section)
            {
                ComputeButterworthSection(1, section, 4, 20.0 + channel, b0, b1, b2, a1, a2);
                sSink += b0;
            }
        }
    }
    return true;
}

void BM_OneBand(benchmark::State& ioState)
{
    KtBench::Pin(false);
    ComputeEQCoefficients(1000.0, 3.0, 1.0, eCME_EQType_Bell, 48000.0, sSink, sSink, sSink, sSink,
                          sSink); // builds the tables outside the timing
    KtBench::Interleave(ioState, 2000, BellBands, [](int n) { return PeakingSections(n, 0); });
    benchmark::DoNotOptimize(sSink);
}
BENCHMARK(BM_OneBand)->Iterations(KtBench::Runs(200))->UseRealTime();

void BM_NinetySixChannelEQ(benchmark::State& ioState)
{
    KtBench::Pin(false);
    ChannelEQSet(1);
    KtBench::Interleave(ioState, 4, ChannelEQSet,
                        [](int n) { return PeakingSections(n * kChannels * (kBands + 2), 0); });
    benchmark::DoNotOptimize(sSink);
}
BENCHMARK(BM_NinetySixChannelEQ)->Iterations(KtBench::Runs(200))->UseRealTime();
} // namespace

BENCHMARK_MAIN();
