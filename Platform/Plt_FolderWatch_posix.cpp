/*
 * Keeps one inotify descriptor with a watch on the root folder and, for a subtree, on each folder
 * found below it. The map from watch descriptor to path turns an event, which carries only a name,
 * back into a full path, so that new folders can be watched as they appear. Open fills the map,
 * Rearm drains the events and keeps the map current, and Close drops everything.
 */
#include "Platform/Plt_FolderWatch.h"

#include <cerrno>
#include <dirent.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace
{
// IN_ONLYDIR makes adding a watch fail when the path is not a folder, for instance when it was
// replaced since it was listed.
constexpr uint32_t cWatchedChanges = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                     IN_ATTRIB | IN_MODIFY | IN_DELETE_SELF | IN_MOVE_SELF |
                                     IN_ONLYDIR;

std::vector<std::string> FoldersIn(const std::string& inPath)
{
    std::vector<std::string> folders;
    DIR* folder = opendir(inPath.c_str());
    if (!folder)
        return folders;
    while (const dirent* entry = readdir(folder))
    {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string path = inPath + "/" + name;
        struct stat status;
        // Some file systems leave the type unknown, so lstat decides. It does not follow symbolic
        // links, which keeps a link to a parent folder from causing endless recursion.
        if (entry->d_type == DT_DIR ||
            (entry->d_type == DT_UNKNOWN && lstat(path.c_str(), &status) == 0 &&
             S_ISDIR(status.st_mode)))
            folders.push_back(path);
    }
    closedir(folder);
    return folders;
}
} // namespace

Plt_FolderWatch::~Plt_FolderWatch()
{
    Close();
}

bool Plt_FolderWatch::Open(const std::string& inFolder, bool inSubtree)
{
    Close();
    // Non-blocking, because Rearm reads until nothing is left and would otherwise hang on its last
    // read.
    mFd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (mFd < 0)
        return false;
    mSubtree = inSubtree;
    mRootWatch = inotify_add_watch(mFd, inFolder.c_str(), cWatchedChanges);
    if (mRootWatch < 0)
    {
        // Close may change errno, so the cause of the refusal is kept across it.
        const int error = errno;
        Close();
        errno = error;
        return false;
    }
    mFolders[mRootWatch] = inFolder;
    if (mSubtree)
        AddFoldersBelow(inFolder);
    return true;
}

// Each folder is watched before it is listed, so that nothing made in it meanwhile goes unseen.
void Plt_FolderWatch::AddFoldersBelow(const std::string& inPath)
{
    for (const std::string& path : FoldersIn(inPath))
    {
        const int watch = inotify_add_watch(mFd, path.c_str(), cWatchedChanges);
        // A folder that vanished or is refused is skipped with all below it; its siblings are
        // still watched.
        if (watch < 0)
            continue;
        // Adding a folder already watched returns its existing descriptor, so a rescan overwrites
        // the entry instead of doubling it.
        mFolders[watch] = path;
        AddFoldersBelow(path);
    }
}

void Plt_FolderWatch::Close()
{
    if (mFd >= 0)
        close(mFd);
    mFd = -1;
    mRootWatch = -1;
    mFolders.clear();
}

bool Plt_FolderWatch::Rearm()
{
    if (mFd < 0)
        return false;
    alignas(inotify_event) char buffer[16 * 1024];
    bool alive = true;
    for (;;)
    {
        const ssize_t length = read(mFd, buffer, sizeof buffer);
        if (length < 0 && errno == EINTR)
            continue;
        // EAGAIN means the queue is drained; another error ends the watch.
        if (length <= 0)
            return alive && (length == 0 || errno == EAGAIN);
        for (ssize_t at = 0; at < length;)
        {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // Events vary in size: a 16-byte header with a len of 16 moves on by 32.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            if (event->wd == mRootWatch &&
                (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)))
                alive = false;
            // Lost changes only lost their detail (every signal rescans), but a folder made
            // meanwhile must still be watched.
            if (mSubtree && (event->mask & IN_Q_OVERFLOW))
                AddFoldersBelow(mFolders[mRootWatch]);
            // An overflow event carries descriptor -1, which is not in the map, so it goes no
            // further.
            const auto folder = mFolders.find(event->wd);
            if (folder == mFolders.end())
                continue;
            if (event->mask & IN_IGNORED)
                mFolders.erase(folder);
            else if (mSubtree && event->len && (event->mask & IN_ISDIR) &&
                     (event->mask & (IN_CREATE | IN_MOVED_TO)))
            {
                // Built before the insertion below, which may invalidate the iterator. The scan
                // after it finds subfolders made before the watch existed.
                const std::string path = folder->second + "/" + event->name;
                const int watch = inotify_add_watch(mFd, path.c_str(), cWatchedChanges);
                if (watch >= 0)
                {
                    mFolders[watch] = path;
                    AddFoldersBelow(path);
                }
            }
        }
    }
}
