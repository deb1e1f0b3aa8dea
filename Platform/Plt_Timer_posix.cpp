#include "Platform/Plt_Timer.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>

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
    period.it_interval.tv_sec = inPeriodMilliseconds / 1000;
    period.it_interval.tv_nsec = long(inPeriodMilliseconds % 1000) * 1000000;
    period.it_value = period.it_interval;
    if (timerfd_settime(fd, 0, &period, nullptr) != 0)
    {
        int failure = errno;
        close(fd);
        errno = failure;
        return false;
    }
    mFd = fd;
    return true;
}

void Plt_Timer::Stop()
{
    if (mFd >= 0)
        close(mFd);
    mFd = -1;
}
