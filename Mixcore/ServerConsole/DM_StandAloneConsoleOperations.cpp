// The server console's operations as the start-up, the tick and the shutdown call them, handed to
// the console; those that drive stage hardware say in the run log that a machine without it has
// none.
#include "Mixcore/ServerConsole/DM_IF_ConsoleOperations.h"

#include "LSCmn/Cmn_Log.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"
#include "Shared/LS_Startel.h"

namespace
{
// Holds no state: methods that need the console look it up on each call, so a call made while
// there is none does nothing or returns a neutral value. No pointer is kept that could outlive the
// console.
class DM_StandAloneConsoleOperations : public DM_IF_ConsoleOperations
{
public:
    void SetConfigurationDefaults(const CME_ConfigDescriptor& inActual, bool inStandAlone,
                                  Cmn_Registry& inSettings) override
    {
        if (DM_ServerConsole* console = DM_ServerConsole::Get())
            console->SetConfigurationDefaults(inActual, inStandAlone, inSettings);
    }
    void RestoreSurfaceSettings(Cmn_Registry& inSettings,
                                const CME_HWEnvironment& inEnvironment) override
    {
        if (DM_ServerConsole* console = DM_ServerConsole::Get())
            console->RestoreSurfaceSettings(inSettings, inEnvironment);
    }
    void LoadLinkProgramSettings() override
    {
        // Goes through the shared console, as saving the link settings does, so it does not depend
        // on the server console lookup.
        if (DM_SharedConsole* console = DM_SharedConsole::GetConsole())
            console->LoadLinkSettings();
    }
    bool CancelEditModes(bool inConfigMode) override
    {
        DM_ServerConsole* console = DM_ServerConsole::Get();
        // Without a console the answer is false, and the short-circuit keeps the null pointer from
        // being used.
        return console != nullptr && console->CancelEditModes(inConfigMode);
    }
    void AddHistoryComment(const char* inComment) override
    {
        // The last two arguments are fixed here, so callers of this interface can choose only the
        // text.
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
    // Kind 1 opens the alert, kind 0 only shows its bar; the code is the alert's type.
    void RaiseConsoleAlert(int32_t inKind, int32_t inCode, const char* inTitle, const char* inText,
                           const char* inButton1, const char* inButton2,
                           const char* inButton3) override
    {
        // Any kind other than 0 opens the alert: a kind of 2 acts like 1. The code, texts and
        // buttons pass through unchanged.
        if (DM_SharedConsole* console = DM_SharedConsole::GetConsole())
            console->mGenericAlert.ShowGenericAlert(inKind != 0, inCode, inTitle, inText, inButton1,
                                                    inButton2, inButton3);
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
        // Stand-alone mode is tested first, so the log line appears even when no console exists,
        // and the console's writer is reached only when the machine is not stand-alone. The log
        // numbers the stages 1 and 2 from the flag.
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
        // Zero stands both for a missing console and for a stored count of zero; the caller cannot
        // tell them apart.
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
        // The console has one routine for loading and saving the hardware configuration; the false
        // passed here belongs to the save, so it must not be flipped.
        if (DM_ServerConsole* console = DM_ServerConsole::Get())
            console->LoadSaveHardwareConfiguration(inSettings, false);
    }
    void StopBackgroundSave() override
    {
        // Acts on the console's save document directly. The lookup matters at shutdown: with no
        // console there is no document to reach, and the call returns at once.
        if (DM_ServerConsole* console = DM_ServerConsole::Get())
            console->mSaveDocument.StopBackgroundThread();
    }
    void SaveSurfaceSettings(Cmn_Registry& inSettings) override
    {
        if (DM_ServerConsole* console = DM_ServerConsole::Get())
            console->SaveSurfaceSettings(inSettings);
    }
};
} // namespace

// Hands out the one shared object by reference; the caller does not own it and must not delete it.
DM_IF_ConsoleOperations& DM_GetStandAloneConsoleOperations()
{
    // Built on the first call, which the language makes safe against two threads arriving
    // together, and kept until the program ends. Later calls return the same object.
    static DM_StandAloneConsoleOperations sOperations;
    return sOperations;
}
