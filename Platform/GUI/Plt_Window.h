// A window of the window system that lives inside the console's one real window: the base of
// every window the GUI creates (pages, header, footer, alerts, edit controls, menus, message
// boxes). A subclass handles its messages in WindowProc and passes the rest to DefWindowProc.
//
// The model is the Windows one with these simplifications: windows have no non-client area (the
// window rectangle is the client rectangle), a window never draws over its visible children or
// over a sibling above it (as if every window had WS_CLIPCHILDREN and WS_CLIPSIBLINGS), and
// background erasing is never asked for (windows paint their whole update region).
//
// Windows live on the window system's thread (the GUI's main thread): they are created,
// destroyed, moved and drawn there. Any thread may post or send them messages.
#pragma once

#include "Platform/GUI/Plt_Region.h"
#include "Platform/GUI/Plt_WindowTypes.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Plt_WindowDC;
struct Plt_WindowClass;

class Plt_Window
{
public:
    Plt_Window();
    // Destroys the window when it still exists.
    virtual ~Plt_Window();
    Plt_Window(const Plt_Window&) = delete;
    Plt_Window& operator=(const Plt_Window&) = delete;

    // Creates the window of a registered class. A child (kWS_Child) is placed in its parent's
    // client coordinates; any other window is top-level, placed on the screen, and owned by the
    // top-level window of inParent when one is given. Sends WM_CREATE (-1 refuses), then, for a
    // visible window, WM_SHOWWINDOW, and WM_SIZE. False when the class is unknown, the call is
    // not on the window system's thread, or WM_CREATE refused.
    bool Create(std::string_view inClass, std::string_view inTitle, uint32_t inStyle,
                uint32_t inExStyle, const Plt_Rect& inRect, Plt_Window* inParent,
                uint32_t inId = 0);
    // Destroys the window, its children and the windows it owns: WM_DESTROY parent first,
    // WM_NCDESTROY children first, then PostNcDestroy. Messages queued for it are dropped.
    bool Destroy();

    bool Exists() const { return mHandle != kPlt_NoHWND; }
    Plt_HWND Handle() const { return mHandle; }
    // The window of a handle; null when it does not exist (any more).
    static Plt_Window* FromHandle(Plt_HWND inWindow);

    uint32_t GetStyle() const { return mStyle; }
    uint32_t GetExStyle() const { return mExStyle; }
    uint32_t GetClassStyle() const;
    const std::string& GetClassName() const;
    uint32_t GetId() const { return mId; }
    Plt_Window* GetParent() const { return mParent; } // children only
    Plt_Window* GetOwner() const { return mOwner; }   // top-level windows only
    Plt_Window* GetTopLevel();
    const std::string& GetText() const { return mText; }
    void SetText(std::string_view inText);

    // Geometry. A child's window rectangle is kept in its parent's client coordinates.
    Plt_Rect GetWindowRect() const; // on the screen
    Plt_Rect GetClientRect() const { return {0, 0, mRect.Width(), mRect.Height()}; }
    Plt_Point ClientToScreen(Plt_Point inPoint) const;
    Plt_Point ScreenToClient(Plt_Point inPoint) const;
    // Moves, sizes, reorders, shows or hides, as the flags say; sends WM_WINDOWPOSCHANGING
    // (whose handler may change the request), then WM_SHOWWINDOW, WM_SIZE and
    // WM_WINDOWPOSCHANGED as things change.
    bool SetWindowPos(Plt_HWND inInsertAfter, int32_t inX, int32_t inY, int32_t inWidth,
                      int32_t inHeight, uint32_t inFlags);
    bool MoveWindow(const Plt_Rect& inRect, bool inRepaint = true);
    // Answers whether the window was visible before.
    bool ShowWindow(int32_t inCommand);
    // The window and all its ancestors are visible.
    bool IsVisible() const;
    bool EnableWindow(bool inEnable);
    bool IsEnabled() const { return (mStyle & kWS_Disabled) == 0; }

