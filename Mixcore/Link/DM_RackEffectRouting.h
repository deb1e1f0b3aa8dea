// The effect rack's plug-ins on the TDM bus: each active rack slot's inputs fed from the strip (a
// master's output, a strip's direct out) or the monitor bus its patch names, its outputs returned
// into a strip's input or onto numbered outputs, its side chain fed from its source, and, while
// the plug-in host is routed around, the returns fed straight from what feeds the plug-ins; and
// the behaviours on the rack slots' properties that keep this in step. Rack indexes are 0-99 (rack
// slot index + 1). A plug-in placed in a strip's insert slot is routed by that strip's insert
// chain, which these behaviours ask to route again.
#pragma once

#include "Mixcore/Link/DM_SidechainInforms.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ValueChangedBehavior.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ValueTypes.h"
#include "Mixcore/Public/Model/DM_StripType.h"
#include "Mixcore/Public/Vocabulary/DM_EffectPatch.h"
#include "Mixcore/Public/Vocabulary/DM_PatchBayIO.h"

#include <cstdint>

class DM_Strip;

// The rack effect's inputs fed from the strip's output (a master; the first half of a linked
// pair feeds two ports for the pair), or freed.
void RouteRackInputsFromStrip(const DM_Strip& inStrip, int32_t inRack, bool inConnect);
// The same from a strip output: kind 2 the strip's direct out, kind 3 the monitor bus (two
// ports).
void RouteRackInputsFromStripOutput(DM_StripType inStrip, int32_t inKind, int32_t inRack,
                                    bool inConnect);
// The effect's first inPorts outputs overriding the numbered outputs from inOutput on, or the
// overrides cleared; the outputs then written.
void RouteRackPortsToOutputs(DM_PatchBayIO inOutput, int32_t inRack, int32_t inPorts, bool inSet);

// The slot's input and outputs as its patch (online value) and its activity now ask.
void UpdateRackEffectRouting(int32_t inRack);
// Whether the slot is active (a plug-in placed and ready); on a change (or forced) the slot's
// record, side chain and routing follow.
void UpdateRackEffectActive(int32_t inRack, bool inForce);
void RerouteRackEffect(int32_t inRack);
// The returns fed around the plug-in host while the route-around bit is set, freed when it clears.
void UpdateFXSendRouting();
void RerouteAllRackEffects();
// Freezes or releases the rack's view; a release routes the FX sends and every slot again.
void SetFXRackShadowFrozen(bool inFrozen);

// On a rack slot's effect type, user-active switch and effect state: the slot's activity, then
// the strips' processing delays and the delay compensation again.
template <class T> class RackEffectActivityValueChanged final : public DM_ValueChangedBehavior<T>
{
public:
    explicit RackEffectActivityValueChanged(int32_t inRack) : mRack(inRack) {}
    void OnValueChanged(DM_Property<T>*, const T*) override;

private:
    int32_t mRack;
};
using RackEffectTypeValueChanged = RackEffectActivityValueChanged<int32_t>;
using RackEffectUserActiveValueChanged = RackEffectActivityValueChanged<bool>;
using RackEffectActiveStateValueChanged = RackEffectActivityValueChanged<EFX_EffectState>;

// On a rack slot's in-circuit flag: the slot's activity only.
class RackEffectIsInCircuitValueChanged final : public DM_ValueChangedBehavior<bool>
{
public:
    explicit RackEffectIsInCircuitValueChanged(int32_t inRack) : mRack(inRack) {}
    void OnValueChanged(DM_Property<bool>*, const bool*) override;

private:
    int32_t mRack;
};

// On a rack slot's patch: the slot routed again, then both dirty flags.
class RackEffectPatchValueChanged final : public DM_ValueChangedBehavior<DM_EffectPatch>
{
public:
    explicit RackEffectPatchValueChanged(int32_t inRack) : mRack(inRack) {}
    void OnValueChanged(DM_Property<DM_EffectPatch>*, const DM_EffectPatch*) override;

private:
    int32_t mRack;
};

// On a rack slot's side-chain source: the rack told whether a source is set, and the source
// routed to the slot's side-chain destination while the slot is active.
class PlugInSideChainInformMixEngine final : public ExternalSourceInformMixEngine
{
public:
    PlugInSideChainInformMixEngine(DM_Property<DM_ExternalSource>& inSource, int32_t inRack)
        : ExternalSourceInformMixEngine(inSource), mRack(inRack)
    {
    }

protected:
    void RouteSource(int32_t inValue, int32_t inTDMSource) override;

private:
    int32_t mRack;
};
