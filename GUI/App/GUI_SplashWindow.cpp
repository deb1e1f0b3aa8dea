/*
 * Shows a start-up picture in a borderless popup, sized to the picture and centred on the given
 * screen. The constructor does it all: it picks the bitmap, measures it and creates the window,
 * which brings OnCreate to build the panes. The window's end deletes the object, so it must be
 * allocated with new and not be used afterwards.
 */
#include "GUI/App/GUI_SplashWindow.h"

#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "GUI/Toolkit/Panes/GUI_Pane.h"
#include "GUI/Toolkit/Text/GUI_TextPane.h"
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "Platform/GUI/Plt_DC.h"
#include "Platform/GUI/Plt_WindowMessages.h"
#include "Shared/LS_Startel.h"
#include "Shared/LS_SystemInfo.h"

namespace
{
constexpr Plt_Colour cVersionColour = Plt_RGB(232, 232, 255);
constexpr int32_t cVersionFontHeight = 15;
constexpr Plt_Size cVersionSize = {200, 20};
// The version's place from the picture's bottom-right corner.
constexpr Plt_Point cVersionInset = {205, 20};
} // namespace

GUI_SplashWindow::GUI_SplashWindow(Plt_Size inScreen)
    : mBitmapID(LS_Startel::IsXPEmbedded() ? cConsoleBitmap : cBitmap)
{
    SetBackgroundBitmapID(mBitmapID);
    GUI_Bitmap* picture = gBitmapMap.GetBitmap(mBitmapID);
    // A picture that cannot be found counts as 0 by 0. On a 1024 x 768 screen, a 600 x 400 picture
    // goes to (212, 184).
    const int32_t width = picture != nullptr ? picture->GetWidth() : 0;
    const int32_t height = picture != nullptr ? picture->GetHeight() : 0;
    const int32_t left = (inScreen.cx - width) / 2;
    const int32_t top = (inScreen.cy - height) / 2;
    RegisterWindowClass();
    // Above the host window and the pages, which the start-up makes after it.
    if (!Create(cWindowClass, cTitle, kWS_Popup | kWS_Visible, kWS_EX_ToolWindow | kWS_EX_TopMost,
                {left, top, left + width, top + height}, nullptr))
    {
        Cmn_Trace("Failed to create the splash screen Window\n");
        return;
    }
    ShowWindow(kSW_Show);
}

int32_t GUI_SplashWindow::OnCreate(const Plt_CreateStruct* inCreate)
{
    AttachOffscreenDC();
    const Plt_Size size = {inCreate->rect.Width(), inCreate->rect.Height()};
    auto* root = new GUI_Pane(this, nullptr, {0, 0}, size);
    SetRootPane(root);
    if (Cmn_InTestMode())
    {
        Cmn_String heading, details, summary, version;
        LS_Startel::GetVersionStrings(heading, details, summary, version);
        // In a 600 x 400 window the text starts at (395, 380) and is 200 x 20, so it ends 5 pixels
        // from the right edge and at the bottom edge.
        new GUI_TextPane(this, root, {size.cx - cVersionInset.x, size.cy - cVersionInset.y},
                         cVersionSize, version.c_str(), cVersionColour, cVersionFontHeight, "Arial",
                         cPlt_DT_Right | cPlt_DT_VCenter | cPlt_DT_SingleLine);
    }
    return CGUIPage::OnCreate(inCreate);
}

// The message points at the pending change itself, so the flag must be set before the base handles
// it. Moves and size changes still go through.
intptr_t GUI_SplashWindow::WindowProc(uint32_t inMessage, uintptr_t inWParam, intptr_t inLParam)
{
    // Where the launcher keeps the windows' order, the splash keeps its place in it.
    if (inMessage == kWM_WindowPosChanging && LS_Startel::IsXPEmbedded() &&
        LS_Startel::EnforceWindowOrdering())
        reinterpret_cast<Plt_WindowPos*>(inLParam)->flags |= kSWP_NoZOrder;
    return CGUIPage::WindowProc(inMessage, inWParam, inLParam);
}

void GUI_SplashWindow::PostNcDestroy()
{
    CGUIPage::PostNcDestroy();
    // Must stay the last statement: the base's handling still needs the object, and no member may
    // be touched after this.
    delete this;
}
