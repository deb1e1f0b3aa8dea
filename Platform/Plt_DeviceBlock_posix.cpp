/*
 * Keeps each named block as a file in the runtime's memory folder and maps it into the process.
 * Create and Open work on the name under a Plt_RuntimeGuard and pass a share-locked descriptor to
 * Map, which takes it over whether it succeeds or fails. The lock lasts as long as that descriptor
 * stays open, so it is kept beside the mapping until Close.
 */
#include "Platform/Plt_DeviceBlock.h"

#include "Platform/Plt_Runtime.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace
{
// Opens an existing object of ours in the memory folder inFolderFd; -1 with errno set otherwise.
int OpenOwned(int inFolderFd, const std::string& inFile)
{
    // O_NOFOLLOW makes a symbolic link under this name an error, and O_CLOEXEC keeps the
    // descriptor, and with it the lock, out of programs started by exec.
    int fd = openat(inFolderFd, inFile.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (int failure = Plt_CheckOwner(fd))
    {
        Plt_FailClosing(fd, failure);
        return -1;
    }
    return fd;
}
} // namespace

bool Plt_DeviceBlock::Create(std::string_view inName, uint64_t inSize, InitFunction inInit,
                             void* inContext)
{
    // Gives up this object's own shared lock first; recreating the block it maps would otherwise
    // end in EBUSY below.
    Close();
    const std::string file = Plt_RuntimeFolder::FileName(ePlt_ObjectKind_Device, inName);
    if (file.empty())
        return false;
    if (inSize == 0)
        return Plt_FailClosing(-1, EINVAL);
    // Under the guard nobody opens the name half way through.
    Plt_RuntimeGuard guard;
    const int folder = guard.MemoryFd();
    if (folder < 0)
        return false;
    if (int old = OpenOwned(folder, file); old >= 0)
    {
        // An exclusive lock is refused while another open descriptor holds a shared one, which is
        // how a block in use is noticed without waiting.
        if (flock(old, LOCK_EX | LOCK_NB) != 0)
            return Plt_FailClosing(old, errno == EWOULDBLOCK ? EBUSY : errno);
        unlinkat(folder, file.c_str(), 0);
        close(old);
    }
    else if (errno != ENOENT)
        return false;

    // The old name is gone by now, so O_EXCL insists on a new file, which ftruncate then extends
    // from empty with zeros.
    int fd = openat(folder, file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    if (ftruncate(fd, static_cast<off_t>(inSize)) != 0 || flock(fd, LOCK_SH | LOCK_NB) != 0)
    {
        unlinkat(folder, file.c_str(), 0);
        return Plt_FailClosing(fd, errno);
    }
    if (!Map(fd)) // Map closed the descriptor
    {
        int failure = errno;
        unlinkat(folder, file.c_str(), 0);
        errno = failure;
        return false;
    }
    // Runs with the guard still held, so the block is filled before Open can reach it.
    if (inInit && !inInit(mView, mSize, inContext))
    {
        int failure = errno;
        unlinkat(folder, file.c_str(), 0);
        Close();
        errno = failure;
        return false;
    }
    return true;
}

bool Plt_DeviceBlock::Open(std::string_view inName)
{
    Close();
    const std::string file = Plt_RuntimeFolder::FileName(ePlt_ObjectKind_Device, inName);
    if (file.empty())
        return false;
    Plt_RuntimeGuard guard;
    if (guard.MemoryFd() < 0)
        return false;
    int fd = OpenOwned(guard.MemoryFd(), file);
    if (fd < 0)
        return false;
    if (flock(fd, LOCK_SH | LOCK_NB) != 0)
        return Plt_FailClosing(fd, errno);
    return Map(fd);
}

bool Plt_DeviceBlock::Remove(std::string_view inName)
{
    const std::string file = Plt_RuntimeFolder::FileName(ePlt_ObjectKind_Device, inName);
    if (file.empty())
        return false;
    Plt_RuntimeGuard guard;
    if (guard.MemoryFd() < 0)
        return false;
    return unlinkat(guard.MemoryFd(), file.c_str(), 0) == 0;
}

bool Plt_DeviceBlock::Map(int inFd)
{
    struct stat st;
    if (fstat(inFd, &st) != 0)
        return Plt_FailClosing(inFd, errno);
    if (st.st_size <= 0)
        return Plt_FailClosing(inFd, EPROTO);
    void* view = Plt_MapObject(inFd, static_cast<size_t>(st.st_size), false);
    if (!view)
        return Plt_FailClosing(inFd, errno);
    // Set only after every step has passed, so a failed Map leaves the object closed.
    mFd = inFd;
    mView = static_cast<uint8_t*>(view);
    mSize = static_cast<uint64_t>(st.st_size);
    return true;
}

void Plt_DeviceBlock::Close()
{
    if (mView)
        munmap(mView, static_cast<size_t>(mSize));
    mView = nullptr;
    mSize = 0;
    if (mFd >= 0)
        close(mFd);
    mFd = -1;
}
