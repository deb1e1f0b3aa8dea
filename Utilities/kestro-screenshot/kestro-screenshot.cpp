// kestro-screenshot: asks the running headless GUI for its screen and waits until the GUI has
// written it (to the file that KESTRO_GUI_SCREENSHOT named when the GUI started). It also waits for
// a GUI that is still starting: the request stays set until the GUI takes it. It ends with 0 when
// the file was written, 1 when it was not (the GUI could not write it, was started without a
// screen file, or no GUI answered in time), 2 for a wrong argument. With --starting it asks for
// the screen of a GUI that is still starting (its splash); a GUI that has started says so.
//
//     kestro-screenshot [--starting] [seconds]     (default 30)
#include "GUI/App/GUI_ScreenshotRequest.h"
#include "IPC/IPC_Event.h"
#include "Platform/Plt_Wait.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    int first = 1;
    const bool starting = argc > 1 && std::strcmp(argv[1], "--starting") == 0;
    if (starting)
        ++first;
    char* end = nullptr;
    const long seconds = argc > first ? std::strtol(argv[first], &end, 10) : 30;
    if (argc > first + 1 || seconds <= 0 || (end && *end != '\0'))
    {
        std::fprintf(stderr, "usage: kestro-screenshot [--starting] [seconds]\n");
        return 2;
    }
    // All are made here when missing, so that a GUI that is still starting finds the request.
    IPC_Event written(cGUI_ScreenshotWrittenName, false, false);
    IPC_Event failed(cGUI_ScreenshotFailedName, false, false);
    IPC_Event unnamed(cGUI_ScreenshotUnnamedName, false, false);
    IPC_Event started(cGUI_ScreenshotStartedName, false, false);
    IPC_Event request(starting ? cGUI_StartScreenshotRequestName : cGUI_ScreenshotRequestName,
                      false, false);
    if (!request.SetEvent())
    {
        std::fprintf(stderr, "kestro-screenshot: the request could not be made\n");
        return 1;
    }
    // The answers in the order of kAnswers; only a request of the start is told that it ended.
    const Plt_Waitable answers[] = {written.GetHandle(), failed.GetHandle(), unnamed.GetHandle(),
                                    started.GetHandle()};
    const char* const kAnswers[] = {
        nullptr,
        "the GUI could not write its screen to the file that KESTRO_GUI_SCREENSHOT named (its run "
        "log says why)",
        "the GUI was started without a screen file to write (tools/run --headless SCREEN.png "
        "names one; the GUI reads it from KESTRO_GUI_SCREENSHOT)",
        "the GUI has started: its start's screen is gone (ask without --starting)"};
    const int answer =
        Plt_WaitAny(answers, starting ? 4 : 3, static_cast<uint32_t>(seconds) * 1000);
    if (answer == 0)
        return 0;
    if (answer > 0)
        std::fprintf(stderr, "kestro-screenshot: %s\n", kAnswers[answer]);
    else
        std::fprintf(stderr, "kestro-screenshot: no GUI wrote its screen within %ld s\n", seconds);
    return 1;
}
