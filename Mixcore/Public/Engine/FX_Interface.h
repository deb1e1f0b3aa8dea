// What the data model asks of its effect rack, reached through the process-wide rack pointer.
#pragma once

#include "Mixcore/Public/Engine/FX_EffectTypeID.h"

#include <cstdint>

class FX_EffectSetting;

// What the mix engine's rack routing table takes from one rack position: whether a plug-in type is
// placed there and the slot's state (0: ready), the type's port counts, whether it takes a side
// chain, and the TDM slots of the slot's ports (-1 where a port holds none).
struct FX_RackSlotRouting
{
    static constexpr int32_t cMaxPorts = 8;

    bool mPlaced = false;
    int32_t mState = -1;
    int32_t mNumberInputs = 0;
    int32_t mNumberOutputs = 0;
    bool mSupportsSideChain = false;
    int32_t mInputSlots[cMaxPorts] = {-1, -1, -1, -1, -1, -1, -1, -1};
    int32_t mOutputSlots[cMaxPorts] = {-1, -1, -1, -1, -1, -1, -1, -1};
    int32_t mSideChainSlot = -1;
};

class FX_IF_Rack
{
public:
    virtual ~FX_IF_Rack() = default;

    // Sets the hold flag and answers its previous state. While it is set the rack records the
    // effect changes asked of it instead of sending them to the plug-in host; a new rack starts
    // held.
    virtual bool HoldUpdates() = 0;
    // Clears the hold flag, then sends what was recorded meanwhile.
    virtual void ReleaseUpdates() = 0;
    // The free TDM ports for plug-in inputs (effect sends) and for plug-in outputs.
    virtual int32_t GetNumberFreeInputPorts() const = 0;
    virtual int32_t GetNumberFreeOutputPorts() const = 0;
    // The processing delay in samples of the plug-in in rack position 1..100; false when the
    // slot is empty or bypassed.
    virtual bool GetActivePlugInDelay(int32_t inRackPos, int32_t& outDelay) const = 0;
    // Asks the plug-in host to renew its console window.
    virtual void ResetPlugInHostConsole() = 0;
    // Shows or hides the plug-in window of the effect being displayed.
    virtual void ShowPlugInWindow(bool inShow) = 0;
    // Whether the plug-in host shows its window with the plug-in of rack position 1..100 in it, as
    // the host last reported (false outside the rack).
    virtual bool HasPlugInWindow(int32_t inRackPos) const = 0;
    // An empty setting, which the caller owns, to be filled as a chunk of the rack's format.
    virtual FX_EffectSetting* NewEffectSetting() const = 0;
    // A copy of the settings of the plug-in in rack position 1..100, which the caller owns; null
    // when the rack holds no plug-in there.
    virtual FX_EffectSetting* CopyEffectSetting(int32_t inRackPos) const = 0;
    // Gives the plug-in in rack position 1..100 the settings; inSecondVariant as the rack's
    // second paste variant. False when no plug-in there took them.
    virtual bool SetEffectSetting(int32_t inRackPos, const FX_EffectSetting& inSetting,
                                  bool inSecondVariant) = 0;
    // The plug-in in rack position 1..100 (0 none) that the control surface's dynamics section
    // edits, as its compressor (true) or its gate; false when the plug-in host was not told.
    virtual bool SetTargetEffect(int32_t inRackPos, bool inCompressor) = 0;
    // The routing of rack position 1..100 as it stands; a position outside is reported and gives
    // an empty slot.
    virtual FX_RackSlotRouting GetSlotRouting(int32_t inRackPos) const = 0;
    // Whether a side-chain source feeds the plug-in in rack position 1..100.
    virtual void SetSideChainSourceSet(int32_t inRackPos, bool inSet) = 0;
    // The control surface's type (1 to 3), which the plug-in host is told when it changed.
    virtual void SetControlSurfaceType(int32_t inType) = 0;
    // The tempo in beats per minute (0 with tap tempo off), passed to a connected plug-in host.
    virtual void SetTempo(float inBeatsPerMinute) = 0;
    // The user's switch of the plug-in in rack position 1..100, and its bypass; the rack reports
    // the state that results.
    virtual void SetActive(int32_t inRackPos, bool inActive) = 0;
    virtual void SetBypass(int32_t inRackPos, bool inBypass) = 0;
    // Tells the plug-in host that DSP inDSP (from 1; 0: every DSP) of effect card inCard (from 1)
    // is reserved for the console, or free again. A card that does not exist is passed over.
    virtual void ReserveCardDSPs(bool inReserve, int32_t inCard, int32_t inDSP) = 0;
    // The type of the plug-in the console wants in rack position 1..100, all zero for none.
    virtual FX_EffectTypeID GetEffectTypeID(int32_t inRackPos) const = 0;
    // Puts the type into rack position 1..100 (all zero empties it); false when it was refused.
    virtual bool SetEffectTypeID(int32_t inRackPos, const FX_EffectTypeID& inID) = 0;
    // The plug-in window shows the editor of rack position 1..100; 0 shows none.
    virtual void ShowEffectEditor(int32_t inRackPos) = 0;
};

// The console model reads the rack through the interface the rest of the data model uses.
using IFX_Rack = FX_IF_Rack;

// Null until the effect manager has created the rack.
extern FX_IF_Rack* gFXRack;

// Holds the rack's updates for its lifetime. Only the scope that turned the hold on turns it off,
// so scopes nest and one begun while the rack is already held leaves it held.
class FX_RackHoldScope
{
public:
    FX_RackHoldScope();
    ~FX_RackHoldScope();
    FX_RackHoldScope(const FX_RackHoldScope&) = delete;
    FX_RackHoldScope& operator=(const FX_RackHoldScope&) = delete;

private:
    // Also set when there was no rack, so that the end releases nothing.
    bool mAlreadyHeld = true;
};
