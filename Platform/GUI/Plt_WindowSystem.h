// The window system inside the console's one real window (or the headless display): the windows
// in their z-order, what of each can be seen, the message queue of the GUI's thread, input routed
// to windows (capture, focus, double clicks, activation), timers, cursors and the frame that is
// composed from the windows' drawing and presented to the display once per pass of the queue.
//
// One window system exists per process, made and used on the GUI's main thread (its thread).
// Other threads may post and send messages to its windows (Plt_MessageQueue.h).
//
// Z-order: top-level windows form one list, the top-most band above the others; a window stays
// above the windows that own it. Children stand in their parent's list. The screen outside every
// window is the desktop, painted black.
#pragma once

#include "Platform/GUI/Plt_Display.h"
#include "Platform/GUI/Plt_Window.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

class Plt_MessageQueue;
class Plt_MenuTracker;
class Plt_WindowMessageBox;

struct Plt_WindowClass
{
    std::string name;
    uint32_t style = 0; // kCS_...
    bool hasCursor = false;
    EPlt_Cursor cursor = ePlt_Cursor_Arrow; // shown while the mouse moves over the window
};

class Plt_WindowSystem
{
public:
    // Milliseconds of a monotonic clock; tests give one they advance themselves.
    using Clock = std::function<uint64_t()>;

    // Takes the display's input and frame; installs the message box that shows questions inside
    // the display (Cmn_Dialog) until destroyed. Only one may exist.
    explicit Plt_WindowSystem(Plt_Display& inDisplay, Clock inClock = {});
    ~Plt_WindowSystem();
    Plt_WindowSystem(const Plt_WindowSystem&) = delete;
    Plt_WindowSystem& operator=(const Plt_WindowSystem&) = delete;

    // The process's window system; null when none exists.
    static Plt_WindowSystem* Get();
    Plt_Display& Display() { return mDisplay; }
    uint64_t Now() const;
    bool OnWindowThread() const;
    Plt_MessageQueue& Queue() { return *mQueue; }

    // Classes by name (case kept); false when the name is taken.
    bool RegisterClass(const Plt_WindowClass& inClass);
    const Plt_WindowClass* FindClass(std::string_view inName) const;

    // The window that the display's close button closes (WM_CLOSE); without one it posts
    // WM_QUIT.
    void SetMainWindow(Plt_Window* inWindow) { mMainWindow = inWindow ? inWindow->Handle() : 0; }
    Plt_Window* GetMainWindow() const { return Plt_Window::FromHandle(mMainWindow); }
    // Top-level windows, top of the z-order first.
    const std::vector<Plt_Window*>& TopLevelWindows() const { return mTopLevel; }
    // The visible, enabled window under a screen point (the innermost child); null for the
    // desktop. Windows with kWS_EX_Transparent are passed over.
    Plt_Window* WindowFromPoint(Plt_Point inScreen) const;

    // Input state.
    Plt_Window* GetCapture() const { return Plt_Window::FromHandle(mCapture); }
    Plt_Window* GetFocus() const { return Plt_Window::FromHandle(mFocus); }
    Plt_Window* GetForeground() const { return Plt_Window::FromHandle(mForeground); }
    Plt_HWND SetCapture(Plt_Window* inWindow);
    Plt_HWND SetFocus(Plt_Window* inWindow);
    bool SetForeground(Plt_Window* inWindow);
    // The state of a key (or mouse button) as of the input message last taken from the queue:
    // 0x8000 while down.
    int16_t GetKeyState(uint8_t inVirtualKey) const;
    // The state now, whatever the queue holds.
    bool IsKeyDownNow(uint8_t inVirtualKey) const;

    // The pointer in screen coordinates, as of the input translated so far; moving it reports a
    // mouse move there.
    Plt_Point GetCursorPos() const;
    void SetCursorPos(Plt_Point inScreen);
    // Cursors: the display count starts at 0; the cursor shows while it is not negative.
    int32_t ShowCursor(bool inShow);
    EPlt_Cursor SetCursor(EPlt_Cursor inCursor);
    // The short sound of a refused key.
    void MessageBeep();
    int32_t BeepCount() const { return mBeeps; }

