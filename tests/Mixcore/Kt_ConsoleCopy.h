// A client process's copy of the console, built over the data model's block once the data model
// has made it.
#pragma once

#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Platform/Plt_Thread.h"

#include <memory>

namespace Kt
{
// Waits up to 30 s for the console image; null when it did not come. The caller checks the copy's
// compatibility.
inline std::unique_ptr<DM_SharedConsole> OpenConsoleCopy(IPC_SharedMemory& inOutBlock)
{
    constexpr int32_t kOpenAttempts = 300; // at 100 ms
    const void* image = nullptr;
    for (int32_t i = 0; i < kOpenAttempts && (image = DM_OpenConsoleImage(inOutBlock)) == nullptr;
         ++i)
        Plt_Sleep(100);
    return image == nullptr ? nullptr : std::make_unique<DM_SharedConsole>(image);
}
} // namespace Kt
