#include "Platform/Plt_Timer.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>

namespace
{
timespec Milliseconds(uint32_t inMilliseconds)
{
    return {static_cast<time_t>(inMilliseconds / 1000), long(inMilliseconds % 1000) * 1000000};
}
} // namespace

bool Plt_Timer::Start(uint32_t inPeriodMilliseconds)
{
    Stop();
    if (inPeriodMilliseconds == 0)
    {
        errno = EINVAL;
        return false;
    }
    int fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd < 0)
        return false;
    itimerspec period{};
    period.it_interval = Milliseconds(inPeriodMilliseconds);
    period.it_value = period.it_interval;
    if (timerfd_settime(fd, 0, &period, nullptr) != 0)
    {
        int failure = errno;
        close(fd);
        errno = failure;
        return false;
    }
    mFd = fd;
    mPeriodMilliseconds = inPeriodMilliseconds;
    return true;
}

bool Plt_Timer::Fire()
{
    if (mFd < 0)
        return false;
    itimerspec now{};
    now.it_interval = Milliseconds(mPeriodMilliseconds);
    now.it_value.tv_nsec = 1; // a zero value would disarm the timer
    return timerfd_settime(mFd, 0, &now, nullptr) == 0;
}

void Plt_Timer::Stop()
{
    if (mFd >= 0)
        close(mFd);
    mFd = -1;
}