    // Modal input: while windows are pushed, mouse and key input reaches only the top one and its
    // children (a message box, say); input for other windows is dropped.
    void PushModal(Plt_Window* inWindow);
    void PopModal(Plt_Window* inWindow);
    // The popup menu being tracked takes all input first (Plt_Menu.h).
    Plt_MenuTracker* MenuTracker() const { return mTracker; }
    void SetMenuTracker(Plt_MenuTracker* inTracker) { mTracker = inTracker; }

    // Shows what windows drew since the last present; false when nothing was drawn. The queue
    // calls it once per pass, when only timers are left.
    bool Present();
    bool HasUndrawnFrame() const { return !mDirty.IsEmpty(); }
    // Records that the screen area (screen coordinates) was drawn on.
    void AddDirty(const Plt_Region& inScreenRegion);

private:
    friend class Plt_Window;
    friend class Plt_MessageQueue;

    // Window table.
    Plt_HWND AddWindow(Plt_Window* inWindow);
    void RemoveWindow(Plt_Window* inWindow);
    Plt_Window* Lookup(Plt_HWND inWindow) const;
    std::vector<Plt_Window*>& SiblingList(Plt_Window* inWindow);

    // Z-order.
    void PlaceInZOrder(Plt_Window* inWindow, Plt_HWND inInsertAfter);
    void RaiseOwned(Plt_Window* inOwner);

    // Visibility: recomputes what each window shows and invalidates what a change uncovered.
    void LayoutChanged();
    void ComputeVisible(Plt_Window* inWindow, const Plt_Rect& inClip, Plt_Region& inOutCovered);
    void ForgetWindowState(Plt_Window* inWindow);
    // A window was hidden: the focus inside it moves to its parent (none for a top-level one).
    void HiddenWithFocus(Plt_Window* inWindow);
    bool HasPaintPending() const;
    Plt_Window* NextWindowToPaint() const;

    // Input routing: the message the display input becomes for a window; false when it is
    // dropped or taken by the window system itself.
    bool RouteInput(const Plt_WindowMessage& inInput, Plt_Msg& outMessage);
    bool SwallowRestOfGesture(const Plt_WindowMessage& inInput);
    bool RouteMouse(const Plt_WindowMessage& inInput, Plt_Msg& outMessage);
    bool RouteKey(const Plt_WindowMessage& inInput, Plt_Msg& outMessage);
    void Deactivate();
    bool AcceptsInput(Plt_Window* inWindow) const;
    void NoteInputTaken(const Plt_Msg& inMessage);

    Plt_Display& mDisplay;
    Clock mClock;
    std::thread::id mThread;
    std::unique_ptr<Plt_MessageQueue> mQueue;

    mutable std::mutex mTableLock; // the handle table, which other threads read
    std::unordered_map<Plt_HWND, Plt_Window*> mWindows;
    Plt_HWND mNextHandle = 0x100;

    std::vector<std::unique_ptr<Plt_WindowClass>> mClasses;
    std::vector<Plt_Window*> mTopLevel;
    Plt_Region mDesktop; // the screen that no window covers
    Plt_Region mDirty;   // drawn and not yet presented

    Plt_HWND mMainWindow = kPlt_NoHWND;
    Plt_HWND mCapture = kPlt_NoHWND;
    Plt_HWND mFocus = kPlt_NoHWND;
    Plt_HWND mForeground = kPlt_NoHWND;
    std::vector<Plt_HWND> mModal;
    Plt_MenuTracker* mTracker = nullptr;

    // The last press: a double click counts only on the window that took the press before it.
    Plt_HWND mLastPressWindow = kPlt_NoHWND;
    uint32_t mLastPressMessage = 0;
    // What is left of the press or key that closed a menu.
    uint32_t mSwallowRelease = 0;
    uint8_t mSwallowKey = 0;

    uint8_t mKeyState[256] = {}; // as of the last input message taken
    int32_t mCursorCount = 0;
    int32_t mBeeps = 0;
    std::unique_ptr<Plt_WindowMessageBox> mMessageBox;
};
