/*
 * Decides when the snapshot buttons are enabled, which state they show and what a press sends. The
 * actions read the console, or a GUI_SnapshotState, afresh on each call and hold no copy of the
 * modes, so buttons and alerts for the same mode agree. A press either sends a command through the
 * shell or requests a new value for a console property; the view tabs set a GUI setting instead.
 * Edit and propagate take two steps: one press requests the mode, and a later one sends the store
 * or propagate command. The mode alerts offer those same commands, or a way out of the mode.
 */
#include "GUI/Pages/Snapshots/GUI_SnapshotActions.h"

#include "GUI/Pages/Snapshots/GUI_SnapshotState.h"
#include "GUI/Settings/GUI_Mixcore.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "GUI/Toolkit/Panes/GUI_Pane.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"

#include <algorithm>

namespace
{
DM_SharedConsole* Console()
{
    return DM_SharedConsole::GetConsole();
}

// Either Alt key, the GUI keyboard's or the control surface's.
bool IsAltHeld(const DM_SharedConsole& inConsole)
{
    // The switches are consecutive entries of mStateSwitches, so the first index plus an offset
    // reaches each of them.
    for (int32_t which = 0; which < cDM_ResetToDefaultSwitchCount; ++which)
        if (inConsole.GetImageValue(
                inConsole.mStateSwitches[cDM_FirstResetToDefaultSwitch + which]))
            return true;
    return false;
}
} // namespace

void GUI_SendSnapshotCommand(int32_t inCommand, int32_t inFirst, int32_t inSecond, int32_t inThird)
{
    GUI_Shell::Get().SendCommand(cGUI_SnapshotDomain, inCommand, inFirst, inSecond, inThird);
}

// Returns 0 for a mode that is off, and otherwise 1 or 2 depending on the console's blink phase.
// Buttons that use it blink in step because they all read the same phase.
int32_t GUI_BlinkingModeState(bool inOn)
{
    const DM_SharedConsole* console = Console();
    if (!inOn || console == nullptr)
        return 0;
    return console->GetImageValue(console->mBlinkPhases[1]) ? 1 : 2;
}

// ---- Snapshot commands

bool GUI_SnapshotCommandAction::IsDisabled()
{
    const GUI_SnapshotState state = GUI_SnapshotState::Read();
    if (!state.console || state.systemDisabled)
        return true;
    const bool hasTarget = state.target != 0;
    switch (mCommand)
    {
    case eSnapshotCommand_New:
        // At the limit no further snapshot is allowed, so equality already disables this, unlike
        // the test for duplicating.
        return state.EditOrPropagate() || state.count >= cGUI_MaxNumberSnapshots;
    case eSnapshotCommand_RecallNext:
        if (state.EditOrPropagate())
            return true;
        // Snapshots count from 1 and 0 means that none is current. With 5 snapshots, current 5
        // disables the button and current 4 does not; with none current, one existing snapshot is
        // enough.
        return state.current != 0 ? state.current >= state.count : state.count < 1;
    case eSnapshotCommand_RecallPrevious:
        return state.EditOrPropagate() || state.current < 2;
    case eSnapshotCommand_AllScopes:
    case eSnapshotCommand_NoScopes:
        // Changing scopes needs an unlocked target but, unlike recalling or storing, stays
        // possible in edit and propagate mode.
        return !hasTarget || state.targetLocked;
    case eSnapshotCommand_Duplicate:
        // Each selected snapshot adds one, and reaching the limit exactly is allowed. With two
        // places left, two selected snapshots can be duplicated but three cannot.
        if (state.count + state.selected > cGUI_MaxNumberSnapshots || state.EditOrPropagate())
            return true;
        return !hasTarget;
    case eSnapshotCommand_Recall:
        return state.EditOrPropagate() || !hasTarget;
    case eSnapshotCommand_Delete:
    case eSnapshotCommand_Store:
    case eSnapshotCommand_Clear:
        return state.EditOrPropagate() || state.targetLocked || !hasTarget;
    default:
        return !hasTarget;
    }
}

void GUI_SnapshotCommandAction::OnPress(uint32_t)
{
    if (Console() != nullptr)
        GUI_SendSnapshotCommand(mCommand);
}

// Sends the command as a request on a console property instead of through the shell, so that it
// can carry a confirmed flag. Holding Alt sets that flag to 1 in advance; otherwise it is 0.
void GUI_ConfirmedSnapshotCommandAction::OnPress(uint32_t)
{
    DM_SharedConsole* console = Console();
    if (console == nullptr)
        return;
    if (mConfirm)
    {
        // With mConfirm set, at least one selected snapshot must be unlocked. If there is none,
        // the locked trigger fires and no request is made; a mixed selection goes ahead.
        bool anyUnlocked = false;
        {
            // The inner block limits the lock to the count, so it is released before the trigger
            // fires or the request is sent.
            DM_SnapshotsLock lock;
            anyUnlocked = console->CountSelectedSnapshotsFlagClear() > 0;
        }
        if (!anyUnlocked)
        {
            console->mSnapshotLockedTrigger.Fire();
            return;
        }
    }
    DM_ConfirmedCommand request;
    request.mID = cGUI_SnapshotDomain;
    request.mCommand = mCommand;
    request.mConfirmed = IsAltHeld(*console) ? 1 : 0;
    DM_OperationRequest(*console).RequestValue(request);
}

