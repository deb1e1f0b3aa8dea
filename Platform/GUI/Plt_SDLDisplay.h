// The display as a real top-level window through SDL2. The waitable combines the windowing
// system's connection (X11) with the input queue, so the GUI's run loop wakes for window input
// without polling; with another video driver it falls back to a 10 ms tick.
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

    // The colour that the windowing system shows at a point of the window (read back from the
    // X server), or cPlt_InvalidColour where it cannot be read.
    Plt_Colour ReadBackPixel(int32_t inX, int32_t inY) const;

private:
    Plt_SDLDisplay(int32_t inWidth, int32_t inHeight);
    void Pump() override;
    int WaitFd() const override { return mWaitFd; }
    void Translate(const SDL_Event& inEvent);
    void ShowCursor(EPlt_Cursor inCursor) override;
    void ShowCursorImage(bool inVisible) override;

    SDL_Window* mWindow = nullptr;
    SDL_Surface* mFrameSurface = nullptr; // wraps the frame buffer's pixels
    int mWaitFd = -1;                     // epoll over the connection (or tick) and the queue
    int mTickFd = -1;
    SDL_Cursor* mCursors[4] = {}; // made on first use
};
