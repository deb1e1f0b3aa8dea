/*
 * Follows two console switches with calls to the event handler manager, which is looked up at each
 * change because it may be null.
 */
#include "Mixcore/Behaviours/DM_EventSwitchBehaviours.h"

#include "Mixcore/Events/DM_EventHandlerManager.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"

void DM_EventsAreActiveValueChange::OnValueChanged(DM_Property<bool>*, const bool* inValue)
{
    mConsole.EventsChanged(DM_ServerConsole::cEventsListChanged);
    // The clients are told of a change in either direction; only switching off goes on to cancel
    // actions.
    if (*inValue)
        return;
    if (DM_EventHandlerManager* manager = DM_EventHandlerManager::Get())
        manager->CancelAllEventActions();
}

void DM_SetQueueOverflowAlertBehavior::OnValueChanged(DM_Property<EAlertControl>*,
                                                      const EAlertControl* inValue)
{
    if (*inValue != eAlertControl_Close)
        return;
    if (DM_EventHandlerManager* manager = DM_EventHandlerManager::Get())
        manager->ClearDisabledEvents();
}
