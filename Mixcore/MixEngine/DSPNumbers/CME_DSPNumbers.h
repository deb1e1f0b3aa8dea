// The DSPs compute in 24-bit fixed point: a fraction f in [-1, 1) is the word round(f x 2^23),
// carried in a 32-bit integer, negative values sign-extended (0xFF800000 is -1.0). Every writer of
// DSP values converts through these functions; they saturate and never fail (a NaN gives 0).
#pragma once

#include <cstdint>

inline constexpr int32_t kCME_Fraction24Max = 0x7FFFFF;
inline constexpr int32_t kCME_Fraction24Min = static_cast<int32_t>(0xFF800000u);

// 0x7FFFFF from 1 - 2^-23 up, 0xFF800000 below -1, else x x 2^23 rounded to nearest, ties to even.
int32_t ToFraction24(double inX);
// The low 24 bits of a 48-bit fraction: 0 below -1, 0xFFFFFF from (2^47 - 1) / 2^47 up, else the
// low 24 bits of x x 2^47 truncated toward zero.
int32_t ToFraction48Low(double inX);
// 10^(dB / 20).
double DBToLinear(double inDB);
// 200 log10(x) truncated toward zero when above -1,440 (-144 dB), else (x = 0 too) 0xFF800000.
int32_t LinearToTenthDB(double inLinear);

// One step of the mix engine's random generator; returns the new state, also left in ioState.
int32_t NextRandomState(int32_t& ioState);
// Shuffles inCount floats with 2 x inCount random swaps, carrying the generator's state on.
// Nothing happens when inCount <= 0.
void ShuffleTable(float* ioTable, int32_t inCount, int32_t& ioState);

// Constants the DSP programs take from the host as they run: the three pole values of the test
// generator's pink-noise filter, and the engine's run-time scale (a gain the personal-monitor
// limiters work against).
inline constexpr double kCME_PinkNoiseFilter[3] = {0.99765, 0.96300, 0.57000};
inline constexpr double kCME_RunTimeScale = 1.0;
