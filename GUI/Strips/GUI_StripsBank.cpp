/*
 * Runs one bank of strip columns, from reordering and scoping down to slot backgrounds, link
 * brackets and markers. A bank keeps its columns in the order they are added, and the drag, the
 * selection and scope queries and whole-bank scoping all walk that list. A reorder drag fixes a
 * drop position at its start, updates it on captured moves, draws an insertion picture there and
 * sends one command on release. The scope bank replaces the start and move steps and never sets
 * the drag flag, so the inherited drawing and release do nothing for it.
 */
#include "GUI/Strips/GUI_StripsBank.h"

#include "GUI/Settings/GUI_Mixcore.h"
#include "GUI/Strips/GUI_Fader.h"
#include "GUI/Strips/GUI_StripActions.h"
#include "GUI/Strips/GUI_StripColumn.h"
#include "GUI/Strips/GUI_StripMeter.h"
#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenu.h"
#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Strips/DM_Strip.h"
#include "Platform/GUI/Plt_DC.h"

#include <algorithm>

namespace
{
// The command that moves the selected input strips to a place of the layout (argument 1).
constexpr int32_t cMoveStripsDomain = 25;
constexpr int32_t cInsertionImage = -1173;
constexpr Plt_Colour cBracketColour = Plt_RGB(120, 130, 150);

// A column that a reorder may drop before: a visible blank place or a visible channel.
bool IsReorderable(const GUI_StripColumnBase& inColumn)
{
    if (!inColumn.IsVisible(false))
        return false;
    const DM_Strip* strip = inColumn.GetStrip();
    // FX returns share the input banks with the channels but fail this test, so a drop over them
    // resolves to the place after the last usable column.
    return strip == nullptr || strip->GetStripType().GetType() == eStripType_Input_MicLine;
}

// The bank's strips that the configuration has, left to right.
template <class F>
void ForEachAvailableStrip(const std::vector<GUI_StripColumnBase*>& inColumns,
                           DM_SharedConsole& inConsole, F inVisit)
{
    for (const GUI_StripColumnBase* column : inColumns)
    {
        DM_Strip* strip = column->GetStrip();
        // Blank places have no strip and are passed over, as are strips the console does not have.
        // If nothing is left to visit, the caller's starting value is its answer.
        if (strip != nullptr && inConsole.StripIsAvailable(strip->GetStripType()))
            inVisit(*strip);
    }
}
} // namespace

// ---- Bank ----

GUI_StripsBankPane::GUI_StripsBankPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                                       Plt_Size inSize, int32_t inSlotBase)
    : GUI_Pane(inOwner, inParent, inPosition, inSize), mSlotBase(inSlotBase)
{
}

// Columns must be added from left to right: a column's index here plus the slot base is its layout
// place, which the move command relies on. The bank stores the bare pointer and does not delete
// it.
void GUI_StripsBankPane::AddStripColumn(GUI_StripColumnBase* inChannelStrip)
{
    if (Cmn_VERIFY(inChannelStrip))
        mColumns.push_back(inChannelStrip);
}

void GUI_StripsBankPane::AddMeter(GUI_StripMeter* inMeter)
{
    if (Cmn_VERIFY(inMeter))
        mMeters.push_back(inMeter);
}

// The visitor cannot stop the walk; once one strip is found selected, the short circuit skips
// reading the rest. Without a console the answer is false.
bool GUI_StripsBankPane::HasSelectedStrip() const
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    bool any = false;
    if (console != nullptr)
        ForEachAvailableStrip(mColumns, *console,
                              [&any](DM_Strip& inStrip)
                              { any = any || inStrip.mIsSelected.GetValue(); });
    return any;
}

bool GUI_StripsBankPane::HasScopedStrip() const
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    bool any = false;
    if (console != nullptr)
        ForEachAvailableStrip(mColumns, *console,
                              [&](DM_Strip& inStrip) {
                                  any = any || GUI_IsStripInScope(*console, inStrip.GetStripType());
                              });
    return any;
}

