#include "Mixcore/Link/DM_EngineHeartbeat.h"

#include "LSCmn/Cmn_Time.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"

namespace
{
constexpr uint32_t kHeartbeatField = CME_ImageAddress(eCME_Image_MasterMain, 345024);
constexpr uint64_t kHeartbeatPeriodMs = 500;

uint32_t sHeartbeatCount = 0;
uint64_t sHeartbeatDeadline = 0;
} // namespace

void SendEngineHeartbeat()
{
    SendEngineHeartbeatAt(Cmn_Time::GetInMilliseconds());
}

void SendEngineHeartbeatAt(uint64_t inNowMs)
{
    // The mix engine runs once its master DSP's image is registered.
    if (gImages[eCME_Image_MasterMain] == nullptr || inNowMs <= sHeartbeatDeadline)
        return;
    ++sHeartbeatCount;
    CME_ImageTypes::WriteImageField(kHeartbeatField, 24, false, sHeartbeatCount);
    sHeartbeatDeadline = inNowMs + kHeartbeatPeriodMs;
}
