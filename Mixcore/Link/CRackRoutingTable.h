// The effect rack on the mix engine: the rack routing table in channel DSP 0's image (one record
// of 168 bits per rack slot: its side-chain send, port counts, active flag, and each port's send or
// return index), kept in step with the effect rack as its fields are read; and the link record of
// each rack slot (the strips it serves). While the rack's view is frozen (a lost plug-in host, a
// reconnect) the table gives what the DSP holds and is not refreshed.
#pragma once

#include "Mixcore/Link/CME_ImagePositions.h"
#include "Mixcore/Public/Vocabulary/DM_EffectPatch.h"

#include <cstdint>

class CRackRoutingTable
{
public:
    // Every record at its defaults in the local copy, then the whole table sent.
    void ResetRackRoutingTable();
    // The whole table fetched from the DSP (after a reconnect).
    void ReadRackRoutingTable();

    // inRack: the rack index 0-99 (rack slot inRack + 1); inPort 0-7. Each getter takes the
    // effect rack's current value and writes it into the table when it differs, unless frozen.
    int32_t GetRackNumInputs(int32_t inRack);
    int32_t GetRackNumOutputs(int32_t inRack);
    // The TDM destination feeding an input port (549: none), the source code an output port
    // returns (-1: none), the side chain's destination (-1: none).
    int32_t GetRackInputCode(int32_t inRack, int32_t inPort);
    int32_t GetRackOutputCode(int32_t inRack, int32_t inPort);
    int32_t GetRackSideChainCode(int32_t inRack);
    bool GetRackActive(int32_t inRack);
    // Whether the slot's plug-in takes a side chain (straight from the rack).
    bool GetRackSlotSideChain(int32_t inRack) const;
    // Port counts, ports and side chain of an active slot taken from the rack.
    void RefreshRackSlot(int32_t inRack);
};

CRackRoutingTable& GetRackRoutingTable();

// The rack's view frozen: the table and the rack-effect behaviours change nothing.
bool GetFXRackShadowFrozen();
void StoreFXRackShadowFrozen(bool inFrozen);

// The link of one rack slot to the strips it serves.
class CRackSlotLink
{
public:
    bool GetActive() const { return mActive; }
    // Stores the flag; an active slot's routing record is refreshed from the rack.
    void SetActive(bool inActive);

    uint32_t mOwningStrip = 0; // the strip type's word of the owner; 0 none
    bool mOutputsToOwner = false;
    bool mOutputsToNumberedOutputs = false;
    bool mInputAttached = false;
    DM_EffectPatch mLastPatch;
    // The output count the last routing of the outputs used, for its undoing.
    int32_t mLastOutputCount = 0;
    int32_t mRackIndex = 0;

private:
    bool mActive = false;
};

// The record of rack index 0-99 (out of range: reported, the first record).
CRackSlotLink& GetRackSlotLink(int32_t inRackIndex);
