// An open-file-description lock on a file of the runtime folder: the lock belongs to the open file,
// so it has no owning thread, and the kernel drops it when the last descriptor of the file closes.
// Every object that has the file open also holds a shared flock on it (flocks and record locks do
// not meet), so that the last one to close it knows it is the last.
#include "Platform/Plt_ProcessLock.h"

#include "Platform/Plt_Runtime.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

bool Plt_ProcessLock::Open(std::string_view inName)
{
    Close();
    std::string file = Plt_RuntimeFolder::FileName(ePlt_ObjectKind_ProcessLock, inName);
    if (file.empty())
        return false;
    // Under the guard no last holder removes the name between its opening and the shared flock.
    Plt_RuntimeGuard guard;
    if (!guard.Ok())
        return false;
    const int fd =
        openat(guard.Fd(), file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    if (flock(fd, LOCK_SH | LOCK_NB) != 0)
        return Plt_FailClosing(fd, errno);
    mFd = fd;
    mFile = std::move(file);
    return true;
}

bool Plt_ProcessLock::Set(short inType, bool inWait)
{
    if (mFd < 0)
    {
        errno = EBADF;
        return false;
    }
    struct flock lock = {};
    lock.l_type = inType;
    lock.l_whence = SEEK_SET;
    int result;
    do
        result = fcntl(mFd, inWait ? F_OFD_SETLKW : F_OFD_SETLK, &lock);
    while (result != 0 && errno == EINTR);
    return result == 0;
}

bool Plt_ProcessLock::Lock()
{
    return Set(F_WRLCK, true);
}

bool Plt_ProcessLock::TryLock()
{
    return Set(F_WRLCK, false);
}

bool Plt_ProcessLock::Unlock()
{
    return Set(F_UNLCK, false);
}

void Plt_ProcessLock::Close()
{
    if (mFd < 0)
        return;
    Plt_RuntimeGuard guard;
    if (guard.Ok() && flock(mFd, LOCK_EX | LOCK_NB) == 0)
        unlinkat(guard.Fd(), mFile.c_str(), 0);
    close(mFd);
    mFd = -1;
    mFile.clear();
}
