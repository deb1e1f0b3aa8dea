/*
 * Keeps a tree of rectangles in window coordinates and passes drawing, mouse input, visibility and
 * page changes through it. Sub-panes are drawn in list order, so the last one lies on top, and hit
 * tests walk the list backwards to find it first. Clip rectangles are cached per pane and have to
 * be reset when the pane or an ancestor moves or changes size. Capture, hover and the popup wait
 * are static state shared by all panes, which is why the destructor removes the dying pane from
 * each of them.
 */
#include "GUI/Toolkit/Panes/GUI_Pane.h"

#include "GUI/Toolkit/Menus/GUI_PopupMenu.h"
#include "GUI/Toolkit/Page/GUIPage.h"
#include "GUI/Toolkit/Page/GUI_HelpText.h"
#include "GUI/Toolkit/Panes/GUI_DrawLedger.h"
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_String.h"
#include "Platform/GUI/Plt_DC.h"
#include "Platform/GUI/Plt_WindowSystem.h"

#include <algorithm>
#include <cstdio>

// The pane that took the current press, or null. The flag beside it is true for the left button
// and decides which release ends the capture.
GUI_Pane* GUI_Pane::sMouseCapturePane = nullptr;
bool GUI_Pane::sMouseCapturePrimary = false;
GUI_Pane* GUI_Pane::sHoveredPane = nullptr;
// The hovered pane and its ancestors, innermost first. The scratch list is where UpdateHoverChain
// builds the next chain before swapping the two.
std::vector<GUI_Pane*> GUI_Pane::sHoverChain;
std::vector<GUI_Pane*> GUI_Pane::sScratchChain;
// The pane waiting for a menu's answer; HandlePopupAnswer drops answers meant for another pane.
GUI_Pane* GUI_Pane::sPopupPane = nullptr;
GUI_HelpDisplay* GUI_Pane::sHelpDisplay = nullptr;
void (*GUI_Pane::sPopupMenuCloser)() = nullptr;

namespace
{
void Erase(std::vector<GUI_Pane*>& inOutList, GUI_Pane* inPane)
{
    // Does nothing when the pane is not in the list, unlike RemoveSubPane, which reports it.
    inOutList.erase(std::remove(inOutList.begin(), inOutList.end(), inPane), inOutList.end());
}

} // namespace

// ---- Construction and the tree

GUI_Pane::GUI_Pane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize)
    : mOwner(inOwner), mParent(inParent)
{
    // Needs mParent, which the initialiser list has set, because the position counts from the
    // parent's origin.
    SetFrame(inPosition, inSize);
    if (mParent)
    {
        mParent->AddSubPane(this);
    }
}

GUI_Pane::~GUI_Pane()
{
    if (mParent)
    {
        mParent->RemoveSubPane(this);
    }
    // The sub-panes must not touch the list being emptied.
    std::vector<GUI_Pane*> subPanes;
    subPanes.swap(mSubPaneList);
    for (GUI_Pane* subPane : subPanes)
    {
        // A pane owns its sub-panes, so they must be made with new. Without a parent, their
        // destructors skip RemoveSubPane, which would report a pane missing from the emptied list.
        subPane->mParent = nullptr;
        delete subPane;
    }
    if (sMouseCapturePane == this)
    {
        SetMouseCapture(nullptr, false);
    }
    if (sPopupPane == this)
    {
        ClosePopupOf(this);
        sPopupPane = nullptr;
    }
    if (sHoveredPane == this)
    {
        sHoveredPane = nullptr;
    }
    // Both lists hold plain pointers, and after a swap the scratch list still holds the former
    // chain.
    Erase(sHoverChain, this);
    Erase(sScratchChain, this);
    // A timer still running would reach the deleted pane, and its id would stand for a new pane
    // made at the same address, whose own timer would then never be set.
    CGUIPage::ForgetPaneTimer(this);
    // The key-handler part leaves the stack in its own destructor.
}

void GUI_Pane::SetFrame(Plt_Point inPosition, Plt_Size inSize)
{
    // Turns a position relative to the parent into window coordinates: origin (100, 40), position
    // (10, 5) and size 30 x 20 give {110, 45, 140, 65}. A pane without a parent is placed in
    // window coordinates directly.
    const Plt_Point base = mParent ? mParent->GetOrigin() : Plt_Point{};
    mWidth = inSize.cx;
    mHeight = inSize.cy;
    mWindowRect = {base.x + inPosition.x, base.y + inPosition.y, base.x + inPosition.x + inSize.cx,
                   base.y + inPosition.y + inSize.cy};
}

void GUI_Pane::AddSubPane(GUI_Pane* inSubPane)
{
    if (!Cmn_VERIFY(inSubPane))
        return;
    mSubPaneList.push_back(inSubPane);
}

