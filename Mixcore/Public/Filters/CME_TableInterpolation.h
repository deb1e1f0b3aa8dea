// Multilinear interpolation over tables of up to eight dimensions. Each dimension has an ascending
// breakpoint array; each output table is laid out with dimension 0 varying fastest: the entry of
// indices (i0, ..., i(n-1)) sits at i0 + size0 x (i1 + size1 x (i2 + ...)). Everything is single
// precision: the tables are the DSP coefficient models' float data.
#pragma once

#include <cstdint>

inline constexpr int32_t kCME_MaxTableDimensions = 8;

// The segment of x among inCount breakpoints: the last index i (from inCount - 2 down) with
// breakpoint[i] <= x, and the fraction (x - v[i]) / (v[i + 1] - v[i]). The fraction is not
// clamped: above the last breakpoint it extrapolates the last segment (fraction above 1); below
// the first breakpoint, and with fewer than two breakpoints, the result is index 0, fraction 0.
void FindTableSegment(const float* inBreakpoints, int32_t inCount, float inX, float& outFraction,
                      int32_t& outIndex);

// One interpolated value per output table: inTables[t] is output table t, inSizes[d] and
// inBreakpoints[d] describe dimension d, inInputs[d] is the input of dimension d. A dimension
// whose fraction is 0 contributes its lower cell alone, so a dimension of one or no breakpoint
// never reads past its cells. inNumDimensions is at most kCME_MaxTableDimensions.
void InterpolateTables(float* outValues, const float* const* inTables, int32_t inNumOutputs,
                       int32_t inNumDimensions, const int16_t* inSizes, const float* inInputs,
                       const float* const* inBreakpoints);
