/*
 * Presents one of the four lists of a filing collection (folders, files, volumes or consoles) as
 * numbered rows, so that a list view or drop-down can use them alike. Each call is passed, by
 * level, to the matching method of the collection, which holds the rows and their selection; the
 * adapters add the click rules on top. A click enters through an adapter's Select, which either
 * lets SelectWithModifiers handle Control and Shift or falls back to SelectOnly, and both change
 * rows through SetRowSelected. The anchor row of a Shift range is kept between clicks. Drop-downs
 * reach the same level code through a short-lived adapter and shift rows by one to make room for
 * "nothing chosen".
 */
#include "GUI/Pages/Filing/GUI_FilingListAdapters.h"

#include <algorithm>

GUI_FilingListAdapter::GUI_FilingListAdapter(GUI_FilingCollection* inCollection,
                                             EGUI_FilingList inLevel)
    : mCollection(inCollection), mLevel(inLevel)
{
}

int32_t GUI_FilingListAdapter::GetCount()
{
    // Without a collection the list counts as empty; the other methods likewise answer with an
    // empty, negative or false value, or do nothing.
    if (!mCollection)
        return 0;
    switch (mLevel)
    {
    case eGUI_FilingList_Folders:
        return mCollection->GetNumFolders();
    case eGUI_FilingList_Files:
        return mCollection->GetNumFiles();
    case eGUI_FilingList_Volumes:
        return mCollection->GetNumVolumes();
    case eGUI_FilingList_Consoles:
        return mCollection->GetNumConsoles();
    }
    return 0;
}

Cmn_String GUI_FilingListAdapter::GetName(int32_t inRow)
{
    if (!mCollection)
        return Cmn_String();
    switch (mLevel)
    {
    case eGUI_FilingList_Folders:
        return mCollection->GetFolderName(inRow);
    case eGUI_FilingList_Files:
        return mCollection->GetFileName(inRow);
    case eGUI_FilingList_Volumes:
        return mCollection->GetVolumeName(inRow);
    case eGUI_FilingList_Consoles:
        return mCollection->GetConsoleName(inRow);
    }
    return Cmn_String();
}

Cmn_String GUI_FilingListAdapter::GetText(int32_t inRow)
{
    // Only files have a display form of their own; the other levels show their plain name.
    if (mCollection && mLevel == eGUI_FilingList_Files)
        return mCollection->GetFileDisplayName(inRow);
    return GetName(inRow);
}

bool GUI_FilingListAdapter::IsSelected(int32_t inRow)
{
    if (!mCollection)
        return false;
    switch (mLevel)
    {
    case eGUI_FilingList_Folders:
        return mCollection->IsFolderSelected(inRow);
    case eGUI_FilingList_Files:
        return mCollection->IsFileSelected(inRow);
    case eGUI_FilingList_Volumes:
        // The index is negative when no volume is selected, so without the range test a row of -1
        // would count as selected.
        return inRow >= 0 && inRow == mCollection->GetIndexOfFirstSelectedVolume();
    case eGUI_FilingList_Consoles:
        return mCollection->IsConsoleSelected(inRow);
    }
    return false;
}

int32_t GUI_FilingListAdapter::GetSelectedIndex()
{
    if (!mCollection)
        return -1;
    switch (mLevel)
    {
    case eGUI_FilingList_Folders:
        return mCollection->GetIndexOfFirstSelectedFolder();
    case eGUI_FilingList_Files:
        return mCollection->GetIndexOfFirstSelectedFile();
    case eGUI_FilingList_Volumes:
        return mCollection->GetIndexOfFirstSelectedVolume();
    case eGUI_FilingList_Consoles:
        return mCollection->GetIndexOfFirstSelectedConsole();
    }
    return -1;
}

int32_t GUI_FilingListAdapter::GetSelectedCount()
{
    if (!mCollection)
        return 0;
    switch (mLevel)
    {
    case eGUI_FilingList_Folders:
        return mCollection->GetNumSelectedFolders();
    case eGUI_FilingList_Files:
        return mCollection->GetNumSelectedFiles();
    case eGUI_FilingList_Volumes:
        // Volumes are selected one at a time, so the count is derived from whether there is a
        // selected index at all.
        return mCollection->GetIndexOfFirstSelectedVolume() >= 0 ? 1 : 0;
    case eGUI_FilingList_Consoles:
        return mCollection->GetNumSelectedConsoles();
    }
    return 0;
}

