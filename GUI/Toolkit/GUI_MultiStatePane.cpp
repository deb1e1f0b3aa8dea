/*
 * Shows one picture out of a row of equally wide ones, and builds on that a button driven by an
 * action object. Update and OnDraw take the wanted picture from GetState, let SetState check and
 * store it, and DrawState copies it from the bitmap. The button's mouse handlers keep the pressed
 * and hovered flags, pass presses and releases to the action and ask for repaints. The button owns
 * its current action and deletes it on destruction.
 */
#include "GUI/Toolkit/GUI_MultiStatePane.h"

#include "GUI/Toolkit/GUI_BitmapMap.h"
#include "GUI/Toolkit/GUI_ButtonAction.h"
#include "GUI/Toolkit/GUI_Utilities.h"
#include "LSCmn/Cmn_Assert.h"
#include "Platform/GUI/Plt_DC.h"
#include "Platform/Plt_Thread.h"

namespace
{
// A missing bitmap reads as pictures of 10 x 10.
constexpr int32_t cMissingSize = 10;
// The pause between the press and the release of a programmatic click.
constexpr uint32_t cClickPause = 50;
} // namespace

GUI_MultiStatePane::GUI_MultiStatePane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                                       Plt_Size inSize, int32_t inBitmapID, int32_t inNumberStates,
                                       bool inResizeToPicture)
    : GUI_Pane(inOwner, inParent, inPosition, inSize), mNumberStates(1)
{
    // Must precede SetBitmap, which may size the pane by dividing the bitmap by this count. The
    // initial 1 stays if the count is refused, so there is no division by zero.
    SetNumberStates(inNumberStates);
    SetBitmap(inBitmapID, inResizeToPicture, false);
}

void GUI_MultiStatePane::SetBitmap(int32_t inBitmapID, bool inResize, bool inInvalidate)
{
    mBitmap = gBitmapMap.GetBitmap(inBitmapID);
    // Uses the bitmap just assigned, so the order of the two steps matters.
    if (inResize)
        SetSize(GetStateWidth(), GetStateHeight());
    if (inInvalidate)
        Invalidate(false, false);
}

void GUI_MultiStatePane::SetNumberStates(int32_t inNumStates)
{
    // A count of zero or less is refused and the old one kept, as GetStateWidth divides by it.
    if (Cmn_VERIFY(inNumStates > 0))
        mNumberStates = inNumStates;
}

int32_t GUI_MultiStatePane::GetStateWidth() const
{
    if (!Cmn_VERIFY(mBitmap))
        return cMissingSize;
    // Rounds down: a bitmap 100 wide with 3 states gives pictures of 33, and the last pixel column
    // is not shown.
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
    // Repaints only when the picture really changes, so it can be called often at little cost.
    if (SetState(GetState()))
        Invalidate(inNow, false);
}

// True only when a different, valid state was stored. A state out of range is refused and the
// picture shown so far stays.
bool GUI_MultiStatePane::SetState(int32_t inNewState)
{
    if (inNewState == mState)
        return false;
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
    DrawState(mState);
}

// Needs a current device context; OnDraw returns before this call when there is none.
void GUI_MultiStatePane::DrawState(int32_t inState)
{
    if (!Cmn_VERIFY(mBitmap))
        return;
    Plt_DC* dc = GetDC();
    const int32_t width = GetStateWidth();
    const int32_t height = GetStateHeight();
    if (mTransparentColourMode)
    {
        Plt_DC source;
        source.SelectBitmap(const_cast<Plt_Bitmap*>(&mBitmap->GetBitmap()));
        // Pictures lie side by side, so state 2 of pictures 40 wide is copied from x = 80.
        dc->TransparentBlt(0, mVerticalOffset, width, height, source, inState * width, 0, width,
                           height, mKeyColour);
        return;
    }
    mBitmap->Draw(dc, 0, mVerticalOffset, width, height, inState * width, 0, nullptr, false,
                  mConstantAlpha);
}

// The bitmap holds three groups of inStatesPerRow pictures: disabled, normal and hovered. The pane
// starts with an empty size and takes that of one picture.
GUI_ActionButton::GUI_ActionButton(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                                   int32_t inBitmapID, GUI_ButtonAction* inAction,
                                   int32_t inStatesPerRow, bool inRedrawOnPress)
    : GUI_MultiStatePane(inOwner, inParent, inPosition, {}, inBitmapID, inStatesPerRow * 3, true),
      mRedrawOnPress(inRedrawOnPress), mStatesPerRow(inStatesPerRow), mAction(inAction)
{
    if (mAction != nullptr)
        mAction->SetOwner(this);
}

