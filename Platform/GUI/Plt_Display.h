// The GUI's one top-level window: a frame buffer that the GUI draws into with a device context,
// shown on Present, and the window's input as a queue of Windows messages. The GUI's run loop
// waits on the display's waitable together with its other handles; it is signalled while input
// waits (level-triggered: it stays signalled until the queue is emptied with PeekMessage).
#pragma once

#include "Platform/GUI/Plt_Bitmap.h"
#include "Platform/GUI/Plt_InputTranslator.h"
#include "Platform/Plt_Wait.h"

#include <deque>
#include <string>
#include <vector>

// The mouse cursors the GUI shows (the system cursors it names).
enum EPlt_Cursor : int32_t
{
    ePlt_Cursor_Arrow,
    ePlt_Cursor_Wait,
    ePlt_Cursor_AppStarting, // arrow with hourglass
    ePlt_Cursor_Hand,
};

// The screens of the windowing system: each display's rectangle in the system's order, and the
// primary display's.
struct Plt_Screens
{
    std::vector<Plt_Rect> mDisplays;
    Plt_Rect mPrimary;
};

class Plt_Display
{
public:
    static constexpr int32_t kWidth = 1024;
    static constexpr int32_t kHeight = 768;

    virtual ~Plt_Display();
    Plt_Display(const Plt_Display&) = delete;
    Plt_Display& operator=(const Plt_Display&) = delete;

    // What the window shows once presented; draw into it with a Plt_DC.
    Plt_Bitmap& FrameBuffer() { return mFrame; }
    // Shows the rectangle of the frame buffer in the window.
    virtual void Present(const Plt_Rect& inRect) = 0;

    // Takes the next input message; false when none waits.
    bool PeekMessage(Plt_WindowMessage& outMessage);
    Plt_Waitable GetWaitable() const { return {WaitFd(), ePlt_Consume_None}; }
    // Key, button and cursor state as of the messages translated so far.
    const Plt_InputTranslator& Input() const { return mTranslator; }

    // Shows a cursor over the window; answers the one shown before.
    EPlt_Cursor SetCursor(EPlt_Cursor inCursor);
    EPlt_Cursor GetCursor() const { return mCursor; }
    // Shows or hides the cursor over the window.
    void SetCursorVisible(bool inVisible);
    bool IsCursorVisible() const { return mCursorVisible; }
    // Moves the pointer to a frame point; the move is reported as any other, by a mouse move.
    void WarpCursor(Plt_Point inFramePoint);
    // The short warning sound of the windowing system; nothing where there is none.
    virtual void Beep() {}

    // The screens the window may stand on; without a windowing system, one display of the frame's
    // size at 0,0.
    virtual Plt_Screens GetScreens() const;
    // A frame has a caption with the title and is moved by the user; otherwise the window has no
    // border (its title stays the one it was opened with). Nothing without a windowing system.
    virtual void SetFramed(bool, const std::string&) {}
    // The screen position of the window's client area, as last placed or reported moved.
    Plt_Point GetWindowPosition() const { return mWindowPosition; }
    // Places the client area's top-left corner at the screen point.
    virtual void MoveWindow(Plt_Point inClientTopLeft) { mWindowPosition = inClientTopLeft; }

    // The window's contents (what was presented) as a PNG file; false, with why (when asked) in
    // outWhy, when it could not be written.
    virtual bool SaveScreenshot(const std::string& inPath, std::string* outWhy = nullptr) const = 0;

protected:
    Plt_Display(int32_t inWidth, int32_t inHeight);
    // Translates device input into messages for the queue.
    void Feed(const Plt_RawInput& inInput);
    // Moves the input that the device has gathered into the queue.
    virtual void Pump() {}
    virtual int WaitFd() const { return mQueueFd; }
    virtual void ShowCursor(EPlt_Cursor) {}
    virtual void ShowCursorImage(bool) {}
    // Moves the device's own pointer there, where the display has one.
    virtual void MoveDevicePointer(Plt_Point) {}
    int QueueFd() const { return mQueueFd; }

private:
    void UpdateSignal();

    Plt_Bitmap mFrame;
    Plt_InputTranslator mTranslator;
    std::deque<Plt_WindowMessage> mQueue;
    int mQueueFd = -1; // an eventfd, readable while the queue holds messages
    bool mSignalled = false;
    EPlt_Cursor mCursor = ePlt_Cursor_Arrow;
    bool mCursorVisible = true;
    Plt_Point mWindowPosition;
};
