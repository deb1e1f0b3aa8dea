/*
 * Turns a kind of console file into a folder collection and moves the console's user data to and
 * from backups on a volume. Each factory asks gLSFolderFinder for a path, splits it with ProbePath
 * into a folder and its entry, and builds the collection from both, so a failure at either step
 * gives null. A collection owns a copy of its volume and at most one open sub-collection, and
 * Destroy lets go of that sub-collection before the base class ends. Backup, restore and sync work
 * out their two paths here and leave the copying to gIF_CopyHandler, which may be null and is
 * checked before use.
 */
#include "Shared/LS_Collection.h"

#include "LSCmn/Cmn_FS.h"
#include "LSCmn/Cmn_Log.h"
#include "Shared/LS_FolderFinder.h"
#include "Shared/LS_PluginCollection.h"
#include "Shared/LS_PresetCollections.h"
#include "Shared/LS_ShowFile.h"

namespace
{
// The product folder of the kinds that Create makes, by kind.
constexpr ELS_Folder sFolderOfType[eLS_CollectionType_Console] = {
    eLS_Folder_Shows,         eLS_Folder_History,       eLS_Folder_EffectPresets,
    eLS_Folder_EffectPresets, eLS_Folder_EffectPresets, eLS_Folder_RouteMaps,
    eLS_Folder_Scripts,
};

constexpr const char* cUserDataFailure =
    "The user data folder of the console could not be created or accessed!";
constexpr const char* cBackupFolderFailure =
    "The folder of the backup could not be created or accessed!";
constexpr const char* cBackupNotFound = "The folder of the backup could not be found!";

// Traces a backup failure and tells the callback; the operation's result.
ECopyProgress FailBackup(CopyProgressCallback inCallback, const char* inText)
{
    // The text goes through "%s" so that a percent sign in it could never be read as a format.
    Cmn_Trace("%s\n", inText);
    if (inCallback)
        inCallback(eCopyProgress_Failure, inText, -1);
    return eCopyProgress_Failure;
}

// The existing folder of the console at the index on the console collection's volume.
bool FindBackupFolder(LS_Collection& inConsoles, int32_t inIndex, Cmn_String& outPath)
{
    // The index is tested before the cast, since -1 as a size_t would become a huge position. The
    // chain then stops at a missing volume or console before either is dereferenced. The final
    // false keeps the finder from making the folder, so a missing backup is reported as missing
    // instead of turning up empty.
    FL_Partition* partition = inConsoles.GetPartition();
    FL_Collection* console = inIndex >= 0 ? inConsoles.GetCollection(size_t(inIndex)) : nullptr;
    return partition && console &&
           gLSFolderFinder.FindFolder(outPath, eLS_Folder_Consoles,
                                      partition->GetFullPath().c_str(), console->GetName().c_str(),
                                      false);
}

// A folder path as the collection that the factories make of it.
LS_Collection* MakeOfKind(ELS_CollectionType inCollectionType, const FL_Partition* inPartition,
                          const Cmn_String& inPath, const char* inPresetText, uint32_t inPresetArg1,
                          uint32_t inPresetArg2)
{
    Cmn_String folder;
    FL_DirectoryEntry entry;
    if (!FL_Collection::ProbePath(inPath.c_str(), folder, entry))
        return nullptr;
    // Three kinds have classes of their own; shows, history, route maps and scripts share the
    // plain class and differ only in the type passed on. The preset arguments are used for effect
    // presets alone and dropped for the others.
    switch (inCollectionType)
    {
    case eLS_CollectionType_EffectPreset:
        return new LS_EffectPresetCollection(inPartition, inPresetText, inPresetArg1, inPresetArg2,
                                             folder, entry);
    case eLS_CollectionType_ScopeSet:
        return new LS_ScopeSetCollection(inPartition, folder, entry);
    case eLS_CollectionType_InputChannelPreset:
        return new LS_InputChannelCollection(inPartition, folder, entry);
    default:
        return new LS_Collection(inCollectionType, inPartition, folder, entry);
    }
}
} // namespace

