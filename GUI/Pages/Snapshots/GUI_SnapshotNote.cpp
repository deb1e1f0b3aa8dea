/*
 * Shows the target snapshot's comment as an editable text and sends changes to the data model.
 * GetText reads the record afresh under the snapshots lock, and SetText only sends a message, so
 * new text shows once the model has stored it. mEditTarget ties an edit to the snapshot it was
 * opened for: OnDoubleClick sets it, OnTargetChanged moves it along, EndEdit clears it, and
 * SetText drops text meant for a different target.
 */
#include "GUI/Pages/Snapshots/GUI_SnapshotNote.h"

#include "GUI/Pages/Snapshots/GUI_SnapshotActions.h"
#include "GUI/Pages/Snapshots/GUI_SnapshotState.h"
#include "GUI/Settings/GUI_Mixcore.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ClientRequest.h"
#include "Mixcore/Public/Messages/DM_CommandMessage.h"
#include "Platform/GUI/Plt_DC.h"

namespace
{
constexpr int32_t cSetComment = 18;
constexpr Plt_Point cTextPosition{7, 38};
// The width inset is the left margin of 7 twice; the height inset is the 38 above the text plus 6
// below it.
constexpr int32_t cTextInsetWidth = 14;
constexpr int32_t cTextInsetHeight = 44;
constexpr int32_t cNoteFontHeight = 16;

GUI_SettingValue<bool>* NoteCollapsedSetting()
{
    return gGUIMixcore != nullptr ? &gGUIMixcore->mSnapshotNoteCollapsed : nullptr;
}
} // namespace

GUI_SnapshotNoteText::GUI_SnapshotNoteText(CGUIPage* inOwner, GUI_Pane* inParent,
                                           Plt_Point inPosition, Plt_Size inSize)
    : GUI_TextEditPane(inOwner, inParent, inPosition, inSize, nullptr, cTextColour, cNoteFontHeight,
                       "Arial", cPlt_DT_WordBreak, false, cEditLimit, false)
{
    SetMultiLineEnter(true);
}

// The comment is copied into the result before the lock is released. No console, no target and no
// record all give an empty text.
Cmn_String GUI_SnapshotNoteText::GetText() const
{
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    const int32_t target = GUI_TargetSnapshotNumber();
    if (console == nullptr || target == 0)
        return Cmn_String();
    DM_SnapshotsLock lock;
    const DM_Snapshot* snapshot = console->GetSnapshotRecord(target);
    return snapshot != nullptr ? snapshot->GetComment() : Cmn_String();
}

void GUI_SnapshotNoteText::SetText(const Cmn_String& inText)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    const int32_t target = GUI_TargetSnapshotNumber();
    // An mEditTarget of 0 means that no edit is bound, and the text goes to the current target. If
    // the edit was opened for snapshot 3 and the target is now 5, the text is dropped.
    if (console == nullptr || target == 0 || (mEditTarget != 0 && mEditTarget != target))
        return;
    const DM_Command comment{cGUI_SnapshotDomain, cSetComment, {target, 0, 0}};
    console->mCommanders[0].SendTextMessage(DM_Commander::ConvertToString(comment, inText),
                                            kClientMask_DataModel);
}

bool GUI_SnapshotNoteText::OnDoubleClick(uint32_t, int32_t, int32_t)
{
    const GUI_SnapshotState state = GUI_SnapshotState::Read();
    if (state.systemDisabled || state.target == 0)
        return true;
    // A target without a record isn't treated as locked here.
    if (state.targetExists && state.targetLocked)
    {
        if (const DM_SharedConsole* console = DM_SharedConsole::GetConsole())
            console->mSnapshotLockedTrigger.Fire();
        return true;
    }
    // Bound before the edit begins, so that SetText can compare from the start.
    mEditTarget = state.target;
    BeginEditOnPage();
    return true;
}

void GUI_SnapshotNoteText::EditNextField()
{
    CommitAndStep(1);
}

void GUI_SnapshotNoteText::EditPreviousField()
{
    CommitAndStep(-1);
}

void GUI_SnapshotNoteText::CommitAndStep(int32_t inStep)
{
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr || GUI_TargetSnapshotNumber() == 0)
        return;
    // Focus moves before the request goes out, so whatever the edit does on losing it happens
    // before this step can change the target.
    FocusWindow();
    console->mCurrentSnapshot.SendRequest(eClientRequestKind_Multiply, &inStep, sizeof inStep);
}

// The base goes first: if it still hands over text while ending, SetText needs the binding to
// compare with.
void GUI_SnapshotNoteText::EndEdit()
{
    GUI_TextEditPane::EndEdit();
    mEditTarget = 0;
}

void GUI_SnapshotNoteText::OnTargetChanged()
{
    // Rebinds a running edit; otherwise SetText would refuse everything typed after the change of
    // target.
    if (IsEditing())
        mEditTarget = GUI_TargetSnapshotNumber();
    RefreshEdit();
}

// ---- The panel

GUI_SnapshotNote::GUI_SnapshotNote(CGUIPage* inOwner, GUI_Pane* inParent,
                                   Plt_Point inCollapsedPosition, Plt_Size inCollapsedSize,
                                   GUI_Pane* inCompanion)
    : GUI_CollapsiblePane(inOwner, inParent, inCollapsedPosition, inCollapsedSize, inCompanion,
                          inCollapsedPosition, inCollapsedSize, cLargePosition, cLargeSize,
                          NoteCollapsedSetting()),
      mNoteText(new GUI_SnapshotNoteText(
          inOwner, this, cTextPosition,
          {inCollapsedSize.cx - cTextInsetWidth, inCollapsedSize.cy - cTextInsetHeight}))
{
}

// The base has to apply the new geometry first, since the text's size is taken from it: the large
// 463 by 322 panel gives a text of 449 by 278.
void GUI_SnapshotNote::SetExpanded(bool inSmall)
{
    GUI_CollapsiblePane::SetExpanded(inSmall);
    mNoteText->SetSize(GetWidth() - cTextInsetWidth, GetHeight() - cTextInsetHeight);
}
