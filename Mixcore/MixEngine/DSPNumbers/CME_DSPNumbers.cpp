/*
 * Converts doubles to fixed-point words and levels to tenths of a decibel, and steps the random
 * generator that shuffles tables. Nothing is kept between calls: the generator's state lives in
 * the caller's variable, so the same start value gives the same sequence and the same shuffle.
 */
#include "Mixcore/MixEngine/DSPNumbers/CME_DSPNumbers.h"

#include <cmath>

namespace
{
constexpr double kTwoPow23 = 8388608.0;
constexpr double kTwoPow47 = 140737488355328.0;
constexpr double kTwoPow31 = 2147483648.0;
constexpr double kTwoPowMinus32 = 1.0 / 4294967296.0;
constexpr int32_t kModulus = 0x7FFFFFFF; // 2^31 - 1
} // namespace

int32_t ToFraction24(double inX)
{
    if (std::isnan(inX))
        return 0;
    // Without this limit 1.0 would become 0x800000, one above the largest fraction. Exactly -1.0
    // needs no limit and converts to 0xFF800000.
    if (inX >= 1.0 - 1.0 / kTwoPow23)
        return kCME_Fraction24Max;
    if (inX < -1.0)
        return kCME_Fraction24Min;
    // The default rounding mode rounds ties to even.
    return static_cast<int32_t>(std::nearbyint(inX * kTwoPow23));
}

int32_t ToFraction48Low(double inX)
{
    if (std::isnan(inX) || inX < -1.0)
        return 0;
    if (inX >= (kTwoPow47 - 1.0) / kTwoPow47)
        return 0xFFFFFF;
    // The mask keeps the low half of the two's complement value: 2^-24 gives 0x800000, and -2^-47
    // gives 0xFFFFFF.
    return static_cast<int32_t>(static_cast<int64_t>(inX * kTwoPow47) & 0xFFFFFF);
}

double DBToLinear(double inDB)
{
    return std::pow(10.0, inDB / 20.0);
}

int32_t LinearToTenthDB(double inLinear)
{
    // A level of 0.5 gives -60.2 and so -60. Zero gives minus infinity, which fails the comparison
    // below.
    const double tenths = 200.0 * std::log10(inLinear);
    // NaN (a negative level) fails the comparison and is silence too.
    if (tenths > -1440.0)
        return static_cast<int32_t>(tenths);
    return kCME_Fraction24Min;
}

int32_t NextRandomState(int32_t& ioState)
{
    // 16807 x (x mod 127773) - 2836 x (x div 127773): the product 16807 x reduced modulo
    // 2^31 - 1 without overflow; the wrap-around form below gives the same value.
    const uint32_t x = static_cast<uint32_t>(ioState);
    const uint32_t t =
        16807u * x - static_cast<uint32_t>(ioState / 127773) * static_cast<uint32_t>(kModulus);
    // State 1 steps to 16807 + 7395 = 24202. The added constant also moves a state of 0 on, to
    // 7395; a negative sum is folded back by one modulus.
    int32_t next = static_cast<int32_t>(t + 7395u);
    if (next < 0)
        next = static_cast<int32_t>(static_cast<uint32_t>(next) + static_cast<uint32_t>(kModulus));
    ioState = next;
    return next;
}

void ShuffleTable(float* ioTable, int32_t inCount, int32_t& ioState)
{
    if (inCount <= 0)
        return;
    const auto draw = [&]
    {
        // This equals state / 2^31, which lies in [0, 1), so the index stays inside the table.
        // State 2^30 with five entries gives 4 x 0.5 = 2.
        const double uniform = (2.0 * NextRandomState(ioState) - kTwoPow31) * kTwoPowMinus32 + 0.5;
        return static_cast<int32_t>((inCount - 1) * uniform);
    };
    // The counter is 64 bits wide because twice inCount may not fit in 32.
    for (int64_t swap = 0; swap < 2 * static_cast<int64_t>(inCount); ++swap)
    {
        const int32_t first = draw();
        const int32_t second = draw();
        const float kept = ioTable[first];
        ioTable[first] = ioTable[second];
        ioTable[second] = kept;
    }
}
