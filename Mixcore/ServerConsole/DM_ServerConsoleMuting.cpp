// Stage and local muting of the server console.
#include "Mixcore/ServerConsole/DM_ConsoleMuters.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"

// Without a muter the request is dropped and nothing is reported.
void DM_ServerConsole::SetStageMuted(bool inMuted, uint32_t inDelay)
{
    if (mStageMuter)
        mStageMuter->SetTarget(inMuted, inDelay, false);
}

void DM_ServerConsole::SetLocalMuted(bool inMuted, uint32_t inDelay)
{
    if (mLocalMuter)
        mLocalMuter->SetTarget(inMuted, inDelay, false);
}

// Counts the muted outputs up to the first open one. If outputs 0 and 1 are muted and 2 is open,
// outFirstUnmuted receives 2 and the result is false.
bool DM_ServerConsole::IsStageMuted(int32_t* outFirstUnmuted) const
{
    int32_t output = 0;
    for (const DM_Property<bool>& mute : mStageOutputMutes)
    {
        if (!mute.GetValue())
            break;
        ++output;
    }
    if (outFirstUnmuted != nullptr)
        *outFirstUnmuted = output;
    return output == static_cast<int32_t>(std::size(mStageOutputMutes));
}
