// The file operations of a collection: folders made and deleted, duplicates, imports and syncs
// through the copy handler.
#include "Filing/FL_Collection.h"
#include "Filing/FL_Partition.h"

#include "LSCmn/Cmn_FS.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Time.h"
#include "Platform/Plt_Drives.h"
#include "Platform/Plt_Thread.h"

#include <cerrno>

namespace
{
// One due time for all deletions' progress reports: the program deletes one tree at a time, on
// the main thread.
uint64_t sNextDeleteReport = 0;

void Report(CopyProgressCallback inCallback, ECopyProgress inKind, const char* inText)
{
    // A null callback means that the caller wants no reports; -1 is passed where there is no value
    // to tell.
    if (inCallback)
        inCallback(inKind, inText, -1);
}

// Takes off one trailing slash: "/a/" gives "/a". The root "/" is kept, as it would become an
// empty path.
Cmn_String WithoutSlash(const Cmn_String& inPath)
{
    Cmn_String path = inPath;
    if (path.GetLength() > 1 && path.Last() == '/')
        path.PopLast();
    return path;
}

bool GetEntry(const Cmn_String& inPath, Plt_File::EntryInfo& outInfo)
{
    // The slash goes first because a POSIX system resolves "link/" to what the link leads to, and
    // callers ask about the entry itself.
    return Plt_File::GetEntryInfo(Cmn_FS::ToSystemPath(WithoutSlash(inPath).c_str()).c_str(), false,
                                  outInfo);
}
} // namespace

// Makes the folder on disk only; mCollections learns of it at the next scan.
bool FL_Collection::CreateFolder(const char* inName)
{
    return Plt_File::CreateFolder(
        Cmn_FS::ToSystemPath((mFolder + mName + "/" + inName).c_str()).c_str());
}

// inAnnounce governs just the two messages around the deletion; DeleteTree reports its progress to
// the callback either way. The closing message marks the end, and the return value tells whether
// everything went.
bool FL_Collection::Delete(CopyProgressCallback inCallback, bool inAnnounce)
{
    const bool announce = inAnnounce && inCallback;
    if (announce)
        Report(inCallback, eCopyProgress_Message, "Deleting...");
    const bool deleted = DeleteTree((mFolder + mName).c_str(), inCallback);
    if (announce)
        Report(inCallback, eCopyProgress_Message, "Delete Complete.");
    return deleted;
}

bool FL_Collection::DeleteSelectedCollections(CopyProgressCallback inCallback)
{
    Report(inCallback, eCopyProgress_Message, "Deleting Selection...");
    bool all = true;
    // The selection loops end when the index reaches the list's size. The deleted objects stay in
    // the list until a scan sweeps them, so the indexes hold throughout the loop.
    for (size_t i = mCollections.FirstSelected(); i < mCollections.size();
         i = mCollections.NextSelected(i))
        all = DeleteTree(WithoutSlash(mCollections[i]->GetFullPath()).c_str(), inCallback) && all;
    Report(inCallback, eCopyProgress_Complete, "Delete Selection Complete.");
    return all;
}

bool FL_Collection::DeleteSelectedItems()
{
    bool all = true;
    for (size_t i = mItems.FirstSelected(); i < mItems.size(); i = mItems.NextSelected(i))
        all = DeleteFromDisk(mItems[i]->GetFullPath().c_str(), Plt_File::cInvalidAttributes) && all;
    return all;
}

ECopyProgress FL_Collection::DuplicateItem(size_t inIndex, CopyProgressCallback inCallback)
{
    if (!Cmn_VERIFY(inIndex < mItems.size()))
        return eCopyProgress_Failure;
    return DuplicateObject(mItems[inIndex], inCallback);
}

ECopyProgress FL_Collection::DuplicateCollection(size_t inIndex, CopyProgressCallback inCallback)
{
    if (!Cmn_VERIFY(inIndex < mCollections.size()))
        return eCopyProgress_Failure;
    return DuplicateObject(mCollections[inIndex], inCallback);
}

