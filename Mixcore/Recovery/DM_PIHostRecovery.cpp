/*
 * Runs the recovery as a state machine over the rack state, the route-around and the user's
 * answers. Step reads the rack state once and StepIn acts on it according to the current state;
 * the answer methods leave the states that wait for the user. Questions are put by opening alert
 * properties of the console, while the rack and the engine are reached through the services
 * object. SetState also keeps the event registration in line with the state, so a direct write to
 * mState would break that link.
 */
#include "Mixcore/Recovery/DM_PIHostRecovery.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Registry.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Engine/FX_Interface.h"

namespace
{
DM_PIHostRecovery* sInstance = nullptr;

// The user's second button: the answer that begins the route-around.
constexpr const char* kAutoAnswerPreference = "Auto Backup Mode Exit Choice";

// Either state counts as a death once a recovery is under way; the idle state is stricter.
bool HasDied(EFX_RackState inState)
{
    return inState == eFX_RackState_PaliskConnectionLost || inState == eFX_RackState_PaliskDied;
}

// The rack runs (or is coming up) again.
bool IsRunningAgain(EFX_RackState inState)
{
    return FX_IsRackWorking(inState) || inState == eFX_RackState_PaliskConstructing ||
           inState == eFX_RackState_PaliskReconnecting;
}
} // namespace

DM_PIHostRecovery::DM_PIHostRecovery(DM_SharedConsole& inConsole,
                                     DM_IF_PIHostRecoveryServices& inServices)
    : mConsole(inConsole), mServices(inServices)
{
    if (DM_SharedConsole::GetConsole() == nullptr)
        Cmn_Assert::FailedVerify("gConsole", __FILE__, __LINE__);
    if (gFXRack == nullptr)
        Cmn_Assert::FailedVerify("gFXRack", __FILE__, __LINE__);
    // The done flag and the alerts live outside this object, so values from earlier use are
    // cleared before the first step.
    mServices.ResetRouteAroundDone();
    ClearAlerts();
    sInstance = this;
}

DM_PIHostRecovery::~DM_PIHostRecovery()
{
    if (mRegistered && gIF_EventManager)
        gIF_EventManager->UnregisterHandler(this);
    // A newer instance may have taken the place, and it must stay reachable.
    if (sInstance == this)
        sInstance = nullptr;
}

DM_PIHostRecovery* DM_PIHostRecovery::GetInstance()
{
    return sInstance;
}

DM_AlertControlProperty& DM_PIHostRecovery::Alert(int32_t inNth)
{
    return DM_PlugInHostRecoveryAlert(mConsole, inNth);
}

void DM_PIHostRecovery::ShowAlert(int32_t inNth, bool inShow)
{
    Alert(inNth).RequestSetValue(inShow ? eAlertControl_OpenUnlessMinimized : eAlertControl_Close);
}

void DM_PIHostRecovery::ClearAlerts()
{
    for (int32_t nth : {2, 3, 5, 4, 1})
        ShowAlert(nth, false);
}

void DM_PIHostRecovery::SetState(EPIHostRecoveryState inState)
{
    mState = inState;
    // Only these two states wait for the engine's event. Comparing with mRegistered keeps the
    // handler from being registered or removed twice. Without an event manager the state still
    // changes, but completion is noticed only when something else calls Step.
    const bool wanted = inState == ePIHostRecoveryState_RoutingAround ||
                        inState == ePIHostRecoveryState_UnRoutingAround;
    if (wanted == mRegistered || !gIF_EventManager)
        return;
    mRegistered = wanted;
    if (wanted)
        gIF_EventManager->RegisterHandler(this);
    else
        gIF_EventManager->UnregisterHandler(this);
}

void DM_PIHostRecovery::BeginRecovery(bool inAfterReconnection)
{
    // Closing all alerts first leaves just the new question open, whatever was showing before.
    ClearAlerts();
    const int32_t shown = inAfterReconnection ? 2 : 3;
    ShowAlert(shown, true);
    if (mState != ePIHostRecoveryState_AwaitingUserToBeginRouteAround)
        SetState(ePIHostRecoveryState_AwaitingUserToBeginRouteAround);
    // Stays false until the route-around is done or Reset runs.
    mAlertsCleared = false;
    mServices.SetPlugInHostDown(true);
    if (Cmn_InTestMode())
        AnswerInTestMode(shown);
}

void DM_PIHostRecovery::AnswerInTestMode(int32_t inShownAlert)
{
    int32_t choice = 0;
    // A missing, zero or negative preference leaves the question to the user. A choice of 1
    // answers once, as it is written back to 0 below; a higher one answers every time.
    if (!Cmn_Preferences::Registry.Read(kAutoAnswerPreference, choice) || choice <= 0)
        return;
    Cmn_Trace("Auto-restart Rack after crash triggered by registry preference.\n");
    Alert(inShownAlert).RequestSetValue(eAlertControl_RightButton);
    if (choice == 1)
        Cmn_Preferences::Registry.Write(kAutoAnswerPreference, int32_t(0));
}

void DM_PIHostRecovery::BeginRouteAround()
{
    if (mState != ePIHostRecoveryState_AwaitingUserToBeginRouteAround)
    {
        Cmn_Assert::FailedVerify("mState == ePIHostRecoveryState_AwaitingUserToBeginRouteAround",
                                 __FILE__, __LINE__);
        return;
    }
    // The old done flag is cleared and the handler registered before the engine is asked, so an
    // earlier completion is not mistaken for this one.
    mServices.ResetRouteAroundDone();
    SetState(ePIHostRecoveryState_RoutingAround);
    mServices.SetRouteAround(true);
}

