/*
 * Shows one level of a filing collection as a table and turns clicks, menu choices and searches
 * into calls on its adapter. The table owns a single rename field, which it moves over the row to
 * be edited; the field keeps just a row number and reads and writes the name through the table's
 * current adapter. Row numbers are positions in the adapter's list, so the table's row count has
 * to follow the adapter's count. Menu choices come back as text, and the file table handles its
 * own before handing the shared ones to the base table.
 */
#include "GUI/Pages/Filing/GUI_FilingListTable.h"

#include "GUI/Pages/Filing/GUI_FilingListAdapters.h"
#include "GUI/Settings/GUI_Mixcore.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenu.h"
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_FS.h"
#include "Platform/GUI/Plt_DC.h"

namespace
{
constexpr Plt_Colour cRenameColour = 0x0000FFFF;
constexpr int32_t cRenameHeight = 19;
constexpr uint32_t cCellTextFlags = 0x8824;
// The same bit as eGUI_SelectFlag_Control, tested in the flags of a right press.
constexpr uint32_t cControlFlag = 8;

void AddItem(GUI_PopupMenu& inMenu, GUI_PopupMenuHandle inLevel, const char* inText, bool inEnabled)
{
    // The text is passed twice, and OnPopupText compares against the same words: a label changed
    // here must be changed there too.
    inMenu.InsertItem(inLevel, inText, inText, inEnabled, 0);
}

bool IsFilingBusy()
{
    return gGUIMixcore && gGUIMixcore->mFilingOperationMode.IsOff();
}
} // namespace

// ---- the rename field

GUI_FilingRenameEdit::GUI_FilingRenameEdit(GUI_FilingListTable* inTable)
    : GUI_TextEditPane(inTable->GetOwner(), nullptr, {2, 0},
                       {inTable->GetWidth() - 2, cRenameHeight}, nullptr, cRenameColour, 14,
                       "Arial", cPlt_DT_SingleLine, false, cTextLimit, false),
      mTable(inTable)
{
}

Cmn_String GUI_FilingRenameEdit::GetText() const
{
    GUI_FilingListAdapter* adapter = mTable->GetAdapter();
    // GetName, not the GetText that DrawCell shows: for a file the user edits the name without its
    // extension. Before SetRow has been called the row is -1 and the text is empty.
    return adapter && mRow >= 0 ? adapter->GetName(mRow) : Cmn_String();
}

void GUI_FilingRenameEdit::SetText(const Cmn_String& inText)
{
    if (GUI_FilingListAdapter* adapter = mTable->GetAdapter(); adapter && mRow >= 0)
        adapter->Rename(mRow, inText);
    mTable->Invalidate(false, true);
}

void GUI_FilingRenameEdit::EditNextField()
{
    // The row is copied before the focus moves, so that the step counts from the row that was
    // being edited, whatever leaving the field does to mRow.
    const int32_t row = mRow;
    FocusWindow();
    mTable->RenameNext(row, 1);
}

void GUI_FilingRenameEdit::EditPreviousField()
{
    const int32_t row = mRow;
    FocusWindow();
    mTable->RenameNext(row, -1);
}

bool GUI_FilingRenameEdit::FilterChar(uint32_t& inOutChar)
{
    if (!Cmn_FS::IsAnIllegalCharacter(inOutChar))
        return false;
    // The character is replaced rather than dropped, so typing "a/b" gives "a-b".
    inOutChar = '-';
    return true;
}

// The table draws the name; the field shows only while it edits.
void GUI_FilingRenameEdit::OnDraw()
{
    if (IsEditing())
        GUI_TextEditPane::OnDraw();
}

// ---- the table

GUI_FilingListTable::GUI_FilingListTable(CGUIPage* inOwner, GUI_Pane* inParent,
                                         Plt_Point inPosition, Plt_Size inSize, int32_t inRows,
                                         int32_t inColumns, GUI_FilingListAdapter* inAdapter,
                                         bool inRenameAllowed)
    : GUI_ListTable(inOwner, inParent, inPosition, inSize, inRows, inColumns), mAdapter(inAdapter),
      mRenameAllowed(inRenameAllowed ? 1 : 0)
{
    mFont.Create(-14, "Arial", false, 0);
    mRenameEdit = std::make_unique<GUI_FilingRenameEdit>(this);
    // The adapter's count replaces the inRows given by the caller; the adapter must be ready to
    // answer GetCount by now.
    SyncRowCount(false);
}

GUI_FilingListTable::~GUI_FilingListTable() = default;