// Runs one multi-copy whose source and destination are the same folder. The handler needs the
// order begin, add, execute; eCopyProgress_InProgress is the good answer to the first two.
ECopyProgress FL_Collection::DuplicateSelection(FL_Collection& inCollection, bool inItems,
                                                CopyProgressCallback inCallback)
{
    const Cmn_String root = inCollection.GetFullPath();
    if (!gIF_CopyHandler || gIF_CopyHandler->BeginMultiMergeCopy(
                                root.c_str(), root.c_str(), inCallback) != eCopyProgress_InProgress)
        return eCopyProgress_Failure;
    // Generic because the two lists hold different types. Entries are added as duplicates (true):
    // with both roots equal, a copy under its own name would land on its original.
    const auto add = [&](auto& inList)
    {
        for (size_t i = inList.FirstSelected(); i < inList.size(); i = inList.NextSelected(i))
            if (gIF_CopyHandler->AddToMultiCopy(inList[i]->GetFullPath().c_str(), true) !=
                eCopyProgress_InProgress)
            {
                // Ends the multi-copy that was begun, so the handler is not left preparing one
                // that will not be executed.
                gIF_CopyHandler->Cancel();
                return false;
            }
        return true;
    };
    const bool added = inItems ? add(inCollection.mItems) : add(inCollection.mCollections);
    return added ? gIF_CopyHandler->ExecuteMultiCopy() : eCopyProgress_Failure;
}

ECopyProgress FL_Collection::DuplicateSelectedItems(CopyProgressCallback inCallback)
{
    return DuplicateSelection(*this, true, inCallback);
}

ECopyProgress FL_Collection::DuplicateSelectedCollections(CopyProgressCallback inCallback)
{
    return DuplicateSelection(*this, false, inCallback);
}

// Copies one object to this folder's path plus the object's name, after checking that a file does
// not meet a folder there or the reverse. The result of a copy started by the handler is passed
// on, so it may also be eCopyProgress_InProgress.
ECopyProgress FL_Collection::Import(FL_Object* inSourceObject, CopyProgressCallback inCallback,
                                    bool inMerge)
{
    if (!Cmn_VERIFY(inSourceObject != 0) || !gIF_CopyHandler)
        return eCopyProgress_Failure;
    const Cmn_String destination = GetFullPath() + inSourceObject->GetName();
    Plt_File::EntryInfo existing;
    // Asked before the copy, because afterwards a destination that was there already could not be
    // told from one the copy made.
    const bool existed = GetEntry(destination, existing);
    const bool sourceIsFolder = inSourceObject->IsFolder();
    const bool destinationIsFolder =
        existed && (existing.mAttributes & Plt_File::cAttributeDirectory);
    if (existed && sourceIsFolder != destinationIsFolder)
    {
        // The kinds are known to differ at this point, so the destination's kind alone picks the
        // text.
        const Cmn_String text = Cmn_String().Printf(
            destinationIsFolder ? "'%s' is a folder, can't import a file there."
                                : "'%s' is a file, can't import a folder there.",
            destination.c_str());
        Cmn_Trace("%s\n", text.c_str());
        Report(inCallback, eCopyProgress_Failure, text.c_str());
        return eCopyProgress_Failure;
    }
    const Cmn_String source = inSourceObject->GetFullPath();
    const ECopyProgress result =
        inMerge ? gIF_CopyHandler->MergeCopy(source.c_str(), destination.c_str(), inCallback)
                : gIF_CopyHandler->ExactCopy(source.c_str(), destination.c_str(), inCallback);
    // What was there before the import is the user's: only a new destination is removed.
    return existed ? result : RemoveFailedCopy(destination, result);
}

