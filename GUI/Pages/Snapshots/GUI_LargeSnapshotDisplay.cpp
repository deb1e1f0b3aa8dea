/*
 * Shows the target snapshot's number and name as editable text and turns a finished edit into a
 * command for the data model. Both panes share a base that remembers in mEditTarget which snapshot
 * an edit began on: a double-click sets it, SetText checks it through IsCommitForEditTarget, and
 * EndEdit clears it. GetText reads the console afresh, under the snapshots lock where a record is
 * needed. A change of target must reach OnTargetChanged, which drops this pane's edit or redraws.
 */
#include "GUI/Pages/Snapshots/GUI_LargeSnapshotDisplay.h"

#include "GUI/Pages/Snapshots/GUI_SnapshotActions.h"
#include "GUI/Pages/Snapshots/GUI_SnapshotState.h"
#include "GUI/Pages/Snapshots/GUI_SnapshotTable.h"
#include "GUI/Toolkit/Text/GUI_TextEditHost.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ClientRequest.h"
#include "Mixcore/Public/Messages/DM_CommandMessage.h"
#include "Platform/GUI/Plt_DC.h"

#include <cstdlib>

namespace
{
constexpr Plt_Size cNumberSize{58, 34};
constexpr Plt_Size cNameSize{218, 34};
constexpr int32_t cNumberLimit = 3;

// Asks the data model for the target it has: the list scrolls to it before the edit.
void RequestTargetAgain(int32_t inTarget)
{
    if (const DM_SharedConsole* console = DM_SharedConsole::GetConsole())
        console->mCurrentSnapshot.RequestValue(DM_SnapshotTarget{inTarget});
}
} // namespace

GUI_LargeSnapshotDisplay::GUI_LargeSnapshotDisplay(CGUIPage* inOwner, GUI_Pane* inParent,
                                                   Plt_Point inPosition, Plt_Size inSize,
                                                   uint32_t inFormat, int32_t inTextLimit,
                                                   bool inNumeralsOnly)
    : GUI_TextEditPane(inOwner, inParent, inPosition, inSize, nullptr, cTextColour, cFontHeight,
                       "Arial", inFormat, false, inTextLimit, inNumeralsOnly)
{
}

bool GUI_LargeSnapshotDisplay::ShowsModified()
{
    // The modified flag belongs to the last recalled snapshot, so it counts only while that one is
    // also the target. If 4 was recalled and then changed, target 4 shows italics and target 5
    // does not.
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    return console != nullptr && console->GetImageValue(console->mLastRecalledSnapshotDirty) &&
           console->GetImageValue(console->mLastRecalledSnapshotNumber) ==
               GUI_TargetSnapshotNumber();
}

void GUI_LargeSnapshotDisplay::OnTargetChanged()
{
    if (!IsEditing() || mOwner == nullptr)
    {
        Invalidate(false, true);
        return;
    }
    // The page has one editor to find, which may be serving another pane, so it is discarded only
    // if it edits this one. The discard comes before the focus moves, so the typed text is already
    // gone by then.
    if (GUI_TextEditHost* host = mOwner->FindTextEditor(); host && host->GetEditedPane() == this)
        host->Discard();
    FocusWindow();
    Invalidate(false, true);
}

void GUI_LargeSnapshotDisplay::OnDraw()
{
    // The face is chosen anew at each draw and must be set before the base class draws the text.
    SetFontFace(ShowsModified() ? "Arial Italic" : "Arial", false);
    GUI_TextEditPane::OnDraw();
}

bool GUI_LargeSnapshotDisplay::OnDoubleClick(uint32_t, int32_t, int32_t)
{
    const GUI_SnapshotState state = GUI_SnapshotState::Read();
    // MayEdit is asked last because the name's version can fire the locked notice, which should
    // not appear when there is no target or the system is disabled. A refused double-click still
    // counts as handled.
    if (state.systemDisabled || state.target == 0 || !MayEdit())
        return true;
    RequestTargetAgain(state.target);
    mEditTarget = state.target;
    BeginEditOnPage();
    return true;
}

void GUI_LargeSnapshotDisplay::EndEdit()
{
    // The base class ends the edit first, so that a commit it may send on the way is still checked
    // against the snapshot the edit began on.
    GUI_TextEditPane::EndEdit();
    mEditTarget = 0;
}

bool GUI_LargeSnapshotDisplay::IsCommitForEditTarget() const
{
    // With no target nothing is committed. An edit begun on 7 is refused once the target is 8;
    // with mEditTarget at 0 there is nothing to compare, and the present target is accepted.
    const int32_t target = GUI_TargetSnapshotNumber();
    return target != 0 && (mEditTarget == 0 || mEditTarget == target);
}

