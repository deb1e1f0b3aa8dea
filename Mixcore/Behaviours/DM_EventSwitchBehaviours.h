// What the console's event switches do beyond their value: switching the events off stops the
// actions of every event, and clearing the alert of the events disabled automatically starts its
// list afresh. Both reach the event handler manager when the change happens (it is made after
// they are installed and goes before the console); without one there is nothing to stop or clear.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"
#include "Mixcore/Public/Messages/DM_AlertProperties.h"

class DM_ServerConsole;

// On the console's events-active switch: the clients re-read the event list, and when the events
// are switched off, every event's pending and delayed actions are cancelled.
class DM_EventsAreActiveValueChange : public DM_ValueChangedBehavior<bool>
{
public:
    explicit DM_EventsAreActiveValueChange(DM_ServerConsole& inConsole) : mConsole(inConsole) {}
    void OnValueChanged(DM_Property<bool>*, const bool* inValue) override;

private:
    DM_ServerConsole& mConsole;
};

// On the alert that lists the events disabled automatically: once the alert is cleared, the
// next one lists only the events disabled after it.
class DM_SetQueueOverflowAlertBehavior : public DM_ValueChangedBehavior<EAlertControl>
{
public:
    void OnValueChanged(DM_Property<EAlertControl>*, const EAlertControl* inValue) override;
};
