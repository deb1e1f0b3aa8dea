#include "Mixcore/Link/DM_EngineHeartbeat.h"

#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Time.h"
#include "Mixcore/MixEngine/HostPortProtocol/HostPortDevice.h"
#include "Mixcore/MixEngine/Source/CME_Image.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"

#include <mutex>
#include <utility>

namespace
{
constexpr uint32_t kHeartbeatField = CME_ImageAddress(eCME_Image_MasterMain, 345024);
constexpr uint64_t kHeartbeatPeriodMs = 500;

// The event thread's tick and the Meter thread both beat: one counter, advanced and written under
// one lock, so the DSP never sees it go back.
std::mutex sHeartbeatLock;
uint32_t sHeartbeatCount = 0;
uint64_t sHeartbeatDeadline = 0;
// The master DSP stopped taking the heartbeat: said once, and once more when it takes it again.
bool sHeartbeatLost = false;

void ReportLost()
{
    if (std::exchange(sHeartbeatLost, true))
        return;
    Cmn_Warning("The engine heartbeat does not reach the master DSP: its host port is stopped.");
}
} // namespace

void SendEngineHeartbeat()
{
    SendEngineHeartbeatAt(Cmn_Time::GetInMilliseconds());
}

void SendEngineHeartbeatAt(uint64_t inNowMs)
{
    std::lock_guard lock(sHeartbeatLock);
    // The mix engine runs once its master DSP's image is registered.
    CME_Image* master = gImages[eCME_Image_MasterMain];
    if (master == nullptr || inNowMs <= sHeartbeatDeadline)
        return;
    sHeartbeatDeadline = inNowMs + kHeartbeatPeriodMs;
    // A stopped port has reported its failure; writing to it would only say so again on every
    // beat.
    if (master->GetDevice().IsTurnedOff())
        return ReportLost();
    ++sHeartbeatCount;
    try
    {
        CME_ImageTypes::WriteImageField(kHeartbeatField, 24, false, sHeartbeatCount);
    }
    catch (const CHostPortException&)
    {
        ReportLost();
        throw;
    }
    if (std::exchange(sHeartbeatLost, false))
        Cmn_Trace("The engine heartbeat reaches the master DSP again.\n");
}
