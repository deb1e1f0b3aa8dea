// The rules of the data model that the start-up installs beside the behaviours, the tick drives and
// the start event fires: the stage-rack status, script and control-surface behaviours, the
// default input patching, the events' start-up trigger, the
// output-pair links, the strips' delays and the fader test.
#pragma once

class DM_IF_Behaviours
{
public:
    virtual ~DM_IF_Behaviours() = default;

    // Start-up, in the order the start-up calls them.
    virtual void InstallStageRackStatusBehaviours() = 0;
    virtual void InstallScriptObservers() = 0;
    virtual void ApplyDefaultInputPatching() = 0;
    virtual void InstallFOHCSChangedBehavior() = 0;
    // The events' start-up trigger.
    virtual void DeliverStartUpTrigger() = 0;

    // Work of the 20 ms tick.
    virtual void FaderTestStep() = 0;
    // Each audio strip works out its processing delay again.
    virtual void RefreshStripDelays() = 0;
    // Clears gPairLinksDirty.
    virtual void RefreshOutputPairLinks() = 0;
};

// The console's own (DM_ConsoleBehaviours), which the program installs.
DM_IF_Behaviours& DM_GetConsoleBehaviours();
