// The real window: an SDL2 window on a private Xvfb server, read back from the server.
#include "Kt_XvfbWindow.h"
#include "Platform/GUI/Plt_DC.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <string>

namespace
{

TEST(Plt_SDLDisplay, ShowsTheFrameBufferInARealWindow)
{
    Kt::XvfbWindow x;
    ASSERT_EQ(x.StartServer(), "") << "no X server for the window test";
    std::string error;
    ASSERT_TRUE(x.Open(error)) << error;
    Plt_SDLDisplay* display = x.window.get();
    EXPECT_EQ(display->FrameBuffer().Width(), Plt_Display::kWidth);

    Plt_DC dc(&display->FrameBuffer());
    dc.FillRect({0, 0, 1024, 768}, Plt_Brush::Solid(Plt_RGB(20, 40, 60)));
    dc.FillRect({10, 10, 12, 12}, Plt_Brush::Solid(Plt_RGB(200, 100, 50)));
    display->Present({0, 0, 1024, 768});
    EXPECT_EQ(display->ReadBackPixel(10, 10), Plt_RGB(200, 100, 50));
    EXPECT_EQ(display->ReadBackPixel(12, 12), Plt_RGB(20, 40, 60));

    // A later partial update reaches the screen too, and nothing else changes.
    dc.FillRect({500, 400, 501, 401}, Plt_Brush::Solid(Plt_RGB(1, 2, 3)));
    dc.FillRect({0, 0, 1, 1}, Plt_Brush::Solid(Plt_RGB(9, 9, 9)));
    display->Present({500, 400, 501, 401});
    EXPECT_EQ(display->ReadBackPixel(500, 400), Plt_RGB(1, 2, 3));
    EXPECT_EQ(display->ReadBackPixel(0, 0), Plt_RGB(20, 40, 60));

    EXPECT_EQ(display->SetCursor(ePlt_Cursor_Wait), ePlt_Cursor_Arrow);
    EXPECT_EQ(display->SetCursor(ePlt_Cursor_Hand), ePlt_Cursor_Wait);

    // Whatever the window system said at start (focus, exposure) can be read, and then the
    // waitable falls silent.
    Plt_WindowMessage message;
    while (display->PeekMessage(message))
    {
    }
    const Plt_Waitable waitable = display->GetWaitable();
    EXPECT_EQ(Plt_WaitAny(&waitable, 1, 0), kPlt_WaitTimeout);

    // Another client moves the pointer over the window: the waitable wakes the run loop and the
    // move arrives as a Windows message, in window coordinates (the window fills the screen).
    ::Display* other = XOpenDisplay(x.server.Display().c_str());
    ASSERT_NE(other, nullptr);
    XWarpPointer(other, None, DefaultRootWindow(other), 0, 0, 0, 0, 100, 200);
    XFlush(other);
    EXPECT_EQ(Plt_WaitAny(&waitable, 1, 10000), 0);
    bool moved = false;
    while (display->PeekMessage(message))
    {
        moved = moved || (message.message == kWM_MouseMove &&
                          message.lParam == Plt_MakePointParam(100, 200));
    }
    EXPECT_TRUE(moved);
    XCloseDisplay(other);
}

// On a screen less high than the frame the window keeps the frame's proportions within the screen
// and shows all of it: the bottom rows (where the alerts' bars lie) and the top ones reach the
// window, and the pointer's place in the window comes back in frame coordinates.
TEST(Plt_SDLDisplay, OnASmallerScreenTheWindowShowsTheWholeFrameScaledDown)
{
    Kt::XvfbWindow x;
    ASSERT_EQ(x.StartServer("1280x720x24"), "") << "no X server for the window test";
    std::string error;
    ASSERT_TRUE(x.Open(error)) << error;
    Plt_SDLDisplay* display = x.window.get();
    EXPECT_EQ(display->GetWindowSize(), (Plt_Size{960, 720}));
    ::Display* other = XOpenDisplay(x.server.Display().c_str());
    ASSERT_NE(other, nullptr);
    Window child = 0;
    int left = -1, top = -1;
    for (int attempt = 0; attempt < 100 && child == 0; ++attempt)
    {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        XQueryTree(other, DefaultRootWindow(other), &root, &parent, &children, &count);
        if (count > 0)
        {
            child = children[0];
            XWindowAttributes attributes;
            XGetWindowAttributes(other, child, &attributes);
            left = attributes.x;
            top = attributes.y;
        }
        XFree(children);
    }
    EXPECT_EQ(left, 160) << "centred";
    EXPECT_EQ(top, 0);

    Plt_DC dc(&display->FrameBuffer());
    dc.FillRect({0, 0, 1024, 768}, Plt_Brush::Solid(Plt_RGB(20, 40, 60)));
    dc.FillRect({0, 744, 1024, 768}, Plt_Brush::Solid(Plt_RGB(200, 100, 50)));
    dc.FillRect({0, 0, 1024, 24}, Plt_Brush::Solid(Plt_RGB(50, 200, 100)));
    display->Present({0, 0, 1024, 768});
    EXPECT_EQ(display->ReadBackPixel(480, 719), Plt_RGB(200, 100, 50));
    EXPECT_EQ(display->ReadBackPixel(959, 0), Plt_RGB(50, 200, 100));
    EXPECT_EQ(display->ReadBackPixel(480, 360), Plt_RGB(20, 40, 60));
    // A part drawn later reaches the window at its scaled place.
    dc.FillRect({512, 384, 520, 392}, Plt_Brush::Solid(Plt_RGB(1, 2, 3)));
    display->Present({512, 384, 520, 392});
    EXPECT_EQ(display->ReadBackPixel(483, 363), Plt_RGB(1, 2, 3));

    Plt_WindowMessage message;
    while (display->PeekMessage(message))
    {
    }
    XWarpPointer(other, None, DefaultRootWindow(other), 0, 0, 0, 0, left + 959, top + 719);
    XFlush(other);
    const Plt_Waitable waitable = display->GetWaitable();
    EXPECT_EQ(Plt_WaitAny(&waitable, 1, 10000), 0);
    bool moved = false;
    while (display->PeekMessage(message))
    {
        moved = moved || (message.message == kWM_MouseMove &&
                          message.lParam == Plt_MakePointParam(1022, 766));
    }
    EXPECT_TRUE(moved) << "the window's last pixel is the frame's";
    XCloseDisplay(other);
}
} // namespace

