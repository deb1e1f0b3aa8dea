#include "Platform/Plt_SingletonMarker.h"

#include "Platform/Plt_Runtime.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace
{
int CheckFile(int inFd)
{
    struct stat st;
    if (fstat(inFd, &st) != 0)
        return errno;
    return S_ISREG(st.st_mode) && st.st_uid == geteuid() ? 0 : EPERM;
}
} // namespace

bool Plt_SingletonMarker::Create(std::string_view inName)
{
    Close();
    std::string file = Plt_RuntimeFolder::FileName(ePlt_ObjectKind_Marker, inName);
    if (file.empty())
        return false;
    Plt_RuntimeGuard guard;
    if (!guard.Ok())
        return false;
    int fd = openat(guard.Fd(), file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    if (int failure = CheckFile(fd))
        return Plt_FailClosing(fd, failure);
    if (flock(fd, LOCK_EX | LOCK_NB) != 0)
        return Plt_FailClosing(fd, errno == EWOULDBLOCK ? EEXIST : errno);
    const uint32_t pid = static_cast<uint32_t>(getpid());
    if (ftruncate(fd, 0) != 0 || pwrite(fd, &pid, sizeof pid, 0) != sizeof pid)
        return Plt_FailClosing(fd, errno);
    mFd = fd;
    mFile = std::move(file);
    return true;
}

void Plt_SingletonMarker::Close()
{
    if (mFd < 0)
        return;
    Plt_RuntimeGuard guard;
    if (guard.Ok())
        unlinkat(guard.Fd(), mFile.c_str(), 0);
    close(mFd);
    mFd = -1;
    mFile.clear();
}

bool Plt_SingletonMarker::Probe(std::string_view inName, uint32_t& outPid)
{
    std::string file = Plt_RuntimeFolder::FileName(ePlt_ObjectKind_Marker, inName);
    if (file.empty())
        return false;
    Plt_RuntimeGuard guard;
    if (!guard.Ok())
        return false;
    int fd = openat(guard.Fd(), file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    if (int failure = CheckFile(fd))
        return Plt_FailClosing(fd, failure);
    if (flock(fd, LOCK_SH | LOCK_NB) == 0)
    {
        // Its owner ended without giving it up: the marker is gone.
        unlinkat(guard.Fd(), file.c_str(), 0);
        return Plt_FailClosing(fd, ENOENT);
    }
    uint32_t pid = 0;
    bool read = pread(fd, &pid, sizeof pid, 0) == sizeof pid;
    close(fd);
    if (read)
        outPid = pid;
    return true;
}