void GUI_LargeSnapshotDisplay::StepTargetWrapping(int32_t inStep)
{
    if (const DM_SharedConsole* console = DM_SharedConsole::GetConsole())
        console->mCurrentSnapshot.SendRequest(eClientRequestKind_Multiply, &inStep, sizeof inStep);
}

// ---- Number

GUI_SnapshotNumberDisplay::GUI_SnapshotNumberDisplay(CGUIPage* inOwner, GUI_Pane* inParent,
                                                     Plt_Point inPosition)
    : GUI_LargeSnapshotDisplay(inOwner, inParent, inPosition, cNumberSize,
                               cPlt_DT_SingleLine | cPlt_DT_Center, cNumberLimit, true)
{
}

Cmn_String GUI_SnapshotNumberDisplay::GetText() const
{
    // Padded to three figures, so 7 reads "007"; without a target the text stays empty.
    Cmn_String text;
    if (const int32_t target = GUI_TargetSnapshotNumber(); target != 0)
        text.Printf("%.3d", target);
    return text;
}

void GUI_SnapshotNumberDisplay::SetText(const Cmn_String& inText)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr || !IsCommitForEditTarget())
        return;
    const int32_t target = GUI_TargetSnapshotNumber();
    {
        // The lock covers just the check that the record exists, and is released before the
        // position is worked out and the command sent.
        DM_SnapshotsLock lock;
        if (console->GetSnapshotRecord(target) == nullptr)
        {
            Cmn_Assert::FailedVerify("snapshot", __FILE__, __LINE__);
            return;
        }
    }
    // Its leading figures; none read as 0, which moves to the first position.
    const int32_t position = GUI_SnapshotMovePosition(*console, target, std::atoi(inText.c_str()));
    // A position of 0 or less means that there is no move to send.
    if (position > 0)
        GUI_SendSnapshotCommand(eSnapshotCommand_Move, position);
}

// The data model refuses a move of a locked snapshot itself.
bool GUI_SnapshotNumberDisplay::MayEdit()
{
    return true;
}

// ---- Name

GUI_SnapshotNameDisplay::GUI_SnapshotNameDisplay(CGUIPage* inOwner, GUI_Pane* inParent,
                                                 Plt_Point inPosition)
    : GUI_LargeSnapshotDisplay(inOwner, inParent, inPosition, cNameSize,
                               cPlt_DT_SingleLine | cPlt_DT_EndEllipsis, cTextLimit, false)
{
}

Cmn_String GUI_SnapshotNameDisplay::GetText() const
{
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    const int32_t target = GUI_TargetSnapshotNumber();
    if (console == nullptr || target == 0)
        return Cmn_String();
    // Held until the returned string has been built, since the record belongs to the console's
    // list.
    DM_SnapshotsLock lock;
    const DM_Snapshot* snapshot = console->GetSnapshotRecord(target);
    return snapshot != nullptr ? snapshot->GetName() : Cmn_String();
}

void GUI_SnapshotNameDisplay::SetText(const Cmn_String& inText)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr || !IsCommitForEditTarget())
        return;
    // The number travels in the command and the new name as text beside it, in one message
    // addressed to the data model alone.
    const DM_Command rename{
        cGUI_SnapshotDomain, eSnapshotCommand_Rename, {GUI_TargetSnapshotNumber(), 0, 0}};
    console->mCommanders[0].SendTextMessage(DM_Commander::ConvertToString(rename, inText),
                                            kClientMask_DataModel);
}

void GUI_SnapshotNameDisplay::EditNextField()
{
    if (GUI_TargetSnapshotNumber() == 0)
        return;
    // The focus moves before the step, so that a commit it sets off still finds the edited
    // snapshot as the target. After the step, IsCommitForEditTarget would refuse it.
    FocusWindow();
    StepTargetWrapping(1);
}

void GUI_SnapshotNameDisplay::EditPreviousField()
{
    if (GUI_TargetSnapshotNumber() == 0)
        return;
    FocusWindow();
    StepTargetWrapping(-1);
}

bool GUI_SnapshotNameDisplay::MayEdit()
{
    const GUI_SnapshotState state = GUI_SnapshotState::Read();
    if (!state.targetExists)
        return false;
    // A locked target is refused with a notice, a missing one silently.
    if (state.targetLocked)
    {
        if (const DM_SharedConsole* console = DM_SharedConsole::GetConsole())
            console->mSnapshotLockedTrigger.Fire();
        return false;
    }
    return true;
}
