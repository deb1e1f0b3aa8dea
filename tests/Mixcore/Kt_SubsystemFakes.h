// Subsystems of the data-model program that write what they are asked into one journal, for the
// tests of the tick and the start-up.
#pragma once

#include "Mixcore/Behaviours/DM_IF_Behaviours.h"
#include "Mixcore/HWMonitor/HW_IF_Services.h"
#include "Mixcore/Link/DM_IF_MixEngineLink.h"
#include "Mixcore/MixEngine/Source/CME_IF_MixEngine.h"
#include "Mixcore/Public/DM_PropertySystem/DM_PropertyBase.h"
#include "Mixcore/ServerConsole/DM_IF_AutoSaver.h"
#include "Mixcore/ServerConsole/DM_IF_ConsoleOperations.h"
#include "Mixcore/ServerConsole/DM_TickFlags.h"

#include <string>
#include <vector>

namespace Kt
{
class Journal
{
public:
    void Add(const std::string& inEntry) { mEntries.push_back(inEntry); }
    int Count(const std::string& inEntry) const
    {
        int count = 0;
        for (const std::string& entry : mEntries)
            count += entry == inEntry;
        return count;
    }
    std::vector<std::string> mEntries;
};

class FakeConsoleOperations : public DM_IF_ConsoleOperations
{
public:
    explicit FakeConsoleOperations(Journal& inJournal) : mJournal(inJournal) {}

    void SetConfigurationDefaults(const CME_ConfigDescriptor&, bool, Cmn_Registry&) override {}
    void RestoreSurfaceSettings(Cmn_Registry&, const CME_HWEnvironment&) override {}
    void LoadLinkProgramSettings() override {}
    bool CancelEditModes(bool) override { return true; }
    void AddHistoryComment(const char*) override {}
    void ApplyHWEnvironment(const CME_HWEnvironment&) override {}
    void CheckFOHUnitsLayout() override {}
    void SelectStartupStrips() override {}
    void RaiseConsoleAlert(int32_t, int32_t, const char*, const char*, const char*, const char*,
                           const char*) override
    {
    }
    void StepCrossFades() override { mJournal.Add("cross-fades"); }
    void UpdateBlinkPhase(bool) override { mJournal.Add("blink"); }
    void RequestAvailabilityUpdateAll(int32_t inMask) override
    {
        mJournal.Add("availability all " + std::to_string(inMask));
    }
    void ServeAvailabilityUpdate() override { mJournal.Add("serve availability"); }
    void WriteStageOutputMutes(bool inStage1) override
    {
        mJournal.Add(inStage1 ? "stage 1 mutes" : "stage 2 mutes");
    }
    void AnnounceHostPortTrouble() override { mJournal.Add("host-port trouble"); }
    int32_t GetNumberStripsInGainGuess() override { return mStripsInGainGuess; }
    void SetStageMuted(bool, uint32_t) override {}
    void SaveLinkProgramSettings() override {}
    void SaveHardwareSettings(Cmn_Registry&) override {}
    void StopBackgroundSave() override {}
    void SaveSurfaceSettings(Cmn_Registry&) override {}

    int32_t mStripsInGainGuess = 0;

private:
    Journal& mJournal;
};

class FakeBehaviours : public DM_IF_Behaviours
{
public:
    explicit FakeBehaviours(Journal& inJournal) : mJournal(inJournal) {}

    void InstallStageRackStatusBehaviours() override {}
    void InstallScriptObservers() override {}
    void ApplyDefaultInputPatching() override {}
    void InstallFOHCSChangedBehavior() override {}
    void DeliverStartUpTrigger() override { mJournal.Add("start-up trigger"); }
    void FaderTestStep() override { mJournal.Add("fader test"); }
    void RefreshStripDelays() override
    {
        mJournal.Add("strip delays in preview mode " +
                     std::to_string(DM_PropertyBase::GetPreviewMode()));
    }
    void RefreshOutputPairLinks() override
    {
        mJournal.Add("pair links");
        gPairLinksDirty = false;
    }

private:
    Journal& mJournal;
};

class FakeMixEngineLink : public DM_IF_MixEngineLink
{
public:
    explicit FakeMixEngineLink(Journal& inJournal) : mJournal(inJournal) {}

