/*
 * Keeps the pressed, hovered, disabled and selected flags of bitmap buttons and turns them into a
 * picture number. The behaviour flags given at construction fix both the number of pictures and
 * the way GetState counts through them, so the two calculations must change together. The base
 * handles the mouse and calls OnPress and OnRelease, where derived buttons do their work. The
 * check box and the latching buttons keep no copy of their value: they read it from its source
 * whenever a column is needed.
 */
#include "GUI/Toolkit/Buttons/GUI_Button.h"

#include "GUI/Toolkit/Drawing/GUI_FontStrip.h"
#include "GUI/Toolkit/Drawing/GUI_Utilities.h"
#include "LSCmn/Cmn_Assert.h"
#include "Platform/GUI/Plt_DC.h"

namespace
{
constexpr int16_t cTwoColumns = 2;
// Redraw on press is left out: these columns follow the value, not the press.
constexpr int32_t cCheckboxFlags = GUI_Button::cFlag_DisabledRow | GUI_Button::cFlag_HoverRow;
// The label starts this far right of the box.
constexpr int32_t cStateLabelGap = 4;
constexpr uint32_t cStateLabelFormat = cPlt_DT_SingleLine | cPlt_DT_VCenter | cPlt_DT_NoPrefix;

// Counts the pictures in the strip. Two states per row with the disabled and hover rows make 2 x 3
// = 6, and the selected half doubles that to 12. Doubling must follow the row additions, since the
// second half repeats all the rows.
int32_t ButtonStates(int16_t inStatesPerRow, int32_t inFlags)
{
    int32_t rows = 1;
    if (inFlags & GUI_Button::cFlag_DisabledRow)
        ++rows;
    if (inFlags & GUI_Button::cFlag_HoverRow)
        ++rows;
    if (inFlags & GUI_Button::cFlag_SelectedHalf)
        rows *= 2;
    return inStatesPerRow * rows;
}
} // namespace

GUI_Button::GUI_Button(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize,
                       int32_t inBitmapID, int16_t inStatesPerRow, int32_t inFlags)
    : GUI_MultiStatePane(inOwner, inParent, inPosition, inSize, inBitmapID,
                         ButtonStates(inStatesPerRow, inFlags), false),
      mFlags(inFlags), mStatesPerRow(inStatesPerRow)
{
}

int32_t GUI_Button::GetState()
{
    int32_t state = GetColumn();
    const bool hoverRow = (mFlags & cFlag_HoverRow) != 0 && mHovered;
    if (mFlags & cFlag_DisabledRow)
    {
        // A disabled row pushes the normal row to 1 and the hover row to 2; without it they are 0
        // and 1.
        if (!IsDisabled())
            state += mStatesPerRow * (hoverRow ? 2 : 1);
    }
    else if (hoverRow)
        state += mStatesPerRow;
    // With 12 pictures, an enabled, hovered and selected button in column 1 shows 1 + 2 x 2 + 6 =
    // 11, the last one.
    if ((mFlags & cFlag_SelectedHalf) && IsSelected())
        state += mNumberStates / 2;
    return state;
}

bool GUI_Button::OnLButtonDown(uint32_t inFlags, int32_t, int32_t)
{
    // Set even on a disabled button, so a derived GetColumn that uses it has to test the disabled
    // flag itself.
    mPressed = true;
    if (HonoursDisabled())
        return true;
    if (mFlags & cFlag_RedrawOnPress)
        Update(true);
    OnPress(inFlags);
    return true;
}

void GUI_Button::OnLButtonUp(uint32_t, int32_t, int32_t)
{
    mPressed = false;
    if (HonoursDisabled())
        return;
    // The work runs before the redraw, so the new picture shows its result.
    if (mHovered)
        OnRelease();
    if (mFlags & cFlag_RedrawOnPress)
        Update(true);
}

// Tests neither the pointer nor the disabled flag; a caller that cares about either must check
// before calling.
void GUI_Button::ReleaseAnywhere()
{
    mPressed = false;
    OnRelease();
    if (mFlags & cFlag_RedrawOnPress)
        Update(true);
}

void GUI_Button::SetHovered(bool inHovered)
{
    if (inHovered == mHovered)
        return;
    mHovered = inHovered;
    Invalidate(false, false);
}

void GUI_Button::OnMouseMove(uint32_t, int32_t inX, int32_t inY, bool inCaptured)
{
    SetHovered(!inCaptured || ContainsLocalPoint(inX, inY));
}

void GUI_Button::OnMouseEnter()
{
    SetHovered(true);
}

void GUI_Button::OnMouseLeave()
{
    SetHovered(false);
}

void GUI_Button::OnPageShown()
{
    // Both flags are reset without a redraw, so a press or hover from an earlier showing does not
    // carry over.
    mPressed = false;
    mHovered = false;
}

