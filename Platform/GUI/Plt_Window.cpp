/*
 * Gives a window its life, geometry, visibility, update region and default message handling, and
 * leaves handles, z-order, focus and capture to Plt_WindowSystem. Create, SetWindowPos and
 * ShowWindow call the window's own procedure directly, and a handler may destroy the window, hence
 * the Exists() tests after such calls. Changes are stored in mRect or mStyle first and then
 * reported with LayoutChanged. Invalidated areas gather in mUpdate until kWM_Paint, where a
 * Plt_PaintDC takes them over. Destruction walks the tree twice, DestroyTree first and
 * FinishDestroy second, and its last step may delete the object.
 */
#include "Platform/GUI/Plt_Window.h"

#include "Platform/GUI/Plt_MessageQueue.h"
#include "Platform/GUI/Plt_WindowDC.h"
#include "Platform/GUI/Plt_WindowSystem.h"
#include "Platform/Plt_Failure.h"

#include <algorithm>
#include <cstring>

namespace
{
Plt_WindowSystem* System()
{
    return Plt_WindowSystem::Get();
}

} // namespace

Plt_Window::Plt_Window() = default;

Plt_Window::~Plt_Window()
{
    // Virtual calls no longer reach a subclass from here: the destroy messages go to the base
    // WindowProc and PostNcDestroy does nothing. A subclass that handles them must be destroyed
    // before its own destructor has run.
    Destroy();
}

Plt_Window* Plt_Window::FromHandle(Plt_HWND inWindow)
{
    Plt_WindowSystem* system = System();
    return system && inWindow != kPlt_NoHWND ? system->Lookup(inWindow) : nullptr;
}

uint32_t Plt_Window::GetClassStyle() const
{
    return mClass ? mClass->style : 0;
}

const std::string& Plt_Window::GetClassName() const
{
    // The answer is a reference, so the empty name needs storage that outlives the call.
    static const std::string cNone;
    return mClass ? mClass->name : cNone;
}

Plt_Window* Plt_Window::GetTopLevel()
{
    Plt_Window* window = this;
    // Follows parents only; an owner is not a parent, so an owned window is its own top level.
    while (window->mParent)
    {
        window = window->mParent;
    }
    return window;
}

bool Plt_Window::Create(std::string_view inClass, std::string_view inTitle, uint32_t inStyle,
                        uint32_t inExStyle, const Plt_Rect& inRect, Plt_Window* inParent,
                        uint32_t inId)
{
    Plt_WindowSystem* system = System();
    // An object can hold one window at a time, but may be created again once FinishDestroy has
    // cleared the handle.
    if (!system || !Plt_VERIFY(system->OnWindowThread()) || !Plt_VERIFY(!Exists()))
    {
        return false;
    }
    const Plt_WindowClass* windowClass = system->FindClass(inClass);
    const bool child = (inStyle & kWS_Child) != 0;
    if (!windowClass || (child && (!inParent || !inParent->Exists())))
    {
        return false;
    }
    mClass = windowClass;
    mText = inTitle;
    // The visible bit is held back until ShowWindow below. Were it set now, ShowWindow would see
    // no change and send no kWM_ShowWindow.
    mStyle = inStyle & ~kWS_Visible;
    mExStyle = inExStyle;
    mId = inId;
    mParent = child ? inParent : nullptr;
    // An owner is always a top-level window: when inParent is a child, the top of its tree is
    // taken. A parent that no longer exists leaves the window without an owner.
    mOwner = !child && inParent && inParent->Exists() ? inParent->GetTopLevel() : nullptr;
    mRect = inRect;
    mHandle = system->AddWindow(this);
    if (windowClass->style & kCS_OwnDC)
    {
        mOwnDC = std::make_unique<Plt_WindowDC>(*this);
    }
    system->PlaceInZOrder(this, (inExStyle & kWS_EX_TopMost) ? kPlt_HWND_TopMost : kPlt_HWND_Top);

    // A string_view need not end in a zero, and the create structure carries C strings. The
    // structure lives on this stack, so a handler must not keep its address.
    const std::string className(inClass);
    Plt_CreateStruct create{
        className.c_str(), mText.c_str(), inStyle,
        inExStyle,         inRect,        inParent ? inParent->Handle() : kPlt_NoHWND};
    if (CallWindowProc(kWM_Create, 0, reinterpret_cast<intptr_t>(&create)) == -1)
    {
        // A refused window already has its handle and z-order place, so it goes through the full
        // destruction, including kWM_Destroy and kWM_NCDestroy.
        Destroy();
        return false;
    }
    if (!Exists())
    {
        return false; // destroyed while it was being created
    }
    // The first size is sent while the window is still hidden, so a handler can lay out its
    // content before it is shown.
    CallWindowProc(kWM_Size, kSIZE_Restored, Plt_MakeLParam(mRect.Width(), mRect.Height()));
    if (inStyle & kWS_Visible)
    {
        ShowWindow(kSW_Show);
    }
    return Exists();
}

