/*
 * Lets the tempo be edited in either unit while the stored value stays a scaled tempo. Each
 * override asks IsInMilliseconds at the moment of use: typed numbers are then converted, and
 * vertical wheel turns and drags reversed, because the two units run in opposite directions.
 */
#include "GUI/Client/GUI_TapTempoTextEntry.h"

#include "GUI/Toolkit/Page/GUI_KeyHandler.h"
#include "LSCmn/Cmn_Assert.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

GUI_TapTempoTextEntry::GUI_TapTempoTextEntry(
    CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize,
    int32_t inFontHeight, GUI_NumericEditInterface* inInterface, Plt_Colour inTextColour,
    int32_t inScale, int32_t inBackgroundID, GUI_TextMargins inMargins, uint32_t inAlignment,
    DM_Property<ETapTempoFormat>* inTempoFormat)
    : GUI_DecimalTextEntry(inOwner, inParent, inPosition, inSize, inFontHeight, inInterface,
                           inTextColour, inBackgroundID, inMargins, inAlignment, inScale),
      mTempoFormat(inTempoFormat)
{
}

bool GUI_TapTempoTextEntry::IsInMilliseconds()
{
    if (mTempoFormat == nullptr)
        return Cmn_Assert::FailedVerify("mTempoFormat", __FILE__, __LINE__);
    return static_cast<int32_t>(mTempoFormat->GetValue()) == 1;
}

// With a scale of 1000, 120000 (120 beats per minute) gives 1000 * (1000 / 120) * 60 = 500000,
// which is 500 ms, and 500000 gives 120000 back. Input below 1 leaves early, which also avoids a
// division by zero. An input of 1 would give 60,000,000,000, so large results stop at the int32_t
// maximum.
int32_t GUI_TapTempoTextEntry::ConvertTempo(int32_t inScaledTempo)
{
    const float scale = static_cast<float>(GetScale());
    const float tempo = static_cast<float>(inScaledTempo);
    if (tempo < 1.0f)
        return cSlowestConverted;
    const float converted = scale * (1000.0f / (tempo / scale)) * 60.0f;
    if (converted >= static_cast<float>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(converted);
}

void GUI_TapTempoTextEntry::Commit()
{
    if (!mTyped || mInterface == nullptr)
        return;
    // "120.5" at scale 1000 becomes 120500. The product is limited as a double first, because
    // casting an out-of-range one to an integer is undefined.
    const double product = std::strtod(mTypedText.c_str(), nullptr) * GetScale();
    int64_t value;
    if (product <= std::numeric_limits<int32_t>::min())
        value = std::numeric_limits<int32_t>::min();
    else if (product >= std::numeric_limits<int32_t>::max())
        value = std::numeric_limits<int32_t>::max();
    else
        value = static_cast<int64_t>(product);
    if (IsInMilliseconds())
        value = ConvertTempo(static_cast<int32_t>(value));
    SetValueLimited(value);
}

bool GUI_TapTempoTextEntry::OnWheel(int32_t inScrollCode, bool inShift, bool inControl)
{
    if (!IsInMilliseconds())
        return GUI_DecimalTextEntry::OnWheel(inScrollCode, inShift, inControl);
    // Vertical turns do not reach the base class from here, so this override makes the enabled
    // test itself.
    if (!IsEnabled())
        return false;
    switch (inScrollCode)
    {
    case eGUI_Scroll_Left:
    case eGUI_Scroll_Right:
        return GUI_DecimalTextEntry::OnWheel(inScrollCode, inShift, inControl);
    case eGUI_Scroll_Up:
    case eGUI_Scroll_Down:
        // Fewer beats per minute are more milliseconds: the shown number follows the wheel.
        Step(inScrollCode == eGUI_Scroll_Down, inControl);
        return true;
    default:
        return false;
    }
}

// With the press at y 100, a move to 80 reaches the base class as 120.
void GUI_TapTempoTextEntry::OnMouseMove(uint32_t inFlags, int32_t inX, int32_t inY, bool inCaptured)
{
    // In milliseconds a drag up raises the shown number, so lowers the tempo: the movement is
    // mirrored about the press.
    const int32_t y = IsInMilliseconds() ? 2 * mPressPoint.y - inY : inY;
    GUI_DecimalTextEntry::OnMouseMove(inFlags, inX, y, inCaptured);
}
