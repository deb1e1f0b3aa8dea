// A two-way table between a range of control positions and a range of values, built from anchor
// points joined by straight lines: the constructor enters both ends, AddPoint further anchors,
// Complete fills the rest. Entries hold offsets from the lowest position or value, so they are
// never negative and fit 16 bits for ranges of up to 32,768 steps.
#pragma once

#include <cstdint>
#include <memory>

class DM_ControlTaper
{
public:
    DM_ControlTaper(int32_t inPosition1, int32_t inValue1, int32_t inPosition2, int32_t inValue2);
    virtual ~DM_ControlTaper();
    DM_ControlTaper(const DM_ControlTaper&) = delete;
    DM_ControlTaper& operator=(const DM_ControlTaper&) = delete;

    // A later anchor with the value of an earlier one takes over that value's position entry.
    void AddPoint(int32_t inPosition, int32_t inValue);
    void Complete();

    // No range check: callers keep positions and values inside the ranges.
    int32_t ToDisplayValue(int32_t inPosition) const;
    int32_t FromDisplayValue(int32_t inValue) const;

    // Both tables to standard output, one line per entry.
    void PrintTables() const;

    int32_t GetFirstPosition() const { return mFirstPosition; }
    int32_t GetLastPosition() const { return mLastPosition; }
    int32_t GetFirstValue() const { return mFirstValue; }
    int32_t GetLastValue() const { return mLastValue; }

private:
    static void Fill(int16_t* inOutTable, int32_t inCount, const int16_t* inOther);

    int32_t mFirstPosition;
    int32_t mLastPosition;
    int32_t mNumberPositions;
    int32_t mFirstValue;
    int32_t mLastValue;
    int32_t mNumberValues;
    std::unique_ptr<int16_t[]> mValueToPosition;
    std::unique_ptr<int16_t[]> mPositionToValue;
};
