/*
 * Draws a fader's cap and turns mouse input into positions, which it hands to the subclass through
 * virtual methods. CapTopForPosition and PositionForCapTop convert between the level's 32-bit
 * range and pixels. A press on the cap calls BeginTouch, captured moves call SetFaderPosition and
 * the release calls EndTouch, with mDragging tying the three together. OnDraw, Refresh and
 * OnPageShown share mLastPosition and mLastTouched, the state last recorded, to decide when a
 * repaint is needed.
 */
#include "GUI/Strips/GUI_Fader.h"

#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "GUI/Toolkit/Drawing/GUI_Utilities.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenu.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_ModifierKeys.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Model/DM_LinearRescale.h"
#include "Platform/GUI/Plt_DC.h"

#include <limits>

namespace
{
// Held in 64 bits so that subtracting a position from cTop cannot overflow: for the lowest
// position the difference is 4294967295.
constexpr int64_t cTop = std::numeric_limits<int32_t>::max();
constexpr int64_t cBottom = std::numeric_limits<int32_t>::min();
const char* const cDefaultCommand = "Default";
} // namespace

GUI_Fader::GUI_Fader(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize)
    : GUI_Pane(inOwner, inParent, inPosition, inSize)
{
}

void GUI_Fader::SetCap(GUI_Bitmap* inTouched, GUI_Bitmap* inUntouched, int32_t inWidth,
                       int32_t inHeight)
{
    mCapTouched = inTouched;
    mCapUntouched = inUntouched;
    mCapWidth = inWidth;
    mCapHeight = inHeight;
}

// With a travel of 200 pixels the maximum gives 0 and the minimum 200; position 0 gives 99,
// because the cast drops the fraction of 99.99.
int32_t GUI_Fader::CapTopForPosition(int32_t inPosition) const
{
    const long double travel = mHeight - mCapHeight;
    return static_cast<int32_t>((cTop - inPosition) * travel / 4294967295.0L);
}

int32_t GUI_Fader::PositionForCapTop(int32_t inY) const
{
    const int32_t travel = mHeight - mCapHeight;
    const int32_t y = inY < 0 ? 0 : (inY > travel ? travel : inY);
    return static_cast<int32_t>(DM_LinearRescale(0, travel, y, cTop, cBottom));
}

bool GUI_Fader::IsInCap(int32_t inX, int32_t inY)
{
    const int32_t top = CapTopForPosition(GetFaderPosition());
    return inX >= 0 && inX < mCapWidth && inY >= top && inY < top + mCapHeight;
}

bool GUI_Fader::IsAltHeld()
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr)
        return false;
    for (EDM_Client client : {eDM_Client_GUI, eDM_Client_CS})
    {
        const DM_Property<bool>* alt =
            DM_GetModifierKeyProperty(*console, client, eDM_ModifierKey_Alt);
        if (alt != nullptr && alt->GetValue())
            return true;
    }
    return false;
}

void GUI_Fader::OnDraw()
{
    const int32_t position = GetFaderPosition();
    const bool touched = IsTouched();
    GUI_Bitmap* bitmap = touched ? mCapTouched : mCapUntouched;
    Plt_DC* dc = GetDC();
    if (!Cmn_VERIFY(bitmap != nullptr) || dc == nullptr)
        return;
    const int32_t top = CapTopForPosition(position);
    bitmap->Draw(dc, 0, top, mCapWidth, mCapHeight, 0, 0);
    // After a Refresh the two usually agree and drawing ends here; they differ when the state
    // changed since it was last recorded.
    if (position == mLastPosition && touched == mLastTouched)
        return;
    // A cap moved while only part of the pane is being drawn: draw it all, never half a cap.
    if (!GUI_Utilities::IsRectInsideClip(GetClipRect(), *dc))
        Invalidate(false, true);
    mLastPosition = position;
    mLastTouched = touched;
}

void GUI_Fader::Refresh(bool inNow)
{
    if (!IsVisible(true))
        return;
    const int32_t position = GetFaderPosition();
    const bool touched = IsTouched();
    if (position == mLastPosition && touched == mLastTouched && !NeedsOverlayRedraw())
        return;
    mLastPosition = position;
    mLastTouched = touched;
    Invalidate(inNow, true);
}

// Refresh records nothing while the pane is hidden, so the stored state may be old. Taking the
// current one avoids a needless repaint at the next Refresh.
void GUI_Fader::OnPageShown()
{
    mLastPosition = GetFaderPosition();
    mLastTouched = IsTouched();
}

bool GUI_Fader::OnLButtonDown(uint32_t inFlags, int32_t inX, int32_t inY)
{
    if (!IsInCap(inX, inY))
        return false;
    if (IsAltHeld())
    {
        // The reset starts no touch, and a cleared mDragging keeps the release from calling
        // EndTouch.
        mDragging = false;
        ResetToDefault();
        return true;
    }
    mDragging = true;
    BeginTouch(inFlags);
    // Keeps the cap from jumping to the pointer: with its top at 100 and a press at 110 the offset
    // is -10, so a move to 130 puts the top at 120.
    mDragOffset = CapTopForPosition(GetFaderPosition()) - inY;
    return true;
}

void GUI_Fader::OnMouseMove(uint32_t, int32_t, int32_t inY, bool inCaptured)
{
    if (inCaptured && mDragging)
        SetFaderPosition(PositionForCapTop(inY + mDragOffset));
}

void GUI_Fader::OnLButtonUp(uint32_t, int32_t, int32_t)
{
    if (mDragging)
        EndTouch();
    mDragging = false;
}

bool GUI_Fader::OnDoubleClick(uint32_t inFlags, int32_t inX, int32_t inY)
{
    if (!IsInCap(inX, inY))
        return GUI_Pane::OnDoubleClick(inFlags, inX, inY);
    ResetToDefault();
    return true;
}

bool GUI_Fader::OnRButtonDown(uint32_t inFlags, int32_t inX, int32_t inY)
{
    if (mMenuOnlyOnCap && !IsInCap(inX, inY))
        return false;
    // The result is dereferenced at once, so an override of BuildPopupMenu must return a menu,
    // even an empty one.
    return ShowMenuAtPress(*BuildPopupMenu(inFlags), inFlags, inX, inY);
}

GUI_PopupMenu* GUI_Fader::BuildPopupMenu(uint32_t)
{
    auto* menu = new GUI_PopupMenu;
    menu->InsertItem(menu->GetRoot(), GetResetText(), cDefaultCommand, true, 0);
    return menu;
}

void GUI_Fader::OnPopupText(const Cmn_String& inText, int32_t, int32_t)
{
    if (inText == cDefaultCommand)
        ResetToDefault();
}
