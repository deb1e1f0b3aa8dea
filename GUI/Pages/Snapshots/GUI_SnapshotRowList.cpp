/*
 * Turns presses, arrow steps and type-to-find into requests on the focus property and the per-row
 * flags, and reads both back from the console's image when it has to decide or draw. Requests go
 * through SendFocus and SendFlag, which tolerate null properties; SendFlag also drops rows outside
 * the flag array. The one piece of selection state kept here is mDeferredSelect, set by a press on
 * a multiple selection and settled by the release. Subclasses supply the context menu and the text
 * that find compares.
 */
#include "GUI/Pages/Snapshots/GUI_SnapshotRowList.h"

#include "GUI/Pages/Snapshots/GUI_SnapshotMIDI.h"
#include "GUI/Toolkit/Drawing/GUI_Utilities.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenu.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Platform/GUI/Plt_WindowMessages.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace
{
std::string LowerRowText(const Cmn_String& inText)
{
    std::string text = inText.c_str();
    // tolower is undefined for negative values other than EOF, so bytes above 127 pass through
    // unsigned char first.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}
} // namespace

GUI_SnapshotRowList::GUI_SnapshotRowList(CGUIPage* inOwner, GUI_Pane* inParent, int32_t inWidth,
                                         GUI_SnapshotMIDI* inPane, DM_Property<int32_t>* inFocus,
                                         DM_Property<bool>* inFlags, int32_t inFlagCount,
                                         bool inSelectionCoversAllFlags)
    : GUI_ListTable(inOwner, inParent, {0, 0}, {inWidth, 0}, 0, 1), mFocus(inFocus),
      mFlags(inFlags), mFlagCount(inFlagCount), mSelectionCoversAllFlags(inSelectionCoversAllFlags),
      mPane(inPane)
{
    SetColumnWidth(inWidth);
    SetRowHeight(cRowHeight);
    SetScrollUnits(1, cRowHeight);
}

// The -1 for no focus is also what makes a first Down step land on row 0 in OnWheel.
int32_t GUI_SnapshotRowList::GetFocusIndex() const
{
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    return console != nullptr && mFocus != nullptr ? console->GetImageValue(*mFocus) : -1;
}

bool GUI_SnapshotRowList::IsRowSelected(int32_t inRow) const
{
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    return console != nullptr && mFlags != nullptr && inRow >= 0 && inRow < mFlagCount &&
           console->GetImageValue(mFlags[inRow]);
}

int32_t GUI_SnapshotRowList::CountSelectedRows() const
{
    int32_t count = 0;
    // Flags beyond the last row may still be set, so the count stops at the rows shown.
    for (int32_t row = 0; row < GetRowCount(); ++row)
        count += IsRowSelected(row) ? 1 : 0;
    return count;
}

void GUI_SnapshotRowList::SetRowCount(int32_t inRows)
{
    // A negative difference shrinks the list: going from 5 rows to 3 passes -2.
    if (inRows != GetRowCount())
        AddRows(inRows - GetRowCount(), false);
}

int32_t GUI_SnapshotRowList::FlagsToSend() const
{
    // With 10 rows and 64 flags this gives 64 when the selection covers all flags, else 10.
    return mSelectionCoversAllFlags ? mFlagCount : std::min(GetRowCount(), mFlagCount);
}

void GUI_SnapshotRowList::SendFlag(int32_t inRow, bool inSelected)
{
    if (mFlags != nullptr && inRow >= 0 && inRow < mFlagCount)
        mFlags[inRow].RequestValue(inSelected);
}

void GUI_SnapshotRowList::SendFocus(int32_t inRow)
{
    if (mFocus != nullptr)
        mFocus->RequestValue(inRow);
}

void GUI_SnapshotRowList::SelectOnly(int32_t inRow)
{
    SendFocus(inRow);
    // Unchanged flags are sent too, so the result does not depend on how current the image is.
    for (int32_t row = 0; row < FlagsToSend(); ++row)
        SendFlag(row, row == inRow);
    BringCellIntoView(inRow, 0);
}

void GUI_SnapshotRowList::SelectAllRows()
{
    SendFocus(0);
    for (int32_t row = 0; row < std::min(GetRowCount(), mFlagCount); ++row)
        SendFlag(row, true);
}

void GUI_SnapshotRowList::DeselectAllRows()
{
    SendFocus(-1);
    for (int32_t row = 0; row < std::min(GetRowCount(), mFlagCount); ++row)
        SendFlag(row, false);
}

void GUI_SnapshotRowList::ClearSelection()
{
    SendFocus(-1);
    for (int32_t row = 0; row < mFlagCount; ++row)
        SendFlag(row, false);
}

void GUI_SnapshotRowList::OnCellPress(uint32_t inFlags, int32_t, int32_t, int32_t inRow, int32_t,
                                      const Plt_Rect&)
{
    GUI_KeyHandler::SetFocus(this);
    const int32_t selected = CountSelectedRows();
    const int32_t focus = GetFocusIndex();
    mDeferredSelect = false;
    // Control is asked for directly rather than read from inFlags, so it also applies to a right
    // press, which passes kMK_LButton alone. With nothing selected the press counts as a plain
    // one.
    if (selected > 0 && GUI_Utilities::IsControlKeyDown())
    {
        // The focused row stays selected.
        SendFlag(inRow, !(inRow != focus && IsRowSelected(inRow)));
        return;
    }
    constexpr uint32_t cShiftClick = kMK_LButton | kMK_Shift;
    if (selected > 0 && (inFlags & cShiftClick) == cShiftClick)
    {
        // The focus is not sent, so it stays the anchor: with focus 2, a Shift press on row 5
        // sends true for rows 2 to 5 and false for the rest, and a later one on row 0 gives rows 0
        // to 2.
        const int32_t first = std::min(inRow, focus);
        const int32_t last = std::max(inRow, focus);
        for (int32_t row = 0; row < FlagsToSend(); ++row)
            SendFlag(row, row >= first && row <= last);
        return;
    }
    if ((inFlags & kMK_LButton) == 0)
        return;
    // A press on one of several selected rows waits for the release, so that a right-click
    // menu can still act on all of them.
    if (IsRowSelected(inRow) && selected > 1)
        mDeferredSelect = true;
    else
        SelectOnly(inRow);
}

void GUI_SnapshotRowList::OnLButtonUp(uint32_t, int32_t inX, int32_t inY)
{
    if (!mDeferredSelect)
        return;
    mDeferredSelect = false;
    // Division truncates toward zero, so a y of -5 would read as row 0 without the sign test; 45
    // gives row 2.
    const int32_t row = inY >= 0 ? inY / cRowHeight : -1;
    if (inX >= 0 && inX < GetWidth() && row >= 0 && row < GetRowCount() && IsRowSelected(row))
        SelectOnly(row);
}

void GUI_SnapshotRowList::OnCellRightPress(uint32_t inFlags, int32_t inX, int32_t inY,
                                           int32_t inRow, int32_t inColumn, const Plt_Rect& inCell)
{
    // kMK_LButton is passed instead of inFlags because OnCellPress ignores a plain press without
    // that bit.
    OnCellPress(kMK_LButton, inX, inY, inRow, inColumn, inCell);
    // Cleared so that the release dispatched below cannot reduce a multiple selection to one row.
    mDeferredSelect = false;
    if (GUI_PopupMenu* menu = BuildContextMenu())
    {
        menu->Show(this, {inX, inY}, GetMenuContext(), 0);
        DispatchLButtonUp(inFlags, mWindowRect.left + inX, mWindowRect.top + inY);
    }
}

bool GUI_SnapshotRowList::IsRowHighlighted(int32_t inRow)
{
    return GUI_KeyHandler::GetFocused() == this && IsRowSelected(inRow);
}

bool GUI_SnapshotRowList::OnWheel(int32_t inScrollCode, bool inShift, bool inControl)
{
    if (inShift || inControl)
        return false;
    switch (inScrollCode)
    {
    case eGUI_Scroll_Left:
    case eGUI_Scroll_Right:
    case eGUI_Scroll_PageLeft:
    case eGUI_Scroll_PageRight:
    case eGUI_Scroll_StartHorizontal:
    case eGUI_Scroll_EndHorizontal:
        if (mPane != nullptr)
            mPane->ReturnKeyFocus();
        return true;
    case eGUI_Scroll_Up:
    case eGUI_Scroll_Down:
    {
        // From no focus, Down gives 0 and Up gives -2, which is refused. At either end the step is
        // dropped but still counts as handled.
        const int32_t next = GetFocusIndex() + (inScrollCode == eGUI_Scroll_Up ? -1 : 1);
        if (next >= 0 && next < GetRowCount())
            SelectOnly(next);
        return true;
    }
    default:
        return false;
    }
}

int32_t GUI_SnapshotRowList::FindByName(const Cmn_String& inText, int32_t inMode)
{
    const int32_t rows = GetRowCount();
    if (rows == 0)
        return eGUI_Find_NoMatch;
    const std::string text = LowerRowText(inText);
    const int32_t step = inMode == eGUI_FindMode_Previous ? -1 : 1;
    const int32_t focus = GetFocusIndex();
    int32_t row = 0;
    if (inMode != eGUI_FindMode_First && focus != 0)
        row = (((focus + rows + step - 1) % rows) + rows) % rows;
    // One full circle at most. The test is a prefix match, so empty text matches the first row
    // visited.
    for (int32_t visited = 0; visited < rows; ++visited)
    {
        if (LowerRowText(GetRowFindText(row)).rfind(text, 0) == 0)
        {
            SelectOnly(row);
            return eGUI_Find_Found;
        }
        row = (row + step + rows) % rows;
    }
    return eGUI_Find_NoMatch;
}

bool GUI_SnapshotRowList::WillGiveUpFocus(GUI_KeyHandler* inNewFocus)
{
    // Focus moving to nothing, or to a handler that does not want keys, leaves the selection
    // alone.
    if (inNewFocus != nullptr && inNewFocus->WantsKeyFocus())
        ClearSelection();
    return true;
}