bool Plt_Window::Destroy()
{
    Plt_WindowSystem* system = System();
    // mDestroying stops a handler of the destroy messages from starting the destruction again;
    // such a nested call answers false.
    if (!Exists() || mDestroying || !system || !Plt_VERIFY(system->OnWindowThread()))
    {
        return false;
    }
    mDestroying = true;
    // The windows it owns go first, as separate top-level windows.
    std::vector<Plt_HWND> owned;
    // Handles are collected first because destroying a window changes the list being walked. One
    // owned window's handlers may also destroy another, and FromHandle then answers null for it.
    for (Plt_Window* window : system->TopLevelWindows())
    {
        if (window->mOwner == this)
        {
            owned.push_back(window->Handle());
        }
    }
    for (Plt_HWND handle : owned)
    {
        if (Plt_Window* window = FromHandle(handle))
        {
            window->Destroy();
        }
    }
    DestroyTree();
    // The object may be deleted when this returns, so only the local system pointer is used
    // afterwards.
    FinishDestroy();
    system->LayoutChanged();
    return true;
}

void Plt_Window::DestroyTree()
{
    // Set on each child too, so that a child's handler cannot destroy it separately between the
    // two passes.
    mDestroying = true;
    Plt_WindowSystem::Get()->ForgetWindowState(this);
    CallWindowProc(kWM_Destroy, 0, 0);
    // A copy, since handlers may change the list of children while it is walked.
    const std::vector<Plt_Window*> children = mChildren;
    for (Plt_Window* child : children)
    {
        child->DestroyTree();
    }
}

void Plt_Window::FinishDestroy()
{
    const std::vector<Plt_Window*> children = mChildren;
    for (Plt_Window* child : children)
    {
        child->FinishDestroy();
    }
    // The handle is still valid during this message; it is given up only after the queue and the
    // window system have dropped the window.
    CallWindowProc(kWM_NCDestroy, 0, 0);
    Plt_WindowSystem* system = Plt_WindowSystem::Get();
    system->Queue().ForgetWindow(mHandle);
    system->RemoveWindow(this);
    mHandle = kPlt_NoHWND;
    mChildren.clear();
    mParent = nullptr;
    mOwner = nullptr;
    mOwnDC.reset();
    mUpdate.SetEmpty();
    mVisible.SetEmpty();
    mStyle &= ~kWS_Visible;
    // With the handle gone and this flag cleared, the object is ready for another Create, and a
    // later Destroy returns at once.
    mDestroying = false;
    PostNcDestroy(); // may delete the object: nothing after it
}

void Plt_Window::SetText(std::string_view inText)
{
    const std::string text(inText);
    // Goes through the window procedure, so a subclass can react to or refuse a new text. The text
    // ends at its first zero character, as it travels as a C string.
    CallWindowProc(kWM_SetText, 0, reinterpret_cast<intptr_t>(text.c_str()));
}

Plt_Rect Plt_Window::GetWindowRect() const
{
    const Plt_Point origin = ClientToScreen({0, 0});
    return {origin.x, origin.y, origin.x + mRect.Width(), origin.y + mRect.Height()};
}

Plt_Point Plt_Window::ClientToScreen(Plt_Point inPoint) const
{
    // Each mRect is relative to the parent and the topmost one to the screen. For a child at (10,
    // 5) in a window at (100, 50), the point (3, 4) becomes (113, 59).
    for (const Plt_Window* window = this; window; window = window->mParent)
    {
        inPoint.x += window->mRect.left;
        inPoint.y += window->mRect.top;
    }
    return inPoint;
}