// ---- Undo

GUI_SnapshotUndoAction::GUI_SnapshotUndoAction(const Cmn_String& inText)
    : GUI_SnapshotCommandAction(eSnapshotCommand_Undo)
{
    SetUndoText(inText);
}

// Undo does not depend on a target or on the edit and propagate modes, only on there being a text
// that describes something to undo.
bool GUI_SnapshotUndoAction::IsDisabled()
{
    const DM_SharedConsole* console = Console();
    return console == nullptr || console->GetImageValue(console->mSnapshotSystemIsDisabled) ||
           mUndoText.IsEmpty();
}

void GUI_SnapshotUndoAction::SetUndoText(const Cmn_String& inText)
{
    // Longer texts are cut to cMaxUndoText; the smaller of the two lengths also keeps the copy
    // within a short text.
    mUndoText.Set(inText.c_str(), std::min(inText.GetLength(), cMaxUndoText));
}

// Carries a new undo text from the console to the button. The button is held weakly, so a change
// that arrives after its holder has gone is ignored, as is a button whose action is of another
// type. An empty text also disables the button, through IsDisabled.
void GUI_SnapshotUndoTextBehavior::OnValueChanged(DM_Property<DM_Name<300>>*,
                                                  const DM_Name<300>* inValue)
{
    const std::shared_ptr<GUI_ActionButton*> button = mButton.lock();
    if (button == nullptr || inValue == nullptr)
        return;
    auto* action = dynamic_cast<GUI_SnapshotUndoAction*>((*button)->GetAction());
    if (action == nullptr)
        return;
    Cmn_String text;
    // The length is passed explicitly, so the copy takes just the characters the name reports.
    text.Set(inValue->mText, static_cast<int32_t>(inValue->GetLength()));
    action->SetUndoText(text);
    (*button)->SetHelpText(text);
    (*button)->Refresh(false);
}

// ---- Modes

bool GUI_PreviewModeAction::IsDisabled()
{
    const DM_SharedConsole* console = Console();
    return console == nullptr || console->GetImageValue(console->mSnapshotSystemIsDisabled);
}

void GUI_PreviewModeAction::OnPress(uint32_t)
{
    const DM_SharedConsole* console = Console();
    if (console == nullptr)
        return;
    // Any mode other than off counts as on, so a press then returns to off; only from off does it
    // start the preview.
    const bool off = console->GetImageValue(console->mPreviewMode) == ePreviewMode_Off;
    console->mPreviewMode.RequestValue(off ? ePreviewMode_Preview : ePreviewMode_Off);
}

int32_t GUI_PreviewModeAction::GetState()
{
    const DM_SharedConsole* console = Console();
    return GUI_BlinkingModeState(console != nullptr &&
                                 console->GetImageValue(console->mPreviewMode) != ePreviewMode_Off);
}

bool GUI_PropagateAction::IsDisabled()
{
    const GUI_SnapshotState state = GUI_SnapshotState::Read();
    if (!state.console)
        return true;
    // An existing, unlocked target is needed only to enter the mode. Once propagating, the button
    // stays usable without one, because the next press sends the command.
    if (!state.propagateMode && (!state.targetExists || state.targetLocked))
        return true;
    return state.editMode || state.systemDisabled;
}

void GUI_PropagateAction::OnPress(uint32_t)
{
    const DM_SharedConsole* console = Console();
    if (console == nullptr)
        return;
    // The first press requests the mode and a press while it is active sends the propagate
    // command. The command is not sent on entry, which leaves time to choose what to propagate and
    // where.
    if (console->GetImageValue(console->mPropagateModeActive))
        GUI_SendSnapshotCommand(eSnapshotCommand_Propagate);
    else
        console->mPropagateModeActive.RequestValue(true);
}

int32_t GUI_PropagateAction::GetState()
{
    const DM_SharedConsole* console = Console();
    return GUI_BlinkingModeState(console != nullptr &&
                                 console->GetImageValue(console->mPropagateModeActive));
}

bool GUI_SnapshotEditAction::IsDisabled()
{
    const GUI_SnapshotState state = GUI_SnapshotState::Read();
    return !state.targetExists || state.targetLocked || state.propagateMode || state.systemDisabled;
}

