// The filing collection's copies between volumes for the Transfer tab: imports into the kind's
// folders, synchronisation, and the console's backup and restore. Each reports its progress to
// the collection's receiver; a failure has been reported when the result says so.
#include "GUI/Pages/Filing/GUI_FilingCollection.h"
#include "LSCmn/Cmn_Assert.h"
#include "Shared/LS_FolderFinder.h"

namespace
{
// Lets a check report and return in one statement. The file and line reported are those of this
// helper, so the expression text is what tells the checks apart.
ECopyProgress Refused(const char* inExpression)
{
    Cmn_Assert::FailedVerify(inExpression, __FILE__, __LINE__);
    return eCopyProgress_Failure;
}
} // namespace

// The console folder "Tolva" of the console collection, made when it is missing.
LS_Collection* GUI_FilingCollection::FindOrMakeTolvaConsole()
{
    // The result is the whole console collection, not the folder found in it, and null when the
    // folder could not be made; callers use it as a yes or no and look up the index themselves.
    if (!mConsoleCollection)
        return nullptr;
    const char* name = LS_FolderFinder::kDefaultConsoleName;
    if (!mConsoleCollection->FindCollection(name))
    {
        // Creating the folder is not enough: the scan brings it into the collection, so that the
        // lookup below can find it.
        mConsoleCollection->CreateFolder(name);
        mConsoleCollection->Scan();
    }
    return mConsoleCollection->FindCollection(name) ? mConsoleCollection : nullptr;
}

// Imports the source's selection into the folder collection itself, not into an open folder. If no
// folder collection exists yet, the default console is selected to bring one up.
ECopyProgress GUI_FilingCollection::ImportIntoKindFolder(FL_Collection* inSource)
{
    if (!inSource)
        return eCopyProgress_Failure;
    if (!mFolderCollection)
    {
        if (!FindOrMakeTolvaConsole())
            return eCopyProgress_Failure;
        // The index is looked up after the console was found or made, since a scan may have
        // changed the order. Clearing the selection first leaves that console as the only one
        // selected.
        const int32_t index = FindConsoleByName(LS_FolderFinder::kDefaultConsoleName);
        ClearConsoleSelection();
        SelectConsole(index, true);
        // Selecting the console is what should provide the folder collection, so it is tested
        // again before use.
        if (!mFolderCollection)
            return eCopyProgress_Failure;
    }
    MakeCurrent();
    return mFolderCollection->ImportSelection(inSource, &ProgressCallback, true);
}

// Imports into the folder that is already open, if there is one. Otherwise it works down step by
// step: console collection, default console, a folder named to match the source, then that
// folder's selection. Each step depends on the one before and is checked, so a failure stops the
// import before anything is copied.
ECopyProgress GUI_FilingCollection::ImportIntoMatchingFolder(FL_Collection* inSource)
{
    if (!inSource)
        return eCopyProgress_Failure;
    if (!mFolderCollection || !GetOpenFolder())
    {
        if (!mConsoleCollection)
            RebuildConsoleCollection();
        if (!mConsoleCollection)
        {
            Cmn_Assert::FailedVerify("consoleCollection", __FILE__, __LINE__);
            return Refused("collection");
        }
        if (!FindOrMakeTolvaConsole())
            return Refused("console != 0");
        const int32_t console = FindConsoleByName(LS_FolderFinder::kDefaultConsoleName);
        if (console < 0 || console >= GetNumConsoles())
            return Refused("console->GetIndex() >= 0 && (Cmn_UInt32) console->GetIndex() < "
                           "consoleCollection->GetCollections().size()");
        // A console that is already selected stays untouched, which avoids clearing and rebuilding
        // a selection that is right.
        if (!IsConsoleSelected(console))
        {
            ClearConsoleSelection();
            SelectConsole(console, true);
        }
        if (!mFolderCollection)
            return Refused("collection");
        // Presets keep their category folder; other kinds are imported as the folder itself.
        Cmn_String name = inSource->GetName();
        if (mKind == eLS_CollectionType_EffectPreset || mKind == eLS_CollectionType_ScopeSet ||
            mKind == eLS_CollectionType_InputChannelPreset)
        {
            Cmn_String folder = inSource->GetFolder();
            // The closing slash has to go before the last part is cut out, or the name would be
            // empty. For "/Presets/Hall/" the slash is dropped, the last remaining one is at
            // position 8, and the text from 9 on gives "Hall".
            if (folder.Last() == '/')
                folder.PopLast();
            name = folder.SubString(folder.RevFind('/') + 1, folder.GetLength());
        }
        // A folder of that name is reused; only a missing one is created and then scanned into the
        // collection.
        if (!mFolderCollection->FindCollection(name.c_str()))
        {
            mFolderCollection->CreateFolder(name.c_str());
            mFolderCollection->Scan();
        }
        const FL_Collection* target = mFolderCollection->FindCollection(name.c_str());
        if (!target)
            return Refused("folder != 0");
        const int32_t index = target->GetIndex();
        if (index < 0 || index >= GetNumFolders())
            return Refused("folder->GetIndex() >= 0 && (Cmn_UInt32) folder->GetIndex() < "
                           "this->GetFolderCollection()->GetCollections().size()");
        // The import goes to the open folder, so the target must be the only one selected.
        // Selecting it should open it, which the next check confirms.
        ClearFolderSelection();
        SelectFolder(index, true);
        if (!GetOpenFolder())
            return Refused("collection");
    }
    MakeCurrent();
    return GetOpenFolder()->ImportSelection(inSource, &ProgressCallback, true);
}

