// kt_launcher_stub: stands in for the launcher's request window. It says "ready" once its window
// exists, then prints "request <command> <parameter>" for every launcher request it receives, in
// order, until its input closes.
#include "IPC/IPC_MessageWindow.h"
#include "LSCmn/Cmn_Log.h"
#include "Platform/Plt_Wait.h"
#include "Shared/LS_Startel.h"

#include <unistd.h>

#include <cstdio>

namespace
{
class Kt_LauncherWindow : public IPC_MessageWindow
{
protected:
    void OnMessage(uint32_t, uint32_t inWParam, int32_t inLParam) override
    {
        std::printf("request %u %d\n", inWParam, inLParam);
        std::fflush(stdout);
    }
};
} // namespace

int main()
{
    // Standard output carries the requests only.
    Cmn_Log::TraceInTerminal = false;
    Kt_LauncherWindow window;
    if (!window.Create(LS_Startel::kLauncherWindowClass, LS_Startel::kLauncherWindowTitle))
        return 2;
    std::printf("ready\n");
    std::fflush(stdout);
    Plt_Waitable waits[] = {window.GetEventToWaitOn(), {STDIN_FILENO, ePlt_Consume_None}};
    for (;;)
    {
        const int ready = Plt_WaitAny(waits, 2, kPlt_Infinite);
        if (ready == 0)
            window.RespondToEvent();
        else
        {
            char byte;
            if (ready != 1 || read(STDIN_FILENO, &byte, 1) <= 0)
                return 0;
        }
    }
}
