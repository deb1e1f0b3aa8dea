/*
 * Implements the filing buttons as small actions over one collection: IsDisabled works out from
 * the selection, write access and operation state whether a button may be used, and Act hands the
 * work to the collection or the list table. OnRelease runs Act once for a press that was taken.
 * Renaming starts an edit in the table's row, while making a folder or an item first marks a
 * rename as pending there. The new-item button also watches a console flag, so that it is redrawn
 * when that changes.
 */
#include "GUI/Pages/Filing/GUI_FilingActions.h"

#include "GUI/Pages/Filing/GUI_FilingCollection.h"
#include "GUI/Pages/Filing/GUI_FilingListTable.h"
#include "GUI/Settings/GUI_Mixcore.h"
#include "GUI/Toolkit/Panes/GUI_Pane.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"

#include <utility>

bool GUI_IsFilingReady()
{
    // Without the GUI settings there is no operation state to wait for, so filing counts as ready.
    return !gGUIMixcore || gGUIMixcore->mFilingOperationMode.IsOnForCurrentMessage();
}

void GUI_FilingAction::OnRelease()
{
    // The flag is cleared before Act runs, so one press leads to at most one action and a release
    // without a taken press does nothing.
    if (std::exchange(mPressTaken, false))
        Act();
}

bool GUI_FilingAction::IsLevelDisabled(int32_t inSelected, bool inExactlyOne) const
{
    // With three rows selected, duplicate and delete pass this test but rename, which edits a
    // single row, does not.
    const bool selection = inExactlyOne ? inSelected == 1 : inSelected > 0;
    return !mCollection || !selection || !mCollection->IsWritable() || !GUI_IsFilingReady();
}

bool GUI_DuplicateConsolesAction::IsDisabled()
{
    // A missing collection counts as 0 selected, which IsLevelDisabled refuses in any case.
    return IsLevelDisabled(mCollection ? mCollection->GetNumSelectedConsoles() : 0, false);
}

void GUI_DuplicateConsolesAction::Act()
{
    if (mCollection)
        mCollection->DuplicateSelectedConsoles();
}

bool GUI_DuplicateFoldersAction::IsDisabled()
{
    return IsLevelDisabled(mCollection ? mCollection->GetNumSelectedFolders() : 0, false);
}

void GUI_DuplicateFoldersAction::Act()
{
    if (mCollection)
        mCollection->DuplicateSelectedFolders();
}

bool GUI_DuplicateItemsAction::IsDisabled()
{
    return IsLevelDisabled(mCollection ? mCollection->GetNumSelectedFiles() : 0, false);
}

void GUI_DuplicateItemsAction::Act()
{
    if (mCollection)
        mCollection->DuplicateSelectedFiles();
}

bool GUI_DeleteConsolesAction::IsDisabled()
{
    return IsLevelDisabled(mCollection ? mCollection->GetNumSelectedConsoles() : 0, false);
}

void GUI_DeleteConsolesAction::Act()
{
    // The number picks the level to delete: 3 for consoles, and in the actions below 2 for folders
    // and 1 for files.
    if (mCollection)
        mCollection->ConfirmDeleteSelected(3);
}

bool GUI_DeleteFoldersAction::IsDisabled()
{
    return IsLevelDisabled(mCollection ? mCollection->GetNumSelectedFolders() : 0, false);
}

void GUI_DeleteFoldersAction::Act()
{
    if (mCollection)
        mCollection->ConfirmDeleteSelected(2);
}

bool GUI_DeleteItemsAction::IsDisabled()
{
    return IsLevelDisabled(mCollection ? mCollection->GetNumSelectedFiles() : 0, false);
}

void GUI_DeleteItemsAction::Act()
{
    if (mCollection)
        mCollection->ConfirmDeleteSelected(1);
}

bool GUI_LoadItemAction::IsDisabled()
{
    // IsLevelDisabled is not used here because it demands write access, and loading is also
    // offered from a read-only collection.
    return !mCollection || mCollection->GetNumSelectedFiles() != 1 || !GUI_IsFilingReady();
}

