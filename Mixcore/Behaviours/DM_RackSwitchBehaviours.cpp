/*
 * Guards the rack's on switch during a plug-in host recovery and turns the answers to the
 * recovery's alerts into its next step. Both behaviours look up the recovery on each request and
 * do without it when there is none.
 */
#include "Mixcore/Behaviours/DM_RackSwitchBehaviours.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Clients/DM_ClientRequestPipes.h"
#include "Mixcore/FXMgr/FX_IF_EffectManager.h"
#include "Mixcore/Recovery/DM_PIHostRecovery.h"

bool DM_SetRackOnValueBehavior::SetRequestedValue(DM_Property<bool>*, const bool* inValue)
{
    // Only switching on is held back; a request to switch off skips the state test even in the
    // middle of a recovery.
    if (const DM_PIHostRecovery* recovery = DM_PIHostRecovery::GetInstance(); recovery && *inValue)
    {
        const EPIHostRecoveryState state = recovery->GetState();
        if (state != ePIHostRecoveryState_Idle && state != ePIHostRecoveryState_Restarting &&
            state != ePIHostRecoveryState_RackActive &&
            state != ePIHostRecoveryState_UnRoutingAround)
            return false;
    }
    return DM_SetRackOn(FX_GetEffectManager(), *inValue);
}

bool DM_RackAlertInterpreter::SetRequestedValue(DM_Property<EAlertControl>* inProperty,
                                                const EAlertControl* inValue)
{
    DM_PIHostRecovery* recovery = DM_PIHostRecovery::GetInstance();
    if (!recovery ||
        (*inValue != eAlertControl_LeftButton && *inValue != eAlertControl_RightButton))
        return inProperty->SetValue(*inValue);
    switch (*inValue == eAlertControl_LeftButton ? mFirstButton : mSecondButton)
    {
    case eAction_BeginRouteAround:
        recovery->BeginRouteAround();
        break;
    case eAction_StartPlugInHostAgain:
        recovery->StartPlugInHostAgain();
        break;
    case eAction_BeginUnRouteAround:
        recovery->BeginUnRouteAround();
        break;
    // Dismissing minimizes the alert and returns at once, while the recovery steps, and an unknown
    // action after its report, go on to close it.
    case eAction_Dismiss:
        return inProperty->SetValue(eAlertControl_Minimize);
    default:
        Cmn_Assert::FailedVerify("false", __FILE__, __LINE__);
    }
    return inProperty->SetValue(eAlertControl_Close);
}