// Puts the selected items and sub-collections of the source into one multi-copy, so that the
// handler executes them together. Begin, add and execute follow the same order as in
// DuplicateSelection, but the entries are added with false, as they go to another root.
ECopyProgress FL_Collection::ImportSelection(FL_Collection* inSourceCollection,
                                             CopyProgressCallback inCallback, bool inMerge)
{
    if (!Cmn_VERIFY(inSourceCollection != 0) || !gIF_CopyHandler)
        return eCopyProgress_Failure;
    const Cmn_String source = inSourceCollection->GetFullPath();
    const Cmn_String destination = GetFullPath();
    const ECopyProgress begun =
        inMerge
            ? gIF_CopyHandler->BeginMultiMergeCopy(source.c_str(), destination.c_str(), inCallback)
            : gIF_CopyHandler->BeginMultiExactCopy(source.c_str(), destination.c_str(), inCallback);
    if (begun != eCopyProgress_InProgress)
        return eCopyProgress_Failure;
    const auto add = [&](auto& inList)
    {
        for (size_t i = inList.FirstSelected(); i < inList.size(); i = inList.NextSelected(i))
            if (gIF_CopyHandler->AddToMultiCopy(inList[i]->GetFullPath().c_str(), false) !=
                eCopyProgress_InProgress)
            {
                gIF_CopyHandler->Cancel();
                return false;
            }
        return true;
    };
    // The first failure skips the second list; add has cancelled the multi-copy by then, so
    // nothing is left to undo here.
    if (!add(inSourceCollection->mItems) || !add(inSourceCollection->mCollections))
        return eCopyProgress_Failure;
    return gIF_CopyHandler->ExecuteMultiCopy();
}

ECopyProgress FL_Collection::SyncTo(FL_Object* inOtherObject, CopyProgressCallback inCallback)
{
    if (!inOtherObject || !gIF_CopyHandler)
        return eCopyProgress_Failure;
    return gIF_CopyHandler->Sync(GetFullPath().c_str(), inOtherObject->GetFullPath().c_str(),
                                 inCallback);
}

// inIndex counts in the list that fits the other object's kind: index 2 means mItems[2] when the
// other is an item and mCollections[2] when it is not. A file is thus paired with a file and a
// folder with a folder.
ECopyProgress FL_Collection::SyncElementTo(size_t inIndex, FL_Object* inOtherObject,
                                           CopyProgressCallback inCallback)
{
    if (!Cmn_VERIFY(inOtherObject != 0) || !gIF_CopyHandler)
        return eCopyProgress_Failure;
    FL_Object* element = nullptr;
    if (inOtherObject->AsItem())
        element = Cmn_VERIFY(inIndex < mItems.size()) ? mItems[inIndex] : nullptr;
    else
        element = Cmn_VERIFY(inIndex < mCollections.size()) ? mCollections[inIndex] : nullptr;
    // Reached with null when the index lies past the end of the chosen list.
    if (!element)
        return eCopyProgress_Failure;
    return gIF_CopyHandler->Sync(element->GetFullPath().c_str(),
                                 inOtherObject->GetFullPath().c_str(), inCallback);
}

bool FL_Collection::ProbePath(const char* inPath, Cmn_String& outFolder,
                              FL_DirectoryEntry& outEntry)
{
    // outFolder serves as working space, so it is changed even when the probe fails.
    outFolder = WithoutSlash(inPath);
    Plt_File::EntryInfo info;
    if (!Plt_File::GetEntryInfo(Cmn_FS::ToSystemPath(outFolder.c_str()).c_str(), true, info))
        return false;
    if (!(info.mAttributes & Plt_File::cAttributeDirectory))
        return Cmn_Assert::FailedVerify("outFindData.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY",
                                        __FILE__, __LINE__);
    // For "/home/docs/" the stripped path is "/home/docs" and the last slash is at 5: the name is
    // "docs" and the folder "/home/". The root "/" has its slash at 0 and length 1, so nothing is
    // left for a name and it is refused, as is a path without a slash.
    const int32_t slash = outFolder.RevFind('/');
    if (slash < 0 || slash + 1 == outFolder.GetLength())
    {
        Cmn_Trace("FL_Collection::ProbePath failed: '%s' isn't a valid folder path\n", inPath);
        return false;
    }
    // The name is cut out before the next statement shortens outFolder to its parent.
    outEntry = FL_DirectoryEntry{outFolder.SubString(slash + 1, INT32_MAX), info.mAttributes,
                                 info.mSize, info.mLastWrite, info.mLastWrite};
    outFolder = outFolder.Begin(slash + 1);
    return true;
}

