// An open-file-description lock on a file of the runtime folder: the lock belongs to the open file,
// so it has no owning thread, and the kernel drops it when the last descriptor of the file closes.
#include "Platform/Plt_ProcessLock.h"

#include "Platform/Plt_Runtime.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <unistd.h>

bool Plt_ProcessLock::Open(std::string_view inName)
{
    Close();
    Plt_RuntimeFolder folder;
    if (!folder.Open())
        return false;
    std::string file = Plt_RuntimeFolder::FileName(ePlt_ObjectKind_ProcessLock, inName);
    if (file.empty())
        return false;
    mFd = openat(folder.Fd(), file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    return mFd >= 0;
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
    if (mFd >= 0)
        close(mFd);
    mFd = -1;
}
