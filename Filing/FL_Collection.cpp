/*
 * Keeps a folder's file and sub-folder objects in step with the disk by mark and sweep. Scan
 * clears the found marks, lists the folder, lets AddOrMark update or create an object for each
 * entry that passes the filter, then sweeps the three lists. StartLiveUpdate opens a folder watch,
 * registers with the event manager and scans; each notice then reaches RespondToEvent, which
 * re-arms the watch and scans again. Rename and SetFilter stop a running watch around their change
 * and start it again. mScanning keeps scans from nesting.
 */
#include "Filing/FL_Collection.h"

#include "LSCmn/Cmn_FS.h"
#include "LSCmn/Cmn_Log.h"
#include "Platform/Plt_Thread.h"

#include <algorithm>
#include <cerrno>

FL_Collection::FL_Collection(const Cmn_String& inFolder, const FL_DirectoryEntry& inEntry)
    : FL_Object(inFolder, inEntry)
{
}

FL_Collection::FL_Collection() : FL_Object("", FL_DirectoryEntry{})
{
    // Replaces the default order by base names while the list is still empty; a list already
    // sorted would not be reordered by this.
    mItems.mCompare = &FL_Object::CompareNames;
}

// Copies the FL_Object part alone: the copy starts with empty lists, the filter "*", no callback
// and no monitoring.
FL_Collection::FL_Collection(const FL_Collection& inOther) : FL_Object(inOther) {}

void FL_Collection::Destroy()
{
    // Monitoring goes first, so that no change notice can refill the lists while they are emptied.
    StopLiveUpdate();
    mItems.Clear();
    mCollections.Clear();
    mUnobserved.Clear();
    FL_Object::Destroy();
}

bool FL_Collection::Rename(const char* inNewName)
{
    const bool wasLive = StopLiveUpdate();
    // mFolder ends in "/", so the name is simply appended.
    const bool moved = MoveEntry(mFolder + mName, mFolder + inNewName);
    if (moved)
    {
        // The observer hears of the new name while mName still holds the old one.
        if (mObjectObserver)
            mObjectObserver->Renamed(inNewName);
        mName = inNewName;
    }
    // Runs after a failed move too, so monitoring that ran before goes on; after a successful one
    // the watch opens under the new name.
    if (wasLive)
        StartLiveUpdate();
    return moved;
}

FL_Object* FL_Collection::FindObject(const char* inName)
{
    if (FL_Object* item = FindItem(inName))
        return item;
    return FindCollection(inName);
}

FL_Collection* FL_Collection::FindCollection(const char* inName)
{
    return mCollections.Find(inName);
}

FL_Item* FL_Collection::FindItem(const char* inName)
{
    return mItems.Find(inName);
}

FL_Object* FL_Collection::FindUnobserved(const char* inName)
{
    return mUnobserved.Find(inName);
}

bool FL_Collection::StartLiveUpdate()
{
    // Already monitoring: returns without a rescan.
    if (mLiveUpdate.IsOpen())
        return true;
    const Cmn_String path = GetFullPath();
    constexpr uint32_t cRetryDelaysMs[] = {20, 40, 60, 80};
    for (int attempt = 0; attempt < 5; ++attempt)
    {
        // No wait before the first try; the four retries wait 20, 40, 60 and 80 ms, so a refusal
        // costs 200 ms of sleep on the calling thread.
        if (attempt > 0)
            Plt_Sleep(cRetryDelaysMs[attempt - 1]);
        if (mLiveUpdate.Open(Cmn_FS::ToSystemPath(path.c_str()), mWatchSubtree))
            break;
        Cmn_Trace("Live monitoring for '%s' failed: %s\n", path.c_str(),
                  Cmn_FS::GetLastErrorDescription().c_str());
    }
    if (!mLiveUpdate.IsOpen())
    {
        Cmn_Assert::FailedVerify("mLiveUpdate != INVALID_HANDLE_VALUE", __FILE__, __LINE__);
        Scan();
        return false;
    }
    // Registered once the watch is open, because GetEventToWaitOn hands out the watch's own
    // waitable. The scan comes last, so that a change made during it falls under the watch.
    if (!gIF_EventManager || !gIF_EventManager->RegisterHandler(this))
        Cmn_Assert::FailedVerify("gIF_EventManager->RegisterHandler(this)", __FILE__, __LINE__);
    return Scan();
}

