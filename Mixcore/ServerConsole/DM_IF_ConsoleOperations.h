// The operations of the server console that the start-up, the tick and the shutdown call: cross-
// fades, the blink phase, availability updates, stage muting and mutes, the surface, hardware and
// link-program settings kept in the registry, the start-up defaults of the configuration and the
// hardware, edit modes, history comments and alerts. Those the console has are handed to it; for
// the others the stand-alone implementation says in the run log what is not done yet, or does
// nothing where the console does nothing without hardware.
#pragma once

#include <cstdint>

class Cmn_Registry;
class CME_HWEnvironment;
struct CME_ConfigDescriptor;

class DM_IF_ConsoleOperations
{
public:
    virtual ~DM_IF_ConsoleOperations() = default;

    // Start-up.
    // The channel list of the configuration; in stand-alone mode the stage defaults of a machine
    // without stage racks, else the stage and surface hardware settings kept in the registry; the
    // fader banking.
    virtual void SetConfigurationDefaults(const CME_ConfigDescriptor& inActual, bool inStandAlone,
                                          Cmn_Registry& inSettings) = 0;
    // The surface settings kept under "DM Settings", through the properties' behaviours.
    virtual void RestoreSurfaceSettings(Cmn_Registry& inSettings,
                                        const CME_HWEnvironment& inEnvironment) = 0;
    virtual void LoadLinkProgramSettings() = 0;
    virtual bool CancelEditModes(bool inOn) = 0;
    virtual void AddHistoryComment(const char* inComment) = 0;
    // Applies a hardware environment to the console's switches and surface.
    virtual void ApplyHWEnvironment(const CME_HWEnvironment& inEnvironment) = 0;
    virtual void CheckFOHUnitsLayout() = 0;
    // Selects a strip of each side when its side has none.
    virtual void SelectStartupStrips() = 0;
    virtual void RaiseConsoleAlert(int32_t inKind, int32_t inCode, const char* inTitle,
                                   const char* inText, const char* inButton1, const char* inButton2,
                                   const char* inButton3) = 0;

    // Work of the 20 ms tick.
    virtual void StepCrossFades() = 0;
    virtual void UpdateBlinkPhase(bool inRestart) = 0;
    virtual void RequestAvailabilityUpdateAll(int32_t inReasonMask) = 0;
    virtual void ServeAvailabilityUpdate() = 0;
    virtual void WriteStageOutputMutes(bool inStage1) = 0;
    // Tells the clients again that the engine has had host-port trouble.
    virtual void AnnounceHostPortTrouble() = 0;
    // The strips that guess their input gain now.
    virtual int32_t GetNumberStripsInGainGuess() = 0;

    // Shutdown. The first three only on the console, not in stand-alone mode.
    virtual void SetStageMuted(bool inMuted, uint32_t inDelayMilliseconds) = 0;
    virtual void SaveLinkProgramSettings() = 0;
    // The stage and surface hardware settings, written back under "DM Settings".
    virtual void SaveHardwareSettings(Cmn_Registry& inSettings) = 0;
    // Ends the console document's background-save thread, finishing a save that completed
    // meanwhile.
    virtual void StopBackgroundSave() = 0;
    // The surface settings of the registry table, written back under "DM Settings".
    virtual void SaveSurfaceSettings(Cmn_Registry& inSettings) = 0;
};

DM_IF_ConsoleOperations& DM_GetStandAloneConsoleOperations();
