// The calling thread's call stack, innermost frame first, with symbol and module names.
#pragma once

#include "Corekit/Corekit_API.h"

#include <cstdint>
#include <string>
#include <vector>

struct Plt_StackFrame
{
    uint64_t mAddress;
    // Demangled "name + displacement", or "<No Symbol>".
    std::string mSymbol;
    // The module's file name without its folder, or "<Unknown Module>".
    std::string mModule;
    uint64_t mModuleBase;
};

// Walks the stack of the calling thread, starting with this function's own frame, up to
// inMaxFrames frames; false when the walk could not start.
COREKIT_API bool Plt_CaptureStack(std::vector<Plt_StackFrame>& outFrames, size_t inMaxFrames);
