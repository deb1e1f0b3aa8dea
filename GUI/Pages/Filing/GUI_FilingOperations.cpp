// What a filing collection does to its files and asks the data model to do: the store commands
// that load and save, new folders, renames, duplicates and deletions with their question, the XML
// view and the compare reference. Names typed by the user are checked before they reach a path.
#include "GUI/Pages/Filing/GUI_FilingAlerts.h"
#include "GUI/Pages/Filing/GUI_FilingCollection.h"
#include "GUI/Pages/Filing/GUI_FilingNames.h"
#include "GUI/Settings/GUI_Mixcore.h"
#include "GUI/Toolkit/Page/GUIPage.h"
#include "GUI/Toolkit/Page/GUI_FooterMessages.h"
#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_FS.h"
#include "LSCmn/Cmn_FolderFinder.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Shared/LS_FolderFinder.h"
#include "Shared/LS_ShowFile.h"
#include "Shared/LS_Startel.h"

namespace
{
// Case counts for finding out whether a name was changed at all, and is ignored for finding out
// whether a name already in the list is the renamed object's own.
bool SameText(const Cmn_String& inA, const Cmn_String& inB, bool inCaseSensitive)
{
    return inA.Equal(inB, inCaseSensitive);
}

// Footer: "Could not rename file. "name" is an invalid name." and its kin.
void ReportRename(const char* inWhat, const Cmn_String& inName, bool inInvalid)
{
    // A rename can only be refused here for two reasons, so one flag picks the ending: an invalid
    // name, or one that is already taken.
    Cmn_String text = Cmn_String("Could not rename ") + inWhat + ". \"" + inName + "\"";
    text += inInvalid ? " is an invalid name." : " already exists.";
    GUI_Shell::Get().SetFooterMessage(eFooterPriority_Error, text, -1);
}

// Without the GUI's model the state is simply not recorded; callers need no check of their own.
void SetFilingState(int32_t inState)
{
    if (gGUIMixcore)
        gGUIMixcore->mFilingOperationMode.Set(inState);
}
} // namespace

// ---- store commands

void GUI_FilingCollection::SendStoreCommand(int32_t inCommand, const Cmn_String& inPath) const
{
    // Every command carries the current filing type and argument along with the path, so both must
    // already be set for the intended target when a caller sends one. Without a console nothing is
    // sent and the caller is not told.
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (!console)
        return;
    DM_StoreCommand command;
    command.mCommand = inCommand;
    command.mArguments[0] = mFilingType;
    command.mArguments[1] = mFilingArg;
    DM_Name<DM_StoreCommand::kTextSize>::CopyText(command.mText, inPath.c_str(),
                                                  DM_StoreCommand::kTextSize);
    console->mStoreCommand.RequestValue(command);
}

// A new file needs one unambiguous destination: an open folder and exactly one selected folder.
// Effect presets of filing type 1 also need the console to report that the displayed effect
// exists, so without a console they are refused.
bool GUI_FilingCollection::IsNewFileAllowed() const
{
    if (!mFolderCollection || !GetOpenFolder() || GetNumSelectedFolders() != 1)
        return false;
    if (mKind == eLS_CollectionType_EffectPreset && mFilingType == 1)
    {
        DM_SharedConsole* console = DM_SharedConsole::GetConsole();
        return console && console->GetImageValue(DM_DisplayedEffectExists(*console));
    }
    return true;
}

