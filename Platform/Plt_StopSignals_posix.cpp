#include "Platform/Plt_StopSignals.h"

#include "Platform/Plt_SignalFreeThread.h"

#include <atomic>
#include <signal.h>

namespace
{
std::atomic<Plt_StopSignalHandler> sHandler{nullptr};

sigset_t StopSignalSet()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    return set;
}

void* StopSignalThread(void*)
{
    const sigset_t set = StopSignalSet();
    for (;;)
    {
        int received = 0;
        if (sigwait(&set, &received) != 0)
            continue;
        const EPlt_StopSignal signal = received == SIGINT   ? ePlt_StopSignal_Interrupt
                                       : received == SIGHUP ? ePlt_StopSignal_HangUp
                                                            : ePlt_StopSignal_Terminate;
        sHandler.load()(signal);
    }
    return nullptr;
}
} // namespace

bool Plt_BlockStopSignals()
{
    const sigset_t set = StopSignalSet();
    return pthread_sigmask(SIG_BLOCK, &set, nullptr) == 0;
}

bool Plt_IgnoreBrokenPipes()
{
    return signal(SIGPIPE, SIG_IGN) != SIG_ERR;
}

bool Plt_TakeStopSignals(Plt_StopSignalHandler inHandler)
{
    Plt_StopSignalHandler none = nullptr;
    if (inHandler == nullptr || !sHandler.compare_exchange_strong(none, inHandler))
        return false;
    // The thread blocks every signal, as sigwait needs for those it takes.
    if (Plt_StartSignalFreeThread(StopSignalThread, "Stop Signals"))
        return true;
    sHandler = nullptr;
    return false;
}
