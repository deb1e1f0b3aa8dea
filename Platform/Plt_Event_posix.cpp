#include "Platform/Plt_Event.h"

#include "Platform/Plt_Runtime.h"

#include <fcntl.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

// A named event is a FIFO opened for reading and writing, so that it never reports end-of-file
// and never blocks; it is signalled while it holds a byte. Every holder keeps a shared flock on
// it: an exclusive lock that succeeds means nobody holds it any more. The creator's reset mode is
// kept in the owner-execute bit of the FIFO, which has no other meaning for a FIFO.

bool Plt_Event::CreateUnnamed(bool inManualReset, bool inInitialState)
{
    Close();
    mFd = eventfd(inInitialState ? 1 : 0, EFD_NONBLOCK | EFD_CLOEXEC);
    mManualReset = inManualReset;
    return mFd >= 0;
}

bool Plt_Event::CreateNamed(std::string_view inName, bool inManualReset, bool inInitialState,
                            bool& outExisted)
{
    return OpenNamedObject(inName, true, inManualReset, inInitialState, &outExisted);
}

bool Plt_Event::OpenNamed(std::string_view inName)
{
    return OpenNamedObject(inName, false, false, false, nullptr);
}

bool Plt_Event::OpenNamedObject(std::string_view inName, bool inCreate, bool inManualReset,
                                bool inInitialState, bool* outExisted)
{
    Close();
    std::string file = Plt_RuntimeFolder::FileName(ePlt_ObjectKind_Event, inName);
    if (file.empty())
        return false;
    Plt_RuntimeGuard guard;
    if (!guard.Ok())
        return false;
    if (inCreate && mkfifoat(guard.Fd(), file.c_str(), 0600) != 0 && errno != EEXIST)
        return false;
    int fd = openat(guard.Fd(), file.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    struct stat st;
    int failure = fstat(fd, &st) != 0                               ? errno
                  : !S_ISFIFO(st.st_mode) || st.st_uid != geteuid() ? EPERM
                                                                    : 0;
    bool live = false;
    if (failure == 0 && flock(fd, LOCK_EX | LOCK_NB) != 0)
    {
        live = true;
        if (errno != EWOULDBLOCK)
            failure = errno;
    }
    if (failure == 0 && !live && !inCreate)
    {
        // A name that its last holder left behind (it was killed): the event no longer exists.
        unlinkat(guard.Fd(), file.c_str(), 0);
        failure = ENOENT;
    }
    if (failure == 0 && !live)
    {
        // A new event, or the name of one whose holders are all gone (the kernel dropped its byte).
        if (fchmod(fd, inManualReset ? 0700 : 0600) != 0)
            failure = errno;
        st.st_mode = inManualReset ? S_IXUSR : 0;
        if (failure == 0 && inInitialState && write(fd, "s", 1) != 1)
            failure = errno;
    }
    if (failure == 0 && flock(fd, LOCK_SH | LOCK_NB) != 0)
        failure = errno;
    if (failure != 0)
    {
        close(fd);
        errno = failure;
        return false;
    }
    mFd = fd;
    mManualReset = (st.st_mode & S_IXUSR) != 0;
    mFile = std::move(file);
    if (outExisted)
        *outExisted = live;
    return true;
}

void Plt_Event::Close()
{
    if (mFd < 0)
        return;
    if (!mFile.empty())
    {
        // The last holder removes the name, as the event ceases to exist with it. Under the guard
        // nobody else opens or closes it meanwhile, so the name is still this FIFO's.
        Plt_RuntimeGuard guard;
        if (guard.Ok() && flock(mFd, LOCK_EX | LOCK_NB) == 0)
            unlinkat(guard.Fd(), mFile.c_str(), 0);
        close(mFd);
        mFile.clear();
    }
    else
        close(mFd);
    mFd = -1;
}

bool Plt_Event::Set()
{
    if (mFd < 0)
    {
        errno = EBADF;
        return false;
    }
    if (mFile.empty())
    {
        uint64_t one = 1;
        return write(mFd, &one, sizeof one) == sizeof one;
    }
    // One byte is the signal; a byte already there means the event is set.
    int pending = 0;
    if (ioctl(mFd, FIONREAD, &pending) != 0)
        return false;
    return pending > 0 || write(mFd, "s", 1) == 1;
}

bool Plt_Event::Reset()
{
    if (mFd < 0)
    {
        errno = EBADF;
        return false;
    }
    Plt_Waitable drain = Waitable();
    drain.mConsume = mFile.empty() ? ePlt_Consume_Counter : ePlt_Consume_Fifo;
    Plt_Consume(drain);
    return true;
}

int Plt_Event::Wait(uint32_t inMilliseconds)
{
    if (mFd < 0)
    {
        errno = EBADF;
        return kPlt_WaitError;
    }
    Plt_Waitable item = Waitable();
    return Plt_WaitAny(&item, 1, inMilliseconds);
}

Plt_Waitable Plt_Event::Waitable() const
{
    if (mManualReset)
        return {mFd, ePlt_Consume_None};
    return {mFd, mFile.empty() ? ePlt_Consume_Counter : ePlt_Consume_Fifo};
}
