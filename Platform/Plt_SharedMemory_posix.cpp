#include "Platform/Plt_SharedMemory.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

bool Plt_SharedMemory::CreateObject(EPlt_ObjectKind inKind, std::string_view inName,
                                    uint32_t inUserSize, bool& outExisted, InitFunction inInit,
                                    void* inContext)
{
    Close();
    if (inUserSize > UINT32_MAX - kHeaderSize)
        return Plt_FailClosing(-1, EINVAL);
    const std::string file = Plt_RuntimeFolder::FileName(inKind, inName);
    if (file.empty())
        return false;
    Plt_RuntimeGuard guard;
    if (guard.MemoryFd() < 0)
        return false;
    int fd =
        openat(guard.MemoryFd(), file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    std::string name = guard.MemoryPath() + "/" + file;
    if (int failure = Plt_CheckOwner(fd))
        return Plt_FailClosing(fd, failure);

    bool live = flock(fd, LOCK_EX | LOCK_NB) != 0;
    if (live && errno != EWOULDBLOCK)
        return Plt_FailClosing(fd, errno);
    if (!live)
    {
        // Nobody maps it, so shrinking it to nothing first zeroes whatever a dead run left.
        const uint32_t total = kHeaderSize + inUserSize;
        if (ftruncate(fd, 0) != 0 || ftruncate(fd, total) != 0)
            return Plt_FailClosing(fd, errno);
    }
    if (flock(fd, LOCK_SH | LOCK_NB) != 0)
        return Plt_FailClosing(fd, errno);
    if (!MapHeld(fd, false))
        return false;
    mPath = std::move(name);
    if (!live)
    {
        reinterpret_cast<Plt_BlockHeader*>(mView)->mTotalSize = mViewSize;
        if (inInit && !inInit(UserData(), inContext))
        {
            // Still under the guard and the only holder: take the new block away again.
            int failure = errno;
            munmap(mView, mViewSize);
            unlink(mPath.c_str());
            mView = nullptr;
            mViewSize = 0;
            mPath.clear();
            int heldFd = mFd;
            mFd = -1;
            return Plt_FailClosing(heldFd, failure);
        }
    }
    outExisted = live;
    return true;
}

bool Plt_SharedMemory::OpenObject(EPlt_ObjectKind inKind, std::string_view inName, bool inReadOnly)
{
    Close();
    const std::string file = Plt_RuntimeFolder::FileName(inKind, inName);
    if (file.empty())
        return false;
    Plt_RuntimeGuard guard;
    if (guard.MemoryFd() < 0)
        return false;
    int fd = openat(guard.MemoryFd(), file.c_str(),
                    (inReadOnly ? O_RDONLY : O_RDWR) | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    std::string name = guard.MemoryPath() + "/" + file;
    if (int failure = Plt_CheckOwner(fd))
        return Plt_FailClosing(fd, failure);
    if (flock(fd, LOCK_EX | LOCK_NB) == 0)
    {
        // Left behind by holders that were killed: the block no longer exists.
        unlink(name.c_str());
        return Plt_FailClosing(fd, ENOENT);
    }
    if (errno != EWOULDBLOCK || flock(fd, LOCK_SH | LOCK_NB) != 0)
        return Plt_FailClosing(fd, errno);
    if (!MapHeld(fd, inReadOnly))
        return false;
    mPath = std::move(name);
    return true;
}

bool Plt_SharedMemory::MapHeld(int inFd, bool inReadOnly)
{
    struct stat st;
    if (fstat(inFd, &st) != 0)
        return Plt_FailClosing(inFd, errno);
    if (st.st_size < kHeaderSize || st.st_size > UINT32_MAX)
        return Plt_FailClosing(inFd, EPROTO);
    void* view = Plt_MapObject(inFd, static_cast<size_t>(st.st_size), inReadOnly);
    if (!view)
        return Plt_FailClosing(inFd, errno);
    mFd = inFd;
    mView = static_cast<uint8_t*>(view);
    mViewSize = static_cast<uint32_t>(st.st_size);
    return true;
}

void Plt_SharedMemory::Close()
{
    if (mView)
        munmap(mView, mViewSize);
    mView = nullptr;
    mViewSize = 0;
    if (mFd < 0)
        return;
    RemoveNameIfLast();
    close(mFd);
    mFd = -1;
    mPath.clear();
}

void Plt_SharedMemory::RemoveNameIfLast()
{
    if (mFd < 0 || mPath.empty())
        return;
    // The last holder removes the name, as the block ceases to exist with it. Asking for the
    // exclusive lock gives up the shared one whatever the answer: it is taken again, under the
    // guard, so that a view that stays is never taken for a stale block and zeroed.
    Plt_RuntimeGuard guard;
    if (!guard.Ok())
        return;
    if (flock(mFd, LOCK_EX | LOCK_NB) == 0)
    {
        unlink(mPath.c_str());
        mPath.clear();
    }
    flock(mFd, LOCK_SH | LOCK_NB);
}