void GUI_Pane::RemoveSubPane(GUI_Pane* inSubPane)
{
    if (!Cmn_VERIFY(inSubPane))
        return;
    const auto it = std::find(mSubPaneList.begin(), mSubPaneList.end(), inSubPane);
    if (it == mSubPaneList.end())
    {
        Cmn_Assert::FailedVerify("iter != mSubPaneList.end()", __FILE__, __LINE__);
        return;
    }
    mSubPaneList.erase(it);
}

void GUI_Pane::BringToFront()
{
    // A pane with a parent is in that parent's list, so the list has a last element here. Only the
    // order changes; the caller has to ask for a repaint.
    if (!mParent || mParent->mSubPaneList.back() == this)
    {
        return;
    }
    Erase(mParent->mSubPaneList, this);
    mParent->mSubPaneList.push_back(this);
}

// ---- Drawing

void GUI_Pane::Draw(const Plt_Rect& inRect, bool inNow)
{
    Plt_DC* dc = GetDC();
    if (!IsVisible(true) || !dc || Cmn_Assert::IsFailing())
    {
        return;
    }
    // The clip rectangle already takes in the ancestors' limits, so nothing outside them is drawn.
    const Plt_Rect area = GetClipRect().Intersect(inRect);
    if (area.IsEmpty())
    {
        return;
    }
    // Lives until the function returns and so spans the sub-panes' drawing too. They are drawn
    // with inNow false.
    CGUIPage::OffscreenCopy scope(mOwner, area, inNow);
    // OnDraw code reads this through GetUpdateRect, in pane coordinates, to paint no more than is
    // needed.
    mUpdateRect = WindowToLocalRect(area);
    if (mClipSubPanes)
    {
        // Clip rectangles are taken relative to the viewport origin. mWindowRect is in window
        // coordinates, so the origin must be at 0, 0 before it is applied.
        dc->SetViewportOrg(0, 0);
        dc->IntersectClipRect(mWindowRect);
    }
    // Sets the pane's local coordinates for OnDraw. The former origin is not put back, so after a
    // sub-pane has been drawn the DC is no longer in this pane's coordinates.
    dc->SetViewportOrg(mWindowRect.left, mWindowRect.top);
    if (dc->RectVisible({0, 0, mWidth, mHeight}))
    {
        {
            // Ends with the inner block, so that what the sub-panes draw is not recorded under
            // this pane.
            const GUI_DrawLedger::DrawingPane drawing(this);
            OnDraw();
        }
        // Walks by index and reads the size again at each step, so a sub-pane added during drawing
        // does not break the loop.
        for (size_t i = 0; i < mSubPaneList.size(); ++i)
        {
            mSubPaneList[i]->Draw(area, false);
        }
    }
    if (mClipSubPanes)
    {
        RestorePageClip();
    }
}

void GUI_Pane::DrawAll()
{
    Draw(mWindowRect, true);
}

void GUI_Pane::ClipToPane()
{
    if (Plt_DC* dc = GetDC())
    {
        // Same order as in Draw: clip in window coordinates, then go back to pane coordinates for
        // the caller's drawing. RestorePageClip undoes the clip.
        dc->SetViewportOrg(0, 0);
        dc->IntersectClipRect(mWindowRect);
        dc->SetViewportOrg(mWindowRect.left, mWindowRect.top);
    }
}

void GUI_Pane::RestorePageClip()
{
    if (Plt_DC* dc = GetDC())
    {
        // Leaves the DC in window coordinates, so a pane that goes on drawing must set its origin
        // again. The owner needs no test, since GetDC gives null without one.
        dc->SetViewportOrg(0, 0);
        dc->SelectClipRgn(&mOwner->GetClipRegion());
    }
}

void GUI_Pane::ClipToUpdateRect()
{
    if (Plt_DC* dc = GetDC())
    {
        // Returns to the page's region first, so this replaces an earlier clip instead of
        // narrowing it further. mUpdateRect is in pane coordinates and therefore is applied after
        // the origin has moved.
        dc->SetViewportOrg(0, 0);
        dc->SelectClipRgn(&mOwner->GetClipRegion());
        dc->SetViewportOrg(mWindowRect.left, mWindowRect.top);
        dc->IntersectClipRect(mUpdateRect);
    }
}

Plt_DC* GUI_Pane::GetDC() const
{
    // Null for a pane without an owner, so users of the DC have to test it.
    return mOwner ? mOwner->GetDrawingDC() : nullptr;
}

void GUI_Pane::InvalidateArea(const Plt_Rect& inRect, bool inNow, bool inOnlyIfVisible)
{
    if ((inOnlyIfVisible && !IsVisible(true)) || !mOwner || !mOwner->Exists())
    {
        return;
    }
    // With inNow the window is asked to repaint before the call returns; otherwise the area waits
    // for the next paint.
    if (inNow)
    {
        mOwner->RedrawWindow(&inRect, nullptr, kRDW_Invalidate | kRDW_UpdateNow);
    }
    else
    {
        mOwner->InvalidateRect(&inRect);
    }
}

void GUI_Pane::Invalidate(bool inNow, bool inOnlyIfVisible)
{
    InvalidateArea(GetClipRect(), inNow, inOnlyIfVisible);
}