void GUI_Button::DrawWithLabel(const Cmn_String& inLabel, Plt_Colour inColour)
{
    GUI_MultiStatePane::OnDraw();
    if (inLabel.GetLength() == 0)
        return;
    Plt_DC* dc = GetDC();
    if (dc == nullptr)
        return;
    dc->SetTextColor(inColour);
    dc->SetBkMode(ePlt_BkMode_Transparent);
    // The text area begins after one picture and the gap: a box 16 wide puts the label at x = 20.
    // It spans the full pane height, which centres the text.
    gGUI_FontStrip1125.Draw(dc, inLabel.c_str(),
                            {GetStateWidth() + cStateLabelGap, 0, GetWidth(), GetHeight()},
                            cStateLabelFormat);
}

// The redraw flag is forced on because the column depends on the press itself.
GUI_PushButton::GUI_PushButton(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                               Plt_Size inSize, int32_t inBitmapID, int32_t inFlags)
    : GUI_Button(inOwner, inParent, inPosition, inSize, inBitmapID, cTwoColumns,
                 inFlags | cFlag_RedrawOnPress)
{
}

int16_t GUI_PushButton::GetColumn()
{
    if (HonoursDisabled())
        return 0;
    // The pointer is not considered: the button stays in column 1 while held, even when dragged
    // off.
    return IsPressed() ? 1 : 0;
}

GUI_CheckboxButton::GUI_CheckboxButton(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                                       Plt_Size inSize,
                                       GUI_CheckboxControlInterface* inControlInterface,
                                       const char* inLabel, int32_t inBitmapID)
    : GUI_Button(inOwner, inParent, inPosition, inSize, inBitmapID, cTwoColumns, cCheckboxFlags),
      mControlInterface(inControlInterface), mLabel(inLabel != nullptr ? inLabel : "")
{
    // A pane 20 high with a picture 14 high moves the box down by 3.
    mVerticalOffset = (GetHeight() - GetStateHeight()) / 2;
}

void GUI_CheckboxButton::SetLabel(const Cmn_String& inLabel)
{
    mLabel = inLabel;
    Invalidate(false, false);
}

bool GUI_CheckboxButton::GetValue()
{
    if (!Cmn_VERIFY(mControlInterface))
        return false;
    return mControlInterface->GetValue();
}

void GUI_CheckboxButton::SetValue(bool inValue)
{
    if (!Cmn_VERIFY(mControlInterface))
        return;
    mControlInterface->SetValue(inValue);
    // With zero here, showing the new value is left to whoever implements the interface.
    if (mControlInterface->mRedrawAfterSet == 0)
        return;
    // The parent is repainted rather than the box alone, so what it draws around the box is
    // refreshed too.
    if (GUI_Pane* parent = GetParent())
        parent->Invalidate(false, false);
    else
        Update(false);
}

void GUI_CheckboxButton::OnDraw()
{
    DrawWithLabel(mLabel, cLabelColour);
}

GUI_LatchingButton::GUI_LatchingButton(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                                       Plt_Size inSize, int32_t inBitmapID, bool inMomentary,
                                       int32_t inFlags)
    : GUI_Button(inOwner, inParent, inPosition, inSize, inBitmapID, cTwoColumns, inFlags),
      mMomentary(inMomentary)
{
}

void GUI_LatchingButton::OnPress(uint32_t)
{
    const bool old = GetValue();
    if (mMomentary)
        mPressTime = GUI_Utilities::GetTimeInMilliseconds();
    // Taken from the value before the change, so the release can tell switching on from switching
    // off.
    mTurnedOnByThisPress = !old;
    SetValue(!old);
}

void GUI_LatchingButton::OnRelease()
{
    // Exactly 1000 ms is not enough: a press at 5000 released at 6000 stays on, at 6001 it goes
    // off. The base calls this only with the pointer over the button, so a press dragged off
    // leaves the value on.
    if (mMomentary && mTurnedOnByThisPress &&
        GUI_Utilities::GetTimeInMilliseconds() > mPressTime + cMomentaryHold)
        SetValue(false);
}

// The flags ask for no redraw on press, so the new picture comes from the observer when the
// setting changes.
GUI_SettingLatchingButton::GUI_SettingLatchingButton(CGUIPage* inOwner, GUI_Pane* inParent,
                                                     Plt_Point inPosition, Plt_Size inSize,
                                                     GUI_SettingValue<bool>* inSetting)
    : GUI_LatchingButton(inOwner, inParent, inPosition, inSize, cBitmap, false, cCheckboxFlags),
      mSetting(inSetting), mObserver(inSetting, [this] { Update(false); })
{
}

void GUI_SettingLatchingButton::SetValue(bool inValue)
{
    if (Cmn_VERIFY(mSetting))
        mSetting->Set(!inValue);
}

bool GUI_SettingLatchingButton::GetValue()
{
    // Without a setting the check fails and the button reads as off.
    return Cmn_VERIFY(mSetting) && !mSetting->Get();
}
