/*
 * Supplies the fixed card defaults of a stage rack and a stage I/O hub, turns raw peripheral
 * values into slot words and folds five slot words into one summary word.
 */
#include "Mixcore/Public/Vocabulary/DM_StageHub.h"

#include "Mixcore/Public/Vocabulary/DM_PatchBayIO.h"

void DM_StageModules::InitStandAloneDefaults()
{
    static constexpr int32_t kCards[PStageRackCards::kNumberCards] = {1, 1, 1, 1, 1, 1,
                                                                      2, 0, 0, 0, 0, 0};
    for (int32_t i = 0; i < PStageRackCards::kNumberCards; ++i)
        mCards[i] = kCards[i];
}

void DM_StageHubCards::InitDefaults()
{
    static constexpr int32_t kCards[PBrel48Cards::kNumberCards] = {
        eStageIOCard_AnalogInput16, eStageIOCard_AnalogInput16, eStageIOCard_AnalogInput16,
        eStageIOCard_AnalogOutput16, eStageIOCard_None};
    for (int32_t i = 0; i < PBrel48Cards::kNumberCards; ++i)
        mCards[i] = kCards[i];
}

uint32_t DM_StageHubSlotFromPeripheralValue(uint32_t inRawValue)
{
    // The unusable test runs before the empty test, so 0xAF gives 3, not 5.
    const uint32_t high = (inRawValue >> 4) & 0xF;
    const uint32_t low = inRawValue & 0xF;
    if (high == 10 || high == 13 || high == 14 || low == 14)
        return eStageHubSlot_Unusable;
    if (low == 15)
        return eStageHubSlot_Empty;
    // Bit 0 stays and bit 3 moves down to bit 1: 0x08 gives 2.
    return (inRawValue & 1) | ((inRawValue >> 3) & 1) << 1;
}

void DM_StageHubSummaryWord(const SBrel48SlotConnections& inSlots, uint32_t& outWord)
{
    // A first slot of 2 and a further slot of 5 give 3.
    uint32_t low = inSlots.mSlots[0] & 7;
    for (int32_t slot = 1; slot < 5; ++slot)
        low |= inSlots.mSlots[slot] & 1;
    outWord = (outWord & ~7u) | low;
}