namespace
{
// The display's top-level window among the screens: the server's screen is the one display, a
// frame takes the title, a placement reaches the server, and a move by another client comes back
// as a move message with the new place.
TEST(Plt_SDLDisplay, TheWindowIsPlacedOnTheScreensAndItsMovesAreTold)
{
    Kt::XvfbWindow x;
    ASSERT_EQ(x.StartServer("1280x1024x24"), "") << "no X server for the window test";
    std::string error;
    ASSERT_TRUE(x.Open(error)) << error;
    Plt_SDLDisplay* display = x.window.get();
    const Plt_Screens screens = display->GetScreens();
    EXPECT_EQ(screens.mPrimary, (Plt_Rect{0, 0, 1280, 1024}));
    ASSERT_EQ(screens.mDisplays.size(), 1u);
    EXPECT_EQ(screens.mDisplays[0], screens.mPrimary);

    display->SetFramed(true, "Framed Title");
    display->MoveWindow({200, 150});
    ::Display* other = XOpenDisplay(x.server.Display().c_str());
    ASSERT_NE(other, nullptr);
    // The display's window is the one top-level window of the server.
    Window window = 0;
    for (int attempt = 0; attempt < 100 && window == 0; ++attempt)
    {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        XQueryTree(other, DefaultRootWindow(other), &root, &parent, &children, &count);
        if (count > 0)
            window = children[0];
        XFree(children);
    }
    ASSERT_NE(window, 0u);
    char* name = nullptr;
    ASSERT_TRUE(XFetchName(other, window, &name));
    EXPECT_STREQ(name, "Framed Title");
    XFree(name);
    XWindowAttributes attributes;
    XGetWindowAttributes(other, window, &attributes);
    EXPECT_EQ(attributes.x, 200);
    EXPECT_EQ(attributes.y, 150);

    Plt_WindowMessage message;
    while (display->PeekMessage(message))
    {
    }
    XMoveWindow(other, window, 300, 250);
    XFlush(other);
    const Plt_Waitable waitable = display->GetWaitable();
    bool moved = false;
    while (!moved && Plt_WaitAny(&waitable, 1, 10000) == 0)
        while (display->PeekMessage(message))
            moved = moved ||
                    (message.message == kWM_Move && message.lParam == Plt_MakePointParam(300, 250));
    EXPECT_TRUE(moved);
    EXPECT_EQ(display->GetWindowPosition(), (Plt_Point{300, 250}));
    XCloseDisplay(other);
}
} // namespace
