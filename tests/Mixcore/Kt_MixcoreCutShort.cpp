// kt_mixcore_cut_short: the data-model program on the DSP cards whose shutdown a host-port
// exception cuts short (its stage mute, its first write to the engine, fails), so that the
// program's end frees what the start-up made with its status polling still running. The polling
// is held at its start, its snakes' links open and not read yet, until the end has stopped it,
// waits to free the engine or has freed it: it traces "Polling held before the snakes." and then
// "Polling goes on.".
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/HWMonitor/DM_StatusPollingThread.h"
#include "Mixcore/MixEngine/HostPortProtocol/CHostPortException.h"
#include "Mixcore/MixEngine/HostPortProtocol/HostPortDeviceGate.h"
#include "Mixcore/MixEngine/Source/CME_Manager.h"
#include "Mixcore/Program/DM_Mixcore.h"
#include "Mixcore/ServerConsole/DM_IF_ConsoleOperations.h"
#include "Platform/Plt_Wait.h"
#include "Shared/LS_SingletonProcess.h"

namespace
{
class Kt_FailingStageMute : public DM_IF_ConsoleOperations
{
public:
    explicit Kt_FailingStageMute(DM_IF_ConsoleOperations& inOperations) : mOps(inOperations) {}

    // The start-up mutes the stage too: only the shutdown's mute, after the quit event, fails.
    void SetStageMuted(bool inMuted, uint32_t inDelayMilliseconds) override
    {
        if (DM_Mixcore::QuitEvent().WaitForEvent(0))
            throw CHostPortException(eHostPortError_PutTimeout, 0);
        mOps.SetStageMuted(inMuted, inDelayMilliseconds);
    }

    void SetConfigurationDefaults(const CME_ConfigDescriptor& inActual, bool inStandAlone,
                                  Cmn_Registry& inSettings) override
    {
        mOps.SetConfigurationDefaults(inActual, inStandAlone, inSettings);
    }
    void RestoreSurfaceSettings(Cmn_Registry& inSettings,
                                const CME_HWEnvironment& inEnvironment) override
    {
        mOps.RestoreSurfaceSettings(inSettings, inEnvironment);
    }
    void LoadLinkProgramSettings() override { mOps.LoadLinkProgramSettings(); }
    bool CancelEditModes(bool inOn) override { return mOps.CancelEditModes(inOn); }
    void AddHistoryComment(const char* inComment) override { mOps.AddHistoryComment(inComment); }
    void ApplyHWEnvironment(const CME_HWEnvironment& inEnvironment) override
    {
        mOps.ApplyHWEnvironment(inEnvironment);
    }
    void CheckFOHUnitsLayout() override { mOps.CheckFOHUnitsLayout(); }
    void SelectStartupStrips() override { mOps.SelectStartupStrips(); }
    void RaiseConsoleAlert(int32_t inKind, int32_t inCode, const char* inTitle, const char* inText,
                           const char* inButton1, const char* inButton2,
                           const char* inButton3) override
    {
        mOps.RaiseConsoleAlert(inKind, inCode, inTitle, inText, inButton1, inButton2, inButton3);
    }
    void StepCrossFades() override { mOps.StepCrossFades(); }
    void UpdateBlinkPhase(bool inRestart) override { mOps.UpdateBlinkPhase(inRestart); }
    void RequestAvailabilityUpdateAll(int32_t inReasonMask) override
    {
        mOps.RequestAvailabilityUpdateAll(inReasonMask);
    }
    void ServeAvailabilityUpdate() override { mOps.ServeAvailabilityUpdate(); }
    void WriteStageOutputMutes(bool inStage1) override { mOps.WriteStageOutputMutes(inStage1); }
    void AnnounceHostPortTrouble() override { mOps.AnnounceHostPortTrouble(); }
    int32_t GetNumberStripsInGainGuess() override { return mOps.GetNumberStripsInGainGuess(); }
    void SaveLinkProgramSettings() override { mOps.SaveLinkProgramSettings(); }
    void SaveHardwareSettings(Cmn_Registry& inSettings) override
    {
        mOps.SaveHardwareSettings(inSettings);
    }
    void StopBackgroundSave() override { mOps.StopBackgroundSave(); }
    void SaveSurfaceSettings(Cmn_Registry& inSettings) override
    {
        mOps.SaveSurfaceSettings(inSettings);
    }

private:
    DM_IF_ConsoleOperations& mOps;
};
} // namespace

LS_SingletonProcess gMixcoreProcess("Kestro Process Mixcore");

int main(int argc, char** argv)
{
    DM_StatusPollingThread::sBeforeSnakeReads = [](const std::atomic<bool>& inStop)
    {
        Cmn_Trace("Polling held before the snakes.\n");
        Cmn_Log::Flush();
        // The polling holds the host-port gate here: an engine's teardown waits for it.
        while (!inStop && CME_Manager::GetInstanceIfMade() != nullptr &&
               !HostPortDeviceGate::IsChangeWaiting())
            Plt_Sleep(1);
        Cmn_Trace("Polling goes on.\n");
    };
    const DM_MixcoreSubsystems console = DM_GetSubsystems();
    Kt_FailingStageMute operations(console.mConsoleOps);
    const DM_MixcoreSubsystems subsystems{
        console.mEngine,     console.mEffects, console.mHardware, console.mAutoSaver,
        console.mBehaviours, operations,       console.mLink};
    DM_Mixcore program(gMixcoreProcess, subsystems);
    return program.Run(argc, argv);
}
