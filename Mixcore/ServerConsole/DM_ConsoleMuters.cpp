#include "Mixcore/ServerConsole/DM_ConsoleMuters.h"

#include "Mixcore/ServerConsole/DM_IF_ConsoleHardware.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"

bool DM_StageMuter::GetState()
{
    return mConsole.IsStageMuted();
}

void DM_StageMuter::SetState(bool inMuted)
{
    for (DM_Property<bool>& mute : mConsole.mStageOutputMutes)
        mute.RequestSetValue(inMuted);
    DM_IF_ConsoleHardware& hardware = mConsole.GetHardware();
    const CME_HWEnvironment environment = mConsole.mCurrentHWEnvironment.GetValue();
    if (environment.mBrel48APresent)
        hardware.WriteHubOutputMutes(true);
    else
        hardware.WriteStageRackOutputMutes(true);
    if (environment.mBrel48BPresent)
        hardware.WriteHubOutputMutes(false);
    else if (mConsole.mConfiguration.GetValue().mEnableStage2)
        hardware.WriteStageRackOutputMutes(false);
    hardware.WriteStageOutputEnables(!inMuted);
}

bool DM_LocalMuter::GetState()
{
    return mConsole.mLocalOutputMute.GetValue();
}

void DM_LocalMuter::SetState(bool inMuted)
{
    mConsole.mLocalOutputMute.RequestSetValue(inMuted);
}
