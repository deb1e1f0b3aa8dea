// GUI: the console's user interface. The launcher starts it; it shows the console in an SDL window,
// or, with KESTRO_GUI_HEADLESS set (servers, tests) or without a display, on a screen in memory
// that it writes to the PNG file KESTRO_GUI_SCREENSHOT on request (kestro-screenshot). It ends with
// code 0 after its run, 1 when its start-up did not complete or its window's display was lost, 78
// when its runtime folder cannot be used.
#include "GUI/App/GUIApp.h"
#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "LSCmn/Cmn_FolderFinder.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_OrderedInit.h"
#include "Platform/GUI/Plt_HeadlessDisplay.h"
#include "Platform/GUI/Plt_MessageQueue.h"
#include "Platform/GUI/Plt_SDLDisplay.h"
#include "Platform/GUI/Plt_WindowSystem.h"
#include "Platform/Plt_MemoryPolicy.h"
#include "Platform/Plt_Runtime.h"
#include "Platform/Plt_StopSignals.h"
#include "Shared/LS_SingletonProcess.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Built before main: the marker of the one instance and the program's first steps.
LS_SingletonProcess gGUIProcess("Kestro Process GUI");

namespace
{
// The window's display went away: the GUI can show nothing more and ends at once, as a program
// that failed (its supervisor starts it again).
void OnDisplayLost(const char* inDisplayName)
{
    Cmn_Trace("The connection to the display '%s' was lost: the GUI ends.\n", inDisplayName);
    Cmn_Log::Flush();
    std::_Exit(1);
}

std::unique_ptr<Plt_Display> OpenDisplay()
{
    const char* headless = std::getenv("KESTRO_GUI_HEADLESS");
    if (headless == nullptr || *headless == '\0' || std::strcmp(headless, "0") == 0)
    {
        std::string error;
        Plt_SDLDisplay::SetConnectionLostCallback(&OnDisplayLost);
        if (auto display = Plt_SDLDisplay::Open("Kestro", error))
            return display;
        Cmn_Trace("No display (%s): the GUI runs headless.\n", error.c_str());
    }
    return std::make_unique<Plt_HeadlessDisplay>();
}
} // namespace

int main()
{
    // Drawing a page and loading a show free and take again large blocks (images, trees, read
    // buffers): kept for the next use rather than faulted in again. The cost is memory kept: the
    // heap stays near its peak use, with at most 64 MiB free at its top.
    Plt_KeepFreedMemory();
    if (const std::string problem = Plt_RuntimeFolderProblem(); !problem.empty())
    {
        std::fprintf(stderr, "%s\n", problem.c_str());
        Cmn_Trace("%s\n", problem.c_str());
        return kPlt_ExitRuntimeFolder;
    }
    // Before any thread starts, so that only the stop-signal thread receives them.
    Plt_BlockStopSignals();
    Cmn_OrderedInit(nullptr, EOrderedInitPriority_Run);
    // Ctrl+C or a plain kill of the GUI alone ends it through its run loop.
    // Before the window system exists there is nothing to end in order.
    Plt_TakeStopSignals(
        [](EPlt_StopSignal)
        {
            if (Plt_WindowSystem::Get() == nullptr)
                std::_Exit(1);
            Plt_PostQuitMessage(0);
        });

    // A second GUI leaves before it opens the display, which takes a while and shows a window.
    const bool alreadyRunning = gGUIProcess.IsAlreadyRunning();
    if (!alreadyRunning)
        theApp.UseDisplay(OpenDisplay());
    const EGUI_StartResult start = theApp.InitInstance(alreadyRunning);
    int exitCode = 1;
    if (start != eGUI_StartResult_Refused)
    {
        const int32_t runCode = theApp.Run();
        exitCode = start == eGUI_StartResult_Running ? runCode : 1;
    }
    theApp.Teardown();
    return exitCode;
}
