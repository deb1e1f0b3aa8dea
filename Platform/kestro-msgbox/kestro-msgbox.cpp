// Shows one message box with SDL and exits with the index of the chosen button, or with one of the
// codes of Plt_MessageBoxHelper.h when the box was closed without one or could not be shown.
//   kestro-msgbox <caption> <text> <style> <default> <escape> <label>...
// Texts are UTF-8; the style word carries the icon in its bits 0xF0.
#include "Platform/Plt_MessageBoxHelper.h"
#include "Platform/Plt_SDLVideo.h"

#include <SDL.h>

#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
Uint32 IconFlags(unsigned long inStyle)
{
    switch (inStyle & 0xF0)
    {
    case 0x10: // stop
        return SDL_MESSAGEBOX_ERROR;
    case 0x30: // exclamation
        return SDL_MESSAGEBOX_WARNING;
    case 0x20: // question: SDL has no such icon
    case 0x40: // information
        return SDL_MESSAGEBOX_INFORMATION;
    default:
        return 0;
    }
}

// The program ends a box by killing this helper, and SDL may draw the box in a child of its own
// (forked, or an outside dialog program): that child dies with the helper, so that no box outlives
// the one who asked.
pid_t sHelper = 0;

void DieWithTheHelper()
{
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != sHelper)
        _exit(kPlt_MsgBoxNoButton);
}
} // namespace

// What this program allocates is SDL's and its system libraries' (the session bus keeps its own
// for the life of the process): a leak check in sanitizer builds would only report theirs.
extern "C" int __lsan_is_turned_off()
{
    return 1;
}

int main(int argc, char** argv)
{
    if (argc < 6 || argc > 9)
    {
        std::fprintf(stderr, "usage: kestro-msgbox caption text style default escape label...\n");
        return kPlt_MsgBoxNotShown;
    }
    // Nor does a box outlive a program that dies while asking.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    sHelper = getpid();
    pthread_atfork(nullptr, nullptr, DieWithTheHelper);

    const int defaultButton = std::atoi(argv[4]);
    const int escapeButton = std::atoi(argv[5]);
    std::vector<SDL_MessageBoxButtonData> buttons;
    for (int i = 6; i < argc; ++i)
    {
        const int index = i - 6;
        Uint32 flags = 0;
        if (index == defaultButton)
            flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        if (index == escapeButton)
            flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        buttons.push_back({flags, index, argv[i]});
    }
    const SDL_MessageBoxData box{IconFlags(std::strtoul(argv[3], nullptr, 10)) |
                                     SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
                                 nullptr,
                                 argv[1],
                                 argv[2],
                                 static_cast<int>(buttons.size()),
                                 buttons.data(),
                                 nullptr};
    // With its video driver up, SDL draws the box itself on that display; without, some versions
    // first try outside dialog programs (zenity) even on X11, which cannot reach a display that
    // SDL could not open either: the reason is the display's.
    std::string error;
    if (!Plt_StartSDLVideo(error))
    {
        std::fprintf(stderr, "kestro-msgbox: %s\n", error.c_str());
        return kPlt_MsgBoxNotShown;
    }
    int chosen = -1;
    const bool shown = SDL_ShowMessageBox(&box, &chosen) == 0;
    if (!shown)
        std::fprintf(stderr, "kestro-msgbox: %s\n", SDL_GetError());
    SDL_Quit();
    if (!shown)
        return kPlt_MsgBoxNotShown;
    return chosen >= 0 && chosen < static_cast<int>(buttons.size()) ? chosen : kPlt_MsgBoxNoButton;
}