// Counts upwards until a name is free and returns it with the suffix, or returns an empty string
// when no new file is allowed. Input channel presets are named after their strip: for "Vox" the
// tries are "Vox", "Vox_1", "Vox_2". Other kinds try "Untitled 1", "Untitled 2" and so on.
Cmn_String GUI_FilingCollection::MakeNewItemName() const
{
    FL_Collection* open = GetOpenFolder();
    if (!IsNewFileAllowed() || !open)
        return Cmn_String();
    Cmn_String base;
    if (mKind == eLS_CollectionType_InputChannelPreset)
    {
        DM_StripType strip;
        // The filing argument holds the strip in packed form. The right side of the "or" runs only
        // when unpacking fails, so a good argument reports nothing.
        const bool valid =
            strip.SetFrom12Bits(uint16_t(mFilingArg & 0xFFFF)) ||
            Cmn_Assert::FailedVerify("stripType.SetFrom12Bits((Cmn_Int16) mFilingArg)", __FILE__,
                                     __LINE__);
        const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
        // The display name becomes part of a path, so characters that a file name can't hold are
        // replaced by underscores first.
        if (valid && console)
            base = Cmn_FS::ReplaceIllegalCharacters(console->GetDisplayName(strip), '_');
        // Without a strip the presets still get a name that can be saved.
        if (base.IsEmpty())
            base = "Untitled";
    }
    const Cmn_String folder = open->GetFullPath();
    for (int32_t n = 1;; ++n)
    {
        Cmn_String name;
        if (mKind == eLS_CollectionType_InputChannelPreset)
        {
            name = base;
            // The number trails the counter by one, since the first try is the bare name: n = 2
            // gives "_1".
            if (n >= 2)
                name += Cmn_String("_") + Cmn_String(n - 1);
        }
        else
            name = Cmn_String("Untitled ") + Cmn_String(n);
        name += mSuffix;
        // A name must be free both in the listed folder and on disk, because a file may exist that
        // the list does not show. The paths are joined without a separator, so the folder's path
        // has to end with one.
        if (!open->FindObject(name.c_str()) && !Cmn_FS::Exists((folder + name).c_str()))
            return name;
    }
}

void GUI_FilingCollection::SaveNewItem()
{
    if (!IsNewFileAllowed())
    {
        Cmn_Assert::FailedVerify("IsNewFileAllowed()", __FILE__, __LINE__);
        return;
    }
    // The check above guarantees an open folder and a non-empty name here; without it this line
    // could use a null folder.
    const Cmn_String path = GetOpenFolder()->GetFullPath() + MakeNewItemName();
    SetFilingState(cFilingRunning);
    SendStoreCommand(cStoreSaveNew, path);
}

// The suffix is added back because the listed names come without it. Unlike saving a new item or
// loading one, this leaves the filing state as it is.
void GUI_FilingCollection::OverwriteItem(int32_t inIndex)
{
    FL_Collection* open = GetOpenFolder();
    if (!open || !GetFile(inIndex))
        return;
    SendStoreCommand(cStoreOverwrite, open->GetFullPath() + GetFileName(inIndex) + mSuffix);
}

// Takes the path from the item itself, so the suffix is already in it. An index without a file is
// reported as a failed check, while OverwriteItem ignores it silently.
void GUI_FilingCollection::LoadItem(int32_t inIndex)
{
    FL_Item* item = GetFile(inIndex);
    if (!item)
    {
        Cmn_Assert::FailedVerify("item", __FILE__, __LINE__);
        return;
    }
    SendStoreCommand(cStoreLoad, item->GetFullPath());
    SetFilingState(cFilingRunning);
}

namespace
{
// The kinds for which the target's settings are remembered before browsing and can be put back on
// cancel. Remembering and restoring must agree on them, so both ask here.
bool KeepsTargetSettings(int32_t inKind)
{
    return inKind == eLS_CollectionType_EffectPreset || inKind == eLS_CollectionType_ScopeSet ||
           inKind == eLS_CollectionType_InputChannelPreset;
}
} // namespace

// Notes the type and argument together with the command, so that a later restore can tell whether
// it still concerns the same target. The path stays empty, as no file is involved.
void GUI_FilingCollection::RememberTargetSettings()
{
    if (!KeepsTargetSettings(mKind))
        return;
    mSavedFilingType = mFilingType;
    mSavedFilingArg = mFilingArg;
    SendStoreCommand(cStoreRemember, Cmn_String());
}

// Sends the restore only while the filing type and argument are those noted by
// RememberTargetSettings. If the target has changed since, the remembered settings belong to
// another one and nothing is sent.
void GUI_FilingCollection::RestoreTargetSettings()
{
    if (KeepsTargetSettings(mKind) && mSavedFilingType == mFilingType &&
        mSavedFilingArg == mFilingArg)
        SendStoreCommand(cStoreRestore, Cmn_String());
}

// ---- files and folders