void GUI_LoadItemAction::Act()
{
    if (!mCollection)
        return;
    const int32_t index = mCollection->GetIndexOfFirstSelectedFile();
    // A negative index means that no selected file was found, although IsDisabled asks for exactly
    // one; this is reported and nothing is loaded.
    if (index < 0)
    {
        Cmn_Assert::FailedVerify("index >= 0", __FILE__, __LINE__);
        return;
    }
    mCollection->LoadItem(index);
}

bool GUI_NewFolderAction::IsDisabled()
{
    // No selection is needed, only a folder collection to add to.
    return !mCollection || !mCollection->GetFolderCollection() || !mCollection->IsWritable() ||
           !GUI_IsFilingReady();
}

void GUI_NewFolderAction::Act()
{
    if (!mCollection)
        return;
    // Marked before the folder is made, so that the mark already stands when the new row arrives.
    if (mTable)
        mTable->MarkRenamePending();
    mCollection->NewFolder();
}

namespace
{
void BeginRenameOf(GUI_FilingListTable* inTable, int32_t inRow)
{
    // A row of -1, from an empty selection, or a missing table starts no edit.
    if (inTable && inRow >= 0)
        inTable->BeginRename(inRow, 0);
}
} // namespace

bool GUI_RenameConsoleAction::IsDisabled()
{
    return IsLevelDisabled(mCollection ? mCollection->GetNumSelectedConsoles() : 0, true);
}

void GUI_RenameConsoleAction::Act()
{
    if (mCollection)
        BeginRenameOf(mTable, mCollection->GetIndexOfFirstSelectedConsole());
}

bool GUI_RenameFolderAction::IsDisabled()
{
    return IsLevelDisabled(mCollection ? mCollection->GetNumSelectedFolders() : 0, true);
}

void GUI_RenameFolderAction::Act()
{
    if (mCollection)
        BeginRenameOf(mTable, mCollection->GetIndexOfFirstSelectedFolder());
}

bool GUI_RenameItemAction::IsDisabled()
{
    return IsLevelDisabled(mCollection ? mCollection->GetNumSelectedFiles() : 0, true);
}

void GUI_RenameItemAction::Act()
{
    if (mCollection)
        BeginRenameOf(mTable, mCollection->GetIndexOfFirstSelectedFile());
}

// Redraws the button when the targeted slot gains or loses its plug-in.
class GUI_NewItemAction::PlugInPresentBehavior : public DM_OnlineValueChangedBehavior<bool>
{
public:
    PlugInPresentBehavior(DM_Property<bool>& inFlag, GUI_NewItemAction& inAction)
        : DM_OnlineValueChangedBehavior<bool>(inFlag), mAction(inAction)
    {
    }
    void OnValueChanged(DM_Property<bool>*, const bool*) override
    {
        if (GUI_Pane* button = mAction.GetOwner())
            button->Invalidate(false, true);
    }

private:
    GUI_NewItemAction& mAction;
};

GUI_NewItemAction::GUI_NewItemAction(GUI_FilingCollection* inCollection,
                                     GUI_FilingListTable* inTable)
    : GUI_FilingTableAction(inCollection, inTable)
{
    // Without a console there is no flag to watch, and mBehavior stays empty.
    if (DM_SharedConsole* console = DM_SharedConsole::GetConsole())
        mBehavior =
            std::make_unique<PlugInPresentBehavior>(DM_DisplayedEffectExists(*console), *this);
}

// Defaulted here, after PlugInPresentBehavior is defined, so that the unique_ptr can delete it.
GUI_NewItemAction::~GUI_NewItemAction() = default;

bool GUI_NewItemAction::IsDisabled()
{
    return !mCollection || !mCollection->IsNewFileAllowed() || !GUI_IsFilingReady();
}

void GUI_NewItemAction::Act()
{
    // Permission is asked again at the release, as it may have changed since the button was drawn.
    // Returning before the mark below also keeps a refused press from leaving a rename pending.
    if (!mCollection || !mCollection->IsNewFileAllowed())
        return;
    if (mTable)
        mTable->MarkRenamePending();
    mCollection->SaveNewItem();
}
