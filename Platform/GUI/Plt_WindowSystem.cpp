/*
 * Keeps the tree of windows in z-order and works out from it which part of the screen each window
 * shows, which window a point hits and which one paints next. A change to the order or shape of
 * the windows is followed by LayoutChanged, which rebuilds the visible regions front to back, adds
 * what came into view to each window's update region and wakes the queue. Drawing gathers in a
 * dirty region that Present hands to the display and empties. Focus, capture, foreground and modal
 * windows are held as handles, so ForgetWindowState must clear them when a window goes.
 */
#include "Platform/GUI/Plt_WindowSystem.h"

#include "Platform/GUI/Plt_DC.h"
#include "Platform/GUI/Plt_Edit.h"
#include "Platform/GUI/Plt_Menu.h"
#include "Platform/GUI/Plt_MessageQueue.h"
#include "Platform/GUI/Plt_WindowMessageBox.h"
#include "Platform/Plt_Failure.h"
#include "Platform/Plt_Time.h"

#include <algorithm>
#include <thread>

namespace
{
Plt_WindowSystem* sSystem = nullptr;

uint64_t MonotonicMilliseconds()
{
    // Truncates to whole milliseconds: 1,999,999 ns gives 1.
    return Plt_MonotonicNanoseconds() / 1'000'000;
}

bool IsTopMost(const Plt_Window* inWindow)
{
    return (inWindow->GetExStyle() & kWS_EX_TopMost) != 0;
}
} // namespace

Plt_WindowSystem::Plt_WindowSystem(Plt_Display& inDisplay, Clock inClock)
    : mDisplay(inDisplay), mClock(inClock ? std::move(inClock) : Clock(MonotonicMilliseconds)),
      mThread(std::this_thread::get_id())
{
    Plt_ASSERT(sSystem == nullptr);
    sSystem = this;
    // Must exist before any window or drawing does, because LayoutChanged and AddDirty call it
    // without a null check.
    mQueue = std::make_unique<Plt_MessageQueue>(*this);
    Plt_SetThreadMessageQueue(mQueue->Waitable());
    // The desktop: black where no window stands.
    const Plt_Rect screen = mDisplay.FrameBuffer().Bounds();
    Plt_DC desktop(&mDisplay.FrameBuffer());
    desktop.FillSolidRect(screen, 0);
    mDesktop.SetRect(screen);
    // The whole screen starts dirty, so the first Present shows the black desktop even if no
    // window has drawn.
    mDirty.SetRect(screen);
    mMessageBox = std::make_unique<Plt_WindowMessageBox>(*this);
    Plt_RegisterMenuClass(*this);
    Plt_Edit::RegisterClass(*this);
}

Plt_WindowSystem::~Plt_WindowSystem()
{
    if (mTracker)
    {
        mTracker->Cancel(); // its answer is dropped with the queue
    }
    // Goes before the windows, while the queue and the window lists it may rely on still stand.
    mMessageBox.reset();
    while (!mTopLevel.empty())
    {
        Plt_Window* window = mTopLevel.front();
        window->Destroy();
        // Removing the pointer here guarantees that the list shrinks on every turn, so the loop
        // ends even if Destroy left the window in place.
        std::erase(mTopLevel, window); // in case it could not be destroyed
    }
    Plt_SetThreadMessageQueue({});
    // The queue outlives the windows, since a layout change while they are destroyed still signals
    // it; Get() also keeps answering until the very end.
    mQueue.reset();
    sSystem = nullptr;
}

Plt_WindowSystem* Plt_WindowSystem::Get()
{
    return sSystem;
}

uint64_t Plt_WindowSystem::Now() const
{
    return mClock();
}

bool Plt_WindowSystem::OnWindowThread() const
{
    return std::this_thread::get_id() == mThread;
}

bool Plt_WindowSystem::RegisterClass(const Plt_WindowClass& inClass)
{
    if (inClass.name.empty() || FindClass(inClass.name))
    {
        return false;
    }
    // Each class is a separate heap copy, so pointers handed out by FindClass stay valid when the
    // vector grows.
    mClasses.push_back(std::make_unique<Plt_WindowClass>(inClass));
    return true;
}

const Plt_WindowClass* Plt_WindowSystem::FindClass(std::string_view inName) const
{
    for (const auto& windowClass : mClasses)
    {
        if (windowClass->name == inName)
        {
            return windowClass.get();
        }
    }
    return nullptr;
}

