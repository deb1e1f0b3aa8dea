// kt_mixcore_hang: the data-model program whose event thread hangs in its first tick (a refresh
// that never returns, as a handler stuck on hardware would) and whose shutdown waits only 200 ms
// for it. It traces "Tick hangs." when the thread is stuck.
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/Behaviours/DM_IF_Behaviours.h"
#include "Mixcore/Program/DM_Mixcore.h"
#include "Platform/Plt_Event.h"
#include "Platform/Plt_Wait.h"
#include "Shared/LS_SingletonProcess.h"

namespace
{
class Kt_HangingBehaviours : public DM_IF_Behaviours
{
public:
    void InstallStageRackStatusBehaviours() override
    {
        mStandAlone.InstallStageRackStatusBehaviours();
    }
    void InstallScriptObservers() override { mStandAlone.InstallScriptObservers(); }
    void ApplyDefaultInputPatching() override { mStandAlone.ApplyDefaultInputPatching(); }
    void InstallFOHCSChangedBehavior() override { mStandAlone.InstallFOHCSChangedBehavior(); }
    void DeliverStartUpTrigger() override { mStandAlone.DeliverStartUpTrigger(); }
    void FaderTestStep() override { mStandAlone.FaderTestStep(); }
    void RefreshStripDelays() override
    {
        Cmn_Trace("Tick hangs.\n");
        Plt_Event never;
        never.CreateUnnamed(true, false);
        never.Wait(kPlt_Infinite);
    }
    void RefreshOutputPairLinks() override { mStandAlone.RefreshOutputPairLinks(); }

private:
    DM_IF_Behaviours& mStandAlone = DM_GetConsoleBehaviours();
};

Kt_HangingBehaviours sBehaviours;
} // namespace

LS_SingletonProcess gMixcoreProcess("Kestro Process Mixcore");

int main(int argc, char** argv)
{
    const DM_MixcoreSubsystems standAlone = DM_GetStandAloneSubsystems();
    const DM_MixcoreSubsystems subsystems{
        standAlone.mEngine, standAlone.mEffects,    standAlone.mHardware, standAlone.mAutoSaver,
        sBehaviours,        standAlone.mConsoleOps, standAlone.mLink};
    DM_Mixcore program(gMixcoreProcess, subsystems, 200);
    return program.Run(argc, argv);
}
