// The display as a real top-level window through SDL2. The waitable combines the windowing
// system's connection (X11) with the input queue, so the GUI's run loop wakes for window input
// without polling; with another video driver it falls back to a 10 ms tick.
//
// The window is as large as the frame buffer where the screen's usable area holds it. On a smaller
// screen (or when the window manager gives the window another size) the window keeps the frame's
// proportions within what it is given and shows the whole frame scaled down (bilinear), and the
// pointer's positions are scaled back to frame coordinates, so that no edge of the console is
// cut off.
#pragma once

#include "Platform/GUI/Plt_Display.h"

#include <memory>

struct SDL_Window;
struct SDL_Surface;
struct SDL_Cursor;
union SDL_Event;

class Plt_SDLDisplay : public Plt_Display
{
public:
    // Null, with the reason in outError, when there is no display to open a window on.
    static std::unique_ptr<Plt_SDLDisplay> Open(const std::string& inTitle, std::string& outError,
                                                int32_t inWidth = kWidth,
                                                int32_t inHeight = kHeight);
    ~Plt_SDLDisplay() override;

    void Present(const Plt_Rect& inRect) override;
    bool SaveScreenshot(const std::string& inPath, std::string* outWhy = nullptr) const override;
    void Beep() override;
    // The displays' bounds as the windowing system lays them out (the primary one first).
    Plt_Screens GetScreens() const override;
    void SetFramed(bool inFramed, const std::string& inTitle) override;
    void MoveWindow(Plt_Point inClientTopLeft) override;

    // What the program does when its connection to the windowing system is lost (the X server
    // ended or went away): nothing can be shown or read any more. The callback should end the
    // process at once (std::_Exit) after saying why; when it returns, or when none is set, the
    // process ends with exit code 1. Either way the program's exit work is not run: the loss is
    // found inside the windowing system's calls, with windows still in use on the stack, where
    // the static destructors would tear them down under their callers.
    using ConnectionLostCallback = void (*)(const char* inDisplayName);
    static void SetConnectionLostCallback(ConnectionLostCallback inCallback);

    // The colour that the windowing system shows at a point of the window (read back from the
    // X server; window coordinates), or cPlt_InvalidColour where it cannot be read.
    Plt_Colour ReadBackPixel(int32_t inX, int32_t inY) const;
    // The window's size, which is the frame's unless the screen is smaller.
    Plt_Size GetWindowSize() const { return {mWindowWidth, mWindowHeight}; }

private:
    Plt_SDLDisplay(int32_t inWidth, int32_t inHeight);
    void Pump() override;
    int WaitFd() const override { return mWaitFd; }
    void Translate(const SDL_Event& inEvent);
    void ShowCursor(EPlt_Cursor inCursor) override;
    void ShowCursorImage(bool inVisible) override;
    void MoveDevicePointer(Plt_Point inFramePoint) override;
    bool IsScaled();
    // The frame's rectangle into the window, without reading the window system's events.
    void Show(const Plt_Rect& inRect);
    // Takes the window's size as it is now; false when it did not change.
    bool TakeWindowSize();
    // The frame's rectangle, scaled into the scaled surface; answers the part of the window drawn.
    Plt_Rect ScaleIntoWindow(const Plt_Rect& inFrameRect);
    // A pointer position of the window in frame coordinates.
    Plt_Point ToFrame(int32_t inX, int32_t inY);

    SDL_Window* mWindow = nullptr;
    SDL_Surface* mFrameSurface = nullptr;  // wraps the frame buffer's pixels
    SDL_Surface* mScaledSurface = nullptr; // the frame at the window's size, while it differs
    int32_t mWindowWidth = 0;
    int32_t mWindowHeight = 0;
    int mWaitFd = -1; // epoll over the connection (or tick) and the queue
    int mTickFd = -1;
    SDL_Cursor* mCursors[4] = {}; // made on first use
};
