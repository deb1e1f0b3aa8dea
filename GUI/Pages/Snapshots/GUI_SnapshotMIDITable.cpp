/*
 * Lists the target snapshot's MIDI messages and turns mouse, menu and key input into edits. Rows
 * count from 0 while messages count from 1, so each read passes the row plus one to
 * GUI_ReadTargetMIDIMessage, which copies the message out under the snapshots lock. Nothing here
 * writes to a snapshot record: duplicate and delete leave as commands, and a change to one message
 * goes through the editor pane. The selection flags belong to the shared console and are handed to
 * the base list as pointers. A menu choice comes back to OnPopupText as text.
 */
#include "GUI/Pages/Snapshots/GUI_SnapshotMIDITable.h"

#include "GUI/Client/GUI_TimeCodeEntry.h"
#include "GUI/Pages/Snapshots/GUI_MIDIEditorPane.h"
#include "GUI/Pages/Snapshots/GUI_SnapshotMIDI.h"
#include "GUI/Pages/Snapshots/GUI_SnapshotState.h"
#include "GUI/Settings/GUI_Mixcore.h"
#include "GUI/Toolkit/Drawing/GUI_Utilities.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenu.h"
#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Vocabulary/DM_MIDIMsg.h"
#include "Platform/GUI/Plt_DC.h"

#include <string>

namespace
{
constexpr uint32_t cMIDIKeyA = 'A';
constexpr int32_t cMIDIFontHeight = 14;
// These strings are both the visible labels and the answers that OnPopupText compares with, so a
// changed wording stays consistent only while both uses share the constant.
constexpr const char* cMIDIMenuEdit = "Edit";
constexpr const char* cMIDIMenuDuplicate = "Duplicate";
constexpr const char* cMIDIMenuDelete = "Delete";
constexpr const char* cMIDIMenuSelectAll = "Select All";
constexpr const char* cMIDIMenuDeselectAll = "Deselect All";

DM_SharedConsole* MIDIConsole()
{
    return DM_SharedConsole::GetConsole();
}
} // namespace

void GUI_SendSnapshotMIDICommand(int32_t inCommand, int32_t inSnapshot, int32_t inSecond,
                                 int32_t inThird)
{
    GUI_Shell::Get().SendCommand(cGUI_SnapshotMIDIDomain, inCommand, inSnapshot, inSecond, inThird);
}

// The output is reset before the first check, so a caller that ignores the result, as DrawCell
// does, still holds a default message and not its previous contents.
bool GUI_ReadTargetMIDIMessage(int32_t inNth, DM_MIDIMsg& outMessage)
{
    outMessage = DM_MIDIMsg();
    const DM_SharedConsole* console = MIDIConsole();
    const int32_t target = GUI_TargetSnapshotNumber();
    if (console == nullptr || target == 0)
        return false;
    // Held over both the record lookup and the copy, because the snapshot pointer refers to shared
    // data and must not be used after the lock is released.
    DM_SnapshotsLock lock;
    const DM_Snapshot* snapshot = console->GetSnapshotRecord(target);
    if (snapshot == nullptr)
        return Cmn_Assert::FailedVerify("snapshot", __FILE__, __LINE__);
    if (snapshot->GetNthMIDIMsg(inNth, outMessage))
        return true;
    // Drops whatever the failed lookup may have left in the output.
    outMessage = DM_MIDIMsg();
    return false;
}

// Without a console the base list gets null pointers for the focus row and the flags. The editor
// is created under inEditorParent, not under this list, and stays hidden until EditRow opens it.
GUI_SnapshotMIDITable::GUI_SnapshotMIDITable(CGUIPage* inOwner, GUI_Pane* inParent, int32_t inWidth,
                                             GUI_SnapshotMIDI* inPane, GUI_Pane* inEditorParent)
    : GUI_SnapshotRowList(inOwner, inParent, inWidth, inPane,
                          MIDIConsole() != nullptr ? &MIDIConsole()->mSelectedMIDIRow : nullptr,
                          MIDIConsole() != nullptr ? MIDIConsole()->mMIDIRowsSelected : nullptr,
                          GUI_SnapshotMIDI::cMaxMIDIMessages, true),
      mEditor(new GUI_MIDIEditorPane(inOwner, inEditorParent, {0, 0},
                                     {inWidth + cEditorExtraWidth, cEditorHeight}))
{
    mFont.Create(-cMIDIFontHeight, "Arial", false, 0);
    mEditor->SetVisible(false, false);
}

