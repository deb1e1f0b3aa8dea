#include "Mixcore/Link/DM_MeterReadback.h"

#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Time.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"

namespace
{
constexpr uint64_t kHeartbeatPeriod = 500; // milliseconds
constexpr uint32_t kHeartbeatMask = 0xFFFFFF;
} // namespace

void DM_MeterReadback::UpdateMeters()
{
    // The master DSP mutes the engine when the heartbeat stops.
    const uint64_t now = Cmn_Time::GetInMilliseconds();
    if (now >= mNextHeartbeat)
    {
        mHeartbeat = (mHeartbeat + 1) & kHeartbeatMask;
        CME_ImageTypes::WriteImageField(CME_ImageAddress(eCME_Image_MasterMain, kHeartbeatBits), 24,
                                        false, mHeartbeat);
        mNextHeartbeat = now + kHeartbeatPeriod;
    }
    CME_ImageTypes::ReadImageBlock(CME_ImageAddress(eCME_Image_MasterMain, kMeterAreaBits),
                                   kMeterAreaLength);
    if (!mToldNotDecoded)
    {
        mToldNotDecoded = true;
        Cmn_Trace("Meter readback: the meter area is read from the master DSP, but decoding it "
                  "into the console's meter records is not built yet.\n");
    }
}