// The result starts true and can only be cleared, so a missing console also counts as fully in
// scope.
bool GUI_StripsBankPane::AllInScope() const
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    bool all = true;
    if (console != nullptr)
        ForEachAvailableStrip(mColumns, *console,
                              [&](DM_Strip& inStrip) {
                                  all = all && GUI_IsStripInScope(*console, inStrip.GetStripType());
                              });
    return all;
}

void GUI_StripsBankPane::ScopeBank(bool inOn) const
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr)
        return;
    // Runs of consecutive strip types, each scoped at once.
    std::vector<std::vector<DM_Strip*>> runs;
    ForEachAvailableStrip(mColumns, *console,
                          [&runs](DM_Strip& inStrip)
                          {
                              const uint16_t value = inStrip.GetStripType().mValue;
                              // A strip joins the last run only if its type value is exactly one
                              // above the previous strip's. Columns with values 5, 6, 7, 9 give
                              // the runs 5 to 7 and 9, while 7, 6, 5 give three runs of one. The
                              // empty test comes first because back() needs an element.
                              if (runs.empty() ||
                                  runs.back().back()->GetStripType().mValue + 1 != value)
                                  runs.emplace_back();
                              runs.back().push_back(&inStrip);
                          });
    // Read once before the loop, so the runs of one call are all scoped with the same setting.
    const bool add = DM_ScopeSelection(*console).GetValue();
    for (const std::vector<DM_Strip*>& run : runs)
        GUI_ScopeStrips(*console, run, inOn, add);
}

int32_t GUI_StripsBankPane::DropPositionAt(Plt_Point inWindowPoint) const
{
    int32_t counter = 0;
    for (const GUI_StripColumnBase* column : mColumns)
    {
        // Only x decides, and y is ignored. A point in the gap left of a usable column is also
        // below its right edge, so it resolves to that column.
        if (IsReorderable(*column) && inWindowPoint.x < column->GetWindowRect().right)
            return counter;
        // Unusable columns are counted too, which makes the result an index into mColumns. If
        // columns 0 and 1 are hidden and column 2 holds the point, the result is 2.
        ++counter;
    }
    return -1;
}

// Walks back from the end, since the FX returns of an input bank are added after its channel
// places and have to be skipped.
int32_t GUI_StripsBankPane::LastReorderableColumn() const
{
    for (int32_t i = static_cast<int32_t>(mColumns.size()) - 1; i >= 0; --i)
        if (IsReorderable(*mColumns[i]))
            return i;
    return -1;
}

bool GUI_StripsBankPane::OnBeginDrag(Plt_Point, Plt_Point inCurrent)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr || mSlotBase < 0 || !DM_ConfigModeSwitch(*console).GetValue())
        return false;
    // Mouse points are relative to this pane while column rectangles are in window coordinates,
    // hence the added origin.
    const int32_t drop =
        DropPositionAt({inCurrent.x + mWindowRect.left, inCurrent.y + mWindowRect.top});
    // A drag cannot begin right of the last usable column, but one already running may move there:
    // OnMouseMove then stores -1, which OnDraw and OnLButtonUp treat as the end.
    if (drop < 0)
        return false;
    mDropPosition = drop;
    mDragging = true;
    Invalidate(false, true);
    return true;
}

void GUI_StripsBankPane::OnMouseMove(uint32_t, int32_t inX, int32_t inY, bool inCaptured)
{
    if (!inCaptured || !mDragging)
        return;
    mDropPosition = DropPositionAt({inX + mWindowRect.left, inY + mWindowRect.top});
    Invalidate(false, true);
}