Plt_HWND Plt_WindowSystem::AddWindow(Plt_Window* inWindow)
{
    std::lock_guard<std::mutex> lock(mTableLock);
    // Skips the reserved markers and handles still in use, which matters once the counter wraps:
    // from 0xFFFFFFFE it steps over 0xFFFFFFFF, 0 and 1 and settles on 2 if that is free.
    while (mNextHandle == kPlt_NoHWND || mNextHandle == kPlt_HWND_Bottom ||
           mNextHandle >= kPlt_HWND_NoTopMost || mWindows.contains(mNextHandle))
    {
        ++mNextHandle;
    }
    const Plt_HWND handle = mNextHandle++;
    mWindows[handle] = inWindow;
    return handle;
}

void Plt_WindowSystem::RemoveWindow(Plt_Window* inWindow)
{
    // Needs the window's parent link and handle still intact. The sibling lists are not covered by
    // the table lock, which guards only the handle map.
    std::erase(SiblingList(inWindow), inWindow);
    std::lock_guard<std::mutex> lock(mTableLock);
    mWindows.erase(inWindow->Handle());
}

Plt_Window* Plt_WindowSystem::Lookup(Plt_HWND inWindow) const
{
    std::lock_guard<std::mutex> lock(mTableLock);
    const auto it = mWindows.find(inWindow);
    return it == mWindows.end() ? nullptr : it->second;
}

std::vector<Plt_Window*>& Plt_WindowSystem::SiblingList(Plt_Window* inWindow)
{
    return inWindow->mParent ? inWindow->mParent->mChildren : mTopLevel;
}

void Plt_WindowSystem::PlaceInZOrder(Plt_Window* inWindow, Plt_HWND inInsertAfter)
{
    std::vector<Plt_Window*>& list = SiblingList(inWindow);
    // Taken out first, so the positions computed below refer to a list without the window and it
    // cannot be inserted twice.
    std::erase(list, inWindow);
    const bool topLevel = inWindow->mParent == nullptr;
    // These two markers change the top-most flag before the bands are measured, so the window
    // lands at the top of its new band. For a child they mean no more than the top of its parent's
    // list.
    if (inInsertAfter == kPlt_HWND_TopMost || inInsertAfter == kPlt_HWND_NoTopMost)
    {
        if (topLevel)
        {
            inWindow->mExStyle = inInsertAfter == kPlt_HWND_TopMost
                                     ? (inWindow->mExStyle | kWS_EX_TopMost)
                                     : (inWindow->mExStyle & ~kWS_EX_TopMost);
        }
        inInsertAfter = kPlt_HWND_Top;
    }
    // The band the window belongs in: top-most top-level windows stand above all others.
    const auto bandBegin = [&]
    {
        if (!topLevel || IsTopMost(inWindow))
        {
            return list.begin();
        }
        return std::find_if(list.begin(), list.end(), [](Plt_Window* w) { return !IsTopMost(w); });
    }();
    const auto bandEnd = [&]
    {
        if (!topLevel || !IsTopMost(inWindow))
        {
            return list.end();
        }
        return std::find_if(list.begin(), list.end(), [](Plt_Window* w) { return !IsTopMost(w); });
    }();
    auto where = bandBegin;
    if (inInsertAfter == kPlt_HWND_Bottom)
    {
        where = bandEnd;
    }
    else if (inInsertAfter != kPlt_HWND_Top)
    {
        // The position after the given window is clamped to the band. With top-most T1, T2 above
        // A, B, an ordinary window placed after T1 asks for index 1 and gets 2, right below T2. If
        // the given window is not in this list, the top of the band stands.
        auto after = std::find(list.begin(), list.end(), Plt_Window::FromHandle(inInsertAfter));
        if (after != list.end())
        {
            where = std::clamp(after + 1, bandBegin, bandEnd);
        }
    }
    list.insert(where, inWindow);
    if (topLevel)
    {
        RaiseOwned(inWindow);
    }
}

