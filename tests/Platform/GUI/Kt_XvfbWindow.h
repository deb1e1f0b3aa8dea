// The SDL window on a private Xvfb server, for tests of the real window.
#pragma once

#include "Platform/GUI/Plt_SDLDisplay.h"

#include "tests/Support/Kt_ScopedEnv.h"
#include "tests/Support/Kt_Xvfb.h"

#include <memory>
#include <optional>
#include <string>

namespace Kt
{
struct XvfbWindow
{
    XvfbServer server;
    std::optional<ScopedEnv> displayEnv;
    std::optional<ScopedEnv> driverEnv;
    std::unique_ptr<Plt_SDLDisplay> window;

    // Empty once the server runs, else why not (a test without one fails); Open then opens the
    // window on it.
    std::string StartServer(const char* inScreen = "1024x768x24")
    {
        const std::string failure = server.Start(inScreen);
        if (failure.empty())
        {
            displayEnv.emplace("DISPLAY", server.Display().c_str());
            driverEnv.emplace("SDL_VIDEODRIVER", "x11");
        }
        return failure;
    }
    bool Open(std::string& outError)
    {
        window = Plt_SDLDisplay::Open("Kestro test", outError);
        return window != nullptr;
    }
};
} // namespace Kt
