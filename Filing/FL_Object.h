// The filing model of files, folders and volumes that the filing screens show. Every such thing
// is an FL_Object; a screen adopts an object by giving it its one observer, which the object
// owns from then on and tells of selection, renames, changes and removal. Objects end only
// through Destroy(), which deletes the observer first. All on the GUI's main thread.
#pragma once

#include "LSCmn/Cmn_String.h"

#include <cstdint>

class FL_Item;
class FL_Collection;
class FL_Partition;
class LS_PluginItem;
class LS_InstallerItem;

// One entry of a folder's listing, as a scan reads it. Names are the system's text; times are
// file times (100 ns since 1601). The system keeps no creation time: it is the last-write time.
struct FL_DirectoryEntry
{
    Cmn_String mName;
    uint32_t mAttributes = 0;
    uint64_t mFileSize = 0;
    uint64_t mCreationTime = 0;
    uint64_t mLastWriteTime = 0;
};

// What an object tells the screen that adopted it. Each notification may be ignored.
class FL_ObjectObserver
{
public:
    // Called when the owning object deletes the observer; the observer's own destructor tells
    // its object (SetObjectObserver(nullptr)), which then finds nothing to delete.
    virtual ~FL_ObjectObserver() = default;
    virtual void SelectionChanged(bool /*inSelected*/) {}
    virtual void Renamed(const char* /*inNewName*/) {}
    // Attributes, size, last-write time or list position changed; for a collection also its
    // folder's change notice, before the rescan.
    virtual void Changed() {}
    // A sweep takes the object out of its list; it is destroyed right after.
    virtual void Removed() {}
    // The collection's folder monitoring failed and was stopped.
    virtual void LiveUpdateLost() {}
};

class FL_Object
{
public:
    // A folder path ending in "/" and the entry that the listing gave.
    FL_Object(const Cmn_String& inFolder, const FL_DirectoryEntry& inEntry);
    // Folder, name, attributes, size and times; no observer, unselected, no index.
    FL_Object(const FL_Object& inOther);
    FL_Object& operator=(const FL_Object&) = delete;

    // The only end of an object: deletes the observer, then the object.
    virtual void Destroy();
    virtual FL_Item* AsItem() { return nullptr; }
    virtual FL_Collection* AsCollection() { return nullptr; }
    virtual FL_Partition* AsPartition() { return nullptr; }
    virtual LS_PluginItem* AsPlugin() { return nullptr; }
    virtual LS_InstallerItem* AsInstaller() { return nullptr; }
    virtual Cmn_String GetTypeName() const { return "Object"; }
    // The name a list files the object under (without regard to letter case).
    virtual Cmn_String GetIdentification() const { return mName; }
    // The folder, the name, and a "/" after a folder's name.
    virtual Cmn_String GetFullPath() const;
    virtual bool Rename(const char* inNewName) = 0;
    virtual ~FL_Object();
    // Takes a fresh entry of the listing; tells the observer of a new spelling (other than in
    // letter case) and of changed attributes, size or write time.
    virtual void Update(const FL_DirectoryEntry& inEntry);

    Cmn_String GetFolder() const { return mFolder; }
    const Cmn_String& GetName() const { return mName; }
    uint64_t GetFileSize() const { return mFileSize; }
    uint64_t GetLastWriteTime() const { return mLastWriteTime; }
    uint32_t GetFileAttributes() const { return mFileAttributes; }
    bool IsFolder() const;
    // Without a three-letter extension: "Show 1.kro" gives "Show 1"; folders and names of four
    // characters or fewer stay whole.
    Cmn_String GetNameWithoutExtension() const;
    // The three letters of that extension ("kro"), else empty.
    Cmn_String GetExtension() const;
    bool IsSelected() const { return mSelected; }
    // Stores a changed flag, tells the observer and returns true; false when it was so already.
    bool SetSelected(bool inSelected);
    int32_t GetIndex() const { return mIndex; }
    FL_ObjectObserver* GetObjectObserver() const { return mObjectObserver; }
    // Replaces the observer, deleting the previous one unless it is the new one or null.
    void SetObjectObserver(FL_ObjectObserver* inObserver);

    // Negative, zero or positive: names without regard to letter case; the names without their
    // extensions; the last-write times.
    static int CompareNames(const FL_Object* inA, const FL_Object* inB);
    static int CompareBaseNames(const FL_Object* inA, const FL_Object* inB);
    static int CompareDates(const FL_Object* inA, const FL_Object* inB);

protected:
    // Moves a file or folder to a name that is free (a new spelling of its own name counts as
    // free); false with the last error otherwise.
    static bool MoveEntry(const Cmn_String& inFrom, const Cmn_String& inTo);

    template <class T> friend class FL_Vector;
    friend class FL_Collection;

    // A path of the folder that holds it, ending in "/" (for a volume, its root).
    Cmn_String mFolder;
    bool mFound = false;
    Cmn_String mName;
    uint64_t mFileSize = 0;
    uint64_t mCreationTime = 0;
    uint64_t mLastWriteTime = 0;
    uint32_t mFileAttributes = 0;
    FL_ObjectObserver* mObjectObserver = nullptr;
    int32_t mIndex = -1;
    bool mSelected = false;
};

// A file.
class FL_Item : public FL_Object
{
public:
    using FL_Object::FL_Object;
    FL_Item* AsItem() override { return this; }
    Cmn_String GetTypeName() const override { return "Item"; }
    // Moves the file to the new name in its folder; the observer is told on success.
    bool Rename(const char* inNewName) override;
};