void GUI_FilingCollection::NewFolder()
{
    if (!mFolderCollection)
        return;
    // Takes the first free number: with "Untitled 1" and "Untitled 2" in the list, the new folder
    // is "Untitled 3".
    for (int32_t n = 1;; ++n)
    {
        const Cmn_String name = Cmn_String("Untitled ") + Cmn_String(n);
        if (!mFolderCollection->FindObject(name.c_str()))
        {
            // The folder monitoring brings it to the lists.
            mFolderCollection->CreateFolder(name.c_str());
            return;
        }
    }
}

// Runs its checks from silent to reported: a missing folder or file, an empty name or an unchanged
// one ends quietly, an invalid or taken name goes to the footer. Only then is the file renamed
// and, if needed, the console's note of its current file.
void GUI_FilingCollection::RenameFile(int32_t inIndex, const Cmn_String& inNewName)
{
    // Trailing blanks go first, so that a name of blanks only counts as empty and "Song " counts
    // as the unchanged "Song".
    const Cmn_String name = GUI_WithoutTrailingBlanks(inNewName);
    FL_Collection* open = GetOpenFolder();
    FL_Item* item = GetFile(inIndex);
    const Cmn_String fullName = name + mSuffix;
    if (!open || !item || name.IsEmpty() || SameText(fullName, item->GetName(), true))
        return;
    // The name is checked with and without its suffix, since the suffix could make a bad name look
    // acceptable or a good one unacceptable.
    if (!GUI_IsAcceptableFileName(name) || !GUI_IsAcceptableFileName(fullName))
        return ReportRename("file", name, true);
    // A hit in the list may be the file itself when only the case changes. Renaming "song" to
    // "Song" therefore passes, while taking the name of another file is refused.
    if (open->FindObject(fullName.c_str()) && !SameText(fullName, item->GetName(), false))
        return ReportRename("file", name, false);
    // Folder and old path are read before the rename, because afterwards the item may no longer
    // give the old name.
    const Cmn_String folder = item->GetFolder();
    const Cmn_String oldPath = folder + item->GetNameWithoutExtension();
    if (!open->RenameItem(size_t(inIndex), fullName.c_str()))
        return;
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (!console)
        return;
    // The console's last known name is a path without extension. If it names the file just
    // renamed, ignoring case, it must follow, or it would go on pointing to a file that is gone:
    // "Old" in the folder becomes "New" in the same folder.
    const DM_Name<256> current = console->mLastKnownAs.GetValue();
    Cmn_String currentPath;
    currentPath.Set(current.mText, int32_t(current.GetLength()));
    if (SameText(currentPath, oldPath, false))
        console->mLastKnownAs.RequestValue(DM_Name<256>((folder + name).c_str()));
}

// Checks as RenameFile does, but without a suffix; the index is tested here because the name of
// the folder is read by it.
void GUI_FilingCollection::RenameFolder(int32_t inIndex, const Cmn_String& inNewName)
{
    const Cmn_String name = GUI_WithoutTrailingBlanks(inNewName);
    if (!mFolderCollection || inIndex < 0 || inIndex >= GetNumFolders() ||
        SameText(name, GetFolderName(inIndex), true) || name.IsEmpty())
        return;
    if (!GUI_IsAcceptableFileName(name))
        return ReportRename("folder", name, true);
    if (mFolderCollection->FindObject(name.c_str()) &&
        !SameText(name, GetFolderName(inIndex), false))
        return ReportRename("folder", name, false);
    // The open subfolder is let go before its directory is renamed. In modes above 1 the first
    // selected folder is then opened again, so that the file list comes back under the new path.
    mFolderCollection->ReleaseSubCollection();
    mFolderCollection->RenameCollection(size_t(inIndex), name.c_str());
    if (mMode > 1 && GetNumSelectedFolders() > 0)
        OpenFolder(GetIndexOfFirstSelectedFolder());
}

void GUI_FilingCollection::RenameConsole(int32_t inIndex, const Cmn_String& inNewName)
{
    if (!mConsoleCollection || inIndex < 0 || inIndex >= GetNumConsoles() || inNewName.IsEmpty() ||
        SameText(inNewName, GetConsoleName(inIndex), true))
        return;
    if (!GUI_IsAcceptableFileName(inNewName))
        return ReportRename("console", inNewName, true);
    // As with files, a hit that differs from the old name only in case is taken as the console
    // itself and does not block the rename.
    if (mConsoleCollection->FindObject(inNewName.c_str()) &&
        !SameText(inNewName, GetConsoleName(inIndex), false))
        return ReportRename("console", inNewName, false);
    mConsoleCollection->RenameCollection(size_t(inIndex), inNewName.c_str());
}

