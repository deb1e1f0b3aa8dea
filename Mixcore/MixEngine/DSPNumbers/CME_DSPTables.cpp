/*
 * Computes the gain and pan words that the host loads into the DSPs, and a dither table for each
 * DSP. GetDSPTables builds the constant table on first use; BuildPanTables first renews the pan
 * laws in double precision and then converts them to tenths of a decibel. The two pan getters read
 * those double-precision arrays, so they force the first build. Dither tables share only the
 * generator's state, which each one picks up and leaves advanced for the next.
 */
#include "Mixcore/MixEngine/DSPNumbers/CME_DSPTables.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Registry.h"
#include "Mixcore/MixEngine/DSPNumbers/CME_DSPNumbers.h"
#include "Mixcore/MixEngine/HostPortProtocol/LST_Assert.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <new>

namespace
{
constexpr int32_t kPanCentre = 100;

// The pan laws in double precision, by position + 100; rebuilt with every BuildPanTables.
CME_PanGains sPanGains[kCME_PanTableSize];
CME_BoostPanPair sBoostPairs[kCME_PanTableSize];

// The generator's state carried from one dither table to the next; any start will do.
std::atomic<int32_t> sDitherState{0x2545F491};

// sin(k / 200 x pi/2): the constant-power law at step k of 200.
double QuarterSine(int32_t inStep)
{
    // Step 100 gives sin(pi/4) = 0.7071, so both sides of the constant-power law are 3 dB down at
    // the centre.
    const double halfPi = 2.0 * std::atan(1.0);
    return std::sin(inStep / 200.0 * halfPi);
}

void ComputePanLaws(double inPercent)
{
    const double b = inPercent / 100.0;
    const double o = 1.0 - b;
    // The square of the -15 dB amplitude, about 0.0316: the power that the boost law leaves on the
    // far side at full pan.
    const double farSide = std::pow(std::pow(10.0, -15.0 / 20.0), 2.0);
    for (int32_t i = -kPanCentre; i <= kPanCentre; ++i)
    {
        const int32_t j = i + kPanCentre;
        double* gains = sPanGains[j].mGains;
        CME_BoostPanPair& boost = sBoostPairs[j];
        const double left = QuarterSine(200 - j);
        const double right = QuarterSine(j);
        gains[0] = left;
        gains[1] = right;
        gains[2] = 1.0;
        // The centre percentage blends two laws. At 0 percent the left gain is the constant-power
        // one and the centre gain is 0. At 100 percent, position -50 gives left and centre 0.7071
        // each, and left reaches 0 at the centre position.
        gains[3] = o * left + (i < 0 ? b * QuarterSine(-2 * i) : 0.0);
        gains[4] = o * right + (i > 0 ? b * QuarterSine(2 * i) : 0.0);
        if (i < 0)
            gains[5] = b * QuarterSine(2 * j);
        else if (i == 0)
            gains[5] = b;
        else
            gains[5] = b * QuarterSine(200 - 2 * i);
        // At -100 the pair is sqrt(2), or +3 dB, on the left and about 0.178, or -15 dB, on the
        // right. Both sides meet at 1.0 in the centre.
        if (i < 0)
            boost = {std::sqrt((100.0 - i) / 100.0),
                     std::sqrt(j * (1.0 - farSide) / 100.0 + farSide)};
        else if (i == 0)
            boost = {1.0, 1.0};
        else
            boost = {std::sqrt((100.0 - i) * (1.0 - farSide) / 100.0 + farSide),
                     std::sqrt(j / 100.0)};
    }
}

int32_t PanIndex(int32_t inPosition)
{
    if (!Cmn_VERIFY(inPosition >= -kPanCentre && inPosition <= kPanCentre))
        inPosition = std::clamp(inPosition, -kPanCentre, kPanCentre);
    return inPosition + kPanCentre;
}

// Reports a failed allocation in the way the caller's kind asks for.
bool ReportDitherFailure(const char* inCondition, ECME_DitherFailure inFailure)
{
    // The throwing kind never returns from here. For the other kind, the result of FailedVerify
    // becomes the result of ComputeDitherTable.
    if (inFailure == eCME_DitherFailure_Throw)
    {
        LST_Assert(inCondition, __FILE__, __LINE__);
        throw CLSTException();
    }
    return Cmn_Assert::FailedVerify(inCondition, __FILE__, __LINE__);
}

// inCount floats i / N - 0.5, or null when memory is short.
std::unique_ptr<float[]> MakeRamp(int32_t inCount)
{
    // The nothrow form turns a shortage of memory into null, which the caller tests. A count of 4
    // gives -0.5, -0.25, 0 and 0.25.
    std::unique_ptr<float[]> ramp(new (std::nothrow) float[static_cast<size_t>(inCount)]);
    if (ramp)
    {
        for (int32_t i = 0; i < inCount; ++i)
            ramp[i] = static_cast<float>(static_cast<double>(i) / inCount - 0.5);
    }
    return ramp;
}
} // namespace

