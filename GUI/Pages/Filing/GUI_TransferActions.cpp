/*
 * Decides when each large transfer button is enabled and what its release starts. CanRun reads the
 * two collections and the controller afresh, so no action stores an enabled state of its own.
 * Backups and the sync of whole collections are left with the controller as pending transfers,
 * because the console settings must be saved before they run. Restores, imports, exports and the
 * sync of two folders are called directly.
 */
#include "GUI/Pages/Filing/GUI_TransferActions.h"

#include "GUI/Pages/Filing/GUI_FilingActions.h"
#include "GUI/Pages/Filing/GUI_TransferController.h"
#include "LSCmn/Cmn_Assert.h"

#include <utility>

namespace
{
// The report is reached only when the condition is false, and its result then decides whether the
// caller goes on. File and line are this helper's, so the expression text is what tells the
// actions apart.
bool Verified(bool inCondition, const char* inExpression)
{
    return inCondition || Cmn_Assert::FailedVerify(inExpression, __FILE__, __LINE__);
}

// A pending transfer covers the wait for the settings to be saved, and the restoring flag covers a
// restore until the controller finishes it.
bool NothingRuns(GUI_TransferController& inController)
{
    return inController.GetPendingTransfer() == ePendingTransfer_None &&
           !inController.IsRestoring();
}

// The volume has the console folders to back up into, and may be written.
bool CanBackUp(GUI_TransferController& inController)
{
    return inController.External().GetConsoleCollection() != nullptr &&
           inController.External().IsWritable();
}
} // namespace

void GUI_TransferAction::OnRelease()
{
    // The flag is cleared before Act runs, so a second release without a new press does nothing.
    if (std::exchange(mPressTaken, false))
        Act();
}

bool GUI_TransferAction::IsDisabled()
{
    return !CanRun() || !GUI_IsFilingReady();
}

bool GUI_RestoreConsoleAction::CanRun()
{
    return mController.External().GetNumSelectedConsoles() > 0 && NothingRuns(mController);
}

void GUI_RestoreConsoleAction::Act()
{
    // Only the running state is checked here; Restore itself verifies that a console is selected.
    if (Verified(NothingRuns(mController), "mPendingTransfer == ePendingTransfer_None"))
        mController.Restore(false);
}

bool GUI_DatedBackupAction::CanRun()
{
    return CanBackUp(mController) && NothingRuns(mController);
}

void GUI_DatedBackupAction::Act()
{
    if (Verified(CanRun(), "mExternalCollection->GetConsoleCollection() && "
                           "mPendingTransfer == ePendingTransfer_None"))
        mController.StartPendingTransfer(ePendingTransfer_DatedBackup);
}

bool GUI_RestoreSettingsAction::CanRun()
{
    return mController.External().GetNumSelectedConsoles() > 0;
}

void GUI_RestoreSettingsAction::Act()
{
    // True restores the settings alone.
    mController.Restore(true);
}

bool GUI_BackupSettingsAction::CanRun()
{
    return CanBackUp(mController);
}

void GUI_BackupSettingsAction::Act()
{
    if (Verified(CanRun(), "mExternalCollection->GetConsoleCollection()"))
        mController.StartPendingTransfer(ePendingTransfer_BackupSettings);
}

bool GUI_ImportFoldersAction::CanRun()
{
    return mController.External().GetNumSelectedFolders() > 0;
}

void GUI_ImportFoldersAction::Act()
{
    // The receiving collection does the import, so the internal side is called with the external
    // folders as the source.
    if (Verified(CanRun(), "mExternalCollection->GetNumSelectedFolders() > 0"))
        mController.Internal().ImportIntoKindFolder(mController.External().GetFolderCollection());
}

bool GUI_ExportFoldersAction::CanRun()
{
    return mController.External().GetIndexOfFirstSelectedVolume() >= 0 &&
           mController.Internal().GetNumSelectedFolders() > 0 &&
           mController.External().IsWritable();
}

void GUI_ExportFoldersAction::Act()
{
    if (Verified(mController.Internal().GetNumSelectedFolders() > 0,
                 "mInternalCollection->GetNumSelectedFolders() > 0"))
        mController.ExportFolders();
}

bool GUI_SyncCollectionsAction::CanRun()
{
    return mController.External().GetFolderCollection() != nullptr &&
           mController.Internal().GetFolderCollection() != nullptr &&
           mController.External().IsWritable() && NothingRuns(mController);
}

void GUI_SyncCollectionsAction::Act()
{
    if (Verified(CanRun(), "mExternalCollection->GetFolderCollection() != NULL && "
                           "mInternalCollection->GetFolderCollection() != NULL"))
        mController.StartPendingTransfer(ePendingTransfer_SyncCollections);
}

bool GUI_ImportFilesAction::CanRun()
{
    // One folder must be selected as the destination, while the number of source files is free.
    return mController.Internal().GetNumSelectedFolders() == 1 &&
           mController.External().GetNumSelectedFiles() > 0;
}

void GUI_ImportFilesAction::Act()
{
    if (Verified(CanRun(), "mInternalCollection->GetNumSelectedFolders() == 1 && "
                           "mExternalCollection->GetNumSelectedFiles() > 0"))
        mController.Internal().ImportIntoMatchingFolder(mController.External().GetOpenFolder());
}

bool GUI_ExportFilesAction::CanRun()
{
    return mController.External().GetIndexOfFirstSelectedVolume() >= 0 &&
           mController.Internal().GetNumSelectedFiles() > 0 && mController.External().IsWritable();
}

void GUI_ExportFilesAction::Act()
{
    if (Verified(mController.External().GetIndexOfFirstSelectedVolume() >= 0 &&
                     mController.Internal().GetNumSelectedFiles() > 0,
                 "mExternalCollection->GetIndexOfFirstSelectedVolume() >= 0 && "
                 "mInternalCollection->GetNumSelectedFiles() > 0"))
        mController.ExportFiles();
}

bool GUI_SyncFoldersAction::CanRun()
{
    // Both sides can hold a selected folder at the file level, since the controller clears the
    // opposite folder selection in mode 1 only.
    return mController.Internal().GetNumSelectedFolders() == 1 &&
           mController.External().GetNumSelectedFolders() == 1 &&
           mController.External().IsWritable();
}

void GUI_SyncFoldersAction::Act()
{
    // The folder is fetched once, so the pointer that was checked is the one passed on.
    FL_Collection* internal = mController.Internal().GetOpenFolder();
    if (Verified(internal != nullptr, "intCollection"))
        mController.External().SyncOpenFolderWith(internal);
}
