/*
 * Passes the data model's calls on to the server console or the event manager that exists at the
 * moment of the call. The objects are looked up each time and not kept, so a call made without
 * them does no work on them. The fader test is the one piece of state held here between calls,
 * which is why everyone shares a single instance.
 */
#include "Mixcore/Behaviours/DM_ConsoleBehaviours.h"

#include "Mixcore/Behaviours/DM_ScriptOptionBehaviours.h"
#include "Mixcore/Behaviours/DM_StageBehaviours.h"
#include "Mixcore/Behaviours/DM_StripRoutingBehaviours.h"
#include "Mixcore/Events/DM_EventHandlerManager.h"
#include "Mixcore/Program/DM_Mixcore.h"
#include "Mixcore/ServerConsole/DM_OutputPairLinks.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"
#include "Mixcore/ServerConsole/DM_StripDelays.h"
#include "Mixcore/ServerConsole/DM_TickFlags.h"

// Each stage rack's status on the monitored network.
void DM_ConsoleBehaviours::InstallStageRackStatusBehaviours()
{
    // The same flag selects the status property and tells the new behaviour which rack it serves,
    // so the two cannot drift apart.
    if (DM_ServerConsole* console = DM_ServerConsole::Get())
        for (bool rack1 : {true, false})
            DM_StageRackStatus(*console, rack1)
                .AddValueChangedBehavior(
                    new DM_StageRackStatusValueChangedBehavior(*console, rack1));
}

void DM_ConsoleBehaviours::InstallScriptObservers()
{
    if (DM_ServerConsole* console = DM_ServerConsole::Get())
        DM_InstallScriptOptionObservers(*console);
}

void DM_ConsoleBehaviours::ApplyDefaultInputPatching()
{
    if (DM_ServerConsole* console = DM_ServerConsole::Get())
        DM_ApplyDefaultInputPatching(*console);
}

// After the mix-engine link's behaviours, so that it follows them on the surface's type.
void DM_ConsoleBehaviours::InstallFOHCSChangedBehavior()
{
    // The pointer is not kept, so nothing here can detach or delete the behaviour later.
    if (DM_ServerConsole* console = DM_ServerConsole::Get())
        new FOHCSChangedBehavior(*console, gMixcoreSettings);
}

void DM_ConsoleBehaviours::DeliverStartUpTrigger()
{
    // Without an event manager the trigger is dropped, not saved for later.
    if (DM_EventHandlerManager* events = DM_EventHandlerManager::Get())
        events->ReceiveModeTrigger(eEventTriggerEvent_StartUp);
}

void DM_ConsoleBehaviours::FaderTestStep()
{
    if (DM_ServerConsole* console = DM_ServerConsole::Get())
        mFaderTest.Step(*console);
}

void DM_ConsoleBehaviours::RefreshStripDelays()
{
    if (DM_ServerConsole* console = DM_ServerConsole::Get())
        DM_RefreshStripDelays(*console);
}

void DM_ConsoleBehaviours::RefreshOutputPairLinks()
{
    if (DM_ServerConsole* console = DM_ServerConsole::Get())
        DM_RefreshOutputPairLinks(*console);
    // Cleared after the refresh, so a mark set by the refresh's own changes goes too and causes no
    // further round. It is cleared without a console as well.
    gPairLinksDirty = false;
}

DM_IF_Behaviours& DM_GetConsoleBehaviours()
{
    // Built at the first call and then kept, so successive fader test steps work on the same test.
    static DM_ConsoleBehaviours sBehaviours;
    return sBehaviours;
}
