// The link records of the effect rack's slots and of the graphic EQs. The rack routing table
// itself (each slot's inputs, outputs and side chain in channel DSP 0's image) comes with the
// rack's effect types, port slots and slot states.
#pragma once

#include "Mixcore/Link/CME_ImagePositions.h"
#include "Mixcore/Public/Vocabulary/DM_EffectPatch.h"

#include <cstdint>

// The link of one rack slot to the strips it serves.
class CRackSlotLink
{
public:
    CRackSlotLink() = default;

    bool GetActive() const { return mActive; }

    uint32_t mOwningStrip = 0;
    bool mOutputsToOwner = false;
    bool mOutputsToNumberedOutputs = false;
    bool mInputAttached = false;
    DM_EffectPatch mLastPatch;
    int32_t mRackIndex = 0;

private:
    bool mActive = false;
};

// The graphic-EQ link record of the inform behaviours.
struct CGEQLink
{
    uint32_t mWords[3] = {0, 0, 0};
};
