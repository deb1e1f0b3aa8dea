// One slot of the plug-in rack: what the effect rack reports about the plug-in in it and how the
// user switched and patched it. The console holds one record per slot in its shared block, in slot
// order, so a slot's number is its place in that array plus 1 and the record holds properties only.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"

#include <cstdint>

class DM_RackSlot
{
public:
    DM_RackSlot();

    // 0 for an empty slot, else the 1-based place of the plug-in's type in the effect-type list.
    DM_Property<int32_t> mEffectType;
    // The switch the user turns; the rack is told through its set-value behaviour.
    DM_Property<bool> mUserActive;
    // Not bypassed, as the rack reports it; recalled by snapshots, hence previewable.
    DM_Property<bool> mInCircuit;
    DM_Property<EFX_EffectState> mActiveState;
    // Where the plug-in's inputs come from and its outputs go; recalled by snapshots.
    DM_Property<DM_EffectPatch> mEffectPatch;
    // The plug-in's side-chain source.
    DM_Property<DM_ExternalSource> mExternalSource;
};
