/*
 * Ends blocked waits on request: Set stores a flag and fills or empties an eventfd, which the
 * waits poll beside their own deadline but never read, so one cancel ends them all until it is
 * cleared.
 */
#include "Platform/Plt_PipeCancel.h"

#include "Platform/Plt_PipeFrame.h"

#include <poll.h>
#include <sys/eventfd.h>

#include <cerrno>

Plt_PipeCancel::Plt_PipeCancel() : mFd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

Plt_PipeCancel::~Plt_PipeCancel()
{
    Plt_PipeFrame::CloseFd(mFd);
}

void Plt_PipeCancel::Set(bool inCancel)
{
    // The flag goes first, so that a thread woken by the eventfd finds it set.
    mSet = inCancel;
    if (inCancel)
        Plt_PipeFrame::SetCounter(mFd);
    else
        Plt_PipeFrame::ClearCounter(mFd);
}

EPlt_PipeResult Plt_PipeCancel::WaitFor(int inFd, short inEvents, int64_t inDeadline) const
{
    // poll skips a negative descriptor and would wait out the deadline.
    if (inFd < 0)
    {
        errno = EBADF;
        return ePlt_Pipe_Error;
    }
    for (;;)
    {
        pollfd fds[2] = {{inFd, inEvents, 0}, {mFd, POLLIN, 0}};
        int ready = poll(fds, 2, Plt_PipeFrame::TimeLeft(inDeadline));
        if (ready < 0)
        {
            if (errno == EINTR)
                continue;
            return ePlt_Pipe_Error;
        }
        // Looked at first: a cancel wins over a ready descriptor.
        if (fds[1].revents)
        {
            errno = ECANCELED;
            return ePlt_Pipe_Cancelled;
        }
        if (fds[0].revents)
            return ePlt_Pipe_Ok;
        if (ready == 0)
        {
            errno = ETIMEDOUT;
            return ePlt_Pipe_Timeout;
        }
    }
}

bool Plt_PipeCancel::Pause(uint32_t inMilliseconds) const
{
    pollfd cancel{mFd, POLLIN, 0};
    int64_t deadline = Plt_PipeFrame::DeadlineOf(inMilliseconds);
    int ready;
    // The deadline is fixed beforehand, so a signal does not lengthen the pause.
    while ((ready = poll(&cancel, 1, Plt_PipeFrame::TimeLeft(deadline))) < 0 && errno == EINTR)
    {
    }
    return ready <= 0;
}