// Requires the owner to be in the top-level list already, as the scan starts one past it. With A
// owning D1 and D2, the order A, D1, B, D2 becomes D1, D2, A, B.
void Plt_WindowSystem::RaiseOwned(Plt_Window* inOwner)
{
    // Windows owned by it that stand below it in its band move right above it, in their order.
    auto owner = std::find(mTopLevel.begin(), mTopLevel.end(), inOwner);
    std::vector<Plt_Window*> below;
    for (auto it = owner + 1; it != mTopLevel.end(); ++it)
    {
        if ((*it)->mOwner == inOwner && IsTopMost(*it) == IsTopMost(inOwner))
        {
            below.push_back(*it);
        }
    }
    for (Plt_Window* window : below)
    {
        std::erase(mTopLevel, window);
    }
    // The erasures above invalidated the iterator and may have shifted the owner, so it is looked
    // up again.
    owner = std::find(mTopLevel.begin(), mTopLevel.end(), inOwner);
    mTopLevel.insert(owner, below.begin(), below.end());
    // The moved windows may have left windows of their own behind, so each one pulls up its owned
    // windows in turn.
    for (Plt_Window* window : below)
    {
        RaiseOwned(window);
    }
}

// Relies on being called front to back: the covered region holds everything already placed above
// this window. A child over the left half of its parent takes that half, and the parent keeps only
// the right half.
void Plt_WindowSystem::ComputeVisible(Plt_Window* inWindow, const Plt_Rect& inClip,
                                      Plt_Region& inOutCovered)
{
    // Clipping to the parent's already clipped rectangle keeps a child from showing outside any of
    // its ancestors.
    const Plt_Rect rect = inWindow->GetWindowRect().Intersect(inClip);
    // Children first: they cover their parent.
    for (Plt_Window* child : inWindow->mChildren)
    {
        if (child->mStyle & kWS_Visible)
        {
            ComputeVisible(child, rect, inOutCovered);
        }
    }
    inWindow->mVisible.Combine(Plt_Region(rect), inOutCovered, ePlt_RegionCombine_Diff);
    inOutCovered.Combine(inOutCovered, Plt_Region(rect), ePlt_RegionCombine_Or);
}

void Plt_WindowSystem::LayoutChanged()
{
    // The old regions are saved and then emptied for every window, because the walk below skips
    // hidden windows and their children, which must end up showing nothing.
    std::vector<std::pair<Plt_Window*, Plt_Region>> before;
    before.reserve(mWindows.size());
    for (const auto& [handle, window] : mWindows)
    {
        before.emplace_back(window, window->mVisible);
        window->mVisible.SetEmpty();
    }
    const Plt_Region desktopBefore = mDesktop;
    const Plt_Rect screen = mDisplay.FrameBuffer().Bounds();
    Plt_Region covered;
    for (Plt_Window* window : mTopLevel)
    {
        if (window->mStyle & kWS_Visible)
        {
            ComputeVisible(window, screen, covered);
        }
    }
    mDesktop.Combine(Plt_Region(screen), covered, ePlt_RegionCombine_Diff);

    // What a window shows now and did not show before must be painted.
    for (auto& [window, visibleBefore] : before)
    {
        Plt_Region uncovered;
        uncovered.Combine(window->mVisible, visibleBefore, ePlt_RegionCombine_Diff);
        if (!uncovered.IsEmpty())
        {
            const Plt_Point origin = window->ClientToScreen({0, 0});
            // Visible regions are in screen coordinates, update regions in client ones. With the
            // client origin at (100, 50), screen point (120, 60) becomes (20, 10).
            uncovered.Offset(-origin.x, -origin.y);
            window->mUpdate.Combine(window->mUpdate, uncovered, ePlt_RegionCombine_Or);
        }
    }
    Plt_Region desktopUncovered;
    desktopUncovered.Combine(mDesktop, desktopBefore, ePlt_RegionCombine_Diff);
    // The desktop has no window procedure to paint it, so its newly bare part is filled at once,
    // clipped so that no window's pixels are touched.
    if (!desktopUncovered.IsEmpty())
    {
        Plt_DC desktop(&mDisplay.FrameBuffer());
        desktop.SelectClipRgn(&desktopUncovered);
        desktop.FillSolidRect(screen, 0);
        AddDirty(desktopUncovered);
    }
    // Needed even when the desktop did not change, since the update regions above may have given
    // the queue paints to deliver.
    mQueue->UpdateSignal();
}