void GUI_Pane::Refresh(bool inNow)
{
    if (IsVisible(true))
    {
        InvalidateArea(GetClipRect(), inNow, false);
    }
}

// ---- Geometry

Plt_Point GUI_Pane::GetPosition() const
{
    // The reverse of SetFrame: a left edge at 110 under a parent origin of 100 gives 10.
    const Plt_Point base = mParent ? mParent->GetOrigin() : Plt_Point{};
    return {mWindowRect.left - base.x, mWindowRect.top - base.y};
}

Plt_Point GUI_Pane::GetTopRight() const
{
    const Plt_Point position = GetPosition();
    return {position.x + mWidth, position.y};
}

Plt_Point GUI_Pane::GetBottomLeft() const
{
    const Plt_Point position = GetPosition();
    return {position.x, position.y + mHeight};
}

Plt_Point GUI_Pane::GetBottomRight() const
{
    const Plt_Point position = GetPosition();
    return {position.x + mWidth, position.y + mHeight};
}

Plt_Rect GUI_Pane::GetFrame() const
{
    const Plt_Point position = GetPosition();
    return {position.x, position.y, position.x + mWidth, position.y + mHeight};
}

Plt_Point GUI_Pane::LocalToScreen(Plt_Point inPanePoint) const
{
    const Plt_Point window{inPanePoint.x + mWindowRect.left, inPanePoint.y + mWindowRect.top};
    // Without an owner the point stays in window coordinates.
    return mOwner ? mOwner->ClientToScreen(window) : window;
}

Plt_Point GUI_Pane::ScreenToWindow(Plt_Point inScreenPoint) const
{
    return mOwner ? mOwner->ScreenToClient(inScreenPoint) : inScreenPoint;
}

Plt_Rect GUI_Pane::WindowToLocalRect(const Plt_Rect& inWindowRect) const
{
    return inWindowRect.Offset(-mWindowRect.left, -mWindowRect.top);
}

bool GUI_Pane::ContainsWindowPoint(int32_t inX, int32_t inY) const
{
    return mWindowRect.Contains(inX, inY) && IsVisible(true);
}

bool GUI_Pane::ContainsLocalPoint(int32_t inX, int32_t inY) const
{
    // The far edges are outside: a pane 30 wide holds x from 0 to 29.
    return inX >= 0 && inX < mWidth && inY >= 0 && inY < mHeight && IsVisible(true);
}

bool GUI_Pane::IsPointVisible(int32_t inX, int32_t inY) const
{
    // Stricter than ContainsWindowPoint, which also accepts points where an ancestor cuts the pane
    // off. The cast is needed because GetClipRect may fill its cache.
    return const_cast<GUI_Pane*>(this)->GetClipRect().Contains(inX, inY) && IsVisible(true);
}

const Plt_Rect& GUI_Pane::GetClipRect()
{
    if (mClipCacheValid)
    {
        return mClipRect;
    }
    // Asking the parent fills the ancestors' caches first, so a valid cache here means valid ones
    // above. ResetClipCache relies on this.
    mClipRect = mParent ? mWindowRect.Intersect(mParent->GetClipRect()) : mWindowRect;
    SetClipRectValid();
    return mClipRect;
}

void GUI_Pane::SetClipRectValid()
{
    if (!mClipCacheValid)
    {
        // The flag is set before the hook runs, so a hook that asks for the clip rectangle gets
        // the cached one and does not start over.
        mClipCacheValid = true;
        OnClipRectChanged();
    }
}

void GUI_Pane::ResetClipCache()
{
    // The walk can stop here: while this cache is invalid, those of the sub-panes are invalid too.
    if (!mClipCacheValid)
    {
        return;
    }
    mClipCacheValid = false;
    OnClipRectChanged();
    for (GUI_Pane* subPane : mSubPaneList)
    {
        subPane->ResetClipCache();
    }
}

void GUI_Pane::SetScrollUnits(int32_t inHorizontal, int32_t inVertical)
{
    mHorizontalScrollUnit = inHorizontal;
    mVerticalScrollUnit = inVertical;
}

// ---- Moving and sizing

void GUI_Pane::MoveBy(int32_t inDX, int32_t inDY)
{
    // Sub-panes store window coordinates as well, so the whole subtree is shifted to keep their
    // places relative to this pane. Nothing is repainted.
    mWindowRect = mWindowRect.Offset(inDX, inDY);
    if (mClipCacheValid)
    {
        // Resets this pane alone, because the loop below reaches the sub-panes through their own
        // MoveBy.
        mClipCacheValid = false;
        OnClipRectChanged();
    }
    for (GUI_Pane* subPane : mSubPaneList)
    {
        subPane->MoveBy(inDX, inDY);
    }
}

bool GUI_Pane::MoveTo(int32_t inX, int32_t inY)
{
    // Takes window coordinates, unlike SetPosition, which counts from the parent's origin.
    if (inX == mWindowRect.left && inY == mWindowRect.top)
    {
        return false;
    }
    MoveBy(inX - mWindowRect.left, inY - mWindowRect.top);
    return true;
}

