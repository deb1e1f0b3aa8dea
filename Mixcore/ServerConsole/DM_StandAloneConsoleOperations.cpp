// The server console's operations before they are built: each says in the run log that it is not
// done yet, except those that do nothing on a machine without stage hardware anyway. Those that
// the console has already are handed to it.
#include "Mixcore/ServerConsole/DM_IF_ConsoleOperations.h"

#include "LSCmn/Cmn_Log.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"
#include "Shared/LS_Startel.h"

namespace
{
void OperationNotBuilt(const char* inWhat)
{
    Cmn_Trace("%s is not built yet.\n", inWhat);
}

class DM_StandAloneConsoleOperations : public DM_IF_ConsoleOperations
{
public:
    void SetConfigurationDefaults(const CME_ConfigDescriptor& inActual, bool inStandAlone,
                                  Cmn_Registry& inSettings) override
    {
        if (DM_ServerConsole* console = DM_ServerConsole::Get())
            console->SetConfigurationDefaults(inActual, inStandAlone, inSettings);
    }
    void RestoreSurfaceSettings(Cmn_Registry&, const CME_HWEnvironment&) override
    {
        OperationNotBuilt("Restoring the surface settings");
    }
    void LoadLinkProgramSettings() override
    {
        if (DM_SharedConsole* console = DM_SharedConsole::GetConsole())
            console->LoadLinkSettings();
    }
    bool CancelEditModes(bool inConfigMode) override
    {
        DM_ServerConsole* console = DM_ServerConsole::Get();
        return console != nullptr && console->CancelEditModes(inConfigMode);
    }
    void AddHistoryComment(const char* inComment) override
    {
        if (DM_ServerConsole* console = DM_ServerConsole::Get())
            console->AddHistoryComment(Cmn_String(inComment), 0, false);
    }
    void ApplyHWEnvironment(const CME_HWEnvironment& inEnvironment) override
    {
        if (DM_ServerConsole* console = DM_ServerConsole::Get())
            console->ApplyHWEnvironment(inEnvironment);
    }
    void CheckFOHUnitsLayout() override
    {
        if (DM_ServerConsole* console = DM_ServerConsole::Get())
            console->CheckFOHUnitsLayout();
    }
    void SelectStartupStrips() override
    {
        if (DM_ServerConsole* console = DM_ServerConsole::Get())
            console->SelectStartupStrips();
    }
    void RaiseConsoleAlert(int32_t, int32_t, const char* inTitle, const char*, const char*,
                           const char*, const char*) override
    {
        Cmn_Trace("Console alerts are not built yet: no alert \"%s\".\n", inTitle);
    }

    void StepCrossFades() override
    {
        if (DM_ServerConsole* console = DM_ServerConsole::Get())
            console->StepCrossFades();
    }
    void UpdateBlinkPhase(bool inRestart) override
    {
        if (DM_SharedConsole* console = DM_SharedConsole::GetConsole())
            console->UpdateBlinkPhase(inRestart);
    }
    void RequestAvailabilityUpdateAll(int32_t inReasonMask) override
    {
        if (DM_ServerConsole* console = DM_ServerConsole::Get())
            console->RequestAvailabilityUpdateAll(inReasonMask);
    }
    void ServeAvailabilityUpdate() override
    {
        if (DM_ServerConsole* console = DM_ServerConsole::Get())
            console->ServeAvailabilityUpdate();
    }
    void WriteStageOutputMutes(bool inStage1) override
    {
        if (LS_Startel::IsStandAlone())
            Cmn_Trace("Writing the output mutes of stage %d: no stage hardware.\n",
                      inStage1 ? 1 : 2);
        else if (DM_ServerConsole* console = DM_ServerConsole::Get())
            console->WriteStageOutputMutes(inStage1);
    }
    // Without a mix engine there is no host-port trouble to announce.
    void AnnounceHostPortTrouble() override {}
    int32_t GetNumberStripsInGainGuess() override
    {
        DM_SharedConsole* console = DM_SharedConsole::GetConsole();
        return console != nullptr ? console->mNumberStripsInGainGuess.GetValue() : 0;
    }

    void SetStageMuted(bool inMuted, uint32_t inDelay) override
    {
        if (DM_ServerConsole* console = DM_ServerConsole::Get())
            console->SetStageMuted(inMuted, inDelay);
    }
    void SaveLinkProgramSettings() override
    {
        if (DM_SharedConsole* console = DM_SharedConsole::GetConsole())
            console->SaveLinkSettings();
    }
    void SaveHardwareSettings(Cmn_Registry& inSettings) override
    {
        if (DM_ServerConsole* console = DM_ServerConsole::Get())
            console->LoadSaveHardwareConfiguration(inSettings, false);
    }
    void StopBackgroundSave() override
    {
        if (DM_ServerConsole* console = DM_ServerConsole::Get())
            console->mSaveDocument.StopBackgroundThread();
    }
    void SaveSurfaceSettings(Cmn_Registry&) override
    {
        OperationNotBuilt("Saving the surface settings");
    }
};
} // namespace

DM_IF_ConsoleOperations& DM_GetStandAloneConsoleOperations()
{
    static DM_StandAloneConsoleOperations sOperations;
    return sOperations;
}
