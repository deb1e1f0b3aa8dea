// The GUI thread's loop for a test or a benchmark that runs the GUI's application object in its
// own process: window messages and the data model's notifications are served until a condition
// holds.
#pragma once

#include "LSCmn/Cmn_EventManager.h"
#include "Platform/GUI/Plt_MessageQueue.h"

#include <chrono>
#include <cstdint>

namespace KtGUI
{
// Serves until inCondition holds (true) or the time is up (false); each turn waits up to
// inEventWaitMs for a notification, so that a benchmark's measure is not rounded up to a long wait.
template <class Condition>
bool ServeUntil(Condition inCondition, std::chrono::steady_clock::duration inBound,
                uint32_t inEventWaitMs = 5)
{
    const auto deadline = std::chrono::steady_clock::now() + inBound;
    while (std::chrono::steady_clock::now() < deadline)
    {
        Plt_Msg message;
        while (Plt_PeekMessage(message, kPM_Remove))
            Plt_DispatchMessage(message);
        if (inCondition())
            return true;
        gIF_EventManager->ProcessOneEvent(inEventWaitMs);
    }
    return false;
}
} // namespace KtGUI
