// The routing of the effect rack's 100 slots as the channel DSPs see it: inputs, outputs and
// side chain of each slot as FX send and return indexes, kept in channel DSP 0's image.
#pragma once

#include "Mixcore/Link/CME_ImagePositions.h"
#include "Mixcore/Public/Vocabulary/DM_EffectPatch.h"

#include <cstdint>

// Its operations and CRackSlotLink::SetActive are not defined yet: they wait for the effect
// rack's types, TDM port slots and slot states.
class CRackRoutingTable
{
public:
    CRackRoutingTable();

    // Normal start: every record's defaults, sent as one block. Reconnect: read back.
    void ResetRackRoutingTable();
    void ReadRackRoutingTable();

    int32_t GetRackSlotDelay(int32_t inRackIndex) const;
    bool GetRackSlotSideChain(int32_t inRackIndex) const;
    int32_t GetRackNumInputs(int32_t inRackIndex);
    int32_t GetRackNumOutputs(int32_t inRackIndex);
    // 549 for none.
    int32_t GetRackInputCode(int32_t inRackIndex, int32_t inPortIndex);
    // -1 for none.
    int32_t GetRackOutputCode(int32_t inRackIndex, int32_t inPortIndex);
    int32_t GetRackSideChainCode(int32_t inRackIndex);
    bool GetRackActive(int32_t inRackIndex);
    void RefreshRackSlot(int32_t inRackIndex);

    int32_t GetNumberFXSendsLeft() const { return mNumberFXSendsLeft; }
    static uint32_t GetRecordAddress(int32_t inRackIndex);

private:
    int32_t mNumberFXSendsLeft = 0;
};

CRackRoutingTable& GetRackRoutingTable();

// The link of one rack slot to the strips it serves.
class CRackSlotLink
{
public:
    CRackSlotLink() = default;

    bool GetActive() const { return mActive; }
    // Refreshes the slot in the rack routing table when set.
    void SetActive(bool inActive);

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