// Tries the drive table first and an ordinary folder second. The caller owns the object returned.
FL_Collection* FL_Collection::Create(const char* inPath)
{
    // A drive's root is a volume, whatever folder it is mounted on.
    const std::string path = Cmn_FS::ToSystemPath(inPath);
    for (const Plt_Drive& drive : Plt_GetDriveTable().GetDrives())
    {
        // The second comparison lets a path match a root that is stored with a trailing slash.
        if (drive.mRoot != path && drive.mRoot != path + "/")
            continue;
        // Returns here rather than falling through, or the mount point of an unreadable volume
        // would be taken for an ordinary folder.
        if (!drive.mVolumeReadable)
            return nullptr;
        FL_DirectoryEntry entry;
        entry.mName = Cmn_FS::FromSystemName(drive.mLabel);
        // The entry is put together from the drive's data: its label serves as the name, and the
        // size and times keep their defaults.
        entry.mAttributes =
            Plt_File::cAttributeDirectory | (drive.mReadOnly ? Plt_File::cAttributeReadOnly : 0);
        const Cmn_String root = Cmn_FS::FromSystemName(drive.mRoot);
        return new FL_Partition(root, entry,
                                MakePartitionId(root.c_str(), entry.mName.c_str(), drive.mSerial));
    }
    Cmn_String folder;
    FL_DirectoryEntry entry;
    if (ProbePath(inPath, folder, entry))
        return new FL_Collection(folder, entry);
    return nullptr;
}

Cmn_String FL_Collection::MakePartitionId(const char* inRoot, const char* inLabel,
                                          uint32_t inSerial)
{
    // Root "/media/usb/", label "DATA" and serial 6699 give "/media/usb/-DATA-1a2b". The serial is
    // not padded with zeros, so 43 gives just "2b".
    return Cmn_String().Printf("%s-%s-%x", inRoot, inLabel, inSerial);
}

// Deletes depth first: the entries, then the folder, which can be removed only when empty. A
// failure does not stop the rest, but makes the result false. When the folder cannot be listed,
// its own deletion is still tried and decides the result.
bool FL_Collection::DeleteTree(const char* inPath, CopyProgressCallback inCallback)
{
    const Cmn_String folder = WithoutSlash(inPath);
    std::vector<Plt_File::EntryInfo> entries;
    bool all = true;
    if (Plt_File::ListFolderInfos(Cmn_FS::ToSystemPath(folder.c_str()).c_str(), entries))
        for (const Plt_File::EntryInfo& info : entries)
        {
            const Cmn_String name = Cmn_FS::FromSystemName(info.mName);
            // Spaces the reports by more than 200 ms: after one at 1000 the next comes at 1201 or
            // later. The due time is shared by the recursive calls, so deep trees do not report
            // more often.
            if (inCallback && Cmn_Time::GetInMilliseconds() > sNextDeleteReport)
            {
                inCallback(eCopyProgress_InProgress, name.c_str(), -1);
                sNextDeleteReport = Cmn_Time::GetInMilliseconds() + 200;
            }
            const Cmn_String path = folder + "/" + name;
            // A link is deleted, never followed.
            const bool deleted =
                (info.mAttributes & Plt_File::cAttributeDirectory) && !info.mIsLink
                    ? DeleteTree(path.c_str(), inCallback)
                    : DeleteFromDisk(path.c_str(),
                                     info.mIsLink ? Plt_File::cAttributeNormal : info.mAttributes);
            // The deletion has already run above, so a false total cannot skip it.
            all = deleted && all;
        }
    return DeleteFromDisk(folder.c_str(), Plt_File::cInvalidAttributes) && all;
}

