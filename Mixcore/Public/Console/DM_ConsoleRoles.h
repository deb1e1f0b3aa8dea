// The roles of console members that the console model keeps only in generic groups (counters,
// switch and option arrays, alert arrays). Every user takes a role from here, so a member is given
// its role once and never serves two.
#pragma once

#include "Mixcore/Public/Console/DM_SharedConsole.h"

// Places in the console counters: selected strips (channels and FX returns, then every other
// strip) and the solo counts (inputs, a second count the input strips also read, outputs, VCAs).
inline constexpr int32_t cDM_SelectedInputsCounter = 2;
inline constexpr int32_t cDM_SelectedOutputsCounter = 3;
inline constexpr int32_t cDM_SoloedInputsCounter = 4;
inline constexpr int32_t cDM_SecondSoloCounter = 5;
inline constexpr int32_t cDM_SoloedOutputsCounter = 6;
inline constexpr int32_t cDM_SoloedVCAsCounter = 7;

// Places in the state switches: fine adjust is on while any of three switches is (the GUI's and
// the surface's Control keys and a sixth switch), reset-to-default while either Alt key is.
inline constexpr int32_t cDM_FirstFineAdjustSwitch = 3;
inline constexpr int32_t cDM_FineAdjustSwitchCount = 3;
inline constexpr int32_t cDM_FirstResetToDefaultSwitch = 6;
inline constexpr int32_t cDM_ResetToDefaultSwitchCount = 2;

// ---- Selection and targeting ----

inline DM_Property<int32_t>& DM_SelectedStripCounter(DM_SharedConsole& inConsole, bool inInputs)
{
    return inConsole
        .mConsoleCounters[inInputs ? cDM_SelectedInputsCounter : cDM_SelectedOutputsCounter];
}
// The input target and the output target.
inline DM_Property<DM_StripType>& DM_StripTarget(DM_SharedConsole& inConsole, bool inInputs)
{
    return inInputs ? inConsole.mLastInputTarget : inConsole.mLastOutputTarget;
}
// True while the control surface works on the input target.
inline DM_Property<bool>& DM_CSTargetIsInput(DM_SharedConsole& inConsole)
{
    return inConsole.GetTargetSideSwitch();
}
// True only while a target changes; the notice is published at each change.
inline DM_Property<bool>& DM_TargetingInProgress(DM_SharedConsole& inConsole)
{
    return inConsole.mStripTargetSwitch;
}
inline DM_PropertyBase& DM_TargetChangeNotice(DM_SharedConsole& inConsole)
{
    return inConsole.mStripTarget;
}
// The GUI's page follows the selected strip (inputs page or outputs page).
inline DM_Property<bool>& DM_PageFollowsSelection(DM_SharedConsole& inConsole)
{
    return inConsole.mStripTargetOptions[0];
}
// While on, the matrix user-assign panel closes when the output target changes kind.
inline DM_Property<bool>& DM_OutputTargetOption(DM_SharedConsole& inConsole)
{
    return inConsole.mStripTargetOptions[1];
}
inline DM_Property<bool>& DM_MatrixUserAssignPanelOpen(DM_SharedConsole& inConsole)
{
    return inConsole.mMatrixZKOptions[2];
}
// Milliseconds of the common clock at the last change of any strip's selection.
inline DM_Property<uint64_t>& DM_LastSelectionChangeTime(DM_SharedConsole& inConsole)
{
    return inConsole.mConsoleWord;
}
// Shown while two or more strips of the side are selected in the normal select-button mode.
inline DM_AlertControlProperty& DM_MultiSelectionAlert(DM_SharedConsole& inConsole, bool inInputs)
{
    return inConsole.mAlerts8[inInputs ? 0 : 1];
}

// ---- Bus pairs, solo and the encoders' aux spill ----