void GUI_Pane::SetPosition(Plt_Point inPosition, bool inInvalidate)
{
    const Plt_Point now = GetPosition();
    MoveBy(inPosition.x - now.x, inPosition.y - now.y);
    if (inInvalidate && mParent && mParent->IsVisible(true))
    {
        // Repainting the parent's visible area covers both the place left and the new one.
        mParent->InvalidateArea(mParent->GetClipRect(), false, false);
    }
}

void GUI_Pane::SetX(int32_t inX, bool inInvalidate)
{
    SetPosition({inX, GetPosition().y}, inInvalidate);
}

void GUI_Pane::SetY(int32_t inY, bool inInvalidate)
{
    SetPosition({GetPosition().x, inY}, inInvalidate);
}

void GUI_Pane::SetSize(int32_t inWidth, int32_t inHeight)
{
    // When both sizes change, the parent hears OnSubPaneResized twice, the first time with the old
    // height still in place.
    if (inWidth != mWidth)
    {
        SetWidth(inWidth);
    }
    if (inHeight != mHeight)
    {
        SetHeight(inHeight);
    }
}

void GUI_Pane::SetHeight(int32_t inHeight)
{
    if (inHeight == mHeight)
    {
        return;
    }
    // The top edge stays fixed. The parent is told last, when the rectangle and the clip cache
    // already fit the new height.
    mHeight = inHeight;
    mWindowRect.bottom = mWindowRect.top + inHeight;
    ResetClipCache();
    if (mParent)
    {
        mParent->OnSubPaneResized(this);
    }
}

void GUI_Pane::SetWidth(int32_t inWidth)
{
    if (inWidth == mWidth)
    {
        return;
    }
    mWidth = inWidth;
    mWindowRect.right = mWindowRect.left + inWidth;
    ResetClipCache();
    if (mParent)
    {
        mParent->OnSubPaneResized(this);
    }
}

void GUI_Pane::ResizeWidth(int32_t inWidth, bool inRedraw)
{
    if (inWidth == mWidth)
    {
        return;
    }
    // The larger of the two areas has to be repainted. Going from 50 to 30, the old area is
    // invalidated before the change; going from 30 to 50, the new one afterwards.
    const bool shrinking = inWidth < mWidth;
    if (inRedraw && shrinking)
    {
        Invalidate(false, true);
    }
    mWidth = inWidth;
    mWindowRect.right = mWindowRect.left + inWidth;
    // The new clip rectangle is needed to invalidate the grown area.
    ResetClipCache();
    if (inRedraw && !shrinking)
    {
        Invalidate(false, true);
    }
    if (mParent)
    {
        mParent->OnSubPaneResized(this);
    }
}

void GUI_Pane::ResizeHeight(int32_t inHeight, bool inRedraw)
{
    if (inHeight == mHeight)
    {
        return;
    }
    // As in ResizeWidth, a shrinking pane must be invalidated while its clip rectangle still
    // covers the rows it gives up.
    const bool shrinking = inHeight < mHeight;
    if (inRedraw && shrinking)
    {
        Invalidate(false, true);
    }
    mHeight = inHeight;
    mWindowRect.bottom = mWindowRect.top + inHeight;
    ResetClipCache();
    if (inRedraw && !shrinking)
    {
        Invalidate(false, true);
    }
    if (mParent)
    {
        mParent->OnSubPaneResized(this);
    }
}

// ---- Visibility

bool GUI_Pane::IsVisible(bool inWithAncestors) const
{
    return mVisible && (!inWithAncestors || !mParent || mParent->IsVisible(true));
}

bool GUI_Pane::SetVisible(bool inVisible, bool inInvalidate)
{
    if (mVisible == inVisible)
    {
        return false;
    }
    mVisible = inVisible;
    // Sub-panes keep their own visible flags and are only notified; IsVisible(true) finds the
    // hidden ancestor by walking up.
    PropagateVisibility(this, inVisible);
    if (inInvalidate)
    {
        // Also when hidden: the area must be drawn again without the pane.
        InvalidateArea(GetClipRect(), false, false);
    }
    return true;
}

void GUI_Pane::PropagateVisibility(GUI_Pane* inChanged, bool inVisible)
{
    // With the flag off, the walk ends here for the whole subtree, so a pane that wants these
    // notices needs it set on all its ancestors. PropagateVisibilityFromAncestors does that.
    if (!mPropagateVisibility)
    {
        return;
    }
    for (GUI_Pane* subPane : mSubPaneList)
    {
        // Passes the pane whose flag changed, which may lie several levels above the sub-pane.
        subPane->OnAncestorVisibilityChanged(inChanged, inVisible);
        subPane->PropagateVisibility(inChanged, inVisible);
    }
}

void GUI_Pane::PropagateVisibilityFromAncestors()
{
    for (GUI_Pane* ancestor = mParent; ancestor; ancestor = ancestor->mParent)
    {
        ancestor->mPropagateVisibility = true;
    }
}

