/*
 * Turns a strip's selection or scope, together with the GUI-wide hovered strip, into one image
 * number and draws that image over the column. GetImage makes the choice: RefreshImage compares
 * its answer with the number that OnDraw last stored and invalidates the pane when they differ. A
 * press changes nothing here; it sends a request, and the look follows at a refresh after the
 * console's values have changed. A mouse move under capture clears the hover and begins a drag,
 * for which the scope columns share one static painted value.
 */
#include "GUI/Strips/GUI_StripColumn.h"

#include "GUI/Settings/GUI_Mixcore.h"
#include "GUI/Strips/GUI_StripActions.h"
#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "GUI/Toolkit/Panes/GUI_MultiStatePane.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Strips/DM_Strip.h"
#include "Platform/GUI/Plt_WindowMessages.h"

#include <cstdlib>

namespace
{
// A press that moves further than this starts a drag.
constexpr int32_t cDragSlop = 2;
// Scope columns are drawn faintly while the scope cannot be edited.
constexpr uint8_t cFaintAlpha = 64;

// The current snapshot can be edited: it exists and is not locked.
bool IsCurrentSnapshotEditable(DM_SharedConsole& inConsole)
{
    const int32_t number = inConsole.mCurrentSnapshot.GetValue().mValue;
    if (number == 0)
        return false;
    // The lock is taken before the record is looked up and held until the return, so the record is
    // read only under it.
    DM_SnapshotsLock lock;
    const DM_Snapshot* record = inConsole.GetSnapshotRecord(number);
    return record != nullptr && !record->IsLocked();
}
} // namespace

bool GUI_IsStripInScope(const DM_SharedConsole& inConsole, DM_StripType inStrip)
{
    return inConsole.mEditedStripScope.GetValue().IsStripInScope(inStrip);
}

void GUI_ToggleStripScope(DM_Strip& inStrip)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (!Cmn_VERIFY(console))
        return;
    DM_Strip* const strips[] = {&inStrip};
    // Asks for the opposite of the present scope. Shift is read from the console and GUI here
    // because no mouse flags reach this function.
    GUI_ScopeStrips(*console, strips, !GUI_IsStripInScope(*console, inStrip.GetStripType()),
                    GUI_IsShiftHeld(*console));
}

// ---- Base ----

GUI_StripColumnBase::GUI_StripColumnBase(CGUIPage* inOwner, GUI_Pane* inParent,
                                         Plt_Point inPosition, Plt_Size inSize, DM_Strip* inStrip)
    : GUI_Pane(inOwner, inParent, inPosition, inSize), mStrip(inStrip)
{
}

DM_StripType GUI_StripColumnBase::GetStripType() const
{
    // A blank column yields the default type, the same value that the drag code sets to clear the
    // hover.
    return mStrip != nullptr ? mStrip->GetStripType() : DM_StripType();
}

void GUI_StripColumnBase::SetButtons(GUI_MultiStatePane* inMute, GUI_MultiStatePane* inSolo,
                                     GUI_MultiStatePane* inSafe)
{
    mButtons = {inMute, inSolo, inSafe};
}

void GUI_StripColumnBase::RefreshColumn()
{
    if (RefreshImage())
        return;
    for (GUI_MultiStatePane* button : mButtons)
        if (button != nullptr)
            button->Update(false);
}

bool GUI_StripColumnBase::IsHovered() const
{
    // A blank column is never hovered, even while the hover setting holds the default type.
    return mStrip != nullptr && gGUIMixcore != nullptr &&
           gGUIMixcore->mStrip.Get() == mStrip->GetStripType();
}

void GUI_StripColumnBase::SetHoveredStrip(DM_StripType inStrip)
{
    if (gGUIMixcore != nullptr)
        gGUIMixcore->mStrip.Set(inStrip);
}

int32_t GUI_StripColumnBase::GetImage()
{
    const bool hovered = IsHovered() && IsHoverEnabled();
    if (IsSelected())
        return hovered ? GetSelectedHoverImage() : GetSelectedImage();
    return hovered ? cHoveredImage : cNormalImage;
}

bool GUI_StripColumnBase::RefreshImage()
{
    // mLastImage starts at 0, which is no column image, so a column not yet drawn counts as
    // changed. Only OnDraw updates it, so this keeps returning true until the draw has happened.
    if (GetImage() == mLastImage)
        return false;
    Invalidate(false, true);
    return true;
}

void GUI_StripColumnBase::OnDraw()
{
    const int32_t image = GetImage();
    // Stored before the early return, so a blank column, which draws nothing, still counts as up
    // to date and is not invalidated at each refresh.
    mLastImage = image;
    GUI_Bitmap* bitmap = gBitmapMap.GetBitmap(image);
    Plt_DC* dc = GetDC();
    const uint8_t alpha = GetAlpha();
    if (bitmap == nullptr || dc == nullptr || alpha == 0)
        return;
    // Only the clipped part is drawn, with the same offset into the bitmap as into the pane, so
    // partial redraws line up. A clip from (0, 50) to (15, 80) draws 15 by 30 pixels taken from
    // (0, 50).
    const Plt_Rect area = WindowToLocalRect(GetClipRect());
    bitmap->Draw(dc, area.left, area.top, area.right - area.left, area.bottom - area.top, area.left,
                 area.top, nullptr, false, alpha);
}

