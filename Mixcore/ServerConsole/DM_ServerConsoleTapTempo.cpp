#include "LSCmn/Cmn_Time.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"
#include "Mixcore/ServerConsole/DM_TapTempo.h"

void DM_ServerConsole::TapTempo()
{
    if (!DM_TapTempoEnabled(*this).GetValue())
    {
        SendTextToGUI("Go to the Options > Misc page to turn on Tap Tempo.");
        return;
    }
    // The taps of the data model's run, on the event thread only.
    static DM_TapTempoRecord sTaps;
    if (const std::optional<int32_t> tempo =
            sTaps.Tap(Cmn_Time::GetInMilliseconds(), mTapTempo.GetValue()))
        mTapTempo.RequestSetValue(*tempo);
}