Plt_Point Plt_Window::ScreenToClient(Plt_Point inPoint) const
{
    const Plt_Point origin = ClientToScreen({0, 0});
    return {inPoint.x - origin.x, inPoint.y - origin.y};
}

bool Plt_Window::SetWindowPos(Plt_HWND inInsertAfter, int32_t inX, int32_t inY, int32_t inWidth,
                              int32_t inHeight, uint32_t inFlags)
{
    Plt_WindowSystem* system = System();
    if (!Exists() || !Plt_VERIFY(system->OnWindowThread()))
    {
        return false;
    }
    // The handler gets this structure by address and may change it, so position, size, flags and
    // order are read back from it, not from the arguments.
    Plt_WindowPos position{mHandle, inInsertAfter, inX, inY, inWidth, inHeight, inFlags};
    CallWindowProc(kWM_WindowPosChanging, 0, reinterpret_cast<intptr_t>(&position));
    if (!Exists())
    {
        return false;
    }
    const uint32_t flags = position.flags;
    Plt_Rect rect = mRect;
    if (!(flags & kSWP_NoMove))
    {
        // Offset keeps the size: {10, 20, 110, 70} moved to x 30, y 20 becomes {30, 20, 130, 70}.
        // A negative width or height below counts as 0.
        rect = rect.Offset(position.x - rect.left, position.y - rect.top);
    }
    if (!(flags & kSWP_NoSize))
    {
        rect.right = rect.left + std::max(0, position.cx);
        rect.bottom = rect.top + std::max(0, position.cy);
    }
    const bool sized = rect.Width() != mRect.Width() || rect.Height() != mRect.Height();
    const bool moved = rect.left != mRect.left || rect.top != mRect.top;
    const bool visible = (mStyle & kWS_Visible) != 0;
    const bool show = (flags & kSWP_ShowWindow) && !visible;
    const bool hide = (flags & kSWP_HideWindow) && visible;
    if (show || hide)
    {
        // Sent before the style bit changes, so the handler still finds the old visibility.
        CallWindowProc(kWM_ShowWindow, show ? 1 : 0, 0);
        if (!Exists())
        {
            return false;
        }
        mStyle = show ? (mStyle | kWS_Visible) : (mStyle & ~kWS_Visible);
    }
    if (!(flags & kSWP_NoZOrder))
    {
        system->PlaceInZOrder(this, position.insertAfter);
    }
    mRect = rect;
    // Must precede the redraw, because InvalidateRgn clips to mVisible, which the window system
    // keeps.
    system->LayoutChanged();
    if ((moved || sized) && !(flags & kSWP_NoRedraw))
    {
        RedrawWindow(nullptr, nullptr, kRDW_Invalidate | kRDW_AllChildren);
    }
    if (hide)
    {
        system->HiddenWithFocus(this);
    }
    if (sized)
    {
        // Size, move and the final message are sent with the new rectangle in place. Each is
        // skipped if an earlier handler destroyed the window, yet the answer stays true because
        // the change was made.
        CallWindowProc(kWM_Size, kSIZE_Restored, Plt_MakeLParam(rect.Width(), rect.Height()));
    }
    if (moved && Exists())
    {
        CallWindowProc(kWM_Move, 0, Plt_MakeLParam(rect.left, rect.top));
    }
    if (Exists())
    {
        position.flags = flags;
        CallWindowProc(kWM_WindowPosChanged, 0, reinterpret_cast<intptr_t>(&position));
    }
    return true;
}

bool Plt_Window::MoveWindow(const Plt_Rect& inRect, bool inRepaint)
{
    // kPlt_HWND_Top has no effect here, since kSWP_NoZOrder keeps the window's place.
    return SetWindowPos(kPlt_HWND_Top, inRect.left, inRect.top, inRect.Width(), inRect.Height(),
                        kSWP_NoZOrder | kSWP_NoActivate | (inRepaint ? 0 : kSWP_NoRedraw));
}

