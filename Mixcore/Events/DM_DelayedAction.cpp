#include "Mixcore/Events/DM_DelayedAction.h"

#include "LSCmn/Cmn_Log.h"
#include "Mixcore/Events/DM_EventTrigger.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"

namespace
{
// The alert value that shows an alert.
constexpr EAlertControl kShowEventsAlert = static_cast<EAlertControl>(2);
} // namespace

bool DM_DelayedAction::QueueOverflowWarning()
{
    Cmn_LocationFilteredWarning(__FILE__, __LINE__)
        .Warn("The delayed task list is full: an event's delayed action was refused.");
    return false;
}

bool DM_DelayedAction::QueuePanicWarning()
{
    Cmn_Warning("Disabling Event system.");
    if (DM_SharedConsole* console = DM_SharedConsole::GetConsole())
    {
        console->mEventsActive.RequestSetValue(false);
        DM_EventsDisabledAlert(*console).RequestSetValue(kShowEventsAlert);
    }
    return false;
}

void DM_DelayedPerform::Run()
{
    GetRunner()->Perform(false);
}

void DM_DelayedReset::Run()
{
    GetRunner()->Reset();
}

void DM_DelayedReset::Cancelled()
{
    GetRunner()->Reset();
    DM_DelayedAction::Cancelled();
}