void GUI_Pane::RequestBringIntoView(const Plt_Rect& inRect)
{
    if (mParent)
    {
        // The rectangle goes up unchanged, and the request ends without effect if no ancestor
        // overrides this.
        mParent->RequestBringIntoView(inRect);
    }
}

// ---- Mouse

void GUI_Pane::SetMouseCapture(GUI_Pane* inPane, bool inPrimary)
{
    sMouseCapturePane = inPane;
    sMouseCapturePrimary = inPrimary;
}

void GUI_Pane::CancelMouseCapture(int32_t inValue)
{
    if (sMouseCapturePane)
    {
        // The pane is told while it still holds the capture. CancelCapture alone leaves the
        // capture in place.
        CancelCapture(inValue);
        SetMouseCapture(nullptr, false);
    }
}

void GUI_Pane::CancelCapture(int32_t inValue)
{
    if (sMouseCapturePane)
    {
        sMouseCapturePane->OnCaptureCancelled(inValue);
    }
}

GUI_Pane* GUI_Pane::DispatchLButtonDown(uint32_t inFlags, int32_t inX, int32_t inY,
                                        bool inResetCapture)
{
    return DispatchPress(true, inFlags, inX, inY, inResetCapture);
}

GUI_Pane* GUI_Pane::DispatchRButtonDown(uint32_t inFlags, int32_t inX, int32_t inY,
                                        bool inResetCapture)
{
    return DispatchPress(false, inFlags, inX, inY, inResetCapture);
}

GUI_Pane* GUI_Pane::DispatchPress(bool inLeft, uint32_t inFlags, int32_t inX, int32_t inY,
                                  bool inResetCapture)
{
    // A reset drops an old capture before the search. Without it, a press during a capture is
    // ignored, such as a right press while the left button is held. The recursive calls pass false
    // and get through because no capture is set at that point.
    if (inResetCapture)
    {
        SetMouseCapture(nullptr, false);
    }
    else if (sMouseCapturePane)
    {
        return nullptr;
    }
    // Topmost first. A sub-pane that refuses does not end the search: those below it and then this
    // pane are tried.
    for (size_t i = mSubPaneList.size(); i-- > 0;)
    {
        GUI_Pane* subPane = mSubPaneList[i];
        if (subPane->mWindowRect.Contains(inX, inY) && subPane->IsVisible(true))
        {
            // Through the sub-pane's own dispatch, which a pane may override.
            GUI_Pane* const taker = inLeft ? subPane->DispatchLButtonDown(inFlags, inX, inY, false)
                                           : subPane->DispatchRButtonDown(inFlags, inX, inY, false);
            if (taker)
            {
                return taker;
            }
        }
    }
    if (!ContainsWindowPoint(inX, inY))
    {
        return nullptr;
    }
    GUI_Pane* const oldCapture = sMouseCapturePane;
    const bool oldPrimary = sMouseCapturePrimary;
    // The left button's capture is the primary one.
    SetMouseCapture(this, inLeft);
    // Capture and focus are set before the handler runs, so that it can change them. After a
    // refusal only the capture is put back.
    GUI_KeyHandler::SetFocus(this);
    const Plt_Point local{inX - mWindowRect.left, inY - mWindowRect.top};
    if (inLeft)
    {
        mLastPress = local;
    }
    if (inLeft ? OnLButtonDown(inFlags, local.x, local.y)
               : OnRButtonDown(inFlags, local.x, local.y))
    {
        return this;
    }
    // Needed for the search to go on: with this pane left as the capture, the next candidate's
    // dispatch would return null at once.
    SetMouseCapture(oldCapture, oldPrimary);
    return nullptr;
}

void GUI_Pane::DispatchLButtonUp(uint32_t inFlags, int32_t inX, int32_t inY)
{
    // A release of the other button does not end the capture. The pane still holds it while its
    // handler runs.
    if (sMouseCapturePane && sMouseCapturePrimary)
    {
        CapturedLButtonUp(inFlags, inX, inY);
        SetMouseCapture(nullptr, false);
    }
}

bool GUI_Pane::ShowMenuAtPress(GUI_PopupMenu& inMenu, uint32_t inFlags, int32_t inX, int32_t inY)
{
    inMenu.Show(this, {inX, inY}, 0, 0);
    // Ends the left press with a release made here, if its capture is still held after Show. The
    // dispatch expects window coordinates, so the pane's corner is added back.
    DispatchLButtonUp(inFlags, mWindowRect.left + inX, mWindowRect.top + inY);
    return true;
}

void GUI_Pane::DispatchRButtonUp(uint32_t inFlags, int32_t inX, int32_t inY)
{
    if (sMouseCapturePane && !sMouseCapturePrimary)
    {
        CapturedRButtonUp(inFlags, inX, inY);
        SetMouseCapture(nullptr, false);
    }
}

