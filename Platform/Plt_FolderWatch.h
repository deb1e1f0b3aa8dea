// Notice of changes in a folder: names made, removed or renamed, attributes, sizes and write
// times of what it holds, and of the folder itself going away. The watch is signalled while
// changes are waiting; Rearm takes them all, so that the next signal means new ones.
#pragma once

#include "Corekit/Corekit_API.h"
#include "Platform/Plt_Wait.h"

#include <string>
#include <unordered_map>

class COREKIT_API Plt_FolderWatch
{
public:
    Plt_FolderWatch() = default;
    ~Plt_FolderWatch();
    Plt_FolderWatch(const Plt_FolderWatch&) = delete;
    Plt_FolderWatch& operator=(const Plt_FolderWatch&) = delete;

    // Watches the folder (a path of the file system), with inSubtree every folder below it too,
    // also those made later. False with the last error when the system refuses it.
    bool Open(const std::string& inFolder, bool inSubtree);
    void Close();
    bool IsOpen() const { return mFd >= 0; }
    // Level-triggered: signalled while changes wait.
    Plt_Waitable GetWaitable() const { return {mFd, ePlt_Consume_None}; }
    // Takes the waiting changes. False when the watch cannot go on: the folder itself is gone or
    // the system dropped changes it could not keep.
    bool Rearm();

private:
    void AddFoldersBelow(const std::string& inPath);

    int mFd = -1;
    int mRootWatch = -1;
    bool mSubtree = false;
    std::unordered_map<int, std::string> mFolders; // watch descriptor -> folder path
};
