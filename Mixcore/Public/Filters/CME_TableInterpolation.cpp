#include "Mixcore/Public/Filters/CME_TableInterpolation.h"

#include "LSCmn/Cmn_Assert.h"

namespace
{
// The cells around the inputs: the table offset of every corner (dimension d's bit of the corner
// number picks its upper cell, which is the lower one where the fraction is 0, so that a dimension
// of one or no point never reads past its cells) and each dimension's fraction.
struct Cell
{
    int32_t mNumCorners = 1;
    int32_t mOffsets[1 << kCME_MaxTableDimensions] = {};
    float mFraction[kCME_MaxTableDimensions] = {};
};

// The corner values of one table, blended dimension by dimension from dimension 0 on: the same
// float operations, in the same order, as blending the lower and upper halves recursively.
float Blend(const float* inTable, const Cell& inCell, int32_t inNumDimensions)
{
    float corners[1 << kCME_MaxTableDimensions];
    for (int32_t corner = 0; corner < inCell.mNumCorners; ++corner)
        corners[corner] = inTable[inCell.mOffsets[corner]];
    for (int32_t d = 0, count = inCell.mNumCorners; d < inNumDimensions; ++d)
    {
        const float fraction = inCell.mFraction[d];
        count /= 2;
        for (int32_t i = 0; i < count; ++i)
        {
            const float lower = corners[2 * i];
            const float upper = corners[2 * i + 1];
            // A weight of 0 leaves the lower value exactly as it is.
            corners[i] = fraction == 0.0f ? lower : (1.0f - fraction) * lower + fraction * upper;
        }
    }
    return corners[0];
}
} // namespace

void FindTableSegment(const float* inBreakpoints, int32_t inCount, float inX, float& outFraction,
                      int32_t& outIndex)
{
    outIndex = 0;
    outFraction = 0.0f;
    for (int32_t i = inCount - 2; i >= 0; --i)
    {
        if (inBreakpoints[i] <= inX)
        {
            outIndex = i;
            outFraction = (inX - inBreakpoints[i]) / (inBreakpoints[i + 1] - inBreakpoints[i]);
            return;
        }
    }
}

void InterpolateTables(float* outValues, const float* const* inTables, int32_t inNumOutputs,
                       int32_t inNumDimensions, const int16_t* inSizes, const float* inInputs,
                       const float* const* inBreakpoints)
{
    if (!Cmn_VERIFY(inNumDimensions >= 0 && inNumDimensions <= kCME_MaxTableDimensions))
    {
        for (int32_t t = 0; t < inNumOutputs; ++t)
            outValues[t] = 0.0f;
        return;
    }
    Cell cell;
    int32_t stride = 1;
    for (int32_t d = 0; d < inNumDimensions; ++d)
    {
        int32_t index = 0;
        FindTableSegment(inBreakpoints[d], inSizes[d], inInputs[d], cell.mFraction[d], index);
        const int32_t step = cell.mFraction[d] == 0.0f ? 0 : stride;
        // Corners 0 .. n-1 hold the lower cells of dimension d; n .. 2n-1 the upper ones.
        for (int32_t corner = 0; corner < cell.mNumCorners; ++corner)
        {
            cell.mOffsets[corner] += index * stride;
            cell.mOffsets[corner + cell.mNumCorners] = cell.mOffsets[corner] + step;
        }
        cell.mNumCorners *= 2;
        stride *= inSizes[d];
    }
    for (int32_t t = 0; t < inNumOutputs; ++t)
        outValues[t] = Blend(inTables[t], cell, inNumDimensions);
}