void DM_PIHostRecovery::StartPlugInHostAgain()
{
    if (mState != ePIHostRecoveryState_AwaitingUserToStartPHAgain)
    {
        Cmn_Assert::FailedVerify("mState == ePIHostRecoveryState_AwaitingUserToStartPHAgain",
                                 __FILE__, __LINE__);
        return;
    }
    TakeRackDown();
    // Set before the rack goes on, so that the rack states that follow are judged as a restart.
    SetState(ePIHostRecoveryState_Restarting);
    BringRackUp();
}

void DM_PIHostRecovery::BeginUnRouteAround()
{
    if (mState != ePIHostRecoveryState_AwaitingUserToBeginUnRouteAround)
    {
        Cmn_Assert::FailedVerify("mState == ePIHostRecoveryState_AwaitingUserToBeginUnRouteAround",
                                 __FILE__, __LINE__);
        return;
    }
    // Same order as in BeginRouteAround, for the same reason: the flag serves both directions.
    mServices.ResetRouteAroundDone();
    SetState(ePIHostRecoveryState_UnRoutingAround);
    mServices.SetRouteAround(false);
}

void DM_PIHostRecovery::Reset()
{
    SetState(ePIHostRecoveryState_Idle);
    mServices.ResetRouteAroundDone();
    mAlertsCleared = true;
    ClearAlerts();
}

void DM_PIHostRecovery::Step()
{
    // A Step called while another is at work returns at once, so StepIn is not entered again
    // halfway through a transition.
    if (mStepping)
        return;
    mStepping = true;
    StepIn(mServices.GetRackState());
    mStepping = false;
}

void DM_PIHostRecovery::KeepRackDown(EFX_RackState inRackState)
{
    // Constructing and reconnecting count as running here, so the rack is stopped while still
    // coming up.
    if (!IsRunningAgain(inRackState))
        return;
    Cmn_Trace("Palisk isn't supposed to be running: Turning off the rack! (%d/%d)\n",
              static_cast<int32_t>(inRackState), static_cast<int32_t>(mState));
    TakeRackDown();
}

void DM_PIHostRecovery::ShowNotBroughtBack()
{
    TakeRackDown();
    const int32_t left = mServices.GetNumberPlugInsToRestore();
    if (left < 1)
        ShowAlert(4, true);
    else
    {
        // The count is stored before alert 5 opens, so the number is in place when the alert
        // appears.
        DM_PlugInProblemEffect(mConsole).SetValue(static_cast<uint32_t>(left));
        ShowAlert(5, true);
    }
    SetState(ePIHostRecoveryState_AwaitingUserToStartPHAgain);
}

void DM_PIHostRecovery::StepIn(EFX_RackState inRackState)
{
    switch (mState)
    {
    case ePIHostRecoveryState_Idle:
        // A lost connection alone starts nothing: only a host that died is recovered.
        if (inRackState == eFX_RackState_PaliskDied)
            BeginRecovery(false);
        break;
    case ePIHostRecoveryState_AwaitingUserToBeginRouteAround:
        KeepRackDown(inRackState);
        break;
    case ePIHostRecoveryState_RoutingAround:
        KeepRackDown(inRackState);
        // Until the engine reports completion the rack is kept off; the restart must not begin
        // while audio is still being rerouted.
        if (!mServices.IsRouteAroundDone())
            break;
        mServices.SetPlugInHostDown(false);
        mAlertsCleared = true;
        // Cleared so that the later undo does not find this completion and end at once.
        mServices.ResetRouteAroundDone();
        SetState(ePIHostRecoveryState_Restarting);
        TakeRackDown();
        BringRackUp();
        break;
    case ePIHostRecoveryState_Restarting:
        // A rack that neither works nor has died, for instance one that is off, is simply waited
        // for.
        if (!FX_IsRackWorking(inRackState))
        {
            if (HasDied(inRackState))
            {
                ShowAlert(4, true);
                TakeRackDown();
                SetState(ePIHostRecoveryState_AwaitingUserToStartPHAgain);
            }
            break;
        }
        SetState(ePIHostRecoveryState_RackActive);
        // A rack that is ready at first sight is handled in the same step rather than left for a
        // later rack change. The call goes to StepIn because Step would return on its guard.
        if (inRackState == eFX_RackState_Ready)
            StepIn(inRackState);
        break;
    case ePIHostRecoveryState_RackActive:
        // A working rack that is not yet ready changes nothing here.
        if (inRackState == eFX_RackState_Ready)
        {
            ShowAlert(1, true);
            SetState(ePIHostRecoveryState_AwaitingUserToBeginUnRouteAround);
        }
        else if (HasDied(inRackState))
            ShowNotBroughtBack();
        break;
    case ePIHostRecoveryState_AwaitingUserToBeginUnRouteAround:
        if (HasDied(inRackState))
        {
            ShowAlert(1, false);
            ShowAlert(4, true);
            TakeRackDown();
            SetState(ePIHostRecoveryState_AwaitingUserToStartPHAgain);
        }
        else if (inRackState == eFX_RackState_Off)
        {
            // The question is withdrawn, since there is no ready rack to return to. The rack is
            // not switched on here; the recovery resumes from Restarting once it works again.
            ShowAlert(1, false);
            SetState(ePIHostRecoveryState_Restarting);
        }
        break;
    case ePIHostRecoveryState_UnRoutingAround:
        if (!mServices.IsRouteAroundDone())
            break;
        // Reset comes first: BeginRecovery sets its own state and alert, which a later Reset would
        // wipe out.
        Reset();
        if (HasDied(inRackState))
            BeginRecovery(false);
        else if (inRackState == eFX_RackState_Off)
            BringRackUp();
        else
            Cmn_Trace("Plugin Host recovery Complete! All effects should be good now!\n");
        break;
    default:
        Cmn_Assert::FailedVerify("false", __FILE__, __LINE__);
    }
}