void GUI_FilingListAdapter::SetRowSelected(int32_t inRow, bool inSelected)
{
    if (!mCollection)
        return;
    switch (mLevel)
    {
    case eGUI_FilingList_Folders:
        mCollection->SelectFolder(inRow, inSelected);
        break;
    case eGUI_FilingList_Files:
        mCollection->SelectFile(inRow, inSelected);
        break;
    case eGUI_FilingList_Volumes:
        // Deselecting drops the volume selection whatever row is given, so a caller must first
        // check that the row is the selected one, as SelectOnly does.
        if (inSelected)
            mCollection->SelectVolume(inRow);
        else
            mCollection->ClearVolumeSelection();
        break;
    case eGUI_FilingList_Consoles:
        mCollection->SelectConsole(inRow, inSelected);
        break;
    }
}

void GUI_FilingListAdapter::ClearSelection()
{
    if (!mCollection)
        return;
    switch (mLevel)
    {
    case eGUI_FilingList_Folders:
        mCollection->ClearFolderSelection();
        break;
    case eGUI_FilingList_Files:
        mCollection->ClearFileSelection();
        break;
    case eGUI_FilingList_Volumes:
        mCollection->ClearVolumeSelection();
        break;
    case eGUI_FilingList_Consoles:
        mCollection->ClearConsoleSelection();
        break;
    }
}

// Leaves the given row as the only selected one. The others are deselected first, and only where
// they are selected, so that the collection gets no needless changes.
void GUI_FilingListAdapter::SelectOnly(int32_t inRow)
{
    for (int32_t row = GetCount() - 1; row >= 0; --row)
        if (row != inRow && IsSelected(row))
            SetRowSelected(row, false);
    // A row that is already selected stays as it is: no second select request goes to the
    // collection.
    if (!IsSelected(inRow))
        SetRowSelected(inRow, true);
}

// Handles a click with Control or Shift and returns true; without either it returns false and has
// changed nothing, so the caller applies its plain click. Control is tested first and wins when
// both are held.
bool GUI_FilingListAdapter::SelectWithModifiers(int32_t inRow, uint32_t inFlags)
{
    if (inFlags & eGUI_SelectFlag_Control)
    {
        SetRowSelected(inRow, !IsSelected(inRow));
        // The anchor moves even when the click deselected the row: after Control-clicking row 4
        // off, a Shift-click on row 6 selects 4 to 6, row 4 included.
        mAnchor = inRow;
        return true;
    }
    if (inFlags & eGUI_SelectFlag_Shift)
    {
        const int32_t last = GetCount() - 1;
        const int32_t from = std::min(inRow, mAnchor);
        // The anchor may lie beyond the end if the list has shrunk since. With five rows, anchor 8
        // and a click on row 3, the range becomes 3 to 4.
        const int32_t to = std::min(std::max(inRow, mAnchor), last);
        // Rows outside the new range are dropped, so a range replaces the former selection. With
        // anchor 2, a Shift-click on 5 selects 2 to 5; a further one on 0 drops 3 to 5 and selects
        // 0 to 2.
        for (int32_t row = 0; row <= last; ++row)
            if ((row < from || row > to) && IsSelected(row))
                SetRowSelected(row, false);
        for (int32_t row = from; row <= to; ++row)
            if (!IsSelected(row))
                SetRowSelected(row, true);
        // The anchor is left alone, so that successive Shift-clicks pivot on the same row.
        return true;
    }
    return false;
}

// Volumes have no branch here, so renaming one does nothing; deleting, duplicating and finding
// leave them out too.
void GUI_FilingListAdapter::Rename(int32_t inRow, const Cmn_String& inNewName)
{
    if (!mCollection)
        return;
    if (mLevel == eGUI_FilingList_Folders)
        mCollection->RenameFolder(inRow, inNewName);
    else if (mLevel == eGUI_FilingList_Files)
        mCollection->RenameFile(inRow, inNewName);
    else if (mLevel == eGUI_FilingList_Consoles)
        mCollection->RenameConsole(inRow, inNewName);
}

