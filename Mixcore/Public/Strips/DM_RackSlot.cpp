#include "Mixcore/Public/Strips/DM_RackSlot.h"

DM_RackSlot::DM_RackSlot()
{
    mEffectType.SetStoredValue(0);
    mUserActive.SetStoredValue(true);
    mInCircuit.SetStoredValue(true);
    mActiveState.SetStoredValue(static_cast<EFX_EffectState>(0));
    // The console builds the slots outside its previewable members; these two take part in
    // snapshot preview all the same.
    mInCircuit.MakePreviewable();
    mEffectPatch.MakePreviewable();
}