void GUI_StripsBankPane::OnDraw()
{
    if (!mDragging || mColumns.empty())
        return;
    Plt_Point reference;
    if (mDropPosition >= 0 && mDropPosition < static_cast<int32_t>(mColumns.size()))
    {
        const Plt_Rect& column = mColumns[mDropPosition]->GetWindowRect();
        reference = {column.left, column.top};
    }
    else
    {
        // Past the end there is no column to draw in front of, so the picture goes just right of
        // the last usable one.
        const int32_t last = LastReorderableColumn();
        if (last < 0)
            return;
        const Plt_Rect& column = mColumns[last]->GetWindowRect();
        reference = {column.right + 2, column.top};
    }
    // Looked up at the first draw that gets this far and then shared by all banks, even if the
    // lookup gave null.
    static GUI_Bitmap* const sInsertion = gBitmapMap.GetBitmap(cInsertionImage);
    Plt_DC* dc = GetDC();
    if (sInsertion != nullptr && dc != nullptr)
        sInsertion->Draw(dc, reference.x - mWindowRect.left - 6, reference.y - mWindowRect.top - 5,
                         -1, -1, 0, 0);
}

void GUI_StripsBankPane::OnLButtonUp(uint32_t, int32_t, int32_t)
{
    if (!mDragging)
        return;
    // Cleared before the checks below, so that an early return still ends the drag.
    mDragging = false;
    Invalidate(false, true);
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr || mSlotBase < 0)
        return;
    int32_t target = mDropPosition;
    if (target < 0)
    {
        const int32_t last = LastReorderableColumn();
        if (last < 0)
            return;
        // The end means the place after the last usable column. With that column at index 11 in
        // the second bank, the target is 12 and the command carries 12 + 48 = 60.
        target = last + 1;
    }
    GUI_Shell::Get().SendCommand(cMoveStripsDomain, 0, target + mSlotBase);
}

// ---- Scope bank ----

bool GUI_StripsScopeBankPane::OnBeginDrag(Plt_Point inStart, Plt_Point)
{
    mPressPoint = inStart;
    mSweptMinimum = inStart;
    mSweptMaximum = inStart;
    // The pressed column has changed already, though the data model may not have said so yet.
    mPainted.clear();
    // Columns under the press count as painted from the start, so the sweep does not change them a
    // second time.
    const Plt_Point press{inStart.x + mWindowRect.left, inStart.y + mWindowRect.top};
    for (GUI_StripColumnBase* column : mColumns)
        if (column->ContainsWindowPoint(press.x, press.y))
            mPainted.push_back(column);
    return true;
}

void GUI_StripsScopeBankPane::OnMouseMove(uint32_t, int32_t inX, int32_t inY, bool inCaptured)
{
    if (!inCaptured)
        return;
    // The swept range only grows. After a press at x 100, a move to 130 paints 100 to 130, going
    // back to 110 paints nothing, and 90 paints 90 to 100. Painting from the old edge also catches
    // columns that a fast move jumped over.
    if (inX < mSweptMinimum.x)
    {
        PaintBand(inX, mSweptMinimum.x);
        mSweptMinimum = {inX, inY};
    }
    else if (inX > mSweptMaximum.x)
    {
        PaintBand(mSweptMaximum.x, inX);
        mSweptMaximum = {inX, inY};
    }
}

void GUI_StripsScopeBankPane::PaintBand(int32_t inLeft, int32_t inRight)
{
    // The right edge is exclusive, so 1 is added to keep inRight inside the band. The band takes
    // the bank's full height, so the pointer's y has no effect.
    const Plt_Rect band{mWindowRect.left + inLeft, mWindowRect.top, mWindowRect.left + inRight + 1,
                        mWindowRect.bottom};
    for (GUI_StripColumnBase* column : mColumns)
    {
        const Plt_Rect& r = column->GetWindowRect();
        const bool crossed = r.left < band.right && band.left < r.right && r.top < band.bottom &&
                             band.top < r.bottom;
        if (!crossed || !column->IsVisible(true) ||
            std::find(mPainted.begin(), mPainted.end(), column) != mPainted.end())
            continue;
        if (auto* scope = dynamic_cast<GUI_StripScopeColumn*>(column))
            scope->PaintScope();
        // Recorded even if the column is not a scope column; hidden columns are left out above and
        // stay unrecorded.
        mPainted.push_back(column);
    }
}

