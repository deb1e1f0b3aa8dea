// One side of a copy: the volume it lies on and the tree of files and folders below its root,
// keyed by relative path ("" for the root itself, "/" between names) in an order that puts every
// folder's contents right after the folder.
#pragma once

#include "Filing/Cmn_CopyTypes.h"
#include "LSCmn/Cmn_String.h"
#include "Platform/Plt_File.h"

#include <cstdint>
#include <map>

// The record of one file or folder.
struct FileInfo
{
    uint64_t mModificationDate = ~0ull; // a file time
    uint64_t mSize = ~0ull;             // a file's bytes; a folder's entries (see the copy handler)
    uint32_t mAttributes = 0;
    bool mIsAFile = false;
    bool mDuplicate = false; // a multi-copy item copied as a duplicate beside itself
    bool mToDelete = false;  // a destination entry removed before copying

    void Fill(const Plt_File::EntryInfo& inInfo);
    bool IsAFile() const { return mIsAFile; }
    // Kind, size and time; the attributes do not count.
    bool operator==(const FileInfo& inOther) const;
    bool IsOlderThan(const FileInfo& inOther) const;
};

// Case-blind, with the separator before every other character.
struct PathLess
{
    bool operator()(const Cmn_String& inA, const Cmn_String& inB) const;
};

// The clusters that the bytes take, with an allowance for the file system's own records.
uint64_t ClusterCost(uint64_t inBytes, uint64_t inClusterSize);

class FileMap
{
public:
    using Entries = std::map<Cmn_String, FileInfo, PathLess>;

    // Probes the volume of the path and, when asked, scans the tree below it; the other root
    // (or null) is the second side of a sync. Reports and traces its failure; false then.
    bool Build(const Cmn_String& inPath, const Cmn_String* inOtherRoot, uint64_t& ioTick,
               CopyProgressCallback inCallback, bool inScan);
    // Fills the entries that the source's entries could meet, and no others.
    void ProbeFromSource(const FileMap& inSource);
    // Adds a multi-copy item with the folders above it; reports and traces its failure.
    bool AddPath(const Cmn_String& inPath, bool inDuplicate, uint64_t& ioTick);
    void Clear();

    // The root for "", else root + "/" + key.
    Cmn_String FullPath(const Cmn_String& inKey) const;
    // True when the key is the key of an entry inside the folder key (its key + "/" starts it).
    static bool IsBelow(const Cmn_String& inKey, const Cmn_String& inFolderKey);

    Cmn_String mRoot;
    Entries mEntries;
    uint64_t mClusterSize = 0;
    uint64_t mFreeClusters = 0;
    uint64_t mCopyBufferSize = 0;
    bool mReadOnly = false;
    CopyProgressCallback mCallback = nullptr;
    int32_t mFiles = 0;
    uint64_t mBytes = 0;

private:
    // The entries counted directly inside the folder.
    uint64_t ScanFolder(const Cmn_String& inFolder, int32_t inPrefixLength, uint64_t& ioTick);
    void CountFile(const FileInfo& inInfo);
    void Fail(const Cmn_String& inMessage);
};