void GUI_SnapshotEditAction::OnPress(uint32_t)
{
    const DM_SharedConsole* console = Console();
    // This button only enters edit mode. Pressing it again does nothing; leaving goes through the
    // store command or the alert's cancel.
    if (console != nullptr && !console->GetImageValue(console->mSnapshotEditModeActive))
        console->mSnapshotEditModeActive.RequestValue(true);
}

int32_t GUI_SnapshotEditAction::GetState()
{
    const DM_SharedConsole* console = Console();
    // Folds the blink's second phase into 0, so this button alternates between 1 and 0 where the
    // other mode buttons alternate between 1 and 2.
    return GUI_BlinkingModeState(console != nullptr &&
                                 console->GetImageValue(console->mSnapshotEditModeActive)) == 1
               ? 1
               : 0;
}

bool GUI_StoreEditAction::IsDisabled()
{
    const DM_SharedConsole* console = Console();
    return console == nullptr || console->GetImageValue(console->mPropagateModeActive) ||
           console->GetImageValue(console->mSnapshotSystemIsDisabled);
}

void GUI_StoreEditAction::OnPress(uint32_t)
{
    const DM_SharedConsole* console = Console();
    // The button can be enabled outside edit mode, so the mode is tested here and a press without
    // it sends nothing. mMode goes along as the command's first argument, the same place where the
    // edit alert passes 0 or 1.
    if (console != nullptr && console->GetImageValue(console->mSnapshotEditModeActive))
        GUI_SendSnapshotCommand(eSnapshotCommand_StoreEdit, mMode);
}

int32_t GUI_StoreEditAction::GetState()
{
    const DM_SharedConsole* console = Console();
    return GUI_BlinkingModeState(console != nullptr &&
                                 console->GetImageValue(console->mSnapshotEditModeActive));
}

// ---- View tabs

void GUI_MainSnapshotViewAction::OnPress(uint32_t)
{
    if (gGUIMixcore != nullptr)
        gGUIMixcore->mGlobalSnapshotSafeVisible.Set(false);
}

int32_t GUI_MainSnapshotViewAction::GetState()
{
    return gGUIMixcore != nullptr && gGUIMixcore->mGlobalSnapshotSafeVisible.Get() ? 1 : 0;
}

void GUI_GlobalSnapshotSafeViewAction::OnPress(uint32_t)
{
    if (gGUIMixcore != nullptr)
        gGUIMixcore->mGlobalSnapshotSafeVisible.Set(true);
}

// The open view takes precedence and gives 1. State 2 marks a recall-safe set that has entries
// while the recall-safe switch is off; with the switch on, or with no entries, the result is 0.
int32_t GUI_GlobalSnapshotSafeViewAction::GetState()
{
    if (gGUIMixcore != nullptr && gGUIMixcore->mGlobalSnapshotSafeVisible.Get())
        return 1;
    const DM_SharedConsole* console = Console();
    // The console's recall-safe switch off: nothing is kept safe.
    if (console == nullptr || console->GetImageValue(console->mRecallSafeOn))
        return 0;
    return console->GetImageValue(console->mRecallSafe[0]).IsNone() ? 0 : 2;
}

// ---- Mode alerts

GUI_SnapshotEditModeAlert::GUI_SnapshotEditModeAlert()
    : GUI_Alert(3, "In Edit Mode", "Adjust controls and select one or more snapshots to edit.",
                "Absolute", "Relative", "Cancel")
{
}

// The two store buttons send the same command and differ only in the argument, 0 here and 1 for
// the right button.
void GUI_SnapshotEditModeAlert::OnLeftButton()
{
    GUI_SendSnapshotCommand(eSnapshotCommand_StoreEdit, 0);
}

void GUI_SnapshotEditModeAlert::OnRightButton()
{
    GUI_SendSnapshotCommand(eSnapshotCommand_StoreEdit, 1);
}

void GUI_SnapshotEditModeAlert::OnFarLeftButton()
{
    // Leaves edit mode by requesting the property off; no store command is sent.
    if (const DM_SharedConsole* console = Console())
        console->mSnapshotEditModeActive.RequestValue(false);
}

GUI_SnapshotPropagateModeAlert::GUI_SnapshotPropagateModeAlert()
    : GUI_Alert(3, "In Propagate Mode",
                "Scope the channels and data types you wish to propagate, and the snapshots you "
                "wish to propagate them to.",
                "Cancel", "Propagate")
{
}

void GUI_SnapshotPropagateModeAlert::OnLeftButton()
{
    // Only the mode is ended here; the propagate command is left to the right button.
    if (const DM_SharedConsole* console = Console())
        console->mPropagateModeActive.RequestValue(false);
}

void GUI_SnapshotPropagateModeAlert::OnRightButton()
{
    GUI_SendSnapshotCommand(eSnapshotCommand_Propagate);
}