int32_t* GetDSPTables()
{
    // The initialiser runs once, on the first call. Nothing it calls may use GetPanGains or
    // GetBoostPanPair, since they would enter this initialisation again.
    static int32_t* const sTable = []
    {
        // Never freed: DSPs are loaded from it until the program ends.
        auto* table = new int32_t[kCME_DSPTableSize];
        BuildGainTable(table);
        BuildPanTables(table, 100.0);
        return table;
    }();
    return sTable;
}

void BuildGainTable(int32_t* outTable)
{
    for (int32_t i = 0; i < kCME_GainTableSize; ++i)
    {
        // Levels are stored negated and divided by 16: entry 1440 (0 dB) becomes -524288, and
        // entry 0 truncates to 0.
        const double linear = std::pow(10.0, (i / 10.0 - 144.0) / 20.0);
        // Above +24 dB the words lie below -2^23; the DSP takes their low 24 bits.
        outTable[i] = static_cast<int32_t>(-(linear / 16.0) * 8388608.0);
    }
}

void BuildPanTables(int32_t* outTable, double inPercent)
{
    ComputePanLaws(inPercent);
    for (int32_t p = 0; p < kCME_PanTableSize; ++p)
    {
        // Unity gives 0 and a gain of 0.7071 gives -30. A gain of 0 gives kCME_Fraction24Min.
        for (int32_t table = 0; table < 6; ++table)
            outTable[CME_PanTableStart(table) + p] = LinearToTenthDB(sPanGains[p].mGains[table]);
        outTable[CME_PanTableStart(6) + p] = LinearToTenthDB(sBoostPairs[p].mLeft);
        outTable[CME_PanTableStart(7) + p] = LinearToTenthDB(sBoostPairs[p].mRight);
    }
}

const CME_PanGains& GetPanGains(int32_t inPosition)
{
    // Called only for its side effect: the pan arrays hold zeros until the first build. The
    // returned reference points into the shared array, so a later BuildPanTables changes what it
    // shows.
    GetDSPTables();
    return sPanGains[PanIndex(inPosition)];
}

const CME_BoostPanPair& GetBoostPanPair(int32_t inPosition)
{
    GetDSPTables();
    return sBoostPairs[PanIndex(inPosition)];
}

bool DitherIsDisabled()
{
    uint32_t disabled = 0;
    return Cmn_Preferences::Registry.Read("Disable Dither", disabled) && disabled != 0;
}

bool ComputeDitherTable(int32_t* outWords, int32_t inCount, bool inHalved,
                        ECME_DitherFailure inFailure, int32_t& outSeed)
{
    const bool disabled = DitherIsDisabled();
    const std::unique_ptr<float[]> noise = MakeRamp(inCount);
    if (!noise)
        return ReportDitherFailure("aDitherTable != NULL", inFailure);
    const std::unique_ptr<float[]> other = MakeRamp(inCount);
    if (!other)
        return ReportDitherFailure("aTempDitherTable != NULL", inFailure);

    // Two independent uniform permutations summed: triangular noise in [-1, 1).
    int32_t state = sDitherState.load(std::memory_order_relaxed);
    // The second shuffle continues from the state the first one leaves. From equal states both
    // permutations would be the same, and the sum would only double one ramp.
    ShuffleTable(noise.get(), inCount, state);
    ShuffleTable(other.get(), inCount, state);
    for (int32_t i = 0; i < inCount; ++i)
    {
        const float sum = noise[i] + other[i];
        const double scaled = inHalved ? sum * 0.5 : sum;
        // Disabling dither zeroes the words only: the shuffles still run, so the state advances
        // and the seed is made in either case.
        outWords[i] = disabled ? 0 : ToFraction24(scaled);
    }
    const uint32_t seedState = static_cast<uint32_t>(NextRandomState(state));
    // Unsigned arithmetic wraps where signed would overflow. State 2^30 gives seed 0, and state 1
    // gives -2147483646.
    outSeed = static_cast<int32_t>(2u * seedState - 0x80000000u);
    sDitherState.store(state, std::memory_order_relaxed);
    return true;
}