ECopyProgress GUI_FilingCollection::DuplicateFile(int32_t inIndex)
{
    FL_Collection* open = GetOpenFolder();
    if (!open || !GetFile(inIndex))
        return eCopyProgress_Failure;
    // The progress callback is passed as a bare function without an object, so the collection has
    // to make itself the current one before each operation that uses it. The other duplicates, the
    // deletions with progress and the transfers follow the same rule.
    MakeCurrent();
    return open->DuplicateItem(size_t(inIndex), &ProgressCallback);
}

ECopyProgress GUI_FilingCollection::DuplicateFolder(int32_t inIndex)
{
    if (!mFolderCollection || inIndex < 0 || inIndex >= GetNumFolders())
        return eCopyProgress_Failure;
    MakeCurrent();
    return mFolderCollection->DuplicateCollection(size_t(inIndex), &ProgressCallback);
}

ECopyProgress GUI_FilingCollection::DuplicateConsole(int32_t inIndex)
{
    if (!mConsoleCollection || inIndex < 0 || inIndex >= GetNumConsoles())
        return eCopyProgress_Failure;
    MakeCurrent();
    return mConsoleCollection->DuplicateCollection(size_t(inIndex), &ProgressCallback);
}

ECopyProgress GUI_FilingCollection::DuplicateSelectedFiles()
{
    // The selection itself is not checked here; only a missing open folder counts as failure, and
    // what an empty selection gives is up to the folder.
    FL_Collection* open = GetOpenFolder();
    if (!open)
        return eCopyProgress_Failure;
    MakeCurrent();
    return open->DuplicateSelectedItems(&ProgressCallback);
}

ECopyProgress GUI_FilingCollection::DuplicateSelectedFolders()
{
    if (!mFolderCollection)
        return eCopyProgress_Failure;
    MakeCurrent();
    return mFolderCollection->DuplicateSelectedCollections(&ProgressCallback);
}

ECopyProgress GUI_FilingCollection::DuplicateSelectedConsoles()
{
    if (!mConsoleCollection)
        return eCopyProgress_Failure;
    MakeCurrent();
    return mConsoleCollection->DuplicateSelectedCollections(&ProgressCallback);
}

// Deletes at once by path and attributes, with no question and no progress; callers that want the
// question go through ConfirmDeleteSelected.
void GUI_FilingCollection::DeleteFileAt(int32_t inIndex)
{
    if (FL_Item* item = GetFile(inIndex))
        FL_Collection::DeleteFromDisk(item->GetFullPath().c_str(), item->GetFileAttributes());
}

void GUI_FilingCollection::DeleteFolder(int32_t inIndex)
{
    // The range is tested before the cast to size_t, which would turn a negative index into a huge
    // one.
    FL_Collection* folder = mFolderCollection && inIndex >= 0 && inIndex < GetNumFolders()
                                ? mFolderCollection->GetCollection(size_t(inIndex))
                                : nullptr;
    if (!folder)
        return;
    MakeCurrent();
    folder->Delete(&ProgressCallback, true);
}

void GUI_FilingCollection::DeleteConsole(int32_t inIndex)
{
    FL_Collection* console = mConsoleCollection && inIndex >= 0 && inIndex < GetNumConsoles()
                                 ? mConsoleCollection->GetCollection(size_t(inIndex))
                                 : nullptr;
    if (!console)
        return;
    MakeCurrent();
    console->Delete(&ProgressCallback, true);
}

Cmn_String GUI_FilingCollection::GetKindLabel() const
{
    switch (mKind)
    {
    case eLS_CollectionType_Show:
        return "Show";
    case eLS_CollectionType_History:
        return "Backup Show";
    case eLS_CollectionType_EffectPreset:
        return "Preset";
    case eLS_CollectionType_ScopeSet:
        return "Scope Set";
    case eLS_CollectionType_InputChannelPreset:
        return "Input Channel";
    case eLS_CollectionType_Script:
        return "Script";
    default:
        return "File";
    }
}