// Goes straight to the collection's deletion of one row; the question to the user belongs to
// DeleteSelected.
void GUI_FilingListAdapter::DeleteRow(int32_t inRow)
{
    if (!mCollection)
        return;
    if (mLevel == eGUI_FilingList_Folders)
        mCollection->DeleteFolder(inRow);
    else if (mLevel == eGUI_FilingList_Files)
        mCollection->DeleteFileAt(inRow);
    else if (mLevel == eGUI_FilingList_Consoles)
        mCollection->DeleteConsole(inRow);
}

// When false is returned for a volume list or a missing collection, outRow is left untouched, so
// the caller must test the result before using it.
bool GUI_FilingListAdapter::FindByName(const char* inText, bool inFirst, int32_t inDirection,
                                       int32_t& outRow)
{
    if (!mCollection)
        return false;
    if (mLevel == eGUI_FilingList_Folders)
        return mCollection->FindFolder(inText, inFirst, inDirection, outRow);
    if (mLevel == eGUI_FilingList_Files)
        return mCollection->FindFile(inText, inFirst, inDirection, outRow);
    if (mLevel == eGUI_FilingList_Consoles)
        return mCollection->FindConsole(inText, inFirst, inDirection, outRow);
    return false;
}

void GUI_FilingListAdapter::DuplicateRow(int32_t inRow)
{
    if (!mCollection)
        return;
    if (mLevel == eGUI_FilingList_Folders)
        mCollection->DuplicateFolder(inRow);
    else if (mLevel == eGUI_FilingList_Files)
        mCollection->DuplicateFile(inRow);
    else if (mLevel == eGUI_FilingList_Consoles)
        mCollection->DuplicateConsole(inRow);
}

void GUI_FilingListAdapter::DeleteSelected()
{
    if (!mCollection)
        return;
    // These numbers are the collection's own codes for what to delete, not list values: folders
    // are 2 here but 0 as a list.
    if (mLevel == eGUI_FilingList_Files)
        mCollection->ConfirmDeleteSelected(1);
    else if (mLevel == eGUI_FilingList_Folders)
        mCollection->ConfirmDeleteSelected(2);
    else if (mLevel == eGUI_FilingList_Consoles)
        mCollection->ConfirmDeleteSelected(3);
}

void GUI_FilingListAdapter::DuplicateSelected()
{
    if (!mCollection)
        return;
    if (mLevel == eGUI_FilingList_Files)
        mCollection->DuplicateSelectedFiles();
    else if (mLevel == eGUI_FilingList_Folders)
        mCollection->DuplicateSelectedFolders();
    else if (mLevel == eGUI_FilingList_Consoles)
        mCollection->DuplicateSelectedConsoles();
}

bool GUI_FilingListAdapter::IsWritable()
{
    // The answer does not depend on the level, as it concerns the selected volume.
    return mCollection && mCollection->IsWritable();
}

void GUI_FilingListAdapter::OverwriteRow(int32_t inRow)
{
    // Overwriting, viewing, comparing and loading apply to files only; at other levels the call is
    // ignored.
    if (mCollection && mLevel == eGUI_FilingList_Files)
        mCollection->OverwriteItem(inRow);
}

void GUI_FilingListAdapter::ViewRowAsXML(int32_t inRow)
{
    if (mCollection && mLevel == eGUI_FilingList_Files)
        mCollection->ViewItemAsXML(inRow);
}

void GUI_FilingListAdapter::UseRowAsCompareReference(int32_t inRow)
{
    if (mCollection && mLevel == eGUI_FilingList_Files)
        mCollection->UseItemAsCompareReference(inRow);
}

void GUI_FilingListAdapter::LoadRow(int32_t inRow)
{
    if (mCollection && mLevel == eGUI_FilingList_Files)
        mCollection->LoadItem(inRow);
}

// ---- the kinds