// Per aux bus (0-23): a monitor aux rather than an effects aux; the right aux of a pair being
// linked takes the left's.
inline DM_Property<bool>& DM_AuxIsMonitorNotFX(DM_SharedConsole& inConsole, int32_t inAux)
{
    return inConsole.mSnapshotDataTypeOptions[inAux];
}
// Soloing a strip of the side selects it (and so targets it) in the normal select-button mode.
inline DM_Property<bool>& DM_SelectOnSolo(DM_SharedConsole& inConsole, bool inInputs)
{
    return inConsole.mInteractionSwitches[inInputs ? 1 : 3];
}
// Soloing an aux (a variable group) spills its sends onto the input rotaries: on every row, or
// only on the first.
inline DM_Property<bool>& DM_AuxSpillOption(DM_SharedConsole& inConsole)
{
    return inConsole.mSurfaceOptions[0];
}
inline DM_Property<bool>& DM_SpillOnAllRows(DM_SharedConsole& inConsole)
{
    return inConsole.mSurfaceOptions[1];
}
// On while the rotaries show a spilled aux; switched off and on again at each new spill.
inline DM_Property<bool>& DM_SpillActive(DM_SharedConsole& inConsole)
{
    return inConsole.mEffectSwitch;
}

// ---- Control-surface indicators ----

// The fourteen bank-shown flags (0-5: the input banks from layout positions 1, 9 .. 41; 6:
// FX-return bank 1; 7-12: the input banks from positions 49 .. 89; 13: FX-return bank 2), then the
// six flags of the master strips' bottom mode (modes 0, 1, 2, 3, 5, 4 in that order).
inline constexpr int32_t cDM_BankShownFlagCount = 14;
inline constexpr int32_t cDM_BottomModeFlagCount = 6;
inline DM_Property<bool>& DM_BankShownFlag(DM_SharedConsole& inConsole, int32_t inFlag)
{
    return inConsole.mOptionSwitches[inFlag];
}
inline DM_Property<bool>& DM_BottomModeFlag(DM_SharedConsole& inConsole, int32_t inFlag)
{
    return inConsole.mOptionSwitches[cDM_BankShownFlagCount + inFlag];
}

// ---- Effect rack ----

// The rack's plug-in window is showing: the second bool after the slot being displayed (the first
// says whether that slot holds an effect).
inline DM_Property<bool>& DM_RackPlugInWindowIsShowing(DM_SharedConsole& inConsole)
{
    return inConsole.mStateMoreSwitch;
}
// The rack shows the plug-in of the targeted strip's last accessed insert, and the surface's
// plug-in mapping moves the rack's edit target.
inline DM_Property<bool>& DM_RackFollowsTargetedStrip(DM_SharedConsole& inConsole)
{
    return inConsole.mOptionSwitches[cDM_BankShownFlagCount + cDM_BottomModeFlagCount];
}
// On while an update of the surface's channel plug-in mapping waits for the tick.
inline DM_Property<bool>& DM_AvailabilityUpdatePending(DM_SharedConsole& inConsole)
{
    return inConsole.mMiscOptions[0];
}

// ---- Modes the events watch and set ----

inline DM_Property<bool>& DM_TalkbackSwitch(DM_SharedConsole& inConsole)
{
    return inConsole.mTalkbackOscOptions[0];
}
inline DM_Property<bool>& DM_ConfigModeSwitch(DM_SharedConsole& inConsole)
{
    return inConsole.mRuntimeSwitch;
}
// Flip to faders of the surface's top row of rotaries, or of its bottom row.
inline DM_Property<bool>& DM_FlipToFaders(DM_SharedConsole& inConsole, bool inTopRow)
{
    return inTopRow ? inConsole.mSurfaceSwitch : inConsole.mRuntimeSwitches[1];
}

// ---- Alerts ----

// Lists the events that were disabled automatically (their trigger queue overflowed); clearing it
// empties that list.
inline DM_AlertControlProperty& DM_DisabledEventAlert(DM_SharedConsole& inConsole)
{
    return inConsole.mEventAlerts[0];
}
// Every event was disabled (the task queue panicked).
inline DM_AlertControlProperty& DM_EventsDisabledAlert(DM_SharedConsole& inConsole)
{
    return inConsole.mEventAlerts[1];
}
