#include "Mixcore/Public/Filters/CME_TableInterpolation.h"

#include "LSCmn/Cmn_Assert.h"

namespace
{
struct Cursor
{
    const int16_t* mSizes;
    int32_t mIndex[kCME_MaxTableDimensions];
    float mFraction[kCME_MaxTableDimensions];
};

int32_t EntryOffset(const Cursor& inCursor, int32_t inNumDimensions)
{
    int32_t offset = 0;
    for (int32_t d = inNumDimensions - 1; d >= 0; --d)
        offset = offset * inCursor.mSizes[d] + inCursor.mIndex[d];
    return offset;
}

// The table's value blended over dimensions 0 .. inLevel - 1 at the cursor's other indices.
float Blend(const float* inTable, Cursor& ioCursor, int32_t inLevel, int32_t inNumDimensions)
{
    if (inLevel == 0)
        return inTable[EntryOffset(ioCursor, inNumDimensions)];
    const int32_t d = inLevel - 1;
    const float lower = Blend(inTable, ioCursor, d, inNumDimensions);
    const float fraction = ioCursor.mFraction[d];
    // The upper cell has weight 0 here: it may lie past the dimension's last cell.
    if (fraction == 0.0f)
        return lower;
    ++ioCursor.mIndex[d];
    const float upper = Blend(inTable, ioCursor, d, inNumDimensions);
    --ioCursor.mIndex[d];
    const float weightedLower = (1.0f - fraction) * lower;
    const float weightedUpper = fraction * upper;
    return weightedLower + weightedUpper;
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
    Cursor cursor{inSizes, {}, {}};
    for (int32_t d = 0; d < inNumDimensions; ++d)
        FindTableSegment(inBreakpoints[d], inSizes[d], inInputs[d], cursor.mFraction[d],
                         cursor.mIndex[d]);
    for (int32_t t = 0; t < inNumOutputs; ++t)
        outValues[t] = Blend(inTables[t], cursor, inNumDimensions, inNumDimensions);
}