void GUI_FilingMultiLevelAdapter::Select(int32_t inRow, uint32_t inFlags)
{
    // A context click on a selected row keeps the whole selection, so that a menu can act on
    // several rows. It leaves the anchor where it was and ignores Control and Shift.
    if (inFlags & eGUI_SelectFlag_Context)
    {
        if (!IsSelected(inRow))
            SelectOnly(inRow);
        return;
    }
    if (SelectWithModifiers(inRow, inFlags))
        return;
    SelectOnly(inRow);
    mAnchor = inRow;
}

GUI_ConsoleListAdapter::GUI_ConsoleListAdapter(GUI_FilingCollection* inCollection)
    : GUI_FilingMultiLevelAdapter(inCollection, eGUI_FilingList_Consoles)
{
}

GUI_FolderListAdapter::GUI_FolderListAdapter(GUI_FilingCollection* inCollection)
    : GUI_FilingMultiLevelAdapter(inCollection, eGUI_FilingList_Folders)
{
}

bool GUI_FolderListAdapter::HasSelectedChild()
{
    // The files belong to the one open folder, so the answer is for the list as a whole and not
    // for a particular row.
    return mCollection && mCollection->GetNumSelectedFiles() > 0;
}

GUI_ItemListAdapter::GUI_ItemListAdapter(GUI_FilingCollection* inCollection)
    : GUI_FilingListAdapter(inCollection, eGUI_FilingList_Files)
{
}

// The flags are ignored: this list holds a single selection, even with Control or Shift.
void GUI_ItemListAdapter::Select(int32_t inRow, uint32_t)
{
    SelectOnly(inRow);
}

GUI_ItemListMultiAdapter::GUI_ItemListMultiAdapter(GUI_FilingCollection* inCollection)
    : GUI_FilingListAdapter(inCollection, eGUI_FilingList_Files)
{
}

void GUI_ItemListMultiAdapter::Select(int32_t inRow, uint32_t inFlags)
{
    // Unlike the folder and console lists, a context click here also moves the anchor, whether or
    // not the row was selected.
    if ((inFlags & eGUI_SelectFlag_Context) && IsSelected(inRow))
    {
        mAnchor = inRow;
        return;
    }
    if (!(inFlags & eGUI_SelectFlag_Context) && SelectWithModifiers(inRow, inFlags))
        return;
    SelectOnly(inRow);
    mAnchor = inRow;
}

void GUI_LoadOnClickItemAdapter::Select(int32_t inRow, uint32_t inFlags)
{
    GUI_ItemListAdapter::Select(inRow, inFlags);
    // The test is for equality, so a left click combined with any other flag selects without
    // loading. The load also runs when the row was already selected, so clicking it again reloads
    // it.
    if (mLoadOnClick && inFlags == eGUI_SelectFlag_Left)
        LoadRow(inRow);
}

// ---- drop-downs

GUI_FilingLevelChoiceSource::GUI_FilingLevelChoiceSource(GUI_FilingCollection* inCollection,
                                                         EGUI_FilingList inLevel)
    : mCollection(inCollection), mLevel(inLevel)
{
}

int32_t GUI_FilingLevelChoiceSource::GetCount()
{
    // The adapter lives for this call only; that is enough because the selection is kept in the
    // collection and no anchor is needed.
    GUI_FilingMultiLevelAdapter level(mCollection, mLevel);
    return level.GetCount();
}

int32_t GUI_FilingLevelChoiceSource::GetChoice()
{
    GUI_FilingMultiLevelAdapter level(mCollection, mLevel);
    // Choice 0 stands for no selection: index -1 gives 0 and row 2 gives 3. With several rows
    // selected, the first one is shown.
    return level.GetSelectedIndex() + 1;
}

void GUI_FilingLevelChoiceSource::SetChoice(int32_t inChoice, int32_t, int32_t)
{
    GUI_FilingMultiLevelAdapter level(mCollection, mLevel);
    // Clearing first leaves at most one row selected, also at levels that allow several; choice 0
    // stops there.
    level.ClearSelection();
    if (inChoice > 0)
        level.SetRowSelected(inChoice - 1, true);
}

Cmn_String GUI_FilingLevelChoiceSource::GetItemText(int32_t inItem)
{
    GUI_FilingMultiLevelAdapter level(mCollection, mLevel);
    return inItem > 0 ? level.GetName(inItem - 1) : Cmn_String();
}
