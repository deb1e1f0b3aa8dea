/*
 * Turns full-range control values into ring positions and steps, adds with saturation, names rack
 * slots and checks pick-off points. No function keeps state. An unknown ring mode, rack slot or
 * strip kind is reported through Cmn_VERIFY, and the caller still gets a fallback answer.
 */
#include "Mixcore/Public/Vocabulary/DM_ConsoleConversions.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Model/DM_Control.h"
#include "Mixcore/Public/Model/DM_LinearRescale.h"
#include "Mixcore/Public/Vocabulary/DM_OutputAssignments.h"

#include <limits>

namespace
{
constexpr int32_t kRackSlotsPerRack = 25;

DM_RingRange RingRangeOfMode(int32_t inLEDRingMode)
{
    switch (inLEDRingMode)
    {
    case eLEDRingMode_Centred:
    case eLEDRingMode_CentredGain:
    case eLEDRingMode_Width:
        return {1, 15};
    case eLEDRingMode_FromBottom:
    case eLEDRingMode_FromTop:
        return {0, 15};
    case eLEDRingMode_Narrow:
        return {1, 8};
    default:
        Cmn_VERIFY(false);
        return {0, 15};
    }
}
} // namespace

uint16_t DM_GetEncoderRingPosition(bool inWithMode, int32_t inValue, int32_t inLEDRingMode,
                                   bool inReverse, const DM_RingRange* inRange)
{
    const DM_RingRange range = inRange != nullptr ? *inRange : RingRangeOfMode(inLEDRingMode);
    int64_t position =
        DM_LinearRescale(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(),
                         inValue, range.mFirst, range.mLast);
    // Mirrors within the range: in 1..15, position 3 becomes 1 + 15 - 3 = 13.
    if (inReverse)
        position = range.mFirst + range.mLast - position;
    // The modes are multiples of 16 and their own ranges end at 15 or lower, so mode and position
    // share no bits; an inRange reaching past 15 would mix them.
    if (inWithMode)
        return static_cast<uint16_t>(inLEDRingMode | position);
    return static_cast<uint16_t>(position - range.mFirst);
}

int32_t DM_ValueToStepIndex(int32_t inValue, int32_t inNumberSteps)
{
    constexpr int32_t kMaximum = std::numeric_limits<int32_t>::max();
    if (inNumberSteps < 2 || inValue == std::numeric_limits<int32_t>::min())
        return 0;
    if (inValue == kMaximum)
        return inNumberSteps - 1;
    // Halving before adding 2^30 moves the value to 0..2147483647 without overflow. With 4 steps a
    // step is 536870911 wide, so value 0 gives step 2. That width is rounded down, so values just
    // under the maximum give 4, which the clamp brings back to 3.
    const int32_t step = (inValue / 2 + 1073741824) / (kMaximum / inNumberSteps);
    return step < 0 ? 0 : (step > inNumberSteps - 1 ? inNumberSteps - 1 : step);
}

int32_t DM_SaturatingAdd(int32_t inValue, int64_t inAddend)
{
    // 64-bit limits keep the subtractions below from overflowing: 2147483640 leaves room for 7, so
    // adding 10 gives the maximum.
    constexpr int64_t kMinimum = std::numeric_limits<int32_t>::min();
    constexpr int64_t kMaximum = std::numeric_limits<int32_t>::max();
    // The 64-bit addend may itself lie at the edge of its range.
    if (inAddend > kMaximum - inValue)
        return static_cast<int32_t>(kMaximum);
    if (inAddend < kMinimum - inValue)
        return static_cast<int32_t>(kMinimum);
    return static_cast<int32_t>(inValue + inAddend);
}

Cmn_String DM_GetRackSlotName(int32_t inNthRackSlot)
{
    if (!Cmn_VERIFY(inNthRackSlot >= 1 && inNthRackSlot <= cMaxNumberRackEffects))
        return Cmn_String();
    Cmn_String name;
    // Counting from zero before dividing keeps slot 25 in rack 1 as "PI 1-25" and makes slot 26
    // "PI 2-1".
    name.Printf("PI %d-%d", (inNthRackSlot - 1) / kRackSlotsPerRack + 1,
                (inNthRackSlot - 1) % kRackSlotsPerRack + 1);
    return name;
}

bool DM_IsPickOffValidForStripType(DM_StripType inStrip, int32_t inPickOffPoint, bool inInsideStrip)
{
    switch (inStrip.GetType())
    {
    case eStripType_Input_MicLine:
        return inPickOffPoint >= 0 && inPickOffPoint <= 2;
    case eStripType_Input_FXReturn:
        return inPickOffPoint == 0 || inPickOffPoint == 2;
    case eStripType_Output_Aux:
    case eStripType_Output_Group:
    case eStripType_Output_Matrix:
    case eStripType_Output_ZK:
    case eStripType_Output_LCR:
        if (inInsideStrip)
            return inPickOffPoint == 0 || inPickOffPoint == 3 || inPickOffPoint == 4;
        return inPickOffPoint == 5;
    default:
        return Cmn_VERIFY(false);
    }
}
