/*
 * Shows one picture out of a strip, choosing it by a state number that is multiplied by the width
 * of one picture. Update, Refresh and OnDraw all ask GetState and pass the answer to SetState,
 * which stores it and says whether it changed; only a change leads to a repaint request. The
 * handler pane forwards mouse events to an outside object, and the indicator just shows the number
 * its owner stored.
 */
#include "GUI/Toolkit/Panes/GUI_MultiStatePane.h"

#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "GUI/Toolkit/Drawing/GUI_Utilities.h"
#include "LSCmn/Cmn_Assert.h"
#include "Platform/GUI/Plt_DC.h"

namespace
{
// A missing bitmap reads as pictures of 10 x 10.
constexpr int32_t cMissingSize = 10;
constexpr int32_t cIndicatorBitmap = -797;
constexpr int32_t cIndicatorStates = 9;
constexpr int32_t cHandlerPaneStates = 2;
} // namespace

GUI_MultiStatePane::GUI_MultiStatePane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                                       Plt_Size inSize, int32_t inBitmapID, int32_t inNumberStates,
                                       bool inResizeToPicture)
    : GUI_Pane(inOwner, inParent, inPosition, inSize), mNumberStates(1)
{
    // The count must be known before the bitmap is set, because resizing divides the bitmap's
    // width by it. The initial 1 keeps the divisor valid when a bad count is refused.
    SetNumberStates(inNumberStates);
    SetBitmap(inBitmapID, inResizeToPicture, false);
}

void GUI_MultiStatePane::SetBitmap(int32_t inBitmapID, bool inResize, bool inInvalidate)
{
    mBitmap = gBitmapMap.GetBitmap(inBitmapID);
    if (inResize)
        SetSize(GetStateWidth(), GetStateHeight());
    if (inInvalidate)
        Invalidate(false, false);
}

void GUI_MultiStatePane::SetNumberStates(int32_t inNumStates)
{
    if (Cmn_VERIFY(inNumStates > 0))
        mNumberStates = inNumStates;
}

int32_t GUI_MultiStatePane::GetStateWidth() const
{
    if (!Cmn_VERIFY(mBitmap))
        return cMissingSize;
    // Columns left over by the division are not shown: a strip 100 wide with 9 states gives
    // pictures of 11 and leaves 1 column.
    return mBitmap->GetWidth() / mNumberStates;
}

int32_t GUI_MultiStatePane::GetStateHeight() const
{
    if (!Cmn_VERIFY(mBitmap))
        return cMissingSize;
    return mBitmap->GetHeight();
}

void GUI_MultiStatePane::Update(bool inNow)
{
    if (SetState(GetState()))
        Invalidate(inNow, false);
}

bool GUI_MultiStatePane::SetState(int32_t inNewState)
{
    if (inNewState == mState)
        return false;
    // A refused state leaves the last accepted picture in place; with 9 states, 8 is the highest
    // taken.
    if (!Cmn_VERIFY(inNewState >= 0 && inNewState < mNumberStates))
        return false;
    mState = inNewState;
    return true;
}

void GUI_MultiStatePane::Refresh(bool inNow)
{
    Update(inNow);
}

void GUI_MultiStatePane::OnDraw()
{
    Plt_DC* dc = GetDC();
    if (dc == nullptr)
        return;
    // A partial repaint never shows half of an old picture: a changed state outside the part being
    // drawn asks for the whole pane.
    if (SetState(GetState()) && !GUI_Utilities::IsRectInsideClip(GetClipRect(), *dc))
        Invalidate(false, false);
    // Draws the stored state and not GetState's answer, which SetState may have refused.
    DrawState(mState);
}

void GUI_MultiStatePane::DrawState(int32_t inState)
{
    if (!Cmn_VERIFY(mBitmap))
        return;
    Plt_DC* dc = GetDC();
    const int32_t width = GetStateWidth();
    const int32_t height = GetStateHeight();
    // The key-colour copy does not use mConstantAlpha; that value takes effect only in the plain
    // Draw below.
    if (mTransparentColourMode)
    {
        Plt_DC source;
        source.SelectBitmap(const_cast<Plt_Bitmap*>(&mBitmap->GetBitmap()));
        // With pictures 20 wide, state 3 is read from column 60.
        dc->TransparentBlt(0, mVerticalOffset, width, height, source, inState * width, 0, width,
                           height, mKeyColour);
        return;
    }
    mBitmap->Draw(dc, 0, mVerticalOffset, width, height, inState * width, 0, nullptr, false,
                  mConstantAlpha);
}

GUI_IndicatorPane::GUI_IndicatorPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition)
    : GUI_MultiStatePane(inOwner, inParent, inPosition, {}, cIndicatorBitmap, cIndicatorStates,
                         true)
{
}

GUI_HandlerStatePane::GUI_HandlerStatePane(CGUIPage* inOwner, GUI_Pane* inParent,
                                           Plt_Point inPosition, int32_t inBitmapID,
                                           GUI_StateMouseHandler* inHandler)
    : GUI_MultiStatePane(inOwner, inParent, inPosition, {}, inBitmapID, cHandlerPaneStates, true),
      mHandler(inHandler)
{
}

int32_t GUI_HandlerStatePane::GetState()
{
    return mHandler != nullptr ? mHandler->GetState() : 0;
}

bool GUI_HandlerStatePane::OnLButtonDown(uint32_t inFlags, int32_t, int32_t)
{
    if (mHandler != nullptr)
        mHandler->OnLButtonDown(inFlags);
    // Taking the press even without a handler lets the pane keep the mouse capture that
    // DispatchPress gave it, so the release comes here as well.
    return true;
}

bool GUI_HandlerStatePane::OnRButtonDown(uint32_t inFlags, int32_t, int32_t)
{
    // On false, DispatchPress restores the former capture and the press can go to the parent.
    return mHandler != nullptr && mHandler->OnRButtonDown(inFlags);
}

void GUI_HandlerStatePane::OnLButtonUp(uint32_t inFlags, int32_t, int32_t)
{
    if (mHandler != nullptr)
        mHandler->OnLButtonUp(inFlags);
}

void GUI_HandlerStatePane::OnRButtonUp(uint32_t inFlags, int32_t, int32_t)
{
    if (mHandler != nullptr)
        mHandler->OnRButtonUp(inFlags);
}

bool GUI_HandlerStatePane::OnDoubleClick(uint32_t inFlags, int32_t inX, int32_t inY)
{
    if (mHandler == nullptr)
        return GUI_MultiStatePane::OnDoubleClick(inFlags, inX, inY);
    // If the handler answers false, DispatchDoubleClick turns the double click into a new left
    // press from the root pane.
    return mHandler->OnDoubleClick(inFlags);
}