bool FL_Collection::StopLiveUpdate()
{
    if (!mLiveUpdate.IsOpen())
        return false;
    // Unregistered before the watch closes, or the event manager could wait on a closed one.
    if (!gIF_EventManager || !gIF_EventManager->UnregisterHandler(this))
        Cmn_Assert::FailedVerify("gIF_EventManager->UnregisterHandler(this)", __FILE__, __LINE__);
    mLiveUpdate.Close();
    return true;
}

void FL_Collection::RespondToEvent()
{
    // Changes come in bursts (a file written, then its time set): let the burst settle.
    Plt_Sleep(10);
    if (mObjectObserver)
        mObjectObserver->Changed();
    // Re-armed before the scan, so that a change during the scan raises a new notice. If that
    // fails, monitoring ends and the observer is told, but the scan below still brings the lists
    // up to date once.
    if (Cmn_VERIFY(mLiveUpdate.IsOpen()) && !mLiveUpdate.Rearm())
    {
        StopLiveUpdate();
        if (mObjectObserver)
            mObjectObserver->LiveUpdateLost();
    }
    Scan();
}

namespace
{
FL_DirectoryEntry EntryOf(const Plt_File::EntryInfo& inInfo)
{
    FL_DirectoryEntry entry;
    entry.mName = Cmn_FS::FromSystemName(inInfo.mName);
    entry.mAttributes = inInfo.mAttributes;
    entry.mFileSize = inInfo.mSize;
    // Both times carry the last write, as in ProbePath.
    entry.mCreationTime = inInfo.mLastWrite;
    entry.mLastWriteTime = inInfo.mLastWrite;
    return entry;
}

// A folder that vanished, or one that may not be read, is an ordinary event while monitoring;
// ListEntries fails on these without a report.
bool IsQuietListingError(uint32_t inError)
{
    return inError == ENOENT || inError == ENOTDIR || inError == EACCES;
}
} // namespace

bool FL_Collection::Scan()
{
    // A callback or observer may ask for a scan from within one. Nested, it would clear the marks
    // that the outer scan has set so far.
    if (mScanning)
        return true;
    const ScanGuard guard(mScanning);
    ClearFound();
    const Cmn_String folder = GetFullPath();
    const bool matchesAll = mFilter == "*" || mFilter == "*.*";
    std::vector<FL_DirectoryEntry> entries;
    // The result is not needed: a folder that cannot be listed gives no entries, so nothing is
    // marked and the sweeps treat it as empty.
    ListEntries(folder, entries);
    const auto folders = std::count_if(
        entries.begin(), entries.end(),
        [](const auto& inEntry) { return inEntry.mAttributes & Plt_File::cAttributeDirectory; });
    // Upper bounds, counted before the filter: 10 entries with 3 folders reserve 3 and 7.
    mCollections.Reserve(static_cast<size_t>(folders));
    mItems.Reserve(entries.size() - static_cast<size_t>(folders));
    for (const FL_DirectoryEntry& entry : entries)
    {
        // The filter holds for sub-folders too: under "*.kro" a folder "Songs" is passed over and
        // left unmarked.
        if (!matchesAll && !Cmn_FS::MatchesPattern(mFilter.c_str(), entry.mName.c_str()))
            continue;
        if (entry.mAttributes & Plt_File::cAttributeDirectory)
            AddOrMark(mCollections, folder, entry, entry.mName.c_str());
        else
            AddOrMark(mItems, folder, entry, entry.mName.c_str());
    }
    // Must follow the whole loop, since an object not yet reached looks just like one that is
    // gone. An entry renamed on disk shows up as a new object, and its old one stays unmarked.
    mItems.Sweep();
    mCollections.Sweep();
    mUnobserved.Sweep();
    return true;
}