LS_Collection::LS_Collection(ELS_CollectionType inCollectionType, const FL_Partition* inPartition,
                             const Cmn_String& inFolder, const FL_DirectoryEntry& inEntry)
    : FL_Collection(inFolder, inEntry), mCollectionType(inCollectionType),
      mPartition(inPartition ? new FL_Partition(*inPartition) : nullptr)
{
}

// The volume copy made by the constructor is released here, while the open sub-collection is
// released in Destroy(). A collection therefore has to be ended with Destroy() and not with a bare
// delete.
LS_Collection::~LS_Collection()
{
    if (mPartition)
        mPartition->Destroy();
}

void LS_Collection::Destroy()
{
    ReleaseSubCollection();
    FL_Collection::Destroy();
}

bool LS_Collection::StartLiveUpdate()
{
    // Both results are taken before they are combined: joining the calls directly with && would
    // leave the sub-folder unmonitored whenever the collection's own start failed.
    const bool own = FL_Collection::StartLiveUpdate();
    const bool sub = !mSubCollection || mSubCollection->StartLiveUpdate();
    return own && sub;
}

bool LS_Collection::StopLiveUpdate()
{
    // As in StartLiveUpdate, both calls run even if the first fails, so one failure does not leave
    // the other monitor running.
    const bool sub = !mSubCollection || mSubCollection->StopLiveUpdate();
    const bool own = FL_Collection::StopLiveUpdate();
    return own && sub;
}

FL_Collection* LS_Collection::SelectSubCollection(int32_t inIndex)
{
    FL_Collection* folder = inIndex >= 0 ? GetCollection(size_t(inIndex)) : nullptr;
    if (!folder)
    {
        ReleaseSubCollection();
        return nullptr;
    }
    // The full path decides whether the open sub-folder is still the wanted one, not the index,
    // because an index can point to another folder once the list has changed. If the folder at
    // index 2 moves to 3, selecting 3 keeps the open object.
    if (mSubCollection && mSubCollection->GetFullPath() != folder->GetFullPath())
        ReleaseSubCollection();
    if (mSubCollection)
        return mSubCollection;
    // A copy of the listed folder is opened, so the sub-collection is a separate object that this
    // class owns and must destroy itself.
    mSubCollection = new FL_Collection(*folder);
    // The suffix already has its dot, so an effect-preset collection filters by "*.kpr". A kind
    // without a suffix sets no filter and trips the check.
    if (const char* suffix = GetSuffix(mCollectionType))
        mSubCollection->SetFilter(Cmn_String("*") + suffix);
    else
        Cmn_VERIFY(false);
    return mSubCollection;
}

void LS_Collection::ReleaseSubCollection()
{
    if (!mSubCollection)
        return;
    mSubCollection->Destroy();
    // Clearing the pointer makes a second release harmless, as when Destroy() follows an explicit
    // release.
    mSubCollection = nullptr;
}

ECopyProgress LS_Collection::SyncTo(LS_Collection* inCollection, CopyProgressCallback inCallback)
{
    // Folders of different kinds are refused, since a sync would mix their files. This failure
    // returns without calling the callback.
    if (!Cmn_VERIFY(inCollection && GetCollectionType() == inCollection->GetCollectionType()) ||
        !gIF_CopyHandler)
        return eCopyProgress_Failure;
    return gIF_CopyHandler->Sync(GetFullPath().c_str(), inCollection->GetFullPath().c_str(),
                                 inCallback);
}

const char* LS_Collection::GetSuffix(ELS_CollectionType inCollectionType)
{
    switch (inCollectionType)
    {
    case eLS_CollectionType_Show:
    case eLS_CollectionType_History:
        return kShowFileExtension;
    case eLS_CollectionType_EffectPreset:
        return ".kpr";
    case eLS_CollectionType_ScopeSet:
        return ".scs";
    case eLS_CollectionType_InputChannelPreset:
        return ".ich";
    case eLS_CollectionType_RouteMap:
        return ".rmp";
    default:
        return nullptr;
    }
}

