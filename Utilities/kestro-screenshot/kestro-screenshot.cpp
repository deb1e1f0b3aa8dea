// kestro-screenshot: asks the running headless GUI for its screen and waits until the GUI has
// written it (to the file that KESTRO_GUI_SCREENSHOT named when the GUI started). It also waits for
// a GUI that is still starting: the request stays set until the GUI takes it.
//
//     kestro-screenshot [seconds]     (default 30)
#include "GUI/App/GUI_ScreenshotRequest.h"
#include "IPC/IPC_Event.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    const long seconds = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 30;
    if (seconds <= 0)
    {
        std::fprintf(stderr, "usage: kestro-screenshot [seconds]\n");
        return 2;
    }
    // Both are made here when missing, so that a GUI that is still starting finds the request.
    IPC_Event written(cGUI_ScreenshotWrittenName, false, false);
    IPC_Event request(cGUI_ScreenshotRequestName, false, false);
    if (!request.SetEvent())
    {
        std::fprintf(stderr, "kestro-screenshot: the request could not be made\n");
        return 1;
    }
    if (!written.WaitForEvent(static_cast<uint32_t>(seconds) * 1000))
    {
        std::fprintf(stderr, "kestro-screenshot: no GUI wrote its screen within %ld s\n", seconds);
        return 1;
    }
    return 0;
}
