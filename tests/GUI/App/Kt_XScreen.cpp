/*
 * Drives one window over one Xlib connection with synthetic events. Open must succeed first, then
 * FindWindow picks the window that Key, Click and Drag address through mWindow. The pointer itself
 * is moved by warping, which the server reports on its own, while keys and buttons are only sent
 * as events and never change the server's own key or button state. Each action ends with a flush,
 * because Xlib otherwise keeps requests in its buffer.
 */
#include "tests/GUI/App/Kt_XScreen.h"

#include <X11/Xlib.h>

namespace Kt
{
namespace
{
::Display* Connection(void* inDisplay)
{
    // The header holds the connection as void*, so its includers need no Xlib header; the cast
    // back is made here only.
    return static_cast<::Display*>(inDisplay);
}
} // namespace

XScreen::~XScreen()
{
    if (mDisplay != nullptr)
        XCloseDisplay(Connection(mDisplay));
}

bool XScreen::Open(const std::string& inDisplay)
{
    mDisplay = XOpenDisplay(inDisplay.c_str());
    return mDisplay != nullptr;
}

bool XScreen::FindWindow(const std::string& inTitle)
{
    ::Display* x = Connection(mDisplay);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count))
        return false;
    // Cleared before the search, so a title that is not found leaves no window from an earlier
    // call.
    mWindow = 0;
    for (unsigned i = 0; i < count && mWindow == 0; ++i)
    {
        char* name = nullptr;
        XWindowAttributes attributes;
        // The order matters: an unmapped window is passed over before its name is fetched, and a
        // window without a name leaves the pointer null, so there is nothing to free.
        if (XGetWindowAttributes(x, children[i], &attributes) &&
            attributes.map_state == IsViewable && XFetchName(x, children[i], &name) &&
            name != nullptr)
        {
            if (inTitle == name)
                mWindow = children[i];
            XFree(name);
        }
    }
    if (children != nullptr)
        XFree(children);
    return mWindow != 0;
}

void XScreen::Key(unsigned long inKeySym, bool inDown)
{
    ::Display* x = Connection(mDisplay);
    XEvent event{};
    event.xkey.type = inDown ? KeyPress : KeyRelease;
    event.xkey.display = x;
    event.xkey.window = mWindow;
    event.xkey.root = DefaultRootWindow(x);
    event.xkey.same_screen = True;
    // Events carry keycodes, so the symbol is translated through the server's current keyboard
    // mapping.
    event.xkey.keycode = XKeysymToKeycode(x, inKeySym);
    XSendEvent(x, mWindow, True, inDown ? KeyPressMask : KeyReleaseMask, &event);
    XFlush(x);
}

void XScreen::Type(unsigned long inKeySym)
{
    Key(inKeySym, true);
    Key(inKeySym, false);
}

void XScreen::Click(int inX, int inY, unsigned int inButton)
{
    ::Display* x = Connection(mDisplay);
    XWarpPointer(x, None, DefaultRootWindow(x), 0, 0, 0, 0, inX, inY);
    for (int type : {ButtonPress, ButtonRelease})
    {
        XEvent event{};
        event.xbutton.type = type;
        event.xbutton.display = x;
        event.xbutton.window = mWindow;
        event.xbutton.root = DefaultRootWindow(x);
        event.xbutton.same_screen = True;
        event.xbutton.button = inButton;
        event.xbutton.x = event.xbutton.x_root = inX;
        event.xbutton.y = event.xbutton.y_root = inY;
        XSendEvent(x, mWindow, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask,
                   &event);
    }
    XFlush(x);
}

void XScreen::Move(int inX, int inY)
{
    ::Display* x = Connection(mDisplay);
    XWarpPointer(x, None, DefaultRootWindow(x), 0, 0, 0, 0, inX, inY);
    XFlush(x);
}

void XScreen::Drag(int inFromX, int inFromY, int inToX, int inToY, int inSteps)
{
    ::Display* x = Connection(mDisplay);
    const auto button = [&](int inType, int inX, int inY)
    {
        XEvent event{};
        event.xbutton.type = inType;
        event.xbutton.display = x;
        event.xbutton.window = mWindow;
        event.xbutton.root = DefaultRootWindow(x);
        event.xbutton.same_screen = True;
        event.xbutton.button = Button1;
        // X reports the buttons as they were just before the event: none held at the press, the
        // left one at the release.
        event.xbutton.state = inType == ButtonRelease ? Button1Mask : 0;
        event.xbutton.x = event.xbutton.x_root = inX;
        event.xbutton.y = event.xbutton.y_root = inY;
        XSendEvent(x, mWindow, True, inType == ButtonPress ? ButtonPressMask : ButtonReleaseMask,
                   &event);
    };
    XWarpPointer(x, None, DefaultRootWindow(x), 0, 0, 0, 0, inFromX, inFromY);
    button(ButtonPress, inFromX, inFromY);
    for (int step = 1; step <= inSteps; ++step)
    {
        // Multiplying before dividing makes the last step land exactly on the end point: from 10
        // to 20 in 4 steps gives 12, 15, 17, 20. With no steps the loop is skipped and only the
        // press and release are sent.
        const int atX = inFromX + (inToX - inFromX) * step / inSteps;
        const int atY = inFromY + (inToY - inFromY) * step / inSteps;
        XWarpPointer(x, None, DefaultRootWindow(x), 0, 0, 0, 0, atX, atY);
        XEvent event{};
        event.xmotion.type = MotionNotify;
        event.xmotion.display = x;
        event.xmotion.window = mWindow;
        event.xmotion.root = DefaultRootWindow(x);
        event.xmotion.same_screen = True;
        // The server does not know of the sent press, so the motion it reports for the warp shows
        // no button; this event adds one with the left button held.
        event.xmotion.state = Button1Mask;
        event.xmotion.x = event.xmotion.x_root = atX;
        event.xmotion.y = event.xmotion.y_root = atY;
        XSendEvent(x, mWindow, True, PointerMotionMask | Button1MotionMask, &event);
        XFlush(x);
    }
    button(ButtonRelease, inToX, inToY);
    XFlush(x);
}
} // namespace Kt