bool FL_Collection::DeleteFromDisk(const char* inPath, uint32_t inAttributes)
{
    const Cmn_String path = WithoutSlash(inPath);
    const std::string systemPath = Cmn_FS::ToSystemPath(path.c_str());
    // Must be resolved before the bit tests below: with all bits set the value would pass for a
    // read-only folder.
    if (inAttributes == Plt_File::cInvalidAttributes)
    {
        Plt_File::EntryInfo info;
        if (!Plt_File::GetEntryInfo(systemPath.c_str(), false, info))
            return false;
        // A link counts as a plain file, so it is deleted as one even if it leads to a folder, and
        // the read-only step is passed over for it.
        inAttributes = info.mIsLink ? Plt_File::cAttributeNormal : info.mAttributes;
    }
    // A read-only entry may refuse deletion. The outcome is not checked here, since the deletion
    // itself will show it.
    if (inAttributes & Plt_File::cAttributeReadOnly)
        Plt_File::SetReadOnly(systemPath.c_str(), false);
    if (inAttributes & Plt_File::cAttributeDirectory)
    {
        Cmn_Trace("Deleting '%s'\n", path.c_str());
        return Plt_File::RemoveFolder(systemPath.c_str());
    }
    // Another program may hold the file for a moment, so denied access and a sharing violation are
    // tried again, five tries with 150 ms of waiting in all. Other errors end the loop at once.
    constexpr uint32_t cRetryDelaysMs[] = {10, 20, 30, 40, 50};
    for (uint32_t delay : cRetryDelaysMs)
    {
        Cmn_Trace("Deleting '%s'\n", path.c_str());
        if (Plt_File::DeleteFile(systemPath.c_str()))
            return true;
        const uint32_t error = Plt_File::GetLastError();
        if (error != EACCES && error != Plt_File::cErrorSharingViolation)
            break;
        Plt_Sleep(delay);
    }
    Cmn_Trace("Delete '%s' failed: %s\n", path.c_str(), Cmn_FS::GetLastErrorDescription().c_str());
    return false;
}

ECopyProgress FL_Collection::DuplicateObject(FL_Object* inObject, CopyProgressCallback inCallback)
{
    char name[IF_CopyHandler::cMaxPath + 1];
    if (!gIF_CopyHandler || !gIF_CopyHandler->MakeCopyName(inObject->GetFullPath().c_str(), name))
        return eCopyProgress_Failure;
    // The copy runs first, as an argument. Its name was free beforehand, so after a failure
    // whatever lies there came from this copy and may go.
    return RemoveFailedCopy(
        name, gIF_CopyHandler->MergeCopy(inObject->GetFullPath().c_str(), name, inCallback));
}

// Call it only for a destination that did not exist before the copy, as it deletes whatever is at
// the path. Results other than failure, eCopyProgress_InProgress included, leave the path alone.
ECopyProgress FL_Collection::RemoveFailedCopy(const Cmn_String& inPath, ECopyProgress inResult)
{
    if (inResult != eCopyProgress_Failure)
        return inResult;
    // A folder's failed copy leaves a tree, which goes whole.
    Plt_File::EntryInfo info;
    // A link to a folder takes the other branch, so that the tree behind it is not deleted. The
    // null callback keeps the clean-up silent; the handler has reported the failure already.
    if (GetEntry(inPath, info) && (info.mAttributes & Plt_File::cAttributeDirectory) &&
        !info.mIsLink)
        DeleteTree(inPath.c_str(), nullptr);
    else
        Cmn_FS::Delete(inPath);
    return inResult;
}
