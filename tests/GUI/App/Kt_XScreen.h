// Keys and clicks given to the GUI's window on a private X server, as the user gives them: the
// events go through the server to the window, and so through the GUI's display and window system.
#pragma once

#include <string>

namespace Kt
{
class XScreen
{
public:
    XScreen() = default;
    ~XScreen();
    XScreen(const XScreen&) = delete;
    XScreen& operator=(const XScreen&) = delete;

    // Connects to the display; false when it cannot.
    bool Open(const std::string& inDisplay);
    // Finds the viewable top-level window of the title; false when there is none.
    bool FindWindow(const std::string& inTitle);

    // A key by its X key symbol (X11/keysym.h), down or up.
    void Key(unsigned long inKeySym, bool inDown);
    void Type(unsigned long inKeySym);
    // A button (1 left, 3 right) pressed and released at the point; the window fills the screen,
    // so its points are the screen's. The pointer moves there first.
    void Click(int inX, int inY, unsigned int inButton = 1);
    // The pointer moved to the point with no button: what it hovered over is left.
    void Move(int inX, int inY);
    // The left button pressed at the first point, the pointer moved to the second in steps with
    // the button held, and released there.
    void Drag(int inFromX, int inFromY, int inToX, int inToY, int inSteps);

private:
    void* mDisplay = nullptr; // the Xlib connection
    unsigned long mWindow = 0;
};
} // namespace Kt
