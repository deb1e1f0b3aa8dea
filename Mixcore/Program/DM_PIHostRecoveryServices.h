// The plug-in host recovery's services in the running program: the effect rack through the
// effect side, the rack's view of the mix engine (whose frozen view is the link's
// plug-in-host-down flag) and the mix-engine manager's route-around.
#pragma once

#include "Mixcore/Recovery/DM_PIHostRecovery.h"

class CME_Manager;
class FX_IF_EffectManager;
class FX_IF_RackHardware;

class DM_PIHostRecoveryServices : public DM_IF_PIHostRecoveryServices
{
public:
    DM_PIHostRecoveryServices(FX_IF_EffectManager& inEffects, FX_IF_RackHardware& inRackHardware,
                              CME_Manager& inManager)
        : mEffects(inEffects), mRackHardware(inRackHardware), mManager(inManager)
    {
    }

    EFX_RackState GetRackState() override;
    void SetRackOn(bool inOn) override;
    int32_t GetNumberPlugInsToRestore() override;
    void SetPlugInHostDown(bool inDown) override;
    void SetRouteAround(bool inOn) override;
    void ResetRouteAroundDone() override;
    bool IsRouteAroundDone() override;
    Plt_Waitable GetRouteAroundDoneWaitable() override;

private:
    FX_IF_EffectManager& mEffects;
    FX_IF_RackHardware& mRackHardware;
    CME_Manager& mManager;
};
