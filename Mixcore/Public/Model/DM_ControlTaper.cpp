/*
 * Builds and reads two mirrored tables of 16-bit offsets, one from position to value and one back.
 * The constructor enters the two end points; further anchors must be added before Complete, which
 * fills the gaps between them. Until then, entries that are not anchors read as the lowest value
 * or position.
 */
#include "Mixcore/Public/Model/DM_ControlTaper.h"

#include <algorithm>
#include <cstdio>

// Either end may be given first, and values may fall as positions rise. The counts are computed
// from the bounds, so the members must stay declared in this order.
DM_ControlTaper::DM_ControlTaper(int32_t inPosition1, int32_t inValue1, int32_t inPosition2,
                                 int32_t inValue2)
    : mFirstPosition(std::min(inPosition1, inPosition2)),
      mLastPosition(std::max(inPosition1, inPosition2)),
      mNumberPositions(mLastPosition - mFirstPosition + 1),
      mFirstValue(std::min(inValue1, inValue2)), mLastValue(std::max(inValue1, inValue2)),
      mNumberValues(mLastValue - mFirstValue + 1), mValueToPosition(new int16_t[mNumberValues]()),
      mPositionToValue(new int16_t[mNumberPositions]())
{
    AddPoint(inPosition1, inValue1);
    AddPoint(inPosition2, inValue2);
}

DM_ControlTaper::~DM_ControlTaper() = default;

void DM_ControlTaper::AddPoint(int32_t inPosition, int32_t inValue)
{
    // Writing both directions makes the anchor map back to itself, which is how Fill recognises
    // it.
    mPositionToValue[inPosition - mFirstPosition] = static_cast<int16_t>(inValue - mFirstValue);
    mValueToPosition[inValue - mFirstValue] = static_cast<int16_t>(inPosition - mFirstPosition);
}

void DM_ControlTaper::Complete()
{
    // Fill writes only between anchors, so the first pass leaves intact the entries by which the
    // second finds its own.
    Fill(mPositionToValue.get(), mNumberPositions, mValueToPosition.get());
    Fill(mValueToPosition.get(), mNumberValues, mPositionToValue.get());
}

// Entry k is an anchor when the other table maps its entry back to k. Between anchors j and k the
// entries lie on the line between them, rounded half up; the entries are non-negative offsets,
// so the rounding is an exact integer quotient.
void DM_ControlTaper::Fill(int16_t* inOutTable, int32_t inCount, const int16_t* inOther)
{
    int32_t j = 0;
    while (j < inCount - 1)
    {
        int32_t k = j + 1;
        // An anchor whose value entry was taken over by a later one no longer maps back, so it is
        // passed over and its entry is overwritten. The last entry ends the search untested.
        while (k < inCount - 1 && inOther[inOutTable[k]] != k)
            ++k;
        const int64_t from = inOutTable[j];
        const int64_t to = inOutTable[k];
        const int64_t width = k - j;
        for (int32_t i = j + 1; i < k; ++i)
        {
            // Halfway between 0 and 5 over a width of 2, this is 2 * 5 + 2 = 12, and 12 / 4 gives
            // 3 for 2.5.
            const int64_t twice = 2 * (from * width + (i - j) * (to - from)) + width;
            inOutTable[i] = static_cast<int16_t>(twice / (2 * width));
        }
        j = k;
    }
}

int32_t DM_ControlTaper::ToDisplayValue(int32_t inPosition) const
{
    return mPositionToValue[inPosition - mFirstPosition] + mFirstValue;
}

int32_t DM_ControlTaper::FromDisplayValue(int32_t inValue) const
{
    return mValueToPosition[inValue - mFirstValue] + mFirstPosition;
}

void DM_ControlTaper::PrintTables() const
{
    for (int32_t i = 0; i < mNumberPositions; ++i)
        std::printf("x = %d, y = %d\n", i + mFirstPosition, mPositionToValue[i]);
    std::printf("\n");
    for (int32_t i = 0; i < mNumberValues; ++i)
        std::printf("y = %d, x = %d\n", i + mFirstValue, mValueToPosition[i]);
}
