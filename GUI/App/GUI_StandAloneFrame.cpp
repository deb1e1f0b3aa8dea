/*
 * Chooses the kind of host window for the primary screen and keeps the offline editor's frame
 * where the user left it. The choice and the placing are free functions of their arguments alone;
 * GUI_StandAloneFrame supplies the saved point and the displays, then writes the position back to
 * the settings as the window moves or closes.
 */
#include "GUI/App/GUI_StandAloneFrame.h"

#include "LSCmn/Cmn_Dialog.h"
#include "LSCmn/Cmn_Registry.h"
#include "Platform/GUI/Plt_WindowMessages.h"
#include "Platform/GUI/Plt_WindowTypes.h"
#include "Shared/LS_Startel.h"

namespace
{
constexpr int32_t cClientWidth = 1024;
constexpr int32_t cClientHeight = 768;
// A point this close to a display's right or bottom edge would leave the frame all but off it.
constexpr int32_t cEdgeMargin = 5;
} // namespace

// One short side is enough to refuse: 1280 x 720 is too small, 1024 x 768 takes the borderless
// window and 1280 x 1024 takes the frame.
EGUI_HostChoice GUI_ChooseHost(bool inStandAlone, const Plt_Rect& inPrimary)
{
    if (!inStandAlone)
        return eGUI_HostChoice_Background;
    const int32_t width = inPrimary.Width();
    const int32_t height = inPrimary.Height();
    if (width < cClientWidth || height < cClientHeight)
        return eGUI_HostChoice_ScreenTooSmall;
    return width == cClientWidth && height == cClientHeight ? eGUI_HostChoice_Background
                                                            : eGUI_HostChoice_StandAloneFrame;
}

void GUI_RefuseSmallScreen()
{
    constexpr uint32_t cExclamation = 48;
    // The answer is not read, as "OK" is the only button.
    Cmn_Dialog::AskUser(
        "The Tolva graphical user interface requires a resolution of at least 1024 by 768 pixels. "
        "You may be able to change the screen resolution using Windows' Display control panel, in "
        "the Settings tab.  \n\nPlease start Tolva again once you have an appropriate "
        "resolution.  ",
        "Can't Run Tolva", cExclamation, "OK");
    LS_Startel::Request(eStartelCommand_QuitAll, 0);
}

Plt_Point GUI_StandAloneFramePlace(const std::optional<Plt_Point>& inSaved,
                                   const Plt_Screens& inScreens)
{
    const Plt_Rect* chosen = nullptr;
    Plt_Point place;
    if (inSaved)
        for (const Plt_Rect& display : inScreens.mDisplays)
        {
            // On a display from 0 to 1920 the inner right edge is 1915, so a saved x of 1917 does
            // not count as on it. If no other display holds the point, the frame is centred on the
            // primary screen.
            const Plt_Rect inner{display.left, display.top, display.right - cEdgeMargin,
                                 display.bottom - cEdgeMargin};
            if (inner.Contains(inSaved->x, inSaved->y))
            {
                chosen = &display;
                place = *inSaved;
                break;
            }
        }
    // The primary screen as the system reports it to a program: at 0,0.
    const Plt_Rect primary{0, 0, inScreens.mPrimary.Width(), inScreens.mPrimary.Height()};
    if (chosen == nullptr)
    {
        chosen = &primary;
        // On a 1920 x 1080 screen this gives (960 - 512, 540 - 384) = (448, 156).
        place = {primary.Width() / 2 - cClientWidth / 2, primary.Height() / 2 - cClientHeight / 2};
    }
    // The client area fills such a display exactly, and any offset would push part of it off. Each
    // axis is judged alone: on a display 1024 wide whose left is 1920, a saved x of 1950 becomes
    // 1920 while y may stay.
    if (chosen->Width() == cClientWidth)
        place.x = chosen->left;
    if (chosen->Height() == cClientHeight)
        place.y = chosen->top;
    return place;
}

GUI_StandAloneFrame::GUI_StandAloneFrame(Plt_Display& inDisplay, Cmn_Registry& inSettings)
    : mDisplay(inDisplay), mSettings(inSettings)
{
}

void GUI_StandAloneFrame::RestorePosition()
{
    std::optional<Plt_Point> saved;
    int32_t x = 0;
    int32_t y = 0;
    // Both values are needed; with either missing, the frame is placed as if nothing had been
    // saved.
    if (mSettings.Read(cXPosValue, x) && mSettings.Read(cYPosValue, y))
        saved = Plt_Point{x, y};
    mDisplay.SetFramed(true, cTitle);
    mPosition = GUI_StandAloneFramePlace(saved, mDisplay.GetScreens());
    mDisplay.MoveWindow(mPosition);
}

intptr_t GUI_StandAloneFrame::WindowProc(uint32_t inMessage, uintptr_t inWParam, intptr_t inLParam)
{
    // The message carries the client area's top-left corner, x in the low word and y in the high
    // one: the same point that GUI_StandAloneFramePlace works with. It ends here, while a close
    // goes on to the base after saving.
    if (inMessage == kWM_Move)
    {
        // Kept at once: a GUI that does not end through its close still starts where it was.
        mPosition = {Plt_LowWord(static_cast<uintptr_t>(inLParam)),
                     Plt_HighWord(static_cast<uintptr_t>(inLParam))};
        SavePosition();
        return 0;
    }
    if (inMessage == kWM_Close)
        SavePosition();
    return GUI_HostWindow::WindowProc(inMessage, inWParam, inLParam);
}

void GUI_StandAloneFrame::SavePosition()
{
    mSettings.Write(cXPosValue, mPosition.x);
    mSettings.Write(cYPosValue, mPosition.y);
}
