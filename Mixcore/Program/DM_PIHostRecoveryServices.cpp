/*
 * Each call is forwarded to the effect side, the rack hardware or the engine manager, with no
 * state kept here beyond the three references. The rack is looked up anew on every query, so a
 * missing rack reads as off with nothing to restore.
 */
#include "Mixcore/Program/DM_PIHostRecoveryServices.h"

#include "Mixcore/Clients/DM_ClientRequestPipes.h"
#include "Mixcore/FXMgr/FX_IF_EffectManager.h"
#include "Mixcore/FXMgr/FX_Rack.h"
#include "Mixcore/MixEngine/Source/CME_Manager.h"

EFX_RackState DM_PIHostRecoveryServices::GetRackState()
{
    const FX_Rack* rack = mEffects.GetRack();
    return rack ? rack->GetRackState() : eFX_RackState_Off;
}

void DM_PIHostRecoveryServices::SetRackOn(bool inOn)
{
    DM_SetRackOn(mEffects, inOn);
}

int32_t DM_PIHostRecoveryServices::GetNumberPlugInsToRestore()
{
    const FX_Rack* rack = mEffects.GetRack();
    return rack ? rack->GetNumberEffectsToRestore() : 0;
}

void DM_PIHostRecoveryServices::SetPlugInHostDown(bool inDown)
{
    // The flag passes unchanged: true freezes the shadow, false releases it.
    mRackHardware.SetFXRackShadowFrozen(inDown);
}

void DM_PIHostRecoveryServices::SetRouteAround(bool inOn)
{
    mManager.SetRouteAround(inOn);
}

void DM_PIHostRecoveryServices::ResetRouteAroundDone()
{
    mManager.ResetRouteAroundDone();
}

bool DM_PIHostRecoveryServices::IsRouteAroundDone()
{
    return mManager.IsRouteAroundDone();
}

Plt_Waitable DM_PIHostRecoveryServices::GetRouteAroundDoneWaitable()
{
    return mManager.GetRouteAroundDoneWaitable();
}
