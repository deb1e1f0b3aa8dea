// Exact integer rescaling and rounding shared by the controls and their tapers. Every mapping
// between a control value and its external integer must give the same number in the data model,
// the GUI and on every machine, so the rational results are rounded in integers, never through a
// floating-point quotient.
#pragma once

#include <cstdint>

// x rescaled from [inLow, inHigh] onto [outLow, outHigh], rounded to nearest with halves towards
// plus infinity; outLow when the input range is empty.
int64_t DM_LinearRescale(int64_t inLow, int64_t inHigh, int64_t inX, int64_t inOutLow,
                         int64_t inOutHigh);

namespace DM_Rational
{
// inNumerator / inDenominator truncated towards zero; inDenominator is not 0.
int64_t Trunc(__int128 inNumerator, __int128 inDenominator);
// inNumerator / inDenominator rounded to nearest, halves towards plus infinity.
int64_t Round(__int128 inNumerator, __int128 inDenominator);
} // namespace DM_Rational

// A double rounded to nearest, halves towards plus infinity (2.5 gives 3, -2.5 gives -2).
int64_t DM_RoundHalfUp(double inValue);
