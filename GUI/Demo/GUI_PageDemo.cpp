// Draws the demonstration page (GUI_DemoPage.h) on the headless display with the image pack beside
// the program and writes the screen as a PNG file.
//
//     gui_page_demo [output.png]     (default: page.png)
#include "GUI/Demo/GUI_DemoPage.h"
#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "LSCmn/Cmn_FolderFinder.h"
#include "Platform/GUI/Plt_HeadlessDisplay.h"
#include "Platform/GUI/Plt_MessageQueue.h"
#include "Platform/GUI/Plt_WindowSystem.h"

#include <cstdio>

int main(int argc, char** argv)
{
    const char* output = argc > 1 ? argv[1] : "page.png";
    Cmn_FolderFinder* finder = Cmn_FolderFinder::Get();
    finder->Init(false, "");
    Cmn_String bin;
    finder->FindFolder(bin, eCmn_Folder_Bin, false);
    gBitmapMap.SetPackPath(bin + GUI_BitmapMap::PackFileName("GUI"));

    Plt_HeadlessDisplay display;
    Plt_WindowSystem system(display);
    GUI_DemoPage page;
    if (!page.CreatePage())
    {
        std::fprintf(stderr, "gui_page_demo: the page window was not created\n");
        return 1;
    }
    Plt_Msg message;
    while (Plt_PeekMessage(message, kPM_Remove))
    {
        Plt_DispatchMessage(message);
    }
    if (!display.SaveScreenshot(output))
    {
        std::fprintf(stderr, "gui_page_demo: cannot write %s\n", output);
        return 1;
    }
    return 0;
}
