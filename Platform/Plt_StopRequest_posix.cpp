#include "Platform/Plt_StopRequest.h"

#include "Platform/Plt_SignalFreeThread.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace
{
constexpr int cStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

int sStopPipe[2] = {-1, -1};
std::atomic<void (*)()> sHandler{nullptr};

// Signal context: only hands the request to the service thread.
void OnStopSignal(int inSignal)
{
    const int savedErrno = errno;
    const char signal = static_cast<char>(inSignal);
    ssize_t ignored = write(sStopPipe[1], &signal, 1);
    (void)ignored;
    errno = savedErrno;
}

void* StopRequestThread(void*)
{
    for (;;)
    {
        char signal = 0;
        const ssize_t got = read(sStopPipe[0], &signal, 1);
        if (got == 1)
        {
            if (void (*handler)() = sHandler.load())
                handler();
        }
        else if (got == 0 || errno != EINTR)
            return nullptr;
    }
}

bool Install()
{
    if (pipe2(sStopPipe, O_CLOEXEC) != 0 ||
        !Plt_StartSignalFreeThread(StopRequestThread, "Stop Request"))
        return false;
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = OnStopSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (int signal : cStopSignals)
        if (sigaction(signal, &action, nullptr) != 0)
            return false;
    return true;
}
} // namespace

bool Plt_OnStopRequest(void (*inHandler)())
{
    sHandler.store(inHandler);
    static std::once_flag sOnce;
    static bool sInstalled = false;
    std::call_once(sOnce, [] { sInstalled = Install(); });
    return sInstalled;
}