// ---- Group, place, bracket, marker ----

void GUI_StripGroupPane::OnMouseLeave()
{
    // Writing an empty strip type notifies the strips pane through its observer on this setting,
    // which then repaints the column that was hovered.
    if (gGUIMixcore != nullptr)
        gGUIMixcore->mStrip.Set(DM_StripType());
}

GUI_StripSlotPane::GUI_StripSlotPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                                     Plt_Size inSize, DM_Strip* inStrip, int32_t inSlot)
    : GUI_Pane(inOwner, inParent, inPosition, inSize), mStrip(inStrip), mSlot(inSlot)
{
}

// Does not repaint; ApplyInputStripLayout invalidates the whole strips pane after rebinding the
// places.
void GUI_StripSlotPane::SetStrip(DM_Strip* inStrip, int32_t inSlot)
{
    mStrip = inStrip;
    mSlot = inSlot;
}

void GUI_StripSlotPane::OnDraw()
{
    Plt_DC* dc = GetDC();
    if (mStrip == nullptr && dc != nullptr)
        dc->FillSolidRect({2, 2, mWidth - 2, mHeight - 2}, cBlankColour);
}

bool GUI_StripSlotPane::OnRButtonDown(uint32_t inFlags, int32_t inX, int32_t inY)
{
    if (mFader == nullptr || !mFader->IsVisible(true))
        return false;
    // The fader builds the menu but this pane shows it, and OnPopupText passes what it receives on
    // to the same fader.
    return ShowMenuAtPress(*mFader->BuildPopupMenu(inFlags), inFlags, inX, inY);
}

void GUI_StripSlotPane::OnPopupText(const Cmn_String& inText, int32_t inFirst, int32_t inSecond)
{
    if (mFader != nullptr)
        mFader->OnPopupText(inText, inFirst, inSecond);
}

GUI_StripLinkPane::GUI_StripLinkPane(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                                     Plt_Size inSize, DM_Property<bool>* inLink)
    : GUI_Pane(inOwner, inParent, inPosition, inSize), mLink(inLink)
{
}

void GUI_StripLinkPane::OnDraw()
{
    Plt_DC* dc = GetDC();
    if (dc == nullptr || mLink == nullptr || !mLink->GetValue())
        return;
    // At a size of 30 by 3 the uprights stand at x 7 and x 22, one column step of 15 apart, and
    // the bar fills row 2 between them.
    const int32_t right = mWidth - 8;
    const int32_t bottom = mHeight - 1;
    dc->FillSolidRect({7, 0, 8, mHeight}, cBracketColour);
    dc->FillSolidRect({7, bottom, right + 1, mHeight}, cBracketColour);
    dc->FillSolidRect({right, 0, right + 1, mHeight}, cBracketColour);
}

GUI_FlexChannelMarker::GUI_FlexChannelMarker(CGUIPage* inOwner, GUI_Pane* inParent,
                                             Plt_Point inPosition, DM_StripType inStrip)
    : GUI_ImagePane(inOwner, inParent, inPosition, {13, 5}, cImage), mStrip(inStrip)
{
}

bool GUI_FlexChannelMarker::IsLit() const
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    // The none test keeps the marker of a blank place dark even when the latched strip is none as
    // well.
    return console != nullptr && !mStrip.IsNone() &&
           console->IsFeatureAvailable(cDM_FlexChannelFeatureRow) &&
           DM_FlexChannelStrip(*console).GetValue() == mStrip;
}

void GUI_FlexChannelMarker::OnDraw()
{
    if (IsLit())
        GUI_ImagePane::OnDraw();
}
