// What a thread of this process is doing, as the kernel tells it: for a test that must act once
// another thread has got as far as its wait.
#pragma once

#include <sys/syscall.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>
#include <thread>

namespace Kt
{
// Waits up to inMilliseconds until the thread inThread of this process is blocked in a wait for
// descriptors (poll or ppoll); false when it never was.
inline bool WaitUntilPolling(pid_t inThread, uint32_t inMilliseconds)
{
    const std::string path = "/proc/self/task/" + std::to_string(inThread) + "/syscall";
    const auto giveUp =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(inMilliseconds);
    do
    {
        // "running", or the number of the system call the thread is blocked in, then its arguments.
        std::ifstream state(path);
        long number = -1;
        if (state >> number)
        {
#ifdef SYS_poll
            if (number == SYS_poll)
                return true;
#endif
            if (number == SYS_ppoll)
                return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (std::chrono::steady_clock::now() < giveUp);
    return false;
}
} // namespace Kt