void GUI_Pane::CapturedLButtonUp(uint32_t inFlags, int32_t inX, int32_t inY)
{
    GUI_Pane* capture = sMouseCapturePane;
    // The mouse may be outside the pane, so the local point can be negative: x = 90 with a left
    // edge of 110 gives -20. Callers make sure that a capture exists.
    capture->OnLButtonUp(inFlags, inX - capture->mWindowRect.left, inY - capture->mWindowRect.top);
}

void GUI_Pane::CapturedRButtonUp(uint32_t inFlags, int32_t inX, int32_t inY)
{
    GUI_Pane* capture = sMouseCapturePane;
    capture->OnRButtonUp(inFlags, inX - capture->mWindowRect.left, inY - capture->mWindowRect.top);
}

void GUI_Pane::CapturedMouseMove(uint32_t inFlags, int32_t inX, int32_t inY)
{
    GUI_Pane* capture = sMouseCapturePane;
    // The last argument tells the pane that it gets the move through its capture and not because
    // the mouse is over it.
    capture->OnMouseMove(inFlags, inX - capture->mWindowRect.left, inY - capture->mWindowRect.top,
                         true);
}

GUI_Pane* GUI_Pane::DispatchDoubleClick(uint32_t inFlags, int32_t inX, int32_t inY)
{
    for (size_t i = mSubPaneList.size(); i-- > 0;)
    {
        GUI_Pane* subPane = mSubPaneList[i];
        if (subPane->mWindowRect.Contains(inX, inY) && subPane->IsVisible(true))
        {
            if (GUI_Pane* taker = subPane->DispatchDoubleClick(inFlags, inX, inY))
            {
                return taker;
            }
        }
    }
    if (!ContainsWindowPoint(inX, inY))
    {
        return nullptr;
    }
    // OnDoubleClick climbs through the parents by itself. That is why this pane is returned even
    // when nobody took the click: a null would make each ancestor's dispatch offer it again.
    if (!OnDoubleClick(inFlags, inX - mWindowRect.left, inY - mWindowRect.top) && mOwner)
    {
        // A double click that no pane takes is a fresh press.
        if (GUI_Pane* root = mOwner->GetRootPane())
        {
            root->DispatchLButtonDown(inFlags, inX, inY, true);
        }
    }
    return this;
}

bool GUI_Pane::OnDoubleClick(uint32_t inFlags, int32_t inX, int32_t inY)
{
    if (!mParent)
    {
        return false;
    }
    // Both corners are in window coordinates, so their difference converts the point: x = 5 in a
    // pane 10 to the right of its parent's edge becomes 15.
    const Plt_Point offset{mWindowRect.left - mParent->mWindowRect.left,
                           mWindowRect.top - mParent->mWindowRect.top};
    return mParent->OnDoubleClick(inFlags, inX + offset.x, inY + offset.y);
}

void GUI_Pane::DispatchMouseMove(uint32_t inFlags, int32_t inX, int32_t inY)
{
    // Hover and help text stay as they are during a capture.
    if (sMouseCapturePane)
    {
        CapturedMouseMove(inFlags, inX, inY);
        return;
    }
    GUI_Pane* target = IsPointVisible(inX, inY) ? FindPaneAt(inFlags, inX, inY) : nullptr;
    if (target != sHoveredPane)
    {
        // The enter and leave hooks run while sHoveredPane still names the former pane. A null
        // target leaves the whole chain.
        UpdateHoverChain(target);
        sHoveredPane = target;
    }
    if (target)
    {
        target->OnMouseMove(inFlags, inX - target->mWindowRect.left, inY - target->mWindowRect.top,
                            false);
    }
}

GUI_Pane* GUI_Pane::FindPaneAt(uint32_t inFlags, int32_t inX, int32_t inY)
{
    for (size_t i = mSubPaneList.size(); i-- > 0;)
    {
        GUI_Pane* subPane = mSubPaneList[i];
        // Uses the clip rectangle, so a part cut off by an ancestor is not hovered. The first hit
        // settles the search, whereas a press can go on to panes beneath.
        if (subPane->GetClipRect().Contains(inX, inY) && subPane->IsVisible(true))
        {
            return subPane->FindPaneAt(inFlags, inX, inY);
        }
    }
    return this;
}

void GUI_Pane::OnMouseEnterSelf()
{
    // Coming back from a sub-pane counts as an ordinary enter unless a pane overrides this.
    OnMouseEnter();
}