void GUI_StripColumnBase::OnMouseEnter()
{
    SetHoveredStrip(GetStripType());
}

// ---- Selection column ----

bool GUI_StripColumn::IsSelected()
{
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (mStrip == nullptr || console == nullptr || !mStrip->mIsSelected.GetValue())
        return false;
    const int32_t mode = GUI_SelectButtonMode(*console);
    // In the other select-button modes, such as 5 and 6, a selected strip looks selected only
    // while the console is lit.
    return GUI_IsConsoleLit(*console) || mode == cSelectModeNormal || mode == cSelectModeScope;
}

void GUI_StripColumn::OnPress(uint32_t inFlags)
{
    if (mStrip != nullptr)
        GUI_RequestSelection(*mStrip, !mStrip->mIsSelected.GetValue(), (inFlags & kMK_Shift) != 0);
}

int32_t GUI_StripColumn::GetSelectedImage()
{
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    return console != nullptr && GUI_SelectButtonMode(*console) == cSelectModeScope ? -459 : -507;
}

int32_t GUI_StripColumn::GetSelectedHoverImage()
{
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    return console != nullptr && GUI_SelectButtonMode(*console) == cSelectModeScope ? -460 : -506;
}

bool GUI_StripColumn::OnLButtonDown(uint32_t inFlags, int32_t inX, int32_t inY)
{
    OnPress(inFlags);
    return true;
}

void GUI_StripColumn::OnMouseMove(uint32_t, int32_t inX, int32_t inY, bool inCaptured)
{
    if (!inCaptured || GetMouseCapture() != this)
        return;
    const Plt_Point press = GetLastPressPoint();
    // Both axes must stay within the slop for the move to be ignored: after a press at x = 10, x =
    // 12 does nothing and x = 13 starts the drag.
    if (std::abs(inX - press.x) <= cDragSlop && std::abs(inY - press.y) <= cDragSlop)
        return;
    SetHoveredStrip(DM_StripType());
    BeginDrag(press, {inX, inY});
}

// ---- Scope column ----

bool GUI_StripScopeColumn::IsSelected()
{
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    return mStrip != nullptr && console != nullptr &&
           GUI_IsStripInScope(*console, mStrip->GetStripType());
}

void GUI_StripScopeColumn::OnPress(uint32_t)
{
    if (mStrip != nullptr)
        GUI_ToggleStripScope(*mStrip);
}

uint8_t GUI_StripScopeColumn::GetAlpha()
{
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (mStrip == nullptr || console == nullptr)
        return 0;
    const bool editable = console->mCurrentSnapshot.GetValue().mValue != 0 &&
                          !console->mSnapshotSystemIsDisabled.GetValue();
    // The alpha of 0 returned above for a blank column makes OnDraw skip it altogether.
    return editable ? 255 : cFaintAlpha;
}

bool GUI_StripScopeColumn::IsHoverEnabled()
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    return console != nullptr && IsCurrentSnapshotEditable(*console);
}

// Adds the selection to the scope look. An unselected strip takes the base images: -459 in scope,
// -457 out of it. A selected one shows -507 out of scope; in scope it shows -459 in mode 9 and
// -1062 in other modes. Hovering picks the partner of each.
int32_t GUI_StripScopeColumn::GetImage()
{
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (mStrip == nullptr || console == nullptr || !mStrip->mIsSelected.GetValue())
        return GUI_StripColumnBase::GetImage();
    const bool hovered = IsHovered() && IsHoverEnabled();
    if (!IsSelected())
        return hovered ? -506 : -507;
    if (GUI_SelectButtonMode(*console) == cSelectModeScope)
        return hovered ? -460 : -459;
    return hovered ? -1061 : -1062;
}

void GUI_StripScopeColumn::RefreshColumn()
{
    // Index 2 is the safe button, the only one that a scope column updates.
    if (!RefreshImage() && mButtons[2] != nullptr)
        mButtons[2]->Update(false);
}

bool GUI_StripScopeColumn::OnLButtonDown(uint32_t inFlags, int32_t, int32_t)
{
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    // Read before OnPress sends the toggle, so the value is the opposite of the scope before the
    // press. Starting on a strip out of scope paints true, and the drag then adds strips.
    if (mStrip != nullptr && console != nullptr)
        sPaintedScope = !GUI_IsStripInScope(*console, mStrip->GetStripType());
    OnPress(inFlags);
    return true;
}

void GUI_StripScopeColumn::OnMouseMove(uint32_t, int32_t inX, int32_t inY, bool inCaptured)
{
    if (!inCaptured || GetMouseCapture() != this)
        return;
    SetHoveredStrip(DM_StripType());
    BeginDrag(GetLastPressPoint(), {inX, inY});
}

void GUI_StripScopeColumn::PaintScope()
{
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    // The comparison leaves strips that already have the painted scope alone; a plain toggle would
    // flip them the wrong way. OnPress ignores its flags here, so 0 loses nothing.
    if (mStrip != nullptr && console != nullptr &&
        GUI_IsStripInScope(*console, mStrip->GetStripType()) != sPaintedScope)
        OnPress(0);
}