GUI_Alert* GUI_FilingCollection::GetConfirmAlert() const
{
    return mConfirmAlert.Get();
}

void GUI_FilingCollection::CloseConfirmation()
{
    // An alert that was never made or is already closed is left alone, so this can be called at
    // any time.
    if (GUI_Alert* alert = mConfirmAlert.Get();
        alert && alert->GetState() != eGUI_AlertState_Closed)
        alert->Close();
}

// The alert is made on first use and kept for later questions. What to delete is stored in it
// before it opens, since the answer comes later, after this method has returned.
void GUI_FilingCollection::ConfirmDeleteSelected(int32_t inWhat)
{
    if (!mConfirmAlert.Get())
        mConfirmAlert.Reset(new GUI_FilingConfirmAlert(*this));
    // The cast relies on mConfirmAlert holding no other kind of alert than the one made above.
    auto* alert = static_cast<GUI_FilingConfirmAlert*>(mConfirmAlert.Get());
    alert->SetPendingDeletion(inWhat);
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    // While a reset to default is active nobody is asked: the alert's right button is triggered
    // directly, without opening it.
    if (console && console->IsResetToDefaultActive())
    {
        alert->OnRightButton();
        return;
    }
    Cmn_String title;
    Cmn_String message;
    GUI_DeleteQuestion(inWhat, *this, title, message);
    // An empty title or text means that there is no question to put, so an alert left open from
    // before is closed instead of showing stale words.
    if (title.IsEmpty() || message.IsEmpty())
    {
        alert->Close();
        return;
    }
    alert->SetText(message);
    alert->SetTitle(title);
    alert->Open();
}

// Carries out a deletion without asking: 1 stands for the selected files, 2 for folders and 3 for
// consoles. Files are deleted without a progress callback, so that branch does not need
// MakeCurrent. Other values are reported as a failed check and delete nothing.
void GUI_FilingCollection::DeleteConfirmed(int32_t inWhat)
{
    switch (inWhat)
    {
    case 1:
        if (FL_Collection* open = GetOpenFolder())
            open->DeleteSelectedItems();
        break;
    case 2:
        if (mFolderCollection)
        {
            MakeCurrent();
            mFolderCollection->DeleteSelectedCollections(&ProgressCallback);
        }
        break;
    case 3:
        if (mConsoleCollection)
        {
            MakeCurrent();
            mConsoleCollection->DeleteSelectedCollections(&ProgressCallback);
        }
        break;
    default:
        Cmn_Assert::FailedVerify("false", __FILE__, __LINE__);
        break;
    }
}

void GUI_FilingCollection::ViewItemAsXML(int32_t inIndex)
{
    FL_Collection* open = GetOpenFolder();
    if (!open || !GetFile(inIndex))
        return;
    // The file is read into a document of its own that lives only for this call. If loading or
    // exporting fails, or no path comes back, the method ends without opening anything.
    LS_ShowFile document;
    document.SetPath(open->GetFullPath() + GetFileName(inIndex) + mSuffix);
    if (document.Load(false) != eSTResult_Success)
        return;
    Cmn_String xmlPath;
    if (document.ExportXML(xmlPath) == eSTResult_Success && !xmlPath.IsEmpty())
        LS_Startel::OpenXMLFile(xmlPath);
}

void GUI_FilingCollection::UseItemAsCompareReference(int32_t inIndex)
{
    FL_Collection* open = GetOpenFolder();
    Cmn_String temp;
    if (!open || !GetFile(inIndex) ||
        !Cmn_FolderFinder::Get()->FindFolder(temp, eCmn_Folder_Temp, true))
        return;
    const Cmn_String fullPath = open->GetFullPath() + GetFileName(inIndex) + mSuffix;
    // The target name is fixed, so there is a single reference at a time, and it gets the show
    // file extension whatever suffix the collection uses.
    const Cmn_String target = temp + "Ref" + "AutoSave" + kShowFileExtension;
    if (!St_CopyFile(fullPath, target))
        Cmn_Assert::FailedVerify("::CopyFile(fullPath, target, false)", __FILE__, __LINE__);
}