    void LinkAllProperties() override {}
    void ApplyMatrixZKDelayCompensation() override { mJournal.Add("matrix and ZK compensation"); }
    void ApplyMonoStereoLayout() override { mJournal.Add("mono/stereo layout"); }
    void RefreshTargetMeters() override { mJournal.Add("target meters"); }
    void RackEngineStep() override { mJournal.Add("rack engine step"); }
    void RerouteAllRackEffects() override { mJournal.Add("rack rerouting"); }

private:
    Journal& mJournal;
};

class FakeHardware : public HW_IF_Services
{
public:
    explicit FakeHardware(Journal& inJournal) : mJournal(inJournal) {}

    bool InitMIDI() override { return true; }
    void StartTimeCodeAndMIDIRecording(DM_IF_TimeCodeOperations&,
                                       DM_IF_SnapshotOperations&) override
    {
    }
    void StopMIDIAndTimeCode() override {}
    void StartStatusPolling() override {}
    void StepStatusPolling() override { mJournal.Add("status polling"); }
    void StopStatusPolling() override {}

private:
    Journal& mJournal;
};

class FakeAutoSaver : public DM_IF_AutoSaver
{
public:
    explicit FakeAutoSaver(Journal& inJournal) : mJournal(inJournal) {}
    void SetAutoSavePath(const Cmn_String& inPath) { mPath = inPath; }

    void Init() override {}
    bool AutoSaveFileExists() override { return false; }
    const Cmn_String& GetAutoSavePath() const override { return mPath; }
    int32_t RestoreAutoSavedSettings() override { return 0; }
    void DiscardSettings(EDM_DiscardKind, const char*, bool) override {}
    void SaveIfChanged(bool, bool) override {}
    void SaveSoon() override {}
    void Tick() override { mJournal.Add("auto-saver"); }
    void Disable() override { mJournal.Add("auto-saver disabled"); }
    bool IsEnabled() const override { return true; }

private:
    Journal& mJournal;
    Cmn_String mPath;
};
// The stand-alone engine, with or without a mix-engine manager.
class FakeMixEngine : public CME_IF_MixEngine
{
public:
    int32_t InitSADriver(Cmn_String& outText) override { return mEngine.InitSADriver(outText); }
    bool HasManager() const override { return mHasManager; }
    bool GetHWEnvironment(CME_HWEnvironment& outEnvironment) override
    {
        return mEngine.GetHWEnvironment(outEnvironment);
    }
    bool CheckDriverRunning(uint8_t& outState) override
    {
        return mEngine.CheckDriverRunning(outState);
    }
    bool CheckDSPsForResync(const CME_ConfigDescriptor& inConfig) override
    {
        return mEngine.CheckDSPsForResync(inConfig);
    }
    int32_t ResetSADriver() override { return mEngine.ResetSADriver(); }
    void IdentifyHardware() override {}
    bool IsStageHubAPresent() const override { return false; }
    bool IsStageHubUpdateNeeded() const override { return false; }
    CME_IF_HubUpdater& GetHubUpdater(int32_t inUnit) override
    {
        return mEngine.GetHubUpdater(inUnit);
    }
    int32_t InitManager(bool inReconnect) override { return mEngine.InitManager(inReconnect); }
    CME_ConfigDescriptor GetActualConfiguration() const override
    {
        return mEngine.GetActualConfiguration();
    }
    void StartMeterThread(std::function<void()>, std::function<void()>) override {}
    int32_t CheckImages() override { return 0; }
    int32_t RecoverHostPorts() const override { return 0; }
    bool DeactivateManager(uint32_t) override { return true; }
    void TearDownManager() override { mHasManager = false; }

    bool mHasManager = false;

private:
    CME_IF_MixEngine& mEngine = CME_GetStandAloneMixEngine();
};
} // namespace Kt
