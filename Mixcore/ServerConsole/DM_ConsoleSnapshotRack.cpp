/*
 * Passes a recalled plug-in on in two ways: patch and in-circuit flag as requests on the console's
 * slot record, settings directly to the global effect rack. The object registers itself in sRack
 * while it lives.
 */
#include "Mixcore/ServerConsole/DM_ConsoleSnapshotRack.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Engine/FX_Interface.h"

DM_ConsoleSnapshotRack::DM_ConsoleSnapshotRack(DM_SharedConsole& inConsole) : mConsole(inConsole)
{
    sRack = this;
}

DM_ConsoleSnapshotRack::~DM_ConsoleSnapshotRack()
{
    // A rack made later may have replaced this one in sRack; that registration must survive this
    // destructor.
    if (sRack == this)
        sRack = nullptr;
}

bool DM_ConsoleSnapshotRack::IsPatchValidForRackPos(DM_EffectPatch inPatch, int32_t inRackPos) const
{
    return inPatch.IsValidForRackPos(inRackPos);
}

void DM_ConsoleSnapshotRack::SetRackSlot(int32_t inRackPos, bool inIsInCircuit,
                                         DM_EffectPatch inPatch)
{
    if (!Cmn_VERIFY(inRackPos >= 1 && inRackPos <= cMaxNumberRackEffects))
        return;
    // Positions count from 1, the array from 0: position 1 is mRackSlots[0].
    DM_RackSlot& slot = mConsole.mRackSlots[inRackPos - 1];
    slot.mInCircuit.RequestSetValue(inIsInCircuit);
    slot.mEffectPatch.RequestSetValue(inPatch);
}

void DM_ConsoleSnapshotRack::LoadRackSlotSettings(int32_t inRackPos,
                                                  const FX_EffectSetting& inSettings)
{
    if (Cmn_VERIFY(gFXRack != nullptr))
        gFXRack->SetEffectSetting(inRackPos, inSettings, false);
}