bool Plt_Window::ShowWindow(int32_t inCommand)
{
    Plt_WindowSystem* system = System();
    if (!Exists() || !Plt_VERIFY(system->OnWindowThread()))
    {
        return false;
    }
    const bool wasVisible = (mStyle & kWS_Visible) != 0;
    const bool show = inCommand != kSW_Hide;
    // Only a top-level window is activated, and it is brought to the foreground even when it was
    // visible already.
    const bool activate = (inCommand == kSW_Show || inCommand == kSW_ShowNormal) && !mParent &&
                          !(mExStyle & kWS_EX_NoActivate);
    if (show != wasVisible)
    {
        CallWindowProc(kWM_ShowWindow, show ? 1 : 0, 0);
        if (!Exists())
        {
            return wasVisible;
        }
        mStyle = show ? (mStyle | kWS_Visible) : (mStyle & ~kWS_Visible);
        system->LayoutChanged();
        if (!show)
        {
            // Called after the style bit is cleared, so the window already counts as hidden.
            system->HiddenWithFocus(this);
        }
    }
    if (show && activate)
    {
        system->SetForeground(this);
    }
    return wasVisible;
}

bool Plt_Window::IsVisible() const
{
    for (const Plt_Window* window = this; window; window = window->mParent)
    {
        if (!(window->mStyle & kWS_Visible))
        {
            return false;
        }
    }
    return Exists();
}

bool Plt_Window::EnableWindow(bool inEnable)
{
    const bool wasDisabled = !IsEnabled();
    // The state differs from the request when both values are equal: disabled (true) with a
    // request to enable (true), or enabled (false) with a request to disable (false). Otherwise no
    // message is sent. The answer is whether the window was disabled before.
    if (Exists() && wasDisabled == inEnable)
    {
        mStyle = inEnable ? (mStyle & ~kWS_Disabled) : (mStyle | kWS_Disabled);
        CallWindowProc(kWM_Enable, inEnable ? 1 : 0, 0);
    }
    return wasDisabled;
}

Plt_Region Plt_Window::GetVisibleRegion() const
{
    Plt_Region region = mVisible;
    const Plt_Point origin = ClientToScreen({0, 0});
    region.Offset(-origin.x, -origin.y);
    return region;
}

namespace
{
// Copies the pixels of a region (client coordinates) from where they were to where they go, in
// the frame buffer. One rectangle, the usual scroll, is moved row by row in the order that reads
// every row before it is overwritten. The rectangles of a larger region may feed each other in
// any order, so their sources are read out first.
void MoveScrolledPixels(Plt_Bitmap& ioScreen, const Plt_Region& inMoved, Plt_Point inFrom,
                        Plt_Point inTo)
{
    const std::vector<Plt_Rect>& parts = inMoved.Rects();
    if (parts.size() == 1)
    {
        const Plt_Rect& part = parts.front();
        const size_t bytes = static_cast<size_t>(part.Width()) * sizeof(Plt_Pixel);
        // Moving down by 10, row 99 is filled from row 89 first. Starting at the top would
        // overwrite row 10 before row 20 had read it. memmove handles the overlap within a row
        // when the shift is sideways.
        const bool downwards = inTo.y > inFrom.y;
        for (int32_t i = 0; i < part.Height(); ++i)
        {
            const int32_t y = downwards ? part.bottom - 1 - i : part.top + i;
            std::memmove(ioScreen.Row(inTo.y + y) + inTo.x + part.left,
                         ioScreen.Row(inFrom.y + y) + inFrom.x + part.left, bytes);
        }
        return;
    }
    size_t count = 0;
    for (const Plt_Rect& part : parts)
        count += static_cast<size_t>(part.Width()) * part.Height();
    std::vector<Plt_Pixel> sources;
    sources.reserve(count);
    for (const Plt_Rect& part : parts)
        for (int32_t y = part.top; y < part.bottom; ++y)
        {
            const Plt_Pixel* row = ioScreen.Row(inFrom.y + y) + inFrom.x;
            sources.insert(sources.end(), row + part.left, row + part.right);
        }
    // The parts are walked in the same order as when they were read, which keeps this pointer in
    // step with them.
    const Plt_Pixel* next = sources.data();
    for (const Plt_Rect& part : parts)
        for (int32_t y = part.top; y < part.bottom; ++y)
        {
            std::copy_n(next, part.Width(), ioScreen.Row(inTo.y + y) + inTo.x + part.left);
            next += part.Width();
        }
}
} // namespace

