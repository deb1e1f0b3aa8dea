// kt_mixcore_image_check: the stand-alone data-model program over a mix engine whose
// parameter-image check finds two words that differ. It traces "Images checked." at each check.
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/MixEngine/Source/CME_IF_MixEngine.h"
#include "Mixcore/Program/DM_Mixcore.h"
#include "Shared/LS_SingletonProcess.h"

namespace
{
// Decorates the stand-alone mix engine so that one answer is made up while the rest stays real.
// The main function takes the stand-alone subsystems, wraps their engine in this class and hands
// the program a set in which only the engine is replaced. Calls from the program then pass through
// to the wrapped engine, except the image check, which never reaches it.
class Kt_DifferingEngine : public CME_IF_MixEngine
{
public:
    explicit Kt_DifferingEngine(CME_IF_MixEngine& inEngine) : mEngine(inEngine) {}

    // Compares nothing and leaves the wrapped engine untouched: the result is the same 2 on the
    // first call and on later ones, whatever the images hold.
    int32_t CheckImages() override
    {
        Cmn_Trace("Images checked.\n");
        return 2;
    }

    int32_t InitSADriver(Cmn_String& outText) override { return mEngine.InitSADriver(outText); }
    bool HasManager() const override { return mEngine.HasManager(); }
    bool CheckDriverRunning(uint8_t& outState) override
    {
        return mEngine.CheckDriverRunning(outState);
    }
    bool CheckDSPsForResync(const CME_ConfigDescriptor& inConfig) override
    {
        return mEngine.CheckDSPsForResync(inConfig);
    }
    int32_t ResetSADriver() override { return mEngine.ResetSADriver(); }
    void IdentifyHardware() override { mEngine.IdentifyHardware(); }
    bool IsStageHubAPresent() const override { return mEngine.IsStageHubAPresent(); }
    bool IsStageHubUpdateNeeded() const override { return mEngine.IsStageHubUpdateNeeded(); }
    CME_IF_HubUpdater& GetHubUpdater(int32_t inUnit) override
    {
        return mEngine.GetHubUpdater(inUnit);
    }
    int32_t InitManager(bool inReconnect) override { return mEngine.InitManager(inReconnect); }
    CME_ConfigDescriptor GetActualConfiguration() const override
    {
        return mEngine.GetActualConfiguration();
    }
    void StartMeterThread(std::function<void()> inMeterPass,
                          std::function<void()> inRerouteRack) override
    {
        // Both callbacks arrive by value, so moving them on hands over their captured state
        // without another copy; they are empty or unspecified here afterwards.
        mEngine.StartMeterThread(std::move(inMeterPass), std::move(inRerouteRack));
    }
    int32_t RecoverHostPorts() const override { return mEngine.RecoverHostPorts(); }
    bool DeactivateManager(uint32_t inTimeout) override
    {
        return mEngine.DeactivateManager(inTimeout);
    }
    void TearDownManager() override { mEngine.TearDownManager(); }
    bool GetHWEnvironment(CME_HWEnvironment& outEnvironment) override
    {
        return mEngine.GetHWEnvironment(outEnvironment);
    }

private:
    // Not owned: the wrapped engine must outlive this object.
    CME_IF_MixEngine& mEngine;
};
} // namespace

LS_SingletonProcess gMixcoreProcess("Kestro Process Mixcore");

int main(int argc, char** argv)
{
    const DM_MixcoreSubsystems standAlone = DM_GetStandAloneSubsystems();
    // Declared before the program, so it is destroyed after it and the program's engine reference
    // stays valid throughout.
    Kt_DifferingEngine engine(standAlone.mEngine);
    // The initialisers go by position: the wrapper takes the engine's place, and the other six
    // must keep the struct's member order.
    const DM_MixcoreSubsystems subsystems{engine,
                                          standAlone.mEffects,
                                          standAlone.mHardware,
                                          standAlone.mAutoSaver,
                                          standAlone.mBehaviours,
                                          standAlone.mConsoleOps,
                                          standAlone.mLink};
    DM_Mixcore program(gMixcoreProcess, subsystems);
    return program.Run(argc, argv);
}