void Plt_WindowSystem::ForgetWindowState(Plt_Window* inWindow)
{
    const Plt_HWND handle = inWindow->Handle();
    if (mFocus == handle)
    {
        // Cleared before the message goes out, so a handler that asks for the focus no longer
        // finds this window.
        mFocus = kPlt_NoHWND;
        inWindow->CallWindowProc(kWM_KillFocus, 0, 0);
    }
    if (mCapture == handle)
    {
        mCapture = kPlt_NoHWND;
    }
    if (mForeground == handle)
    {
        mForeground = kPlt_NoHWND;
    }
    if (mLastPressWindow == handle)
    {
        mLastPressWindow = kPlt_NoHWND;
    }
    if (mMainWindow == handle)
    {
        mMainWindow = kPlt_NoHWND;
    }
    // Removes every entry of the handle, however often it was pushed, so that a destroyed window
    // cannot go on blocking input.
    std::erase(mModal, handle);
    if (mTracker)
    {
        mTracker->WindowDestroyed(handle);
    }
}

void Plt_WindowSystem::HiddenWithFocus(Plt_Window* inWindow)
{
    // Climbs from the focused window towards the root, so it acts both when the hidden window has
    // the focus and when a descendant does; otherwise the focus stays put.
    for (Plt_Window* window = GetFocus(); window; window = window->mParent)
    {
        if (window == inWindow)
        {
            SetFocus(inWindow->mParent);
            return;
        }
    }
}

bool Plt_WindowSystem::HasPaintPending() const
{
    return NextWindowToPaint() != nullptr;
}

Plt_Window* Plt_WindowSystem::NextWindowToPaint() const
{
    // In z-order, parents before children, so that the order of paints does not depend on the
    // handle table.
    std::vector<Plt_Window*> pending(mTopLevel.begin(), mTopLevel.end());
    for (size_t i = 0; i < pending.size(); ++i)
    {
        Plt_Window* window = pending[i];
        // A hidden window's children are never queued, so its whole subtree waits until it is
        // shown.
        if (!(window->mStyle & kWS_Visible))
        {
            continue;
        }
        if (!window->mUpdate.IsEmpty())
        {
            return window;
        }
        // Appending makes the walk breadth first: every top-level window is tried before any
        // child. The loop uses an index because this insertion may reallocate the vector.
        pending.insert(pending.end(), window->mChildren.begin(), window->mChildren.end());
    }
    return nullptr;
}

Plt_Window* Plt_WindowSystem::WindowFromPoint(Plt_Point inScreen) const
{
    const auto hit = [&](Plt_Window* inWindow)
    {
        return (inWindow->mStyle & kWS_Visible) && !(inWindow->mExStyle & kWS_EX_Transparent) &&
               inWindow->GetWindowRect().Contains(inScreen.x, inScreen.y);
    };
    // The first hit in z-order decides; windows below it are not tried, even if none of its
    // children lies under the point.
    for (Plt_Window* window : mTopLevel)
    {
        if (!hit(window))
        {
            continue;
        }
        Plt_Window* found = window;
        for (bool deeper = true; deeper;)
        {
            deeper = false;
            for (Plt_Window* child : found->mChildren)
            {
                if (hit(child))
                {
                    found = child;
                    deeper = true;
                    // Needed because the loop still iterates the former window's children; the
                    // outer loop then starts on those of the new one.
                    break;
                }
            }
        }
        return found;
    }
    return nullptr;
}

Plt_HWND Plt_WindowSystem::SetCapture(Plt_Window* inWindow)
{
    const Plt_HWND before = mCapture;
    const Plt_HWND after = inWindow ? inWindow->Handle() : kPlt_NoHWND;
    if (before == after)
    {
        return before;
    }
    // Stored before the loser is told, so its handler already sees the new capture. Setting the
    // same window again sends nothing.
    mCapture = after;
    if (Plt_Window* lost = Plt_Window::FromHandle(before))
    {
        lost->CallWindowProc(kWM_CaptureChanged, 0, static_cast<intptr_t>(after));
    }
    return before;
}

