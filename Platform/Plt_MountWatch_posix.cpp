#include "Platform/Plt_MountWatch.h"

#include "Platform/Plt_Time.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

Plt_MountWatch::~Plt_MountWatch()
{
    Close();
}

bool Plt_MountWatch::Open()
{
    Close();
    // The thread's own view: a thread may live in a mount namespace of its own.
    mTable = open("/proc/thread-self/mountinfo", O_RDONLY | O_CLOEXEC);
    if (mTable < 0)
        return false;
    mSignal = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    mStop = eventfd(0, EFD_CLOEXEC);
    if (mSignal < 0 || mStop < 0)
    {
        const int error = errno;
        Close();
        errno = error;
        return false;
    }
    // The table's first wait reports a change since the open: taken here, it is no change.
    pollfd first{mTable, POLLPRI, 0};
    poll(&first, 1, 0);
    mThread = std::thread([this] { Watch(); });
    return true;
}

void Plt_MountWatch::Close()
{
    if (mThread.joinable())
    {
        const uint64_t one = 1;
        (void)!write(mStop, &one, sizeof one);
        mThread.join();
    }
    for (int* fd : {&mTable, &mSignal, &mStop})
    {
        if (*fd >= 0)
            close(*fd);
        *fd = -1;
    }
}

void Plt_MountWatch::Watch()
{
    // No signal meant for the program lands here.
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, nullptr);
    pthread_setname_np(pthread_self(), "MountWatch");
    for (;;)
    {
        pollfd fds[2] = {{mTable, POLLPRI, 0}, {mStop, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0 && errno != EINTR)
            return;
        if (fds[1].revents)
            return;
        // The table reports a change to the wait that sees it first, and only to that one.
        if (fds[0].revents & (POLLPRI | POLLERR))
        {
            mLastChange.store(static_cast<uint32_t>(Plt_MonotonicNanoseconds() / 1000000));
            const uint64_t one = 1;
            (void)!write(mSignal, &one, sizeof one);
        }
    }
}
