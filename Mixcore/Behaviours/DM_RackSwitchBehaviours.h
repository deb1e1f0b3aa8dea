// The set-value behaviours of the rack-wide switches that the plug-in host recovery guards: the
// rack's on switch, and the recovery's five questions, whose answers become steps of the recovery.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"
#include "Mixcore/Public/Messages/DM_AlertProperties.h"

// A request to switch the rack on is refused while a recovery is under way (in a state other than
// idle, restarting, rack active and un-routing around); any other request switches the rack and
// stores what results.
class DM_SetRackOnValueBehavior : public DM_SetValueBehavior<bool>
{
public:
    bool SetRequestedValue(DM_Property<bool>* inProperty, const bool* inValue) override;
};

// One recovery question: its first (5) and second (6) button carry out the actions it holds;
// every other value, or any value while no recovery exists, is stored.
class DM_RackAlertInterpreter : public DM_SetValueBehavior<EAlertControl>
{
public:
    enum EAction : int32_t
    {
        eAction_None = 0,
        eAction_BeginRouteAround = 1,
        eAction_StartPlugInHostAgain = 2,
        eAction_Dismiss = 3,
        eAction_BeginUnRouteAround = 4,
    };

    DM_RackAlertInterpreter(EAction inFirstButton, EAction inSecondButton)
        : mFirstButton(inFirstButton), mSecondButton(inSecondButton)
    {
    }
    bool SetRequestedValue(DM_Property<EAlertControl>* inProperty,
                           const EAlertControl* inValue) override;

private:
    EAction mFirstButton;
    EAction mSecondButton;
};
