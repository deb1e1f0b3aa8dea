// Starting SDL's video for a program of ours. SDL tries its drivers in turn, and the Wayland
// driver's client library writes "XDG_RUNTIME_DIR is invalid or not set" on the terminal whenever
// that folder is not set, on machines without any Wayland display too. So SDL is offered only the
// driver of the display that is named: its own choice when WAYLAND_DISPLAY is set, else X11 when
// DISPLAY is; with neither there is no display to start on. A driver that the user names in
// SDL_VIDEODRIVER is left to SDL.
#pragma once

#include <SDL.h>

#include <cstdlib>
#include <string>

// Starts SDL's video subsystem; false, with the reason, when it cannot.
inline bool Plt_StartSDLVideo(std::string& outError)
{
    const auto named = [](const char* inVariable)
    {
        const char* value = std::getenv(inVariable);
        return value != nullptr && *value != '\0';
    };
    if (!named("SDL_VIDEODRIVER") && !named("WAYLAND_DISPLAY"))
    {
        if (!named("DISPLAY"))
        {
            outError = "no display is named (DISPLAY and WAYLAND_DISPLAY are not set)";
            return false;
        }
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        const char* display = std::getenv(named("WAYLAND_DISPLAY") ? "WAYLAND_DISPLAY" : "DISPLAY");
        outError = std::string("cannot open the display ") + (display ? display : "") + " (" +
                   SDL_GetError() + ")";
        return false;
    }
    return true;
}
