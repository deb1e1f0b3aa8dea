// The mix engine as it answers on a machine without DSP cards: no driver library, no manager, and
// the hardware environment kept in the preferences.
#include "Mixcore/MixEngine/Source/CME_IF_MixEngine.h"

#include "LSCmn/Cmn_Log.h"
#include "Mixcore/MixEngine/Source/CME_ManagerError.h"

namespace
{
// Calls that would bring up the driver or the manager fail, while image checks, port recovery and
// teardown report success because there is nothing to do. The object keeps no state, so its calls
// need no order.
class CME_StandAloneMixEngine : public CME_IF_MixEngine
{
public:
    int32_t InitSADriver(Cmn_String& outErrorText) override
    {
        outErrorText = "The DSP driver library is not installed on this machine.";
        return -1;
    }
    bool HasManager() const override { return false; }
    // The out value is set even though the answer is false, so the caller never reads it
    // uninitialized.
    bool CheckDriverRunning(uint8_t& outUncleanStop) override
    {
        outUncleanStop = 0;
        return false;
    }
    bool CheckDSPsForResync(const CME_ConfigDescriptor&) override { return false; }
    int32_t ResetSADriver() override
    {
        Cmn_Trace("No DSP cards on this machine: there is nothing to reset.\n");
        return -1;
    }
    void IdentifyHardware() override {}
    bool IsStageHubAPresent() const override { return false; }
    bool IsStageHubUpdateNeeded() const override { return false; }
    CME_IF_HubUpdater& GetHubUpdater(int32_t) override { return CME_GetStandAloneHubUpdater(); }
    int32_t InitManager(bool) override
    {
        Cmn_Trace("No DSP cards on this machine: no mix engine can be started.\n");
        return eCME_ManagerError_Attach;
    }
    CME_ConfigDescriptor GetActualConfiguration() const override { return CME_ConfigDescriptor{}; }
    // Neither callback is kept or run.
    void StartMeterThread(std::function<void()>, std::function<void()>) override {}
    int32_t CheckImages() override { return 0; }
    int32_t RecoverHostPorts() const override { return 0; }
    bool DeactivateManager(uint32_t) override { return true; }
    void TearDownManager() override {}
    bool GetHWEnvironment(CME_HWEnvironment& outEnvironment) override
    {
        // The one answer that is not fixed: its result is that of reading the stored environment.
        return outEnvironment.ReadFromRegistry();
    }
};
} // namespace

CME_IF_MixEngine& CME_GetStandAloneMixEngine()
{
    // Built on the first call and kept until the program ends; callers must not delete it.
    static CME_StandAloneMixEngine sEngine;
    return sEngine;
}
