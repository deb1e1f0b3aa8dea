/*
 * Shows the items in use of one event as table rows and turns presses, keys and menu answers into
 * a selection and into edits of the selected items. The selection is a set of rows plus a current
 * row, which is the anchor for Shift presses and the starting point of a find. Refresh compares
 * the event's item count with the rows held and is where rows are added; drawing only drops
 * surplus ones. Duplicating and deleting go through virtual methods, and the rows follow once the
 * event's count has changed. The row editor is given its item first, then moved over the row and
 * opened.
 */
#include "GUI/Pages/Options/GUI_EventItemTable.h"

#include "GUI/Pages/Options/GUI_EventCommands.h"
#include "GUI/Pages/Options/GUI_EventsOptionsPane.h"
#include "GUI/Toolkit/Drawing/GUI_Utilities.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenu.h"
#include "GUI/Toolkit/Page/GUI_KeyHandler.h"
#include "LSCmn/Cmn_Assert.h"
#include "Platform/GUI/Plt_WindowMessages.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace
{
constexpr uint32_t cItemKeyA = 'A';
constexpr uint32_t cItemKeyReturn = 0x0D;
constexpr const char* cItemMenuEdit = "Edit";
constexpr const char* cItemMenuDuplicate = "Duplicate";
constexpr const char* cItemMenuDelete = "Delete";
constexpr const char* cItemMenuSelectAll = "Select All";
constexpr const char* cItemMenuDeselectAll = "Deselect All";

std::string LowerItemText(const Cmn_String& inText)
{
    std::string text = inText.c_str();
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF, and a plain char above 127 can be negative.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Whether inHandler is inPane or lies inside it.
bool IsPartOf(const GUI_KeyHandler* inHandler, const GUI_Pane* inPane)
{
    // A null handler, or one that is not a pane, casts to null; the loop then does not run and the
    // answer is false.
    for (auto* pane = dynamic_cast<const GUI_Pane*>(inHandler); pane != nullptr;
         pane = pane->GetParent())
        if (pane == inPane)
            return true;
    return false;
}
} // namespace

// ---- Editor

GUI_EventItemEditor::GUI_EventItemEditor(CGUIPage* inOwner, GUI_Pane* inParent, int32_t inWidth)
    : GUI_EditorPane(inOwner, inParent, {0, 0}, {inWidth, cHeight})
{
    SetVisible(false, false);
}

void GUI_EventItemEditor::SetItem(int32_t inEvent, int32_t inSlot)
{
    mEvent = inEvent;
    mSlot = inSlot;
}

// SetItem has to come first, since Layout picks the controls for the item held at that moment.
void GUI_EventItemEditor::Open()
{
    Layout();
    Invalidate(false, true);
    GUI_KeyHandler::SetFocus(this);
    BringToFront();
    SetVisible(true, true);
}

void GUI_EventItemEditor::Close()
{
    GUI_KeyHandler::Remove(this);
    SetVisible(false, true);
}

// Only Enter without Control is taken; any other key answers false and leaves the editor open.
bool GUI_EventItemEditor::OnKeyDown(uint32_t inKey, uint32_t, uint32_t)
{
    if (inKey != cItemKeyReturn || GUI_Utilities::IsControlKeyDown())
        return false;
    Close();
    return true;
}

// Focus moving to a control inside the editor gets false and the editor stays. Any other target,
// null included, hides it.
bool GUI_EventItemEditor::WillGiveUpFocus(GUI_KeyHandler* inNewFocus)
{
    if (IsPartOf(inNewFocus, this))
        return false;
    SetVisible(false, true);
    return true;
}

void GUI_EventItemEditor::OnDraw()
{
    Layout();
    DrawSunkenFrame();
}

// ---- Table

GUI_EventItemTable::GUI_EventItemTable(CGUIPage* inOwner, GUI_Pane* inParent, int32_t inWidth,
                                       GUI_EventsOptionsPane* inPane, int32_t inMaxItems)
    : GUI_ListTable(inOwner, inParent, {0, 0}, {inWidth, 0}, 0, 1), mMaxItems(inMaxItems),
      mPane(inPane)
{
    SetColumnWidth(inWidth);
    SetRowHeight(cRowHeight);
    mFont.Create(-cFontHeight, "Arial", false, 0);
    mItalicFont.Create(-cFontHeight, "Arial", true, 0);
}

// Gives 0 where the add popup's count gives -1, so the table just becomes empty. A shown number
// without an event is also reported as a failed check.
int32_t GUI_EventItemTable::CountShownItems() const
{
    const int32_t shown = GUI_ShownEventNumber();
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (shown == 0 || console == nullptr)
        return 0;
    DM_SnapshotsLock lock;
    const DM_Event* event = console->GetEvent(shown);
    if (event == nullptr)
    {
        Cmn_Assert::FailedVerify("event", __FILE__, __LINE__);
        return 0;
    }
    return CountItems(*event);
}

// Resets both fields together, so that no later Shift press or find starts from a row that has
// gone. Repainting is left to the caller.
void GUI_EventItemTable::ClearSelection()
{
    mCurrentRow = -1;
    mSelectionList.clear();
}

// With 3 rows and 5 items in the same event, rows 3 and 4 become the selection, row 3 is current
// and two rows are added. An equal or smaller count clears the selection, and a difference of -2
// takes two rows away. mShownEvent is compared before it is updated, because that tells an added
// item from a change of event.
void GUI_EventItemTable::Refresh()
{
    const int32_t shown = GUI_ShownEventNumber();
    const int32_t count = CountShownItems();
    const int32_t rows = GetRowCount();
    if (count <= rows)
        ClearSelection();
    else if (shown == mShownEvent && shown != 0)
    {
        // Added to the same event: the new rows become the selection.
        GUI_KeyHandler::SetFocus(this);
        mSelectionList.clear();
        for (int32_t row = rows; row < count; ++row)
            mSelectionList.insert(row);
        mCurrentRow = rows;
    }
    if (count != rows)
        AddRows(count - rows, false);
    mShownEvent = shown;
    Invalidate(false, true);
}

void GUI_EventItemTable::FollowShownEvent()
{
    if (GUI_ShownEventNumber() != mShownEvent)
        Refresh();
}

// Handles shrinking only, so that the base class does not draw rows whose items are gone; growth
// waits for Refresh, which also selects the new rows.
void GUI_EventItemTable::OnDraw()
{
    // The event changed under the table: the rows that went go first.
    const int32_t count = CountShownItems();
    if (count < GetRowCount())
    {
        ClearSelection();
        AddRows(count - GetRowCount(), false);
    }
    GUI_ListTable::OnDraw();
}

bool GUI_EventItemTable::TakeFocus()
{
    if (GetRowCount() == 0)
        return false;
    GUI_KeyHandler::SetFocus(this);
    SelectOnly(0);
    return true;
}

// A row out of range leaves the selection as it was.
void GUI_EventItemTable::SelectOnly(int32_t inRow)
{
    if (inRow < 0 || inRow >= GetRowCount())
        return;
    mCurrentRow = inRow;
    mSelectionList = {inRow};
    BringCellIntoView(inRow, 0);
    Invalidate(false, true);
}

void GUI_EventItemTable::EditRow(int32_t inRow)
{
    const int32_t shown = GUI_ShownEventNumber();
    if (mEditor == nullptr || shown == 0 || inRow < 0 || inRow >= GetRowCount())
        return;
    // The cell is relative to the table, so it is shifted by the table's window origin before the
    // editor is placed.
    const Plt_Rect cell = CellRect(inRow, 0).Offset(mWindowRect.left, mWindowRect.top);
    // The editor counts events and slots from 0, while the shown event number starts at 1.
    mEditor->SetItem(shown - 1, inRow);
    // Centres the taller editor on its row: for a row height of 21 it would start (33 - 21) / 2 =
    // 6 pixels above the row.
    mEditor->MoveTo(cell.left, cell.top - (GUI_EventItemEditor::cHeight - cRowHeight) / 2);
    mEditor->Open();
}

// ---- Presses

void GUI_EventItemTable::OnCellPress(uint32_t inFlags, int32_t, int32_t, int32_t inRow, int32_t,
                                     const Plt_Rect&)
{
    GUI_KeyHandler::SetFocus(this);
    mDeferredClick = false;
    const bool control = (inFlags & kMK_Control) != 0;
    const bool shift = (inFlags & kMK_Shift) != 0;
    const bool selected = mSelectionList.count(inRow) != 0;
    if (!mSelectionList.empty() && control)
    {
        // Control takes a selected row out unless it is the current one, so the anchor stays in
        // the selection.
        if (inRow != mCurrentRow && selected)
            mSelectionList.erase(inRow);
        else
            mSelectionList.insert(inRow);
    }
    else if (!mSelectionList.empty() && shift && mCurrentRow >= 0)
    {
        // The current row does not move, so the next Shift press spans from the same anchor: from
        // row 2, pressing row 5 selects 2 to 5, and pressing row 0 after that selects 0 to 2.
        mSelectionList.clear();
        for (int32_t row = std::min(inRow, mCurrentRow); row <= std::max(inRow, mCurrentRow); ++row)
            mSelectionList.insert(row);
    }
    else if (!selected || mSelectionList.size() <= 1)
        SelectOnly(inRow);
    else
        mDeferredClick = true;
    Invalidate(false, true);
}

// Finishes a plain press on a row of a multiple selection. The press left the selection whole; the
// release reduces it to one row, provided it falls on a selected row within the table's width.
void GUI_EventItemTable::OnLButtonUp(uint32_t, int32_t inX, int32_t inY)
{
    if (!mDeferredClick)
        return;
    mDeferredClick = false;
    // Integer division rounds towards zero, so without the test a position of -5 would count as
    // row 0.
    const int32_t row = inY >= 0 ? inY / cRowHeight : -1;
    if (inX >= 0 && inX < GetWidth() && mSelectionList.count(row) != 0)
        SelectOnly(row);
}

void GUI_EventItemTable::OnCellRightPress(uint32_t inFlags, int32_t inX, int32_t inY, int32_t inRow,
                                          int32_t inColumn, const Plt_Rect& inCell)
{
    // Control and Shift are masked so that this selects like a plain press. Clearing the deferred
    // click afterwards keeps a multiple selection whole for the menu's commands.
    OnCellPress(inFlags & ~(kMK_Control | kMK_Shift), inX, inY, inRow, inColumn, inCell);
    mDeferredClick = false;
    if (GUI_PopupMenu* menu = BuildContextMenu())
        ShowMenuAtPress(*menu, inFlags, inX, inY);
}

bool GUI_EventItemTable::OnCellDoubleClick(uint32_t, int32_t, int32_t, int32_t inRow, int32_t,
                                           const Plt_Rect&)
{
    if (mSelectionList.size() == 1)
        EditRow(inRow);
    return true;
}

// ---- Context menu

GUI_PopupMenu* GUI_EventItemTable::BuildContextMenu()
{
    const int32_t rows = GetRowCount();
    const int32_t selected = static_cast<int32_t>(mSelectionList.size());
    auto* menu = new GUI_PopupMenu;
    const GUI_PopupMenuHandle root = menu->GetRoot();
    // Each text is also the answer that OnPopupText compares with, so both sides use the same
    // constant.
    menu->InsertItem(root, cItemMenuEdit, cItemMenuEdit, rows > 0 && selected == 1, 0);
    // With 8 slots, 3 selected of 5 rows can be duplicated (8 in all), but 4 of 5 cannot (9).
    menu->InsertItem(root, cItemMenuDuplicate, cItemMenuDuplicate,
                     selected > 0 && selected + rows <= mMaxItems, 0);
    if (SeparatesDelete())
        menu->InsertSeparator(root);
    menu->InsertItem(root, cItemMenuDelete, cItemMenuDelete, rows > 0 && selected > 0, 0);
    menu->InsertSeparator(root);
    menu->InsertItem(root, cItemMenuSelectAll, cItemMenuSelectAll, rows > 0 && selected < rows, 0);
    menu->InsertItem(root, cItemMenuDeselectAll, cItemMenuDeselectAll, rows > 0 && selected > 1, 0);
    return menu;
}

void GUI_EventItemTable::OnPopupText(const Cmn_String& inText, int32_t, int32_t)
{
    const std::string answer = inText.c_str();
    const int32_t shown = GUI_ShownEventNumber();
    if (answer == cItemMenuEdit)
    {
        if (mSelectionList.size() == 1)
            EditRow(*mSelectionList.begin());
    }
    else if (answer == cItemMenuDuplicate)
    {
        if (shown == 0)
            return;
        // Tested again here because the row count can have changed since the menu was built.
        if (static_cast<int32_t>(mSelectionList.size()) + GetRowCount() > mMaxItems)
        {
            Cmn_Assert::FailedVerify(DuplicateCheckText(), __FILE__, __LINE__);
            return;
        }
        DuplicateSelection(shown);
    }
    else if (answer == cItemMenuDelete)
    {
        if (shown == 0)
            return;
        // From the last: the data model closes each gap, which would move the later slots.
        const std::vector<int32_t> rows(mSelectionList.rbegin(), mSelectionList.rend());
        // With rows 1 and 3 selected, slot 4 goes first and slot 2 after it. Looping over the copy
        // keeps this intact should a deletion change mSelectionList.
        for (int32_t row : rows)
            DeleteSlot(shown, row + 1);
    }
    else if (answer == cItemMenuSelectAll)
    {
        for (int32_t row = 0; row < GetRowCount(); ++row)
            mSelectionList.insert(row);
        mCurrentRow = 0;
        Invalidate(false, true);
    }
    else if (answer == cItemMenuDeselectAll)
    {
        ClearSelection();
        Invalidate(false, true);
    }
}

// ---- Keys and find

bool GUI_EventItemTable::OnKeyDown(uint32_t inKey, uint32_t, uint32_t)
{
    // The current row stays where it was, unlike Select All in the menu, which moves it to row 0.
    if (inKey != cItemKeyA || !GUI_Utilities::IsControlKeyDown())
        return false;
    for (int32_t row = 0; row < GetRowCount(); ++row)
        mSelectionList.insert(row);
    Invalidate(false, true);
    return true;
}

bool GUI_EventItemTable::OnWheel(int32_t inScrollCode, bool inShift, bool inControl)
{
    if (inShift || inControl)
        return false;
    if (inScrollCode == eGUI_Scroll_Up || inScrollCode == eGUI_Scroll_Down)
    {
        const int32_t step = inScrollCode == eGUI_Scroll_Up ? -1 : 1;
        const int32_t row = std::clamp(mCurrentRow + step, 0, GetRowCount() - 1);
        SelectOnly(row);
        return true;
    }
    // Codes with remainder 0 or 1 move the focus through the pane, the flag being true for
    // remainder 0. They count as handled even when there is no pane.
    if (inScrollCode % 4 == 0 || inScrollCode % 4 == 1)
    {
        if (mPane != nullptr)
            mPane->MoveFocus(inScrollCode % 4 == 0, this);
        return true;
    }
    return false;
}

// Matches the start of a row's text, ignoring case. Next and Previous begin beside the current row
// and wrap, so the current row itself is tried last; without a current row the search begins at
// row 0.
int32_t GUI_EventItemTable::FindByName(const Cmn_String& inText, int32_t inMode)
{
    const int32_t rows = GetRowCount();
    if (rows == 0)
        return eGUI_Find_NoMatch;
    const std::string text = LowerItemText(inText);
    const bool backwards = inMode == eGUI_FindMode_Previous;
    int32_t start = 0;
    // The added rows keep the remainder from going negative: with 5 rows and row 0 current,
    // Previous gives (-1 % 5 + 5) % 5 = 4.
    if (inMode != eGUI_FindMode_First && mCurrentRow >= 0)
        start = ((mCurrentRow + (backwards ? -1 : 1)) % rows + rows) % rows;
    for (int32_t step = 0, row = start; step < rows; ++step)
    {
        // rfind with position 0 can match only at the beginning, so this is a prefix test that
        // does not scan the whole text.
        if (LowerItemText(GetRowText(row)).rfind(text, 0) == 0)
        {
            SelectOnly(row);
            return eGUI_Find_Found;
        }
        row = ((row + (backwards ? -1 : 1)) % rows + rows) % rows;
    }
    return eGUI_Find_NoMatch;
}
