// The data model's rules: those built are done on the process's console; the others say in the run
// log that they are not done yet.
#include "Mixcore/Behaviours/DM_IF_Behaviours.h"

#include "LSCmn/Cmn_Log.h"
#include "Mixcore/Behaviours/DM_FaderTest.h"
#include "Mixcore/Behaviours/DM_StageBehaviours.h"
#include "Mixcore/Behaviours/DM_StripRoutingBehaviours.h"
#include "Mixcore/Events/DM_EventHandlerManager.h"
#include "Mixcore/Program/DM_Mixcore.h"
#include "Mixcore/Program/DM_TickFlags.h"
#include "Mixcore/ServerConsole/DM_OutputPairLinks.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"
#include "Mixcore/ServerConsole/DM_StripDelays.h"

namespace
{
void NotBuilt(const char* inWhat)
{
    Cmn_Trace("%s is not built yet.\n", inWhat);
}

class DM_StandAloneBehaviours : public DM_IF_Behaviours
{
public:
    // Each stage rack's status on the monitored network.
    void InstallStageRackStatusBehaviours() override
    {
        if (DM_ServerConsole* console = DM_ServerConsole::Get())
            for (bool rack1 : {true, false})
                DM_StageRackStatus(*console, rack1)
                    .AddValueChangedBehavior(
                        new DM_StageRackStatusValueChangedBehavior(*console, rack1));
    }
    void InstallScriptObservers() override { NotBuilt("Installing the script-engine observers"); }
    void ApplyDefaultInputPatching() override
    {
        if (DM_ServerConsole* console = DM_ServerConsole::Get())
            DM_ApplyDefaultInputPatching(*console);
    }
    // After the mix-engine link's behaviours, so that it follows them on the surface's type.
    void InstallFOHCSChangedBehavior() override
    {
        if (DM_ServerConsole* console = DM_ServerConsole::Get())
            new FOHCSChangedBehavior(*console, gMixcoreSettings);
    }
    void DeliverStartUpTrigger() override
    {
        if (DM_EventHandlerManager* events = DM_EventHandlerManager::Get())
            events->ReceiveModeTrigger(eEventTriggerEvent_StartUp);
    }

    void FaderTestStep() override
    {
        if (DM_ServerConsole* console = DM_ServerConsole::Get())
            mFaderTest.Step(*console);
    }
    void RefreshStripDelays() override
    {
        if (DM_ServerConsole* console = DM_ServerConsole::Get())
            DM_RefreshStripDelays(*console);
    }
    void RefreshOutputPairLinks() override
    {
        if (DM_ServerConsole* console = DM_ServerConsole::Get())
            DM_RefreshOutputPairLinks(*console);
        gPairLinksDirty = false;
    }

private:
    DM_FaderTest mFaderTest;
};
} // namespace

DM_IF_Behaviours& DM_GetStandAloneBehaviours()
{
    static DM_StandAloneBehaviours sBehaviours;
    return sBehaviours;
}
