// The plug-in host recovery: when the plug-in host dies, the audio through the rack must not stop.
// The recovery asks the user (through five alert properties of the console) whether to route the
// audio around the plug-ins, has the mix engine do it, restarts the host, waits until the rack is
// ready again, asks whether to put the plug-ins back and has the engine undo the route-around.
//
// It is driven by the rack-state changes the rack listener hands it and by the mix engine's
// "route-around done" event, which it waits on through the event manager only while a route-around
// is under way (states 2 and 6). Everything runs on the data model's event-manager thread.
#pragma once

#include "LSCmn/Cmn_EventManager.h"
#include "Mixcore/FXMgr/FX_RackTypes.h"

#include <cstdint>

class DM_AlertControlProperty;
class DM_SharedConsole;

enum EPIHostRecoveryState : int32_t
{
    ePIHostRecoveryState_Idle = 0,
    ePIHostRecoveryState_AwaitingUserToBeginRouteAround = 1,
    ePIHostRecoveryState_RoutingAround = 2,
    ePIHostRecoveryState_Restarting = 3,
    ePIHostRecoveryState_RackActive = 4,
    ePIHostRecoveryState_AwaitingUserToBeginUnRouteAround = 5,
    ePIHostRecoveryState_UnRoutingAround = 6,
    ePIHostRecoveryState_AwaitingUserToStartPHAgain = 7,
};

// What the recovery works with: the rack (its state, its switch, what it still has to rebuild),
// the mix-engine link's plug-in-host-down flag and the engine's route-around.
class DM_IF_PIHostRecoveryServices
{
public:
    virtual ~DM_IF_PIHostRecoveryServices() = default;
    virtual EFX_RackState GetRackState() = 0;
    // Switches the rack and stores what results in the console's rack-on switch.
    virtual void SetRackOn(bool inOn) = 0;
    // The plug-ins the console wants that the rack has not brought back.
    virtual int32_t GetNumberPlugInsToRestore() = 0;
    // True freezes the link's view of the rack; false releases it and routes the rack again.
    virtual void SetPlugInHostDown(bool inDown) = 0;
    virtual void SetRouteAround(bool inOn) = 0;
    virtual void ResetRouteAroundDone() = 0;
    virtual bool IsRouteAroundDone() = 0;
    virtual Plt_Waitable GetRouteAroundDoneWaitable() = 0;
};

class DM_PIHostRecovery : public IF_EventHandler
{
public:
    // The alerts in the order of their interpreters: 1 rack ready again, 2 host lost after a
    // reconnection, 3 host died, 4 host not brought back, 5 the same with plug-ins left.
    static constexpr int32_t cNumberAlerts = 5;

    DM_PIHostRecovery(DM_SharedConsole& inConsole, DM_IF_PIHostRecoveryServices& inServices);
    ~DM_PIHostRecovery();
    DM_PIHostRecovery(const DM_PIHostRecovery&) = delete;
    DM_PIHostRecovery& operator=(const DM_PIHostRecovery&) = delete;

    // The one recovery of the process, none while no mix engine runs.
    static DM_PIHostRecovery* GetInstance();

    EPIHostRecoveryState GetState() const { return mState; }
    // Set while no recovery question is open and the host is (being) brought back; slot types are
    // not changed while it is clear.
    bool AreAlertsCleared() const { return mAlertsCleared; }

    // Shows the first question: alert 2 after a reconnection to the running engine, else alert 3.
    void BeginRecovery(bool inAfterReconnection);
    // The user's answers.
    void BeginRouteAround();
    void StartPlugInHostAgain();
    void BeginUnRouteAround();
    void Reset();
    // The state machine, run after every rack-state change and when the route-around is done.
    void Step();

    // IF_EventHandler: the engine's route-around done event.
    Plt_Waitable GetEventToWaitOn() override { return mServices.GetRouteAroundDoneWaitable(); }
    void RespondToEvent() override { Step(); }

private:
    DM_AlertControlProperty& Alert(int32_t inNth);
    void ShowAlert(int32_t inNth, bool inShow);
    void ClearAlerts();
    // Every change of state goes here: the handler waits on the event exactly in states 2 and 6.
    void SetState(EPIHostRecoveryState inState);
    void StepIn(EFX_RackState inRackState);
    void TakeRackDown() { mServices.SetRackOn(false); }
    void BringRackUp() { mServices.SetRackOn(true); }
    // The rack runs again although the user has not answered: it is taken down again.
    void KeepRackDown(EFX_RackState inRackState);
    void ShowNotBroughtBack();
    void AnswerInTestMode(int32_t inShownAlert);

    DM_SharedConsole& mConsole;
    DM_IF_PIHostRecoveryServices& mServices;
    EPIHostRecoveryState mState = ePIHostRecoveryState_Idle;
    bool mStepping = false;
    bool mAlertsCleared = true;
    bool mRegistered = false;
};