void Plt_Window::ScrollWindow(int32_t inDX, int32_t inDY, const Plt_Rect& inRect)
{
    const Plt_Rect area = inRect.Intersect(GetClientRect());
    if (!Exists() || (inDX == 0 && inDY == 0) || area.IsEmpty())
    {
        return;
    }
    Plt_Region seen;
    seen.Combine(GetVisibleRegion(), Plt_Region(area), ePlt_RegionCombine_And);
    // For a fully seen area of rows 0 to 100 scrolled by -10, seen shifts to -10 to 90 and is cut
    // to 0 to 90. Those rows are copied, and rows 90 to 100 are left to be painted.
    Plt_Region moved = seen;
    moved.Offset(inDX, inDY);
    moved.Combine(moved, seen, ePlt_RegionCombine_And);
    // Stale pixels stay stale where they land.
    Plt_Region stale;
    stale.Combine(mUpdate, Plt_Region(area), ePlt_RegionCombine_And);
    stale.Offset(inDX, inDY);
    stale.Combine(stale, Plt_Region(area), ePlt_RegionCombine_And);

    Plt_Bitmap& screen = System()->Display().FrameBuffer();
    const Plt_Point origin = ClientToScreen({0, 0});
    // The region holds destinations, so the source origin is the window's origin minus the shift:
    // with -10, row 0 is read from row 10.
    MoveScrolledPixels(screen, moved, {origin.x - inDX, origin.y - inDY}, origin);
    Plt_Region drawn = moved;
    drawn.Offset(origin.x, origin.y);
    System()->AddDirty(drawn);

    Plt_Region exposed(area);
    exposed.Combine(exposed, moved, ePlt_RegionCombine_Diff);
    // Stale pixels that were copied are added back, since the subtraction above took their new
    // places out.
    exposed.Combine(exposed, stale, ePlt_RegionCombine_Or);
    InvalidateRgn(exposed);
}

void Plt_Window::InvalidateRect(const Plt_Rect* inRect)
{
    InvalidateRgn(Plt_Region(inRect ? *inRect : GetClientRect()));
}

void Plt_Window::InvalidateRgn(const Plt_Region& inRegion)
{
    if (!Exists())
    {
        return;
    }
    // Only what can be seen is painted; what is uncovered later is invalidated then.
    Plt_Region area;
    area.Combine(inRegion, GetVisibleRegion(), ePlt_RegionCombine_And);
    // Nothing visible was touched, so the queue is not signalled.
    if (area.IsEmpty())
    {
        return;
    }
    mUpdate.Combine(mUpdate, area, ePlt_RegionCombine_Or);
    System()->Queue().UpdateSignal();
}

void Plt_Window::ValidateRect(const Plt_Rect* inRect)
{
    if (inRect)
    {
        mUpdate.Combine(mUpdate, Plt_Region(*inRect), ePlt_RegionCombine_Diff);
    }
    else
    {
        mUpdate.SetEmpty();
    }
    if (Plt_WindowSystem* system = System())
    {
        system->Queue().UpdateSignal();
    }
}

void Plt_Window::UpdateWindow()
{
    if (IsVisible() && !mUpdate.IsEmpty())
    {
        // Calls the procedure directly, ahead of anything queued. The handler has to validate,
        // usually by making a Plt_PaintDC, or the region stays pending.
        CallWindowProc(kWM_Paint, 0, 0);
    }
}

bool Plt_Window::RedrawWindow(const Plt_Rect* inRect, const Plt_Region* inRegion, uint32_t inFlags)
{
    if (!Exists())
    {
        return false;
    }
    // A region takes precedence over a rectangle, and with neither the whole client area is meant.
    // If both invalidate and validate are set, invalidate wins.
    Plt_Region area = inRegion ? *inRegion : Plt_Region(inRect ? *inRect : GetClientRect());
    if (inFlags & kRDW_Invalidate)
    {
        InvalidateRgn(area);
    }
    else if (inFlags & kRDW_Validate)
    {
        mUpdate.Combine(mUpdate, area, ePlt_RegionCombine_Diff);
    }
    if (inFlags & kRDW_AllChildren)
    {
        const std::vector<Plt_Window*> children = mChildren;
        for (Plt_Window* child : children)
        {
            Plt_Region childArea = area;
            // Into the child's coordinates: for a child at (20, 30), the area {0, 0, 50, 50}
            // becomes {-20, -30, 30, 20}. InvalidateRgn cuts off what lies outside the child.
            childArea.Offset(-child->mRect.left, -child->mRect.top);
            child->RedrawWindow(nullptr, &childArea, inFlags);
        }
    }
    if ((inFlags & kRDW_UpdateNow) && Exists())
    {
        // The children received the same flags above, so they have painted before this window
        // does.
        UpdateWindow();
    }
    return true;
}

