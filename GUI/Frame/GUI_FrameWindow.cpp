/*
 * Registers a window class on first use and creates a page's window in it, reporting failure
 * through the log and the return value.
 */
#include "GUI/Frame/GUI_FrameWindow.h"

#include "GUI/Toolkit/Page/GUIPage.h"
#include "LSCmn/Cmn_Log.h"
#include "Platform/GUI/Plt_WindowSystem.h"

bool GUI_CreateFrameWindow(CGUIPage& inPage, const char* inClass, uint32_t inClassStyle,
                           const char* inTitle, const Plt_Rect& inFrame, Plt_Window* inParent,
                           const char* inFailureTrace)
{
    Plt_WindowSystem* system = Plt_WindowSystem::Get();
    // Looking the class up first lets a second window of the class reuse the registration.
    if (system != nullptr && !system->FindClass(inClass))
        system->RegisterClass({inClass, inClassStyle, false, ePlt_Cursor_Arrow});
    // Without a parent the window is a popup.
    const uint32_t style = (inParent != nullptr ? kWS_Child : kWS_Popup) | kWS_Visible;
    if (!inPage.Create(inClass, inTitle, style, kWS_EX_ToolWindow, inFrame, inParent))
    {
        Cmn_Trace("%s", inFailureTrace);
        return false;
    }
    return true;
}