    // Painting. The update region is kept in client coordinates; WM_PAINT comes when the queue
    // has nothing else to hand out.
    void Invalidate() { InvalidateRect(nullptr); }
    void InvalidateRect(const Plt_Rect* inRect); // null: the whole client area
    void InvalidateRgn(const Plt_Region& inRegion);
    void ValidateRect(const Plt_Rect* inRect);
    const Plt_Region& GetUpdateRgn() const { return mUpdate; }
    // Sends WM_PAINT now when the update region is not empty and the window is visible.
    void UpdateWindow();
    // kRDW_Invalidate or kRDW_Validate the rectangle (or the region, or all), then with
    // kRDW_UpdateNow paints at once; kRDW_AllChildren takes the children along.
    bool RedrawWindow(const Plt_Rect* inRect, const Plt_Region* inRegion, uint32_t inFlags);
    // What of the client area can be seen on the screen, in client coordinates.
    Plt_Region GetVisibleRegion() const;
    // Moves what is seen of the client rectangle by (inDX, inDY) on the screen, the way a scroll
    // does: a pixel is moved when both its old and its new place are seen; the rest of the
    // rectangle is invalidated, and the update region inside it moves along with its pixels.
    void ScrollWindow(int32_t inDX, int32_t inDY, const Plt_Rect& inRect);

    // Timers: WM_TIMER with the id after the period (at least 10 ms) and every period after,
    // never more than one waiting (missed periods coalesce). Setting an id again restarts it.
    // Answers the id; 0 when refused.
    uint32_t SetTimer(uint32_t inId, uint32_t inMilliseconds);
    bool KillTimer(uint32_t inId);

    // Input. The capture window gets all mouse input, also outside it, until it is released or
    // the application is deactivated. Each answers the previous window (kPlt_NoHWND for none).
    Plt_HWND SetCapture();
    static bool ReleaseCapture();
    static Plt_Window* GetCapture();
    Plt_HWND SetFocus();
    static Plt_Window* GetFocus();
    bool SetForegroundWindow();
    static Plt_Window* GetForegroundWindow();

    intptr_t SendMessage(uint32_t inMessage, uintptr_t inWParam = 0, intptr_t inLParam = 0);
    bool PostMessage(uint32_t inMessage, uintptr_t inWParam = 0, intptr_t inLParam = 0);

    // The device context a window of an own-DC class keeps for its life (null for other
    // classes): what a subclass selects into it stays selected.
    Plt_WindowDC* OwnDC() const { return mOwnDC.get(); }

    // Called by the message queue's dispatch and by SendMessage.
    intptr_t CallWindowProc(uint32_t inMessage, uintptr_t inWParam, intptr_t inLParam);

protected:
    virtual intptr_t WindowProc(uint32_t inMessage, uintptr_t inWParam, intptr_t inLParam);
    // WM_CLOSE destroys, WM_PAINT validates, WM_SETTEXT and WM_GETTEXT use the title.
    intptr_t DefWindowProc(uint32_t inMessage, uintptr_t inWParam, intptr_t inLParam);
    // After the window is gone; a subclass may delete itself here.
    virtual void PostNcDestroy() {}

private:
    friend class Plt_WindowSystem;
    friend class Plt_WindowDC;

    void DestroyTree();
    void FinishDestroy();

    Plt_HWND mHandle = kPlt_NoHWND;
    const Plt_WindowClass* mClass = nullptr;
    std::string mText;
    uint32_t mStyle = 0;
    uint32_t mExStyle = 0;
    uint32_t mId = 0;
    Plt_Window* mParent = nullptr;
    Plt_Window* mOwner = nullptr;
    std::vector<Plt_Window*> mChildren; // top of the z-order first
    Plt_Rect mRect;                     // parent's client coordinates, or the screen
    Plt_Region mUpdate;                 // client coordinates
    Plt_Region mVisible;                // screen coordinates, kept by the window system
    std::unique_ptr<Plt_WindowDC> mOwnDC;
    bool mDestroying = false;
};
