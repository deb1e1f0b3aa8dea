/*
 * Handles the mouse and picks the picture for bitmap buttons whose behaviour lives in an action
 * object. Mouse messages set the hovered and pressed flags; a press goes to the action at once, a
 * release only after the disabled and pointer tests. Drawing takes the column, by default the
 * action's state, and adds the row that the disabled and hovered flags select. The two-state
 * buttons replace only the column, the text button the drawing. A release still uses the button
 * after the action has run, so the action must not delete its button there.
 */
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"

#include "GUI/Toolkit/Buttons/GUI_ButtonAction.h"
#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "LSCmn/Cmn_Assert.h"
#include "Platform/GUI/Plt_DC.h"
#include "Platform/GUI/Plt_Font.h"
#include "Platform/Plt_Thread.h"

namespace
{
// The pause between the press and the release of a programmatic click.
constexpr uint32_t cClickPause = 50;
constexpr int32_t cTwoStates = 2;
// The label: white Arial, 14 pixels high, centred on one line.
constexpr int32_t cLabelHeight = 14;
constexpr Plt_Colour cLabelColour = 0xFFFFFF;
constexpr uint32_t cLabelFormat =
    cPlt_DT_Center | cPlt_DT_VCenter | cPlt_DT_SingleLine | cPlt_DT_NoPrefix;
} // namespace

// The base gets three rows of pictures, so two states per row make 6. The action learns its owner
// only here, after the base and the fields are set up.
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
    // Only the action held now is deleted; one swapped out through SetAction belongs to the
    // caller.
    delete mAction;
}

void GUI_ActionButton::SetAction(GUI_ButtonAction* inAction)
{
    // Detaching comes before attaching, so setting the same action again still ends with this
    // button as its owner.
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
    // With two states per row, column 1 gives picture 3 when normal (1 + 1 x 2) and 5 when hovered
    // (1 + 2 x 2). The disabled case above adds no row and stays at 1.
    return column + (mHovered ? 2 : 1) * mStatesPerRow;
}

void GUI_ActionButton::Release(bool inHovered)
{
    // Tested again here because the action may have become disabled since the press.
    if (IsDisabled())
        return;
    if (inHovered || FiresOnReleaseOutside())
        OnRelease();
}

bool GUI_ActionButton::OnLButtonDown(uint32_t inFlags, int32_t, int32_t)
{
    if (IsDisabled())
        return true;
    mPressed = true;
    // The pressed picture is drawn before the action runs, so a slow action does not hold it back.
    if (mRedrawOnPress)
        Update(true);
    OnPress(inFlags);
    return true;
}

void GUI_ActionButton::OnLButtonUp(uint32_t, int32_t, int32_t)
{
    // Cleared first, so the action already sees the button as up; the redraw comes last and shows
    // the state the action left.
    mPressed = false;
    Release(mHovered);
    if (mRedrawOnPress)
        Update(true);
}

void GUI_ActionButton::Click(uint32_t inFlags)
{
    if (IsDisabled())
        return;
    const bool hovered = mHovered;
    const bool pressed = mPressed;
    // The two-state columns need pressed and hovered together, so both are forced on for the
    // pressed picture to show wherever the pointer is.
    mPressed = mHovered = mClicking = true;
    if (mRedrawOnPress)
        Update(true);
    OnPress(inFlags);
    Plt_Sleep(cClickPause);
    // The flags from before the click return ahead of the release. With the pointer elsewhere, the
    // release therefore reaches the action only if that action fires on a release outside.
    mHovered = hovered;
    mPressed = pressed;
    mClicking = false;
    Release(mHovered);
    if (mRedrawOnPress)
        Update(true);
}

void GUI_ActionButton::SetHovered(bool inHovered)
{
    // Moves arrive in quick succession; only a real change is worth a repaint.
    if (inHovered == mHovered)
        return;
    mHovered = inHovered;
    Invalidate(false, false);
}

void GUI_ActionButton::OnMouseMove(uint32_t, int32_t inX, int32_t inY, bool inCaptured)
{
    // Without capture a move counts as over the button. With capture, moves from outside arrive
    // too, so the point itself must be tested.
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
    // Drops a press left from before the page was shown, so a two-state button does not come up in
    // column 1.
    mPressed = false;
}