bool FL_Collection::ListEntries(const Cmn_String& inFolder,
                                std::vector<FL_DirectoryEntry>& outEntries)
{
    outEntries.clear();
    std::vector<Plt_File::EntryInfo> infos;
    if (!Plt_File::ListFolderInfos(Cmn_FS::ToSystemPath(inFolder.c_str()).c_str(), infos))
    {
        // Read at once, before another system call can replace it.
        const uint32_t error = Plt_File::GetLastError();
        if (!IsQuietListingError(error))
        {
            Cmn_Assert::FailedVerify("error == ERROR_FILE_NOT_FOUND || error == "
                                     "ERROR_PATH_NOT_FOUND || error == ERROR_ACCESS_DENIED",
                                     __FILE__, __LINE__);
            Cmn_Trace("FindFirstFile failed: %s\n", Cmn_FS::GetErrorDescription(error).c_str());
        }
        return false;
    }
    outEntries.reserve(infos.size());
    for (const Plt_File::EntryInfo& info : infos)
        // A link may lead anywhere, even above itself: the filing model lists none.
        if (!info.mIsLink)
            outEntries.push_back(EntryOf(info));
    return true;
}

void FL_Collection::ClearFound()
{
    for (FL_Item* object : mItems)
        object->mFound = false;
    for (FL_Collection* object : mCollections)
        object->mFound = false;
    // The unobserved need clearing as well, or one whose file is gone would keep its old mark
    // through the sweep.
    for (FL_Object* object : mUnobserved)
        object->mFound = false;
}

FL_Item* FL_Collection::GetItem(size_t inIndex) const
{
    return inIndex < mItems.size() ? mItems[inIndex] : nullptr;
}

FL_Collection* FL_Collection::GetCollection(size_t inIndex) const
{
    return inIndex < mCollections.size() ? mCollections[inIndex] : nullptr;
}

bool FL_Collection::RenameItem(size_t inIndex, const char* inNewName)
{
    return inIndex < mItems.size() && mItems.Rename(inIndex, inNewName);
}

bool FL_Collection::RenameCollection(size_t inIndex, const char* inNewName)
{
    return inIndex < mCollections.size() && mCollections.Rename(inIndex, inNewName);
}

void FL_Collection::SetFilter(const Cmn_String& inPattern)
{
    if (inPattern == mFilter)
        return;
    mFilter = inPattern;
    // The restart is there for its rescan; without monitoring the new pattern waits for the next
    // scan.
    if (StopLiveUpdate())
        StartLiveUpdate();
}

void FL_Collection::SetNewObjectCallback(NewObjectCallback inCallback, uintptr_t inData)
{
    mNewObjectCallback = inCallback;
    mNewObjectCallbackData = inData;
}

void FL_Collection::ScanWithCallback(NewObjectCallback inCallback, uintptr_t inData)
{
    // The callback stays set for later scans. It is offered new objects only: one already listed
    // or remembered as unobserved is just updated.
    SetNewObjectCallback(inCallback, inData);
    Scan();
}

void FL_Collection::StartLiveUpdateWithCallback(NewObjectCallback inCallback, uintptr_t inData)
{
    // If monitoring already runs, no scan follows here and the callback first serves at the next
    // notice or scan.
    SetNewObjectCallback(inCallback, inData);
    StartLiveUpdate();
}

void FL_Collection::RemoveAll()
{
    StopLiveUpdate();
    mItems.Clear();
    mCollections.Clear();
    // Forgetting the unobserved lets the next scan offer them to the callback again.
    mUnobserved.Clear();
}