void GUI_FilingListTable::SetAdapter(GUI_FilingListAdapter* inAdapter)
{
    mAdapter = inAdapter;
    SyncRowCount(true);
}

void GUI_FilingListTable::SyncRowCount(bool inRedraw)
{
    const int32_t count = mAdapter ? mAdapter->GetCount() : 0;
    // AddRows takes a difference: with 5 rows in the table and 3 in the adapter it gets -2.
    // Without an adapter the count is 0 and the table is emptied.
    if (count != mRows)
        AddRows(count - mRows, inRedraw);
}

bool GUI_FilingListTable::IsRowHighlighted(int32_t inRow)
{
    return mAdapter && mAdapter->IsSelected(inRow);
}

void GUI_FilingListTable::DrawCell(Plt_DC* inDC, int32_t inRow, int32_t, const Plt_Rect& inCell)
{
    if (!mAdapter)
        return;
    inDC->SelectFont(mFont.Get());
    inDC->SetBkMode(ePlt_BkMode_Transparent);
    inDC->SetTextColor(cTextColour);
    Plt_Rect area{inCell.left + 4, inCell.top, inCell.right - 2, inCell.bottom};
    const Cmn_String text = mAdapter->GetText(inRow);
    inDC->DrawText(text.c_str(), area, cCellTextFlags);
}

void GUI_FilingListTable::OnCellPress(uint32_t inFlags, int32_t, int32_t, int32_t inRow, int32_t,
                                      const Plt_Rect&)
{
    if (mAdapter)
        mAdapter->Select(inRow, inFlags);
}

bool GUI_FilingListTable::OnCellDoubleClick(uint32_t, int32_t, int32_t, int32_t inRow,
                                            int32_t inColumn, const Plt_Rect&)
{
    if (!IsRenameAllowed())
        return false;
    BeginRename(inRow, inColumn);
    return true;
}

void GUI_FilingListTable::OnCellRightPress(uint32_t inFlags, int32_t inX, int32_t inY,
                                           int32_t inRow, int32_t inColumn, const Plt_Rect&)
{
    if (!mAdapter)
        return;
    // The selection comes before the menu, because building the menu looks at how many files are
    // selected. Ctrl is left out of the selection flags, so here it affects the menu and does not
    // toggle the row.
    mAdapter->Select(inRow, eGUI_SelectFlag_Context);
    if (GUI_PopupMenu* menu = BuildContextMenu((inFlags & cControlFlag) != 0))
    {
        menu->Show(this, {inX, inY}, inRow, inColumn);
    }
}

bool GUI_FilingListTable::IsBusy() const
{
    // The adapter is tested before it is asked; a table without one counts as busy, which disables
    // the items that depend on this.
    return IsFilingBusy() || !mAdapter || !mAdapter->IsWritable();
}

GUI_PopupMenu* GUI_FilingListTable::BuildContextMenu(bool inControl)
{
    auto* menu = new GUI_PopupMenu;
    const GUI_PopupMenuHandle root = menu->GetRoot();
    const bool busy = IsBusy();
    if (!IsRenameAllowed())
    {
        AddItem(*menu, root, "Delete", !busy);
        return menu;
    }
    AddItem(*menu, root, "Rename", !busy);
    AddItem(*menu, root, "Duplicate", !busy);
    menu->InsertSeparator(root);
    AddItem(*menu, root, "Delete", !busy);
    GUI_FilingCollection* collection = mAdapter ? mAdapter->GetCollection() : nullptr;
    // The extra submenu needs Ctrl, test mode, a show collection in the right mode and filing
    // type, and at least one selected file. With one file selected it offers Load, Overwrite and
    // New; with three it offers just New, since the other two act on a single file.
    if (inControl && Cmn_InTestMode() && collection &&
        collection->GetKind() == eLS_CollectionType_Show && collection->GetMode() == 2 &&
        collection->mFilingType == 0 && collection->GetNumSelectedFiles() > 0)
    {
        menu->InsertSeparator(root);
        const GUI_PopupMenuHandle options =
            menu->InsertNewSubMenu(root, "Load/Save Options", true, 0);
        if (collection->GetNumSelectedFiles() == 1)
        {
            AddItem(*menu, options, "Load", true);
            menu->InsertSeparator(options);
            AddItem(*menu, options, "Overwrite", !busy);
            menu->InsertSeparator(options);
        }
        AddItem(*menu, options, "New", !busy);
    }
    return menu;
}

