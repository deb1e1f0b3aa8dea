// The console's mix engine: on the DSP cards it opens the driver library, identifies the hardware
// and runs the mix-engine manager; in stand-alone mode its hardware environment is the one kept
// in the preferences.
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Time.h"
#include "Mixcore/MixEngine/Source/CME_Brel48FPGAUpdater.h"
#include "Mixcore/MixEngine/Source/CME_ConfigInfo.h"
#include "Mixcore/MixEngine/Source/CME_IF_MixEngine.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"
#include "Mixcore/MixEngine/Source/CME_Manager.h"
#include "Shared/LS_Startel.h"

namespace
{
Cmn_String LibraryErrorText(QelStatus inStatus)
{
    switch (inStatus)
    {
    case eQelErrNoLibrary:
        return "The DSP driver library could not be loaded.";
    case eQelErrNoCards:
        return "The DSP driver library found no DSP card.";
    case eQelErrVersion:
        return "The DSP cards were set up by another version of the DSP driver library.";
    default:
    {
        Cmn_String text;
        text.Printf("The DSP driver library failed to start (error %d).", inStatus);
        return text;
    }
    }
}

class CME_MixEngine : public CME_IF_MixEngine
{
public:
    int32_t InitSADriver(Cmn_String& outErrorText) override
    {
        const QelStatus status = ::InitSADriver();
        if (status != eQelNoErr)
        {
            outErrorText = LibraryErrorText(status);
            return status;
        }
        // The bus topology, and with it the hardware, is known only after a reset.
        QelDriverState state{};
        if (QelQueryDSPState(nullptr, &state, nullptr) == eQelNoErr && state.Topology() <= 1)
        {
            Cmn_Trace("Did not retrieve bus topology: need to reset hw to determine installed "
                      "hw.\n");
            const uint64_t start = Cmn_Time::GetInMicroseconds();
            const QelStatus reset = ResetSADriver();
            Cmn_Trace("%s done in %.2f seconds.\n", "Early QEL DSP Reset",
                      double(Cmn_Time::GetInMicroseconds() - start) / 1e6);
            if (reset != eQelNoErr)
                Cmn_Warning("ResetSADriver failed (%d).", reset);
        }
        CME_ConfigInfo::IdentifyHardware();
        return 0;
    }
    bool HasManager() const override { return CME_Manager::GetInstanceIfMade() != nullptr; }
    bool CheckDriverRunning(uint8_t& outUncleanStop) override
    {
        return CME_Manager::CheckDriverRunning(&outUncleanStop);
    }
    bool CheckDSPsForResync(const CME_ConfigDescriptor& inConfiguration) override
    {
        return CME_Manager::CheckDSPsForResync(inConfiguration);
    }
    int32_t ResetSADriver() override { return ::ResetSADriver(); }
    void IdentifyHardware() override { CME_ConfigInfo::IdentifyHardware(); }
    bool IsStageHubAPresent() const override { return CME_ConfigInfo::IsStageHubAPresent(); }
    bool IsStageHubUpdateNeeded() const override
    {
        return CME_ConfigInfo::IsStageHubAUpdateNeeded();
    }
    // Unit 1 is hub A, any other hub B.
    CME_IF_HubUpdater& GetHubUpdater(int32_t inUnit) override
    {
        mHubUpdater = std::make_unique<CME_Brel48FPGAUpdater>(inUnit == 1);
        return *mHubUpdater;
    }
    int32_t InitManager(bool inReconnect) override
    {
        // A reconnect whose shells cannot be restarted throws its error; the start treats it as
        // any other failed start rather than ending the program.
        try
        {
            return CME_Manager::GetInstance().Init(inReconnect);
        }
        catch (ECME_ManagerError inError)
        {
            return inError;
        }
    }
    CME_ConfigDescriptor GetActualConfiguration() const override
    {
        return CME_ConfigInfo::sActualConfiguration;
    }
    void StartMeterThread(std::function<void()> inMeterPass,
                          std::function<void()> inRerouteRack) override
    {
        CME_Manager& manager = CME_Manager::GetInstance();
        manager.SetRackRerouting(std::move(inRerouteRack));
        manager.StartMeterThread(std::move(inMeterPass));
    }
    int32_t CheckImages() override { return CME_CheckMasterImage(); }
    int32_t RecoverHostPorts() const override
    {
        CME_Manager* manager = CME_Manager::GetInstanceIfMade();
        return manager ? manager->RecoverHostPorts() : 0;
    }
    bool DeactivateManager(uint32_t inTimeout) override
    {
        CME_Manager* manager = CME_Manager::GetInstanceIfMade();
        return !manager || manager->Deactivate(inTimeout);
    }
    void TearDownManager() override { CME_Manager::TearDown(); }
    bool GetHWEnvironment(CME_HWEnvironment& outEnvironment) override
    {
        if (LS_Startel::IsStandAlone())
            return outEnvironment.ReadFromRegistry();
        outEnvironment = CME_ConfigInfo::GetIdentifiedEnvironment();
        return true;
    }

private:
    // The updater lives for one update: the last one asked for.
    std::unique_ptr<CME_Brel48FPGAUpdater> mHubUpdater;
};
} // namespace

CME_IF_MixEngine& CME_GetMixEngine()
{
    static CME_MixEngine sEngine;
    return sEngine;
}