// Works on the open folder alone, whereas SyncFolderCollectionWith covers the whole folder
// collection. The object given is the other side of the synchronisation and must not be null.
ECopyProgress GUI_FilingCollection::SyncOpenFolderWith(FL_Object* inObject)
{
    FL_Collection* open = GetOpenFolder();
    if (!open || !inObject)
        return Refused("collection");
    MakeCurrent();
    return open->SyncTo(inObject, &ProgressCallback);
}

ECopyProgress GUI_FilingCollection::SyncFolderCollectionWith(LS_Collection* inCollection)
{
    if (!inCollection)
        return Refused("inCollection");
    if (!mFolderCollection)
        return eCopyProgress_Failure;
    MakeCurrent();
    return mFolderCollection->SyncTo(inCollection, &ProgressCallback);
}

ECopyProgress GUI_FilingCollection::BackupTo(LS_Collection* inConsoleCollection, const char* inName)
{
    if (!inConsoleCollection)
        return Refused("inCollection");
    MakeCurrent();
    // The third argument is what separates a full backup from one of the settings: false here,
    // true in BackupSettingsTo. The two restore methods use the same flag.
    return LS_Collection::BackupConsole(inConsoleCollection, inName, false, &ProgressCallback);
}

ECopyProgress GUI_FilingCollection::BackupTo(LS_Collection* inConsoleCollection)
{
    // A null name is handed on, so this form leaves the naming of the backup to BackupConsole.
    return BackupTo(inConsoleCollection, nullptr);
}

ECopyProgress GUI_FilingCollection::BackupSettingsTo(LS_Collection* inConsoleCollection)
{
    if (!inConsoleCollection)
        return Refused("inDstCollection");
    MakeCurrent();
    return LS_Collection::BackupConsole(inConsoleCollection, nullptr, true, &ProgressCallback);
}

ECopyProgress GUI_FilingCollection::RestoreFrom(LS_Collection* inConsoleCollection, int32_t inIndex)
{
    // The index chooses the entry to restore from the given collection; a negative one, such as a
    // failed lookup gives, is refused before anything starts.
    if (!inConsoleCollection || inIndex < 0)
        return Refused("inCollection && inIndex >= 0");
    MakeCurrent();
    return LS_Collection::RestoreConsole(inConsoleCollection, inIndex, false, &ProgressCallback);
}

ECopyProgress GUI_FilingCollection::RestoreSettingsFrom(LS_Collection* inConsoleCollection,
                                                        int32_t inIndex)
{
    if (!inConsoleCollection || inIndex < 0)
        return Refused("inSrcCollection && inIndex >= 0");
    MakeCurrent();
    return LS_Collection::RestoreConsole(inConsoleCollection, inIndex, true, &ProgressCallback);
}