void GUI_SnapshotMIDITable::SetListWidth(int32_t inWidth)
{
    GUI_SnapshotRowList::SetListWidth(inWidth);
    // The editor is not a child of this list, so its width has to follow here: a list 300 wide
    // gives an editor 322 wide.
    mEditor->SetWidth(inWidth + cEditorExtraWidth);
}

void GUI_SnapshotMIDITable::DrawCell(Plt_DC* inDC, int32_t inRow, int32_t, const Plt_Rect& inCell)
{
    if (GUI_TargetSnapshotNumber() == 0)
        return;
    DM_MIDIMsg message;
    GUI_ReadTargetMIDIMessage(inRow + 1, message);
    const bool hex = gGUIMixcore != nullptr && gGUIMixcore->mDisplayMIDIInHex.Get();
    int32_t locate = 0;
    // The kind is tested first, because only in a Locate is parameter 2 taken as a packed time
    // code. If that parameter can't be read, the message counts as valid and keeps the normal
    // colour.
    const bool invalidLocate =
        message.GetKind() == eMIDIMsgKind_MMCLocate && message.GetNthParameter(2, locate) &&
        !DM_TimeCode{static_cast<uint32_t>(locate)}.IsValid(GUI_TimeCodeEntry::FrameRate());
    const Cmn_String text = hex ? message.GetBytesText() : message.GetDescription();
    Plt_Rect area{inCell.left + 4, inCell.top, inCell.right - 2, inCell.bottom};
    inDC->SelectFont(mFont.Get());
    inDC->SetBkMode(ePlt_BkMode_Transparent);
    inDC->SetTextColor(invalidLocate ? cInvalidLocateColour : cTextColour);
    inDC->DrawText(text.c_str(), area, cTextFormat);
}

// Uses the description even while the rows show hexadecimal bytes, so a search works on the same
// words in both display modes.
Cmn_String GUI_SnapshotMIDITable::GetRowFindText(int32_t inRow)
{
    DM_MIDIMsg message;
    GUI_ReadTargetMIDIMessage(inRow + 1, message);
    return message.GetDescription();
}

bool GUI_SnapshotMIDITable::OnCellDoubleClick(uint32_t, int32_t, int32_t, int32_t inRow,
                                              int32_t inColumn, const Plt_Rect&)
{
    EditRow(inRow, inColumn);
    return true;
}

// Reached from a double-click and from the menu's Edit. The tests run from silent refusals to the
// locked notice, so the notice fires only where an edit would otherwise have been possible.
void GUI_SnapshotMIDITable::EditRow(int32_t inRow, int32_t inColumn)
{
    const GUI_SnapshotState state = GUI_SnapshotState::Read();
    if (state.systemDisabled || GetSnapshotPane() == nullptr || GetSnapshotPane()->IsCollapsed() ||
        state.target == 0)
        return;
    if (state.targetLocked)
    {
        if (const DM_SharedConsole* console = MIDIConsole())
            console->mSnapshotLockedTrigger.Fire();
        return;
    }
    // The row may come from the focus index, which need not name an existing row.
    if (inRow < 0 || inRow >= GetRowCount())
        return;
    // Scrolling comes before the cell rectangle is taken; the other way round, the editor could be
    // placed where the row used to be.
    BringCellIntoView(inRow, inColumn);
    mEditor->Invalidate(false, true);
    const Plt_Rect cell = CellRect(inRow, inColumn).Offset(mWindowRect.left, mWindowRect.top);
    // Centres the editor on the row by letting half of the height difference stand out above it:
    // for a row 19 high that would be (33 - 19) / 2 = 7.
    mEditor->MoveTo(cell.left, cell.top - (cEditorHeight - cRowHeight) / 2);
    // The editor must know its message before it opens. It gets the row number counted from 0.
    mEditor->SetMessageIndex(inRow);
    mEditor->Open();
}

