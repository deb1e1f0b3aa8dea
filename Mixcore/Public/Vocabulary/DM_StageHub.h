// The cards of the stage: the twelve card words of a stage rack, the five of a stage I/O hub and
// the hub's slot words as the hub reports them. Their defaults stand in for the hardware when the
// console runs stand-alone.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_EngineValueTypes.h"

#include <cstdint>

// The card words of a stage rack.
struct DM_StageModules : SStageCards<PStageRackCards>
{
    // Six analog input cards, one analog output card, five empty slots.
    void InitStandAloneDefaults();
};

// The card words of a stage I/O hub.
struct DM_StageHubCards : SStageCards<PBrel48Cards>
{
    // Three 16-channel analog input cards, one 16-channel analog output card, an empty slot.
    void InitDefaults();
};

// Slot words of a stage I/O hub.
enum EStageHubSlot : uint32_t
{
    eStageHubSlot_Unusable = 3,
    eStageHubSlot_Empty = 5,
};

// The slot word of a raw peripheral value that the hub reports for one slot.
uint32_t DM_StageHubSlotFromPeripheralValue(uint32_t inRawValue);

// Builds the low three bits of outWord from the five slot words: bits 0-2 of the first slot,
// then bit 0 of each further slot ORed into bit 0. The other bits of outWord stay.
void DM_StageHubSummaryWord(const SBrel48SlotConnections& inSlots, uint32_t& outWord);