GUI_TwoStateActionButton::GUI_TwoStateActionButton(CGUIPage* inOwner, GUI_Pane* inParent,
                                                   Plt_Point inPosition, int32_t inBitmapID,
                                                   GUI_ButtonAction* inAction)
    : GUI_ActionButton(inOwner, inParent, inPosition, inBitmapID, inAction, cTwoStates, true)
{
}

int32_t GUI_TwoStateActionButton::GetColumn()
{
    // Dragging off a held button returns it to column 0, and dragging back on restores column 1.
    return IsPressed() && IsHovered() ? 1 : 0;
}

GUI_TextButton::GUI_TextButton(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                               int32_t inBitmapID, GUI_ButtonAction* inAction,
                               int32_t inStatesPerRow, bool inRedrawOnPress, int32_t inLeftCap,
                               int32_t inRightCap)
    : GUI_ActionButton(inOwner, inParent, inPosition, inBitmapID, inAction, inStatesPerRow,
                       inRedrawOnPress),
      mLeftCap(inLeftCap), mRightCap(inRightCap)
{
    mFont.Create(cLabelHeight, "Arial", false, 0);
}

// Measures in the label font, or in the default font if that one is missing; with neither, the
// text counts as 0 wide. Caps of 6 and 6 with a text of 50 answer 62.
int32_t GUI_TextButton::SetLabel(const Cmn_String& inLabel)
{
    mLabel = inLabel;
    const Plt_Font* font = mFont.Get() != nullptr ? mFont.Get() : Plt_Font::Default();
    const int32_t textWidth = font != nullptr ? font->TextWidth(mLabel.c_str()) : 0;
    return mLeftCap + mRightCap + textWidth;
}

void GUI_TextButton::OnDraw()
{
    Plt_DC* dc = GetDC();
    if (dc == nullptr || !Cmn_VERIFY(mBitmap))
        return;
    SetState(GetState());
    const int32_t pictureWidth = GetStateWidth();
    const int32_t pictureHeight = GetStateHeight();
    // The pictures lie side by side, so state 3 of a 40 pixel wide picture starts at x = 120.
    const int32_t x0 = GetCurrentState() * pictureWidth;
    mBitmap->Draw(dc, 0, mVerticalOffset, mLeftCap, pictureHeight, x0, 0);
    mBitmap->Draw(dc, GetWidth() - mRightCap, mVerticalOffset, mRightCap, pictureHeight,
                  x0 + pictureWidth - mRightCap, 0);
    // With a picture 40 wide, caps of 6 and a button 100 wide, the 28 source pixels between the
    // caps stretch over 88. The button must be at least as wide as both caps together, or this
    // width turns negative.
    mBitmap->DrawStretched(dc, mLeftCap, mVerticalOffset, GetWidth() - mLeftCap - mRightCap,
                           pictureHeight, x0 + mLeftCap, 0, pictureWidth - mLeftCap - mRightCap,
                           pictureHeight);
    if (mLabel.GetLength() == 0)
        return;
    dc->SelectFont(mFont.Get());
    dc->SetBkMode(ePlt_BkMode_Transparent);
    dc->SetTextColor(cLabelColour);
    Plt_Rect all{0, 0, GetWidth(), GetHeight()};
    dc->DrawText(mLabel.c_str(), all, cLabelFormat);
}

GUI_MomentaryTextButton::GUI_MomentaryTextButton(CGUIPage* inOwner, GUI_Pane* inParent,
                                                 Plt_Point inPosition, int32_t inBitmapID,
                                                 GUI_ButtonAction* inAction, int32_t inLeftCap,
                                                 int32_t inRightCap)
    : GUI_TextButton(inOwner, inParent, inPosition, inBitmapID, inAction, cTwoStates, true,
                     inLeftCap, inRightCap)
{
}

int32_t GUI_MomentaryTextButton::GetColumn()
{
    return IsPressed() && IsHovered() ? 1 : 0;
}