GUI_PopupMenu* GUI_SnapshotMIDITable::BuildContextMenu()
{
    const GUI_SnapshotState state = GUI_SnapshotState::Read();
    // A target without a record counts as locked, which disables the three items that would change
    // messages.
    const bool locked = !state.targetExists || state.targetLocked;
    const int32_t selected = CountSelectedRows();
    const int32_t rows = GetRowCount();
    const bool expanded = GetSnapshotPane() != nullptr && !GetSnapshotPane()->IsCollapsed();
    auto* menu = new GUI_PopupMenu;
    const GUI_PopupMenuHandle root = menu->GetRoot();
    // Needs the enlarged pane because EditRow does nothing while the pane is collapsed.
    menu->InsertItem(root, cMIDIMenuEdit, cMIDIMenuEdit, expanded && selected == 1 && !locked, 0);
    // The copies must fit under the limit of 20: with 15 rows, 5 selected rows give exactly 20 and
    // are allowed, while 6 would give 21 and disable the item.
    menu->InsertItem(
        root, cMIDIMenuDuplicate, cMIDIMenuDuplicate,
        selected > 0 && selected + rows <= GUI_SnapshotMIDI::cMaxMIDIMessages && !locked, 0);
    menu->InsertSeparator(root);
    menu->InsertItem(root, cMIDIMenuDelete, cMIDIMenuDelete, rows > 0 && selected > 0 && !locked,
                     0);
    menu->InsertSeparator(root);
    menu->InsertItem(root, cMIDIMenuSelectAll, cMIDIMenuSelectAll, rows >= 1 && selected != rows,
                     0);
    // Offered only from two selected rows upwards; a single selected row leaves it disabled.
    menu->InsertItem(root, cMIDIMenuDeselectAll, cMIDIMenuDeselectAll, rows > 0 && selected > 1, 0);
    return menu;
}

void GUI_SnapshotMIDITable::OnCellRightPress(uint32_t inFlags, int32_t inX, int32_t inY,
                                             int32_t inRow, int32_t inColumn,
                                             const Plt_Rect& inCell)
{
    // Kept because the menu's answer doesn't carry the column that EditRow needs. It is stored
    // before the base handles the press, so it is already set when an answer arrives.
    mMenuColumn = inColumn;
    GUI_SnapshotRowList::OnCellRightPress(inFlags, inX, inY, inRow, inColumn, inCell);
}

// Target and selection are read again here, as both can have changed since the menu was built.
void GUI_SnapshotMIDITable::OnPopupText(const Cmn_String& inText, int32_t, int32_t)
{
    const std::string answer = inText.c_str();
    const int32_t target = GUI_TargetSnapshotNumber();
    const int32_t selected = CountSelectedRows();
    if (answer == cMIDIMenuEdit)
    {
        if (selected == 1)
            EditRow(GetFocusIndex(), mMenuColumn);
    }
    else if (answer == cMIDIMenuDuplicate)
    {
        if (target == 0)
            return;
        // Same limit as in BuildContextMenu, tested against the current counts; a selection that
        // no longer fits is reported and no command is sent.
        if (selected + GetRowCount() > GUI_SnapshotMIDI::cMaxMIDIMessages)
        {
            Cmn_Assert::FailedVerify("selectionSize + mNumRows <= cMaxNumberMIDIMsgs", __FILE__,
                                     __LINE__);
            return;
        }
        // Only the snapshot number is sent. The rows concerned are not named, so they have to come
        // from the selection flags in the console.
        GUI_SendSnapshotMIDICommand(eSnapshotMIDICommand_Duplicate, target);
    }
    else if (answer == cMIDIMenuDelete)
    {
        if (target != 0)
            GUI_SendSnapshotMIDICommand(eSnapshotMIDICommand_Delete, target);
    }
    else if (answer == cMIDIMenuSelectAll)
        SelectAllRows();
    else if (answer == cMIDIMenuDeselectAll)
        DeselectAllRows();
}

// Handles Ctrl+A alone and returns false for any other key.
bool GUI_SnapshotMIDITable::OnKeyDown(uint32_t inKey, uint32_t, uint32_t)
{
    if (inKey != cMIDIKeyA || !GUI_Utilities::IsControlKeyDown())
        return false;
    // Every flag, also those beyond the rows; the focus stays.
    for (int32_t row = 0; row < GUI_SnapshotMIDI::cMaxMIDIMessages; ++row)
        SendFlag(row, true);
    return true;
}
