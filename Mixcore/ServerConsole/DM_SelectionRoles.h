// The console settings that selecting and targeting strips read and write, by their roles. The
// console model keeps them among its unnamed members; these names say which is which.
#pragma once

#include "Mixcore/Public/Console/DM_SharedConsole.h"

// Counts of the selected strips: channels and FX returns, then every other strip.
inline DM_Property<int32_t>& DM_SelectedStripCounter(DM_SharedConsole& inConsole, bool inInputs)
{
    return inConsole.mConsoleCounters[inInputs ? 2 : 3];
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
// The rack's plug-in window is showing.
inline DM_Property<bool>& DM_RackPlugInWindowIsShowing(DM_SharedConsole& inConsole)
{
    return inConsole.mStateMoreSwitch;
}
// Shown while two or more strips of the side are selected in the normal select-button mode.
inline DM_AlertControlProperty& DM_MultiSelectionAlert(DM_SharedConsole& inConsole, bool inInputs)
{
    return inConsole.mAlerts8[inInputs ? 0 : 1];
}