uint32_t Plt_Window::SetTimer(uint32_t inId, uint32_t inMilliseconds)
{
    return Exists() ? System()->Queue().SetTimer(mHandle, inId, inMilliseconds) : 0;
}

bool Plt_Window::KillTimer(uint32_t inId)
{
    return Exists() && System()->Queue().KillTimer(mHandle, inId);
}

Plt_HWND Plt_Window::SetCapture()
{
    return System()->SetCapture(this);
}

bool Plt_Window::ReleaseCapture()
{
    Plt_WindowSystem* system = System();
    if (system)
    {
        // Releases the capture whichever window holds it; the answer is true even when none did.
        system->SetCapture(nullptr);
    }
    return system != nullptr;
}

Plt_Window* Plt_Window::GetCapture()
{
    Plt_WindowSystem* system = System();
    return system ? system->GetCapture() : nullptr;
}

Plt_HWND Plt_Window::SetFocus()
{
    return System()->SetFocus(this);
}

Plt_Window* Plt_Window::GetFocus()
{
    Plt_WindowSystem* system = System();
    return system ? system->GetFocus() : nullptr;
}

bool Plt_Window::SetForegroundWindow()
{
    return System()->SetForeground(this);
}

Plt_Window* Plt_Window::GetForegroundWindow()
{
    Plt_WindowSystem* system = System();
    return system ? system->GetForeground() : nullptr;
}

intptr_t Plt_Window::SendMessage(uint32_t inMessage, uintptr_t inWParam, intptr_t inLParam)
{
    // Goes by handle through the message system, whereas CallWindowProc runs the procedure
    // directly on the calling thread.
    return Plt_SendMessage(mHandle, inMessage, inWParam, inLParam);
}

bool Plt_Window::PostMessage(uint32_t inMessage, uintptr_t inWParam, intptr_t inLParam)
{
    return Exists() && Plt_PostMessage(mHandle, inMessage, inWParam, inLParam);
}

intptr_t Plt_Window::CallWindowProc(uint32_t inMessage, uintptr_t inWParam, intptr_t inLParam)
{
    return WindowProc(inMessage, inWParam, inLParam);
}

intptr_t Plt_Window::WindowProc(uint32_t inMessage, uintptr_t inWParam, intptr_t inLParam)
{
    return DefWindowProc(inMessage, inWParam, inLParam);
}

intptr_t Plt_Window::DefWindowProc(uint32_t inMessage, uintptr_t inWParam, intptr_t inLParam)
{
    switch (inMessage)
    {
    case kWM_Close:
        // The object may be deleted by this call, so no member is touched after it.
        Destroy();
        return 0;
    case kWM_Paint:
    {
        // Making the context empties the update region, and nothing is drawn.
        Plt_PaintDC validate(*this);
        return 0;
    }
    case kWM_SetText:
    {
        const char* text = reinterpret_cast<const char*>(inLParam);
        mText = text ? text : "";
        return 1;
    }
    case kWM_GetText:
    {
        char* buffer = reinterpret_cast<char*>(inLParam);
        if (!buffer || inWParam == 0)
        {
            return 0;
        }
        // One place is kept for the closing zero: "Menu" into a buffer of 4 gives "Men" and the
        // answer 3. kWM_GetTextLength leaves the zero out, so a caller needs that length plus 1.
        const size_t length = std::min<size_t>(mText.size(), inWParam - 1);
        std::memcpy(buffer, mText.data(), length);
        buffer[length] = '\0';
        return static_cast<intptr_t>(length);
    }
    case kWM_GetTextLength:
        return static_cast<intptr_t>(mText.size());
    default:
        // For kWM_Create this lets the creation go on, as only -1 refuses it.
        return 0;
    }
}