void GUI_Pane::UpdateHoverChain(GUI_Pane* inNewHovered)
{
    sScratchChain.clear();
    for (GUI_Pane* pane = inNewHovered; pane; pane = pane->mParent)
    {
        sScratchChain.push_back(pane);
    }
    // The shared ancestors: the common tail of both chains, compared from the outermost end.
    size_t shared = 0;
    // Moving from A to B inside P inside R compares A, P, R with B, P, R and finds 2 shared, so
    // only A is left and only B is entered.
    while (shared < sHoverChain.size() && shared < sScratchChain.size() &&
           sHoverChain[sHoverChain.size() - 1 - shared] ==
               sScratchChain[sScratchChain.size() - 1 - shared])
    {
        ++shared;
    }
    // The panes left, innermost first. The chain may change while they are told, so it is
    // copied first.
    const std::vector<GUI_Pane*> oldChain = sHoverChain;
    for (size_t i = 0; i + shared < oldChain.size(); ++i)
    {
        LeavePane(oldChain[i], true);
    }
    const size_t fresh = sScratchChain.size() - shared;
    if (fresh == 0)
    {
        // Back from a sub-pane into one of its ancestors.
        if (!sScratchChain.empty())
        {
            ShowHelpOf(sScratchChain.front());
            sScratchChain.front()->OnMouseEnterSelf();
        }
    }
    else
    {
        // Outermost first, so that the innermost help text is the one left on display.
        const std::vector<GUI_Pane*> newChain = sScratchChain;
        for (size_t i = fresh; i-- > 0;)
        {
            ShowHelpOf(newChain[i]);
            newChain[i]->OnMouseEnter();
        }
    }
    // The new chain becomes current only after the hooks have run.
    sHoverChain.swap(sScratchChain);
}

void GUI_Pane::LeavePane(GUI_Pane* inPane, bool inTouchHelp)
{
    // A pane without a text put nothing on display, so leaving it must not clear an outer pane's
    // text.
    if (inTouchHelp && sHelpDisplay && inPane->mHelpText && inPane->mHelpText->HasText())
    {
        sHelpDisplay->ClearHelpText();
    }
    inPane->OnMouseLeave();
}

void GUI_Pane::ShowHelpOf(GUI_Pane* inPane)
{
    // A pane without a text leaves the display alone, which keeps the text of the nearest ancestor
    // that has one.
    if (sHelpDisplay && inPane->mHelpText && inPane->mHelpText->HasText())
    {
        sHelpDisplay->ShowHelpText(inPane->mHelpText->GetText());
    }
}

bool GUI_Pane::BeginDrag(Plt_Point inStart, Plt_Point inCurrent)
{
    if (OnBeginDrag(inStart, inCurrent))
    {
        // The button flag is not touched, so the release of the button that began the press still
        // ends the drag.
        sMouseCapturePane = this;
        return true;
    }
    if (!mParent)
    {
        return false;
    }
    // The points are local, so they are shifted into the parent's coordinates before it is asked.
    const int32_t dx = mWindowRect.left - mParent->mWindowRect.left;
    const int32_t dy = mWindowRect.top - mParent->mWindowRect.top;
    return mParent->BeginDrag({inStart.x + dx, inStart.y + dy},
                              {inCurrent.x + dx, inCurrent.y + dy});
}

bool GUI_Pane::BubbleWheel(int32_t inScrollCode, bool inShift, bool inControl)
{
    // Starts at the parent; the pane's own OnWheel is not called here. The first ancestor that
    // answers true ends the walk.
    for (GUI_Pane* ancestor = mParent; ancestor; ancestor = ancestor->mParent)
    {
        if (ancestor->OnWheel(inScrollCode, inShift, inControl))
        {
            return true;
        }
    }
    return false;
}

void GUI_Pane::HideMouseCursor()
{
    if (Plt_WindowSystem* system = Plt_WindowSystem::Get())
    {
        // ShowCursor changes a counter and returns it, and the cursor is hidden below 0. From a
        // count of 1 the calls return 0 and then -1, which ends the loop.
        while (system->ShowCursor(false) >= 0)
        {
        }
    }
}

void GUI_Pane::ShowMouseCursor()
{
    if (Plt_WindowSystem* system = Plt_WindowSystem::Get())
    {
        // Undoes however many hides there were: a count of -2 goes to -1 and then 0.
        while (system->ShowCursor(true) < 0)
        {
        }
    }
}

// ---- Help texts

void GUI_Pane::SetHelpText(const Cmn_String& inText)
{
    if (!mHelpText)
    {
        new GUI_PaneHelpText(*this, Cmn_String()); // installs itself
    }
    // Relies on the new help text having installed itself through SetHelpTextObject; otherwise
    // mHelpText would still be null.
    mHelpText->SetText(inText);
    UpdateHelpDisplay(this);
}

void GUI_Pane::SetHelpTextObject(GUI_HelpText* inHelpText)
{
    // The pane owns the object. Resetting a unique_ptr to the pointer it already holds would
    // delete the text still in use.
    if (mHelpText.get() != inHelpText)
    {
        mHelpText.reset(inHelpText);
    }
}

void GUI_Pane::UpdateHelpDisplay(GUI_Pane* inPane)
{
    if (!sHelpDisplay)
    {
        return;
    }
    // From the hovered pane outwards to the first pane with a text.
    GUI_Pane* holder = nullptr;
    bool passed = false;
    for (GUI_Pane* pane = sHoveredPane; pane; pane = pane->mParent)
    {
        // Notes whether the changed pane lies between the hovered pane and the first one with a
        // text. If it lies further out, or is not hovered, its text is not the one on display and
        // nothing is updated.
        passed = passed || pane == inPane;
        if (pane->mHelpText && pane->mHelpText->HasText())
        {
            holder = pane;
            break;
        }
    }
    if (!passed)
    {
        return;
    }
    if (holder)
    {
        sHelpDisplay->ShowHelpText(holder->mHelpText->GetText());
    }
    else
    {
        // The changed pane may have lost its text with no outer pane to supply another.
        sHelpDisplay->ClearHelpText();
    }
}