LS_Collection* LS_Collection::Create(ELS_CollectionType inCollectionType,
                                     LS_Collection* inConsoleCollection, int32_t inIndex,
                                     const char* inPresetText, uint32_t inPresetArg1,
                                     uint32_t inPresetArg2)
{
    // This range check also guards the index into sFolderOfType, which has entries for kinds 0 to
    // 6 only: kind 5 finds the route maps folder, while kind 7 would read past the end.
    if (!Cmn_VERIFY(inCollectionType >= eLS_CollectionType_Show &&
                    inCollectionType < eLS_CollectionType_Console))
        return nullptr;
    // Scripts are only looked up on the console's own disk, so a console collection is refused for
    // them.
    if (inCollectionType == eLS_CollectionType_Script && !Cmn_VERIFY(inConsoleCollection == 0))
        return nullptr;
    const FL_Partition* partition = inConsoleCollection ? inConsoleCollection->mPartition : nullptr;
    Cmn_String path;
    bool found = false;
    if (partition)
    {
        // Inside the console's folder on the volume; without that console, the default one's.
        FL_Collection* console =
            inIndex >= 0 ? inConsoleCollection->GetCollection(size_t(inIndex)) : nullptr;
        found = gLSFolderFinder.FindFolder(path, sFolderOfType[inCollectionType],
                                           partition->GetFullPath().c_str(),
                                           console ? console->GetName().c_str() : nullptr, true);
    }
    else
    {
        // A console collection without a volume trips this check, but the lookup still goes on
        // with the console's own disk.
        Cmn_VERIFY(inConsoleCollection == 0);
        found = gLSFolderFinder.FindFolder(path, sFolderOfType[inCollectionType], true);
    }
    if (!found)
        return nullptr;
    // The volume still belongs to the console collection here; the new collection copies it, so
    // either may be destroyed first.
    return MakeOfKind(inCollectionType, partition, path, inPresetText, inPresetArg1, inPresetArg2);
}

LS_Collection* LS_Collection::CreateConsoleCollection(const FL_Partition* inPartition)
{
    // Unlike in Create, a volume is required, as there is no fallback to the console's own disk.
    if (!Cmn_VERIFY(inPartition != 0))
        return nullptr;
    Cmn_String path;
    if (!gLSFolderFinder.FindFolder(path, eLS_Folder_Consoles, inPartition->GetFullPath().c_str(),
                                    true))
        return nullptr;
    Cmn_String folder;
    FL_DirectoryEntry entry;
    if (!ProbePath(path.c_str(), folder, entry))
        return nullptr;
    return new LS_Collection(eLS_CollectionType_Console, inPartition, folder, entry);
}

namespace
{
// The folder that the finder gives, as a folder path and its entry.
bool ProbeFound(bool inFound, const Cmn_String& inPath, Cmn_String& outFolder,
                FL_DirectoryEntry& outEntry)
{
    // The path arrives by reference and is read only in here, after the caller's FindFolder
    // argument has filled it, so the order in which the arguments are evaluated does not matter.
    return inFound && FL_Collection::ProbePath(inPath.c_str(), outFolder, outEntry);
}
} // namespace

LS_PluginCollection* LS_Collection::CreatePluginCollection()
{
    Cmn_String path, folder;
    FL_DirectoryEntry entry;
    if (!ProbeFound(gLSFolderFinder.FindFolder(path, eLS_Folder_RUXPlugIns, true), path, folder,
                    entry))
        return nullptr;
    return new LS_PluginCollection(folder, entry);
}

LS_InstallerCollection*
LS_Collection::CreatePluginInstallerCollection(const FL_Partition* inPartition)
{
    Cmn_String path, folder;
    FL_DirectoryEntry entry;
    const bool found = inPartition
                           ? gLSFolderFinder.FindFolder(path, eLS_Folder_TDMPlugIns,
                                                        inPartition->GetFullPath().c_str(), true)
                           : gLSFolderFinder.FindFolder(path, eLS_Folder_TDMPlugIns, true);
    if (!ProbeFound(found, path, folder, entry))
        return nullptr;
    // Both installer factories build the same class; the flag is false for this folder and true
    // for the cached installers.
    return new LS_InstallerCollection(folder, entry, false);
}

LS_InstallerCollection* LS_Collection::CreateInstalledPluginInstallerCollection()
{
    Cmn_String path, folder;
    FL_DirectoryEntry entry;
    if (!ProbeFound(gLSFolderFinder.FindFolder(path, eLS_Folder_PlugInInstallers, true), path,
                    folder, entry))
        return nullptr;
    return new LS_InstallerCollection(folder, entry, true);
}