Plt_HWND Plt_WindowSystem::SetFocus(Plt_Window* inWindow)
{
    const Plt_HWND before = mFocus;
    const Plt_HWND after = inWindow ? inWindow->Handle() : kPlt_NoHWND;
    if (before == after)
    {
        return before;
    }
    mFocus = after;
    if (Plt_Window* lost = Plt_Window::FromHandle(before))
    {
        lost->CallWindowProc(kWM_KillFocus, after, 0);
    }
    // The kill-focus handler may itself have moved the focus; the gain is then not announced, as
    // this window no longer holds it.
    if (mFocus == after)
    {
        if (Plt_Window* gained = Plt_Window::FromHandle(after))
        {
            gained->CallWindowProc(kWM_SetFocus, before, 0);
        }
    }
    return before;
}

bool Plt_WindowSystem::SetForeground(Plt_Window* inWindow)
{
    Plt_Window* top = inWindow ? inWindow->GetTopLevel() : nullptr;
    // A window already destroyed is refused and the foreground stays as it was, while null clears
    // it and succeeds.
    if (top && !top->Exists())
    {
        return false;
    }
    mForeground = top ? top->Handle() : kPlt_NoHWND;
    if (top && (mTopLevel.empty() || mTopLevel.front() != top))
    {
        PlaceInZOrder(top, kPlt_HWND_Top);
        LayoutChanged();
    }
    return true;
}

int16_t Plt_WindowSystem::GetKeyState(uint8_t inVirtualKey) const
{
    // -32768 is 0x8000 as a signed 16-bit value, so callers may test either the high bit or for a
    // negative result.
    return mKeyState[inVirtualKey] ? static_cast<int16_t>(-32768) : 0;
}

bool Plt_WindowSystem::IsKeyDownNow(uint8_t inVirtualKey) const
{
    // Codes 1, 2 and 4 are the left, right and middle mouse buttons, read from the button mask; 3
    // falls in the range but matches none, so it reports up.
    if (inVirtualKey >= 1 && inVirtualKey <= 4)
    {
        const uint32_t buttons = mDisplay.Input().MouseKeys();
        return (inVirtualKey == 1 && (buttons & kMK_LButton)) ||
               (inVirtualKey == 2 && (buttons & kMK_RButton)) ||
               (inVirtualKey == 4 && (buttons & kMK_MButton));
    }
    return mDisplay.Input().IsKeyDown(inVirtualKey);
}

Plt_Point Plt_WindowSystem::GetCursorPos() const
{
    return mDisplay.Input().CursorPosition();
}

void Plt_WindowSystem::SetCursorPos(Plt_Point inScreen)
{
    mDisplay.WarpCursor(inScreen);
}

int32_t Plt_WindowSystem::ShowCursor(bool inShow)
{
    // Calls nest: after two hides the count is -2, and it takes two shows to reach 0 and bring the
    // cursor back.
    mCursorCount += inShow ? 1 : -1;
    mDisplay.SetCursorVisible(mCursorCount >= 0);
    return mCursorCount;
}

EPlt_Cursor Plt_WindowSystem::SetCursor(EPlt_Cursor inCursor)
{
    return mDisplay.SetCursor(inCursor);
}

void Plt_WindowSystem::MessageBeep()
{
    ++mBeeps;
    mDisplay.Beep();
}

void Plt_WindowSystem::PushModal(Plt_Window* inWindow)
{
    mModal.push_back(inWindow->Handle());
}

void Plt_WindowSystem::PopModal(Plt_Window* inWindow)
{
    // Searches from the most recent push, so with A, B, A on the stack popping A leaves A, B. A
    // window that was not pushed is ignored.
    const auto it = std::find(mModal.rbegin(), mModal.rend(), inWindow->Handle());
    if (it != mModal.rend())
    {
        // Erase needs a forward iterator; the base of a reverse iterator points one element past
        // it, hence the step first.
        mModal.erase(std::next(it).base());
    }
}

void Plt_WindowSystem::AddDirty(const Plt_Region& inScreenRegion)
{
    if (inScreenRegion.IsEmpty())
    {
        return;
    }
    mDirty.Combine(mDirty, inScreenRegion, ePlt_RegionCombine_Or);
    mQueue->UpdateSignal();
}

bool Plt_WindowSystem::Present()
{
    if (mDirty.IsEmpty())
    {
        return false;
    }
    // One bounding box is presented, which may take in untouched pixels: 10x10 areas at (0, 0) and
    // (90, 90) give a 100x100 box.
    const Plt_Rect area = mDirty.Box();
    mDirty.SetEmpty();
    mDisplay.Present(area);
    return true;
}
