// A client process's copy of the console, built over the data model's block once the data model
// has made it.
#pragma once

#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "tests/Support/Kt_WaitUntil.h"

#include <memory>

namespace Kt
{
// Waits up to 30 s for the console image; null when it did not come. The caller checks the copy's
// compatibility.
inline std::unique_ptr<DM_SharedConsole> OpenConsoleCopy(IPC_SharedMemory& inOutBlock)
{
    const void* image = nullptr;
    Kt::WaitUntil([&] { return (image = DM_OpenConsoleImage(inOutBlock)) != nullptr; }, 30000);
    return image == nullptr ? nullptr : std::make_unique<DM_SharedConsole>(image);
}
} // namespace Kt
