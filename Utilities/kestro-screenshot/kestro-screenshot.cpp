// kestro-screenshot: asks the running headless GUI for its screen and waits until the GUI has
// written it (to the file that KESTRO_GUI_SCREENSHOT named when the GUI started). It also waits for
// a GUI that is still starting: the request stays set until the GUI takes it. It ends with 0 when
// the file was written, 1 when it was not (the GUI could not write it, or no GUI answered in
// time), 2 for a wrong argument. With --starting it asks for the screen of a GUI that is still
// starting (its splash), which only the start-up answers.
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
    IPC_Event request(starting ? cGUI_StartScreenshotRequestName : cGUI_ScreenshotRequestName,
                      false, false);
    if (!request.SetEvent())
    {
        std::fprintf(stderr, "kestro-screenshot: the request could not be made\n");
        return 1;
    }
    const Plt_Waitable answers[] = {written.GetHandle(), failed.GetHandle()};
    switch (Plt_WaitAny(answers, 2, static_cast<uint32_t>(seconds) * 1000))
    {
    case 0:
        return 0;
    case 1:
        std::fprintf(stderr, "kestro-screenshot: the GUI could not write its screen to the file "
                             "that KESTRO_GUI_SCREENSHOT named (its run log says why)\n");
        return 1;
    default:
        std::fprintf(stderr, "kestro-screenshot: no GUI wrote its screen within %ld s\n", seconds);
        return 1;
    }
}
