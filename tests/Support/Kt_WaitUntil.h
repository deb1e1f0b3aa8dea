// Waits for a condition another process or thread brings about and that has no event to wait on:
// checks it until it holds or the deadline passes, never for a fixed time.
#pragma once

#include <chrono>
#include <cstdint>
#include <thread>

namespace Kt
{
// True once inCondition holds; false when it still does not after inMilliseconds.
template <class Condition> bool WaitUntil(Condition inCondition, uint32_t inMilliseconds)
{
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(inMilliseconds);
    for (;;)
    {
        if (inCondition())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}
} // namespace Kt