ECopyProgress LS_Collection::BackupConsole(LS_Collection* inConsoleCollection, const char* inName,
                                           bool inSettingsOnly, CopyProgressCallback inCallback)
{
    if (!Cmn_VERIFY(inConsoleCollection != 0))
        return eCopyProgress_Failure;
    Cmn_String source;
    if (!gLSFolderFinder.FindFolder(source, eLS_Folder_UserData, true))
        return FailBackup(inCallback, cUserDataFailure);
    FL_Partition* partition = inConsoleCollection->GetPartition();
    Cmn_String destination;
    bool existed = false;
    if (partition)
    {
        const Cmn_String root = partition->GetFullPath();
        // The first lookup creates nothing, which is the only way to learn whether the backup was
        // there before. Only if it was not does the second lookup make the folder.
        existed = gLSFolderFinder.FindFolder(destination, eLS_Folder_Consoles, root.c_str(), inName,
                                             false);
        // Clearing the local pointer sends a folder that could not be made down the same failure
        // path as a collection without a volume.
        if (!existed && !gLSFolderFinder.FindFolder(destination, eLS_Folder_Consoles, root.c_str(),
                                                    inName, true))
            partition = nullptr;
    }
    if (!partition)
        return FailBackup(inCallback, cBackupFolderFailure);
    if (inSettingsOnly)
    {
        source += kConsoleSettingsFileName;
        destination += kConsoleSettingsFileName;
        // The question now concerns the single file, not the folder: in an older backup folder
        // without a settings file, existed goes from true to false, and a failed copy may then be
        // taken back without touching the rest of that backup.
        existed = Cmn_FS::Exists(destination.c_str());
    }
    if (!gIF_CopyHandler)
        return FailBackup(inCallback, cBackupFolderFailure);
    const ECopyProgress result =
        gIF_CopyHandler->MergeCopy(source.c_str(), destination.c_str(), inCallback);
    // An earlier backup is the user's: only what this copy made is taken back.
    return existed ? result : RemoveFailedCopy(destination, result);
}

ECopyProgress LS_Collection::RestoreConsole(LS_Collection* inConsoleCollection, int32_t inIndex,
                                            bool inSettingsOnly, CopyProgressCallback inCallback)
{
    if (!Cmn_VERIFY(inConsoleCollection != 0))
        return eCopyProgress_Failure;
    Cmn_String destination;
    if (!gLSFolderFinder.FindFolder(destination, eLS_Folder_UserData, true))
        return FailBackup(inCallback, cUserDataFailure);
    Cmn_String source;
    // Looked up without creating, so a bad index or a vanished folder ends here, before anything
    // is copied over the user data.
    if (!FindBackupFolder(*inConsoleCollection, inIndex, source))
        return FailBackup(inCallback, cBackupNotFound);
    if (inSettingsOnly)
    {
        source += kConsoleSettingsFileName;
        destination += kConsoleSettingsFileName;
    }
    if (!gIF_CopyHandler)
        return FailBackup(inCallback, cBackupNotFound);
    // The result is returned as it is, with no RemoveFailedCopy as in BackupConsole: the
    // destination is the console's live user data, which must not be deleted after a failed copy.
    return gIF_CopyHandler->MergeCopy(source.c_str(), destination.c_str(), inCallback);
}

ECopyProgress LS_Collection::SyncFromBackup(LS_Collection* inConsoleCollection, int32_t inIndex,
                                            CopyProgressCallback inCallback)
{
    if (!Cmn_VERIFY(inConsoleCollection != 0))
        return eCopyProgress_Failure;
    Cmn_String userData;
    if (!gLSFolderFinder.FindFolder(userData, eLS_Folder_UserData, true))
        return FailBackup(inCallback, cUserDataFailure);
    Cmn_String backup;
    // A missing backup and a missing copy handler share one failure text here.
    if (!FindBackupFolder(*inConsoleCollection, inIndex, backup) || !gIF_CopyHandler)
        return FailBackup(inCallback, cBackupFolderFailure);
    return gIF_CopyHandler->Sync(backup.c_str(), userData.c_str(), inCallback);
}
