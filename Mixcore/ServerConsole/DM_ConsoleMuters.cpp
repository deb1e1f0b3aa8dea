/*
 * Both muters read their state from the console's mute properties and change it by requests on
 * them; the stage muter also has the stage I/O and the engine enables written.
 */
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
    mConsole.WriteStageOutputMutes(true);
    mConsole.WriteStageOutputMutes(false);
    // Enables are the inverse of mutes: muting passes false.
    mConsole.GetHardware().WriteStageOutputEnables(!inMuted);
}

bool DM_LocalMuter::GetState()
{
    return mConsole.mLocalOutputMute.GetValue();
}

void DM_LocalMuter::SetState(bool inMuted)
{
    mConsole.mLocalOutputMute.RequestSetValue(inMuted);
}
