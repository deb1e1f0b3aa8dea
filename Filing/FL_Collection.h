// A folder of the filing model: its files as items and its sub-folders as sub-collections, each
// list sorted and indexed by name, kept current by mark-and-sweep rescans (on request, on the
// folder's change notice, or on a device change), with the file operations that the filing
// screens need. Objects that no observer adopts are remembered apart, so that a rescan does not
// make them again, but are not listed. Copies go through the copy handler.
#pragma once

#include "Filing/Cmn_CopyTypes.h"
#include "Filing/FL_Vector.h"
#include "LSCmn/Cmn_EventManager.h"
#include "Platform/Plt_FolderWatch.h"

// Offered every new object that AcceptObject admits; it adopts what it wants to show by
// giving it an observer.
using NewObjectCallback = void (*)(FL_Object* inObject, uintptr_t inData);

class FL_Collection : public FL_Object, public IF_EventHandler
{
public:
    // A folder of the listing: the items are ordered by their names without extensions.
    FL_Collection(const Cmn_String& inFolder, const FL_DirectoryEntry& inEntry);
    // No folder, no name: the items are ordered by their whole names.
    FL_Collection();
    FL_Collection(const FL_Collection& inOther);

    void Destroy() override;
    FL_Collection* AsCollection() override { return this; }
    Cmn_String GetTypeName() const override { return "Collection"; }
    // Moves the folder, its monitoring stopped meanwhile and started again if it ran.
    bool Rename(const char* inNewName) override;
    virtual FL_Object* FindObject(const char* inName);
    virtual FL_Collection* FindCollection(const char* inName);
    virtual FL_Item* FindItem(const char* inName);
    virtual FL_Object* FindUnobserved(const char* inName);
    // Monitors the folder and rescans; false when the system refused the monitoring five times
    // (the folder is still scanned once).
    virtual bool StartLiveUpdate();
    // True when monitoring was running.
    virtual bool StopLiveUpdate();
    // Marks, lists and sweeps; a scan asked for during a scan is dropped. Returns true.
    virtual bool Scan();
    // A kind may refuse objects, which are then never offered to the callback.
    virtual bool AcceptObject(FL_Object* /*inObject*/) { return true; }

    Plt_Waitable GetEventToWaitOn() override { return mLiveUpdate.GetWaitable(); }
    // The folder's change notice: tells the observer, re-arms and rescans.
    void RespondToEvent() override;

    // Unchecked: null past the end.
    FL_Item* GetItem(size_t inIndex) const;
    FL_Collection* GetCollection(size_t inIndex) const;
    bool RenameItem(size_t inIndex, const char* inNewName);
    bool RenameCollection(size_t inIndex, const char* inNewName);
    // A pattern of names ("*", "*.kro"), matched without regard to letter case.
    void SetFilter(const Cmn_String& inPattern);
    // Takes effect at the next StartLiveUpdate.
    void SetWatchSubtree(bool inWatchSubtree) { mWatchSubtree = inWatchSubtree; }
    void SetNewObjectCallback(NewObjectCallback inCallback, uintptr_t inData);
    void ScanWithCallback(NewObjectCallback inCallback, uintptr_t inData);
    void StartLiveUpdateWithCallback(NewObjectCallback inCallback, uintptr_t inData);
    bool IsLiveUpdating() const { return mLiveUpdate.IsOpen(); }

    bool CreateFolder(const char* inName);
    // Deletes the collection's own folder and all it holds.
    bool Delete(CopyProgressCallback inCallback, bool inAnnounce);
    bool DeleteSelectedCollections(CopyProgressCallback inCallback);
    bool DeleteSelectedItems();
    ECopyProgress DuplicateItem(size_t inIndex, CopyProgressCallback inCallback);
    ECopyProgress DuplicateCollection(size_t inIndex, CopyProgressCallback inCallback);
    ECopyProgress DuplicateSelectedItems(CopyProgressCallback inCallback);
    ECopyProgress DuplicateSelectedCollections(CopyProgressCallback inCallback);
    // Copies the object into this folder under its own name, merging or mirroring.
    ECopyProgress Import(FL_Object* inSourceObject, CopyProgressCallback inCallback, bool inMerge);
    // The selected items and sub-collections of another collection, in one multi-copy.
    ECopyProgress ImportSelection(FL_Collection* inSourceCollection,
                                  CopyProgressCallback inCallback, bool inMerge);
    ECopyProgress SyncTo(FL_Object* inOtherObject, CopyProgressCallback inCallback);
    ECopyProgress SyncElementTo(size_t inIndex, FL_Object* inOtherObject,
                                CopyProgressCallback inCallback);
    // Stops monitoring and empties the three lists; the collection stays.
    void RemoveAll();

