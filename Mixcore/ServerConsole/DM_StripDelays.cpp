/*
 * Walks the audio strips type by type and requests each one's current insert delay on its delay
 * property, then logs how many were not zero.
 */
#include "Mixcore/ServerConsole/DM_StripDelays.h"

#include "LSCmn/Cmn_Log.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"

void DM_RefreshStripDelays(DM_SharedConsole& ioConsole)
{
    int32_t delayed = 0;
    for (int32_t type = eStripType_Input_MicLine; type <= eStripType_Output_LCR; ++type)
    {
        const auto kind = static_cast<EStripType>(type);
        for (int32_t index = 0; index < ioConsole.GetNumberStrips(kind); ++index)
        {
            DM_AudioStrip* strip = ioConsole.mStrips.GetAudioStrip(DM_StripType(kind, index));
            if (strip == nullptr)
                continue;
            const int32_t delay = strip->GetInsertsDelay();
            // Zero is requested too, so a strip whose inserts no longer delay drops its old value.
            strip->mInsertDelay.RequestSetValue(delay);
            delayed += delay != 0 ? 1 : 0;
        }
    }
    Cmn_Trace("Strip processing delays refreshed: %d strips delayed by their inserts.\n", delayed);
}