void GUI_Pane::RefreshHelpDisplay()
{
    if (!sHelpDisplay)
    {
        return;
    }
    // Same search as in UpdateHelpDisplay, but without asking which pane changed. With nothing
    // hovered the display is cleared.
    for (GUI_Pane* pane = sHoveredPane; pane; pane = pane->mParent)
    {
        if (pane->mHelpText && pane->mHelpText->HasText())
        {
            sHelpDisplay->ShowHelpText(pane->mHelpText->GetText());
            return;
        }
    }
    sHelpDisplay->ClearHelpText();
}

// ---- Popup answers

void GUI_Pane::SetPopupPane(GUI_Pane* inPane)
{
    sPopupPane = inPane;
    // The press that opened the menu must not go on as a drag, so both the panes' capture and the
    // window system's are given up.
    SetMouseCapture(nullptr, false);
    Plt_Window::ReleaseCapture();
}

void GUI_Pane::ClosePopupOf(GUI_Pane*)
{
    // The closer is not told which pane is meant, so callers first check that theirs is the one
    // waiting.
    if (sPopupMenuCloser)
    {
        sPopupMenuCloser();
    }
}

void GUI_Pane::HandlePopupAnswer(GUI_Pane* inPane, Cmn_String* inAnswer)
{
    // The receiver owns the answer: it is freed whether or not it is delivered.
    const std::unique_ptr<Cmn_String> answer(inAnswer);
    // The pointer is only compared up to here. An answer for a pane deleted meanwhile is dropped
    // without touching it, since the destructor cleared sPopupPane.
    if (!inPane || inPane != sPopupPane)
    {
        return;
    }
    if (!answer)
    {
        Cmn_Assert::FailedVerify("inCmd != 0", __FILE__, __LINE__);
        sPopupPane = nullptr;
        return;
    }
    int first = 0;
    int second = 0;
    // The answer "3:7|Name" gives 3 and 7 here and later the text "Name". sscanf counts only the
    // two numbers, so "3:7" passes as well and the bar has to be looked for separately.
    if (std::sscanf(answer->c_str(), "%d:%d|", &first, &second) != 2)
    {
        Cmn_Assert::FailedVerify("::_stscanf(inCmd->c_str(), _T(\"%d:%d|\"), &a, &b) == 2",
                                 __FILE__, __LINE__);
        sPopupPane = nullptr;
        return;
    }
    const int32_t bar = answer->Find('|');
    if (bar < 0)
    {
        Cmn_Assert::FailedVerify("p >= 0", __FILE__, __LINE__);
        sPopupPane = nullptr;
        return;
    }
    // The wait ends before the pane hears the answer, so that it may open the next menu.
    sPopupPane = nullptr;
    // Drops everything up to and including the bar. "3:7|" leaves an empty text and is delivered
    // as numbers alone.
    answer->TrimBegin(bar + 1);
    if (answer->IsEmpty())
    {
        inPane->OnPopupNumber(first, second);
    }
    else
    {
        inPane->OnPopupText(*answer, first, second);
    }
}

// ---- The page's walks

void GUI_Pane::OnPageHidden()
{
    if (WantsKeyFocus())
    {
        GUI_KeyHandler::Remove(this);
    }
}

void GUI_Pane::NotifyPageShown()
{
    // The pane comes before its sub-panes, so a size it takes here is in place when they are told.
    OnPageShown();
    for (size_t i = 0; i < mSubPaneList.size(); ++i)
    {
        mSubPaneList[i]->NotifyPageShown();
    }
}

void GUI_Pane::NotifyPageHidden()
{
    // The hover chain is left when its innermost pane lies on this window; the help display is
    // not touched.
    if (!sHoverChain.empty() && sHoverChain.front()->mOwner == mOwner)
    {
        // The shared chain is emptied before the hooks run, so a hook finds no hover state left,
        // and the walk uses its own copy.
        const std::vector<GUI_Pane*> chain = sHoverChain;
        sHoverChain.clear();
        sHoveredPane = nullptr;
        for (GUI_Pane* pane : chain)
        {
            LeavePane(pane, false);
        }
    }
    PageHiddenWalk();
}

void GUI_Pane::PageHiddenWalk()
{
    // The menu is closed before the pane hears that its page is hidden.
    if (sPopupPane == this)
    {
        ClosePopupOf(this);
    }
    OnPageHidden();
    for (size_t i = 0; i < mSubPaneList.size(); ++i)
    {
        mSubPaneList[i]->PageHiddenWalk();
    }
}
