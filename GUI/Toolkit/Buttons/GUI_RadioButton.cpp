/*
 * Each button asks the shared interface for the group's value whenever its state is needed, so
 * none of them stores whether it is selected. A release writes the button's own value to the
 * interface, and the others show the change at their next draw.
 */
#include "GUI/Toolkit/Buttons/GUI_RadioButton.h"

#include "LSCmn/Cmn_Assert.h"

namespace
{
constexpr int16_t cRadioColumns = 2;
} // namespace

GUI_RadioButton::GUI_RadioButton(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                                 Plt_Size inSize, int32_t inValue,
                                 GUI_RadioControlInterface* inControlInterface, const char* inLabel,
                                 int32_t inBitmapID, int32_t inFlags)
    : GUI_Button(inOwner, inParent, inPosition, inSize, inBitmapID, cRadioColumns, inFlags),
      mValue(inValue), mControlInterface(inControlInterface),
      mLabel(inLabel != nullptr ? inLabel : "")
{
    // A 30-pixel pane with a 20-pixel picture row gives an offset of 5.
    mVerticalOffset = (GetHeight() - GetStateHeight()) / 2;
    Invalidate(false, true);
}

void GUI_RadioButton::SetLabel(const Cmn_String& inLabel)
{
    mLabel = inLabel;
    Invalidate(false, true);
}

bool GUI_RadioButton::IsCurrent()
{
    if (!Cmn_VERIFY(mControlInterface))
        return false;
    return mControlInterface->GetValue() == mValue;
}

void GUI_RadioButton::Select(bool inSet)
{
    if (!Cmn_VERIFY(mControlInterface))
        return;
    if (inSet)
        mControlInterface->SetValue(mValue);
    if (mControlInterface->mRedrawGroup == 0)
        return;
    // The parent is redrawn rather than this button alone, because the button that loses the
    // selection must change its column too.
    if (GUI_Pane* parent = GetParent())
        parent->Invalidate(false, true);
    else
        Update(false);
}

void GUI_RadioButton::SetDisabled(bool inDisabled)
{
    if (!Cmn_VERIFY(mControlInterface))
    {
        GUI_Button::SetDisabled(inDisabled);
        return;
    }
    mControlInterface->SetDisabled(inDisabled);
}

bool GUI_RadioButton::IsDisabled()
{
    // Tested first, so the forced flag holds even while the group is enabled.
    if (mForcedDisabled)
        return true;
    if (!Cmn_VERIFY(mControlInterface))
        return GUI_Button::IsDisabled();
    return mControlInterface->IsDisabled();
}

void GUI_RadioButton::OnDraw()
{
    DrawWithLabel(mLabel, cLabelColour);
}
