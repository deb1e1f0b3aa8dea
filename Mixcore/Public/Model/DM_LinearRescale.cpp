/*
 * Rescales and rounds with a single rule: nearest, halves towards plus infinity. DM_LinearRescale
 * forms one 128-bit fraction that already includes the output offset and lets DM_Rational::Round
 * divide it, falling back to long double only when the product overflows. DM_RoundHalfUp applies
 * the rule to a double.
 */
#include "Mixcore/Public/Model/DM_LinearRescale.h"

#include <cmath>

namespace DM_Rational
{
int64_t Trunc(__int128 inNumerator, __int128 inDenominator)
{
    return static_cast<int64_t>(inNumerator / inDenominator);
}

int64_t Round(__int128 inNumerator, __int128 inDenominator)
{
    // A descending input range gives a negative span; flipping both signs keeps the quotient and
    // gives the floor step its positive denominator.
    if (inDenominator < 0)
    {
        inNumerator = -inNumerator;
        inDenominator = -inDenominator;
    }
    // floor(n / d + 1/2) = floor((2n + d) / 2d).
    const __int128 numerator = 2 * inNumerator + inDenominator;
    const __int128 denominator = 2 * inDenominator;
    __int128 quotient = numerator / denominator;
    if (numerator % denominator != 0 && numerator < 0)
        --quotient;
    return static_cast<int64_t>(quotient);
}
} // namespace DM_Rational

int64_t DM_LinearRescale(int64_t inLow, int64_t inHigh, int64_t inX, int64_t inOutLow,
                         int64_t inOutHigh)
{
    if (inLow == inHigh)
        return inOutLow;
    // Widened before subtracting, because the difference of two 64-bit values may not fit in 64
    // bits. inX is not clamped, so a value outside the input range extrapolates.
    const __int128 span = static_cast<__int128>(inHigh) - inLow;
    const __int128 offset = static_cast<__int128>(inX) - inLow;
    const __int128 outSpan = static_cast<__int128>(inOutHigh) - inOutLow;
    __int128 product = 0;
    if (__builtin_mul_overflow(offset, outSpan, &product))
    {
        // Beyond 127 bits (spans near the whole 64-bit range on both sides): extended precision.
        const long double q = static_cast<long double>(offset) * static_cast<long double>(outSpan) /
                                  static_cast<long double>(span) +
                              static_cast<long double>(inOutLow);
        const long double r = std::trunc(q);
        const long double fraction = q - r;
        const int64_t result = static_cast<int64_t>(r);
        return fraction >= 0.5L ? result + 1 : fraction < -0.5L ? result - 1 : result;
    }
    // 50 from 0..100 onto 0..255 is 12750 / 100 = 127.5 and gives 128.
    return DM_Rational::Round(product + static_cast<__int128>(inOutLow) * span, span);
}

int64_t DM_RoundHalfUp(double inValue)
{
    // Truncation leaves a fraction with the sign of inValue, so exactly -0.5 stays put, which is
    // upwards. The input must be finite and fit in 64 bits, or the cast is undefined.
    const double truncated = std::trunc(inValue);
    const double fraction = inValue - truncated;
    const int64_t result = static_cast<int64_t>(truncated);
    if (fraction >= 0.5)
        return result + 1;
    if (fraction < -0.5)
        return result - 1;
    return result;
}