GUI_ActionButton::~GUI_ActionButton()
{
    delete mAction;
}

void GUI_ActionButton::SetAction(GUI_ButtonAction* inAction)
{
    // The former action is detached but not deleted; from now on the destructor deletes only the
    // new one.
    if (mAction != nullptr)
        mAction->SetOwner(nullptr);
    mAction = inAction;
    if (mAction != nullptr)
        mAction->SetOwner(this);
}

bool GUI_ActionButton::FiresOnReleaseOutside()
{
    return mAction != nullptr && mAction->FiresOnReleaseOutside();
}

bool GUI_ActionButton::IsDisabled()
{
    // A button without an action counts as disabled, so the handlers below ignore presses on it.
    return mAction == nullptr || mAction->IsDisabled();
}

void GUI_ActionButton::OnPress(uint32_t inFlags)
{
    if (mAction != nullptr)
        mAction->OnPress(inFlags);
}

void GUI_ActionButton::OnRelease()
{
    if (mAction != nullptr)
        mAction->OnRelease();
}

int32_t GUI_ActionButton::GetColumn()
{
    return mAction != nullptr ? mAction->GetState() : 0;
}

int32_t GUI_ActionButton::GetState()
{
    const int32_t column = GetColumn();
    if (IsDisabled())
        return column;
    // With 2 states per row and action state 1, the result is 1 when disabled, 3 normally and 5
    // when hovered. The pressed flag does not affect the choice.
    return column + (mHovered ? 2 : 1) * mStatesPerRow;
}

void GUI_ActionButton::Release(bool inHovered)
{
    // Tested again here because the press itself may have disabled the action.
    if (IsDisabled())
        return;
    if (inHovered || FiresOnReleaseOutside())
        OnRelease();
}

bool GUI_ActionButton::OnLButtonDown(uint32_t inFlags, int32_t, int32_t)
{
    // A disabled button gives the same answer as an enabled one, but is not marked pressed and its
    // action hears nothing.
    if (IsDisabled())
        return true;
    mPressed = true;
    if (mRedrawOnPress)
        Update(true);
    OnPress(inFlags);
    return true;
}

void GUI_ActionButton::OnLButtonUp(uint32_t, int32_t, int32_t)
{
    // Cleared before the action runs, so that it finds the button up. The update comes afterwards
    // to pick up any state the action changed.
    mPressed = false;
    Release(mHovered);
    if (mRedrawOnPress)
        Update(true);
}

void GUI_ActionButton::Click(uint32_t inFlags)
{
    if (IsDisabled())
        return;
    // The click pretends that the pointer is over the button; the real flags are put back after
    // the pause so that it does not stay lit.
    const bool hovered = mHovered;
    const bool pressed = mPressed;
    mPressed = mHovered = mClicking = true;
    if (mRedrawOnPress)
        Update(true);
    OnPress(inFlags);
    // Blocks the calling thread, so the pressed look must already have been drawn by the update
    // above.
    Plt_Sleep(cClickPause);
    mHovered = hovered;
    mPressed = pressed;
    mClicking = false;
    Release(mHovered);
    if (mRedrawOnPress)
        Update(true);
}

void GUI_ActionButton::SetHovered(bool inHovered)
{
    // Mouse moves arrive in quick succession, and without this test each would cause a repaint.
    if (inHovered == mHovered)
        return;
    mHovered = inHovered;
    Invalidate(false, false);
}

void GUI_ActionButton::OnMouseMove(uint32_t, int32_t inX, int32_t inY, bool inCaptured)
{
    // While the mouse is captured, moves outside the pane arrive too, so the point decides;
    // without capture a move means that the pointer is over the pane.
    SetHovered(!inCaptured || ContainsLocalPoint(inX, inY));
}

void GUI_ActionButton::OnMouseEnter()
{
    SetHovered(true);
}

void GUI_ActionButton::OnMouseLeave()
{
    SetHovered(false);
}

bool GUI_ActionButton::OnDoubleClick(uint32_t, int32_t, int32_t)
{
    return mAction != nullptr && mAction->OnDoubleClick();
}

void GUI_ActionButton::OnPopupText(const Cmn_String& inText, int32_t inFirst, int32_t inSecond)
{
    if (mAction != nullptr)
        mAction->OnPopupResult(inText, inFirst, inSecond);
}

void GUI_ActionButton::OnPageShown()
{
    // Drops a press left from before without calling Release, so the action gets no OnRelease for
    // it.
    mPressed = false;
}
