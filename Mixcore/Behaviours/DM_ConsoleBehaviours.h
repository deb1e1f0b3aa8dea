// The data model's rules beside the behaviours (DM_IF_Behaviours), as this console does them on the
// process's server console, stand-alone and on a mix engine alike. The one whose subsystem is not
// built (the script observers) is a stand-in, kept apart in DM_ConsoleBehavioursNotBuilt.cpp, that
// says in the run log what it does not do.
#pragma once

#include "Mixcore/Behaviours/DM_FaderTest.h"
#include "Mixcore/Behaviours/DM_IF_Behaviours.h"

class DM_ConsoleBehaviours : public DM_IF_Behaviours
{
public:
    void InstallStageRackStatusBehaviours() override;
    void InstallScriptObservers() override;
    void ApplyDefaultInputPatching() override;
    void InstallFOHCSChangedBehavior() override;
    void DeliverStartUpTrigger() override;

    void FaderTestStep() override;
    void RefreshStripDelays() override;
    void RefreshOutputPairLinks() override;

private:
    DM_FaderTest mFaderTest;
};