    // A folder path as its parent folder (ending in "/") and an entry that carries the folder's
    // attributes, times and name; false when it is no folder.
    static bool ProbePath(const char* inPath, Cmn_String& outFolder, FL_DirectoryEntry& outEntry);
    // A partition for a drive's root, a collection for another existing folder, else null.
    static FL_Collection* Create(const char* inPath);
    // "root-label-serial", the serial in lower-case hexadecimal.
    static Cmn_String MakePartitionId(const char* inRoot, const char* inLabel, uint32_t inSerial);
    static bool DeleteTree(const char* inPath, CopyProgressCallback inCallback);
    // One file, or one empty folder; attributes all bits set: read from the path.
    static bool DeleteFromDisk(const char* inPath, uint32_t inAttributes);
    // A copy of the object beside it under a free " Copy" name.
    static ECopyProgress DuplicateObject(FL_Object* inObject, CopyProgressCallback inCallback);
    // The entries of a folder path, links left out; false when it cannot be listed (a reason
    // other than a missing or forbidden folder is reported and traced).
    static bool ListEntries(const Cmn_String& inFolder, std::vector<FL_DirectoryEntry>& outEntries);
    // After a failed copy, deletes what lies at the path; returns the result.
    static ECopyProgress RemoveFailedCopy(const Cmn_String& inPath, ECopyProgress inResult);

    FL_Vector<FL_Item> mItems{&FL_Object::CompareBaseNames};
    FL_Vector<FL_Collection> mCollections;

protected:
    // Updates the object of that name, or makes it, offers it and files it; marks it found.
    template <class T>
    FL_Object* AddOrMark(FL_Vector<T>& ioList, const Cmn_String& inFolder,
                         const FL_DirectoryEntry& inEntry, const char* inName);
    // Clears the found mark of every object of the three lists.
    void ClearFound();
    // Clears mScanning's guard at the end of a scan, also an early one.
    struct ScanGuard
    {
        explicit ScanGuard(bool& inFlag) : mFlag(inFlag), mWas(inFlag) { mFlag = true; }
        ~ScanGuard() { mFlag = mWas; }
        bool& mFlag;
        bool mWas;
    };

    Cmn_String mFilter = "*";
    NewObjectCallback mNewObjectCallback = nullptr;
    uintptr_t mNewObjectCallbackData = 0;
    FL_Vector<FL_Object> mUnobserved;
    Plt_FolderWatch mLiveUpdate;
    bool mWatchSubtree = false;
    bool mScanning = false;

private:
    static ECopyProgress DuplicateSelection(FL_Collection& inCollection, bool inItems,
                                            CopyProgressCallback inCallback);
};

template <class T>
FL_Object* FL_Collection::AddOrMark(FL_Vector<T>& ioList, const Cmn_String& inFolder,
                                    const FL_DirectoryEntry& inEntry, const char* inName)
{
    FL_Object* result = ioList.Find(inName);
    if (!result)
        result = mUnobserved.Find(inName);
    if (result)
        result->Update(inEntry);
    else if ((result = ioList.CreateObject(inFolder, inEntry, inName)))
    {
        if (AcceptObject(result) && mNewObjectCallback)
            mNewObjectCallback(result, mNewObjectCallbackData);
        if (result->GetObjectObserver())
            ioList.Insert(static_cast<T*>(result));
        else
            mUnobserved.Insert(result);
    }
    if (Cmn_VERIFY(result != 0))
        result->mFound = true;
    return result;
}