void GUI_FilingListTable::OnPopupText(const Cmn_String& inText, int32_t inRow, int32_t inColumn)
{
    if (!mAdapter)
        return;
    GUI_FilingCollection* collection = mAdapter->GetCollection();
    // Counted again when the choice arrives, because the selection may have changed since the menu
    // was built. Load and Overwrite take the selected file from the collection and not inRow,
    // which in a folder table is the number of a folder.
    const bool singleFile = collection && collection->GetNumSelectedFiles() == 1;
    if (inText == "Delete")
        mAdapter->DeleteSelected();
    else if (inText == "Duplicate")
        mAdapter->DuplicateSelected();
    else if (inText == "Rename")
        BeginRename(inRow, inColumn);
    else if (inText == "Overwrite" && singleFile)
        collection->OverwriteItem(collection->GetIndexOfFirstSelectedFile());
    else if (inText == "Load" && singleFile)
        collection->LoadItem(collection->GetIndexOfFirstSelectedFile());
    else if (inText == "New" && collection)
        collection->SaveNewItem();
}

void GUI_FilingListTable::BeginRename(int32_t inRow, int32_t inColumn)
{
    // Rows from notices and menus may be out of date, so the range is checked against the adapter
    // as it is now.
    if (!mAdapter || inRow < 0 || inRow >= mAdapter->GetCount())
        return;
    // Selecting as a right click does lets a console or folder that is already part of a selection
    // keep that selection.
    mAdapter->Select(inRow, eGUI_SelectFlag_Context);
    BringCellIntoView(inRow, inColumn);
    mRenameEdit->SetRow(inRow);
    // Placed after BringCellIntoView, which may scroll the table. The row is set before editing
    // begins, because the field fetches its text by that row.
    mRenameEdit->MoveTo(inColumn * mColumnWidth + mWindowRect.left + 2,
                        inRow * cRowHeight + mWindowRect.top - 1);
    mRenameEdit->BeginEditOnPage();
}

void GUI_FilingListTable::RenameNext(int32_t inRow, int32_t inDelta)
{
    const int32_t count = mAdapter ? mAdapter->GetCount() : 0;
    if (count > 0)
        BeginRename(((inRow + inDelta) % count + count) % count, 0);
}

bool GUI_FilingListTable::FindRow(const char* inText, bool inFirst, int32_t inDirection)
{
    int32_t row = -1;
    // The search runs before the selection is cleared, since it may go on from the selected row.
    // Without a match the selection stays as it was.
    if (!mAdapter || !mAdapter->FindByName(inText, inFirst, inDirection, row))
        return false;
    mAdapter->ClearSelection();
    mAdapter->SetRowSelected(row, true);
    BringCellIntoView(row, 0);
    return true;
}

// ---- the file table

GUI_PopupMenu* GUI_FilingItemListTable::BuildContextMenu(bool inControl)
{
    auto* menu = new GUI_PopupMenu;
    const GUI_PopupMenuHandle root = menu->GetRoot();
    if (!IsRenameAllowed())
    {
        AddItem(*menu, root, "Delete", true);
        return menu;
    }
    GUI_FilingCollection* collection = mAdapter ? mAdapter->GetCollection() : nullptr;
    AddItem(*menu, root, "Rename", true);
    AddItem(*menu, root, "Duplicate", true);
    menu->InsertSeparator(root);
    AddItem(*menu, root, "Delete", true);
    menu->InsertSeparator(root);
    // Enabled for exactly one selected file, although the choice is then carried out on the row
    // the menu was opened on.
    AddItem(*menu, root, "Overwrite", collection && collection->GetNumSelectedFiles() == 1);
    if (inControl && Cmn_InTestMode() && collection &&
        collection->GetKind() == eLS_CollectionType_Show)
    {
        menu->InsertSeparator(root);
        AddItem(*menu, root, "View in XML format", true);
        AddItem(*menu, root, "Use as Compare Reference", true);
    }
    return menu;
}

void GUI_FilingItemListTable::OnPopupText(const Cmn_String& inText, int32_t inRow, int32_t inColumn)
{
    if (!mAdapter)
        return;
    if (inText == "Overwrite")
        mAdapter->OverwriteRow(inRow);
    else if (inText == "View in XML format")
        mAdapter->ViewRowAsXML(inRow);
    else if (inText == "Use as Compare Reference")
        mAdapter->UseRowAsCompareReference(inRow);
    else if (inText == "Delete" || inText == "Duplicate" || inText == "Rename")
        GUI_FilingListTable::OnPopupText(inText, inRow, inColumn);
}
