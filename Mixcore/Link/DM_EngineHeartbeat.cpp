#include "Mixcore/Link/DM_EngineHeartbeat.h"

#include "LSCmn/Cmn_Time.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"

#include <mutex>

namespace
{
constexpr uint32_t kHeartbeatField = CME_ImageAddress(eCME_Image_MasterMain, 345024);
constexpr uint64_t kHeartbeatPeriodMs = 500;

// The event thread's tick and the Meter thread both beat: one counter, advanced and written under
// one lock, so the DSP never sees it go back.
std::mutex sHeartbeatLock;
uint32_t sHeartbeatCount = 0;
uint64_t sHeartbeatDeadline = 0;
} // namespace

void SendEngineHeartbeat()
{
    SendEngineHeartbeatAt(Cmn_Time::GetInMilliseconds());
}

void SendEngineHeartbeatAt(uint64_t inNowMs)
{
    std::lock_guard lock(sHeartbeatLock);
    // The mix engine runs once its master DSP's image is registered.
    if (gImages[eCME_Image_MasterMain] == nullptr || inNowMs <= sHeartbeatDeadline)
        return;
    ++sHeartbeatCount;
    CME_ImageTypes::WriteImageField(kHeartbeatField, 24, false, sHeartbeatCount);
    sHeartbeatDeadline = inNowMs + kHeartbeatPeriodMs;
}
