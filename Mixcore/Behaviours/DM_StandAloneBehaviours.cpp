// The data model's rules before they are built: each step says in the run log that it is not
// done yet.
#include "Mixcore/Behaviours/DM_IF_Behaviours.h"

#include "LSCmn/Cmn_Log.h"
#include "Mixcore/Events/DM_EventHandlerManager.h"
#include "Mixcore/Program/DM_TickFlags.h"

namespace
{
void NotBuilt(const char* inWhat)
{
    Cmn_Trace("%s is not built yet.\n", inWhat);
}

class DM_StandAloneBehaviours : public DM_IF_Behaviours
{
public:
    void RegisterEffectNotifications() override { NotBuilt("The effect-rack notification"); }
    void InstallStageRackStatusBehaviours() override
    {
        NotBuilt("The stage-rack status behaviour");
    }
    void RunInitialEffectNotifications() override {}
    void InstallScriptObservers() override { NotBuilt("Installing the script-engine observers"); }
    void ApplyDefaultInputPatching() override { NotBuilt("The default input patching"); }
    void InstallFOHCSChangedBehavior() override { NotBuilt("The control-surface behaviour"); }
    void CheckParameterImages() override {}
    void DeliverStartUpTrigger() override
    {
        if (DM_EventHandlerManager* events = DM_EventHandlerManager::Get())
            events->ReceiveModeTrigger(eEventTriggerEvent_StartUp);
    }

    void FaderTestStep() override {}
    void RefreshStripDelays() override { NotBuilt("Refreshing the strips' processing delays"); }
    void RefreshOutputPairLinks() override
    {
        NotBuilt("Refreshing the output pair links");
        gPairLinksDirty = false;
    }
};
} // namespace

DM_IF_Behaviours& DM_GetStandAloneBehaviours()
{
    static DM_StandAloneBehaviours sBehaviours;
    return sBehaviours;
}
