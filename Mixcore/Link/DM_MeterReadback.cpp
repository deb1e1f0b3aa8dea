#include "Mixcore/Link/DM_MeterReadback.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/Link/DM_EngineHeartbeat.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"
#include "Mixcore/MixEngine/Source/CME_Manager.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"

void DM_MeterReadback::UpdateMeters()
{
    if (DM_SharedConsole::GetConsole() == nullptr)
        return void(Cmn_Assert::FailedVerify("gConsole!=NULL", __FILE__, __LINE__));
    if (CME_Manager::GetInstanceIfMade() == nullptr)
        return;
    // The master DSP mutes the engine when the heartbeat stops.
    SendEngineHeartbeat();
    CME_ImageTypes::ReadImageBlock(CME_ImageAddress(eCME_Image_MasterMain, kMeterAreaBits),
                                   kMeterAreaLength);
    if (!mToldNotDecoded)
    {
        mToldNotDecoded = true;
        Cmn_Trace("Meter readback: the meter area is read from the master DSP, but decoding it "
                  "into the console's meter records is not built yet.\n");
    }
}
