/*
 * Computes stepped and dragged values from the limits that the interface reports, adding in 64
 * bits so that a sum beyond int32_t is still held at the right limit.
 */
#include "GUI/Toolkit/Text/GUI_NumericEditInterface.h"

#include <algorithm>

namespace
{
constexpr float cDragPixelsForRange = 120.0f;
constexpr float cFineDragFactor = 0.125f;
} // namespace

void GUI_NumericEditInterface::Step(bool inUp, bool inFine)
{
    const int64_t step = GetStepSize(inFine);
    const int64_t value = int64_t{GetValue()} + (inUp ? step : -step);
    const int32_t maximum = GetMaximum();
    const int32_t minimum = GetMinimum();
    if (value > maximum)
        SetValue(maximum);
    else if (value < minimum)
        SetValue(minimum);
    else
        SetValue(static_cast<int32_t>(value));
}

int32_t GUI_NumericEditInterface::GetDragValue(int32_t inBaseValue, int32_t inDistance, bool inFine)
{
    const int32_t minimum = GetMinimum();
    const int32_t maximum = GetMaximum();
    float span = static_cast<float>(int64_t{maximum} - minimum) / cDragPixelsForRange;
    if (inFine)
        span *= cFineDragFactor;
    // With limits 0 and 255, 10 pixels up from 100 give 10 * 2.125 + 0.5 = 21.75, cut to 21, so
    // the result is 121.
    const auto delta = static_cast<int64_t>(static_cast<float>(inDistance) * span + 0.5f);
    return static_cast<int32_t>(std::clamp<int64_t>(inBaseValue + delta, minimum, maximum));
}
