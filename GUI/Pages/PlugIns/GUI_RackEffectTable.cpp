/*
 * Lays the rack's slots out as a table that fills one column after another, marks the target and
 * the slots of four observers, and lets a plug-in be dragged to another slot. Slots count from 1,
 * cells and indexes from 0, and the conversions between them rest on cRows. A drag runs from
 * OnBeginDrag through UpdateDrop, fed by mouse moves, with a timer scrolling the table, to
 * OnLButtonUp, whose menu answers through DropChosen. That sends the command at once or, if
 * snapshots use the destination, first posts the removal alert, which sends it when confirmed.
 */
#include "GUI/Pages/PlugIns/GUI_RackEffectTable.h"

#include "GUI/Pages/PlugIns/GUI_EffectIconPane.h"
#include "GUI/Pages/PlugIns/GUI_IconicEffectPane.h"
#include "GUI/Strips/GUI_RackSlots.h"
#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenu.h"
#include "GUI/Toolkit/Page/GUIPage.h"
#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "GUI/Toolkit/Tables/GUI_ScrollPane.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Platform/GUI/Plt_DC.h"

#include <algorithm>

namespace
{
constexpr int32_t cRackDomain = 26;
constexpr int32_t cRackMove = 0;
constexpr int32_t cRackCopy = 1;
constexpr uint8_t cDragOpacity = 96;
constexpr int32_t cSlowTicks = 3;

// The one removal question that is open, or null. Post sets it; DisposePosted and the alert's
// destructor clear it.
GUI_PlugInWithSnapshotsBeingRemovedAlert* sPostedRemovalAlert = nullptr;

DM_SharedConsole* RackConsole()
{
    return DM_SharedConsole::GetConsole();
}

void SendRackCommand(int32_t inCommand, int32_t inSource, int32_t inDestination)
{
    GUI_Shell::Get().SendCommand(cRackDomain, inCommand, inSource, inDestination, 0);
}

// Reports a bad slot as a failed check and returns false, so the caller can give up without
// indexing the rack. The expression and line are the caller's, which lets the report point at the
// real place.
bool IsSlotValid(int32_t inSlot, const char* inExpression, int inLine)
{
    if (inSlot >= 1 && inSlot <= cMaxNumberRackEffects)
        return true;
    Cmn_Assert::FailedVerify(inExpression, __FILE__, inLine);
    return false;
}

// The drag image above the cells while a plug-in is dragged; it is shown only then, so that it
// never takes a press.
class RackDragOverlay : public GUI_Pane
{
public:
    RackDragOverlay(CGUIPage* inOwner, GUI_RackEffectTable* inTable)
        : GUI_Pane(inOwner, inTable, {0, 0}, {inTable->GetWidth(), inTable->GetHeight()})
    {
        SetVisible(false, false);
    }
    void OnDraw() override
    {
        // The overlay sits at the table's origin with the table's size, so mRect can be given in
        // table coordinates.
        Plt_DC* dc = GetDC();
        if (dc != nullptr && mImage != nullptr)
            mImage->DrawBlended(dc, mRect.left, mRect.top, mRect.Width(), mRect.Height(), 0, 0,
                                cDragOpacity);
    }

    GUI_Bitmap* mImage = nullptr;
    Plt_Rect mRect;
};

// Searches the sub-panes by type, since cells and overlay share one list. Callers must allow for
// null.
RackDragOverlay* OverlayOf(const GUI_RackEffectTable& inTable)
{
    for (GUI_Pane* pane : inTable.GetSubPanes())
        if (auto* overlay = dynamic_cast<RackDragOverlay*>(pane))
            return overlay;
    return nullptr;
}
} // namespace

// ---- The removal question

GUI_PlugInWithSnapshotsBeingRemovedAlert::GUI_PlugInWithSnapshotsBeingRemovedAlert(
    EPlugInWithSnapshotsBeingRemoved inType, int32_t inSrcRackSlot, int32_t inDstRackSlot,
    int32_t inNewEffectTypeNumber)
    : GUI_Alert(2, "Confirm Removal of Plug-In",
                BuildText(inType, inDstRackSlot, inNewEffectTypeNumber), "Cancel",
                inType == ePlugInWithSnapshotsBeingRemoved_ChangeEffect &&
                        inNewEffectTypeNumber >= 1
                    ? "Change"
                    : "Remove"),
      mType(inType), mSrcRackSlot(inSrcRackSlot), mDstRackSlot(inDstRackSlot),
      mNewEffectTypeNumber(inNewEffectTypeNumber)
{
}

GUI_PlugInWithSnapshotsBeingRemovedAlert::~GUI_PlugInWithSnapshotsBeingRemovedAlert()
{
    // Only the alert on record clears the pointer, so destroying an older one can't make a newer
    // question look closed.
    if (sPostedRemovalAlert == this)
        sPostedRemovalAlert = nullptr;
}

// Runs while the base class is being initialised, before mType and the slot members are set, so it
// must work from its arguments alone.
Cmn_String GUI_PlugInWithSnapshotsBeingRemovedAlert::BuildText(
    EPlugInWithSnapshotsBeingRemoved inType, int32_t inDstRackSlot, int32_t inNewEffectTypeNumber)
{
    DM_SharedConsole* console = RackConsole();
    Cmn_String name;
    Cmn_String rack;
    if (console != nullptr && inDstRackSlot >= 1 && inDstRackSlot <= cMaxNumberRackEffects)
    {
        // Held across both name lookups. With no console or a bad slot the names stay empty and
        // the text is still built.
        DM_EffectTypesLock lock;
        name = console->GetRackSlotEffectTypeName(inDstRackSlot);
        // Column and row both come from the slot less one. If cRows were 10, slot 23 would give 22
        // / 10 + 1 = column 3 and, below, 22 % 10 + 1 = slot 3.
        rack = console->GetRackColumnName((inDstRackSlot - 1) / GUI_RackEffectTable::cRows + 1);
    }
    // A change to type number 0 is worded as a removal, matching the button label chosen in the
    // constructor.
    const bool change =
        inType == ePlugInWithSnapshotsBeingRemoved_ChangeEffect && inNewEffectTypeNumber >= 1;
    Cmn_String text = Cmn_String("The ") + name + " plug-in currently in " + rack + " slot ";
    text.AppendPrintf("%d", (inDstRackSlot - 1) % GUI_RackEffectTable::cRows + 1);
    text += " is referenced by one or more snapshots. ";
    text += change ? "Changing" : "Removing";
    text += " this plug-in will clear those snapshot references.\n\nAre you sure you want to ";
    text += change ? "change" : "remove";
    text += Cmn_String(" the ") + name + " plug-in?";
    return text;
}

void GUI_PlugInWithSnapshotsBeingRemovedAlert::Post(EPlugInWithSnapshotsBeingRemoved inType,
                                                    int32_t inSrcRackSlot, int32_t inDstRackSlot,
                                                    int32_t inNewEffectTypeNumber)
{
    // Only one question may be open. A second one is reported as a failed check, then replaces the
    // first, which is closed without acting.
    if (IsPosted())
    {
        Cmn_Assert::FailedVerify("!GUI_PlugInWithSnapshotsBeingRemovedAlert::IsPosted()", __FILE__,
                                 __LINE__);
        DisposePosted();
    }
    sPostedRemovalAlert = new GUI_PlugInWithSnapshotsBeingRemovedAlert(
        inType, inSrcRackSlot, inDstRackSlot, inNewEffectTypeNumber);
    sPostedRemovalAlert->Open();
}

bool GUI_PlugInWithSnapshotsBeingRemovedAlert::IsPosted()
{
    return sPostedRemovalAlert != nullptr;
}

GUI_PlugInWithSnapshotsBeingRemovedAlert* GUI_PlugInWithSnapshotsBeingRemovedAlert::GetPosted()
{
    return sPostedRemovalAlert;
}

void GUI_PlugInWithSnapshotsBeingRemovedAlert::DisposePosted()
{
    // The pointer is cleared before closing, so anything that runs during Close or Dispose finds
    // no posted alert and can't dispose of it twice. Calling this with nothing posted does
    // nothing.
    GUI_PlugInWithSnapshotsBeingRemovedAlert* alert = sPostedRemovalAlert;
    sPostedRemovalAlert = nullptr;
    if (alert == nullptr)
        return;
    alert->Close();
    alert->Dispose();
}

void GUI_PlugInWithSnapshotsBeingRemovedAlert::OnLeftButton()
{
    DisposePosted();
}

// Carries out the change that was held back for the answer. A bad slot, type number or kind sends
// nothing, but the alert goes away all the same.
void GUI_PlugInWithSnapshotsBeingRemovedAlert::OnRightButton()
{
    switch (mType)
    {
    case ePlugInWithSnapshotsBeingRemoved_Copy:
    case ePlugInWithSnapshotsBeingRemoved_Move:
        if (IsSlotValid(mDstRackSlot, "IsRackSlotValid(mDstRackSlot)", __LINE__))
            SendRackCommand(mType == ePlugInWithSnapshotsBeingRemoved_Move ? cRackMove : cRackCopy,
                            mSrcRackSlot, mDstRackSlot);
        break;
    case ePlugInWithSnapshotsBeingRemoved_ChangeEffect:
    {
        DM_SharedConsole* console = RackConsole();
        if (console == nullptr ||
            !IsSlotValid(mDstRackSlot, "IsRackSlotValid(mDstRackSlot)", __LINE__))
            break;
        // Stays held until the case is left, so the number of types can't change between the range
        // check and the request.
        DM_EffectTypesLock lock;
        // The count itself is a valid number, because types count from 1 and 0 stands for no
        // plug-in.
        if (mNewEffectTypeNumber < 0 || mNewEffectTypeNumber > console->GetNumberEffectTypes())
        {
            Cmn_Assert::FailedVerify(
                "mNewEffectTypeNumber >= 0 && mNewEffectTypeNumber <= numberEffects", __FILE__,
                __LINE__);
            break;
        }
        console->mRackSlots[mDstRackSlot - 1].mEffectType.RequestValue(mNewEffectTypeNumber);
        break;
    }
    default:
        Cmn_Assert::FailedVerify("mType == ePlugInWithSnapshotsBeingRemoved_ChangeEffect", __FILE__,
                                 __LINE__);
        break;
    }
    // Disposal comes last, as no member may be used after it. The test spares an alert that has
    // meanwhile taken this one's place.
    if (sPostedRemovalAlert == this)
        DisposePosted();
}

// ---- The table

GUI_RackEffectTable::GUI_RackEffectTable(CGUIPage* inOwner, GUI_Pane* inParent,
                                         Plt_Point inPosition, Plt_Size inSize)
    : GUI_DynamicPaneTable(inOwner, inParent, inPosition, inSize, cRows, cColumns)
{
    SetColumnWidth(cColumnWidth);
    SetRowHeight(cRowHeight);
    SetScrollUnits(cColumnWidth, cRowHeight);
    // Takes the table's size at this moment; SetCollapsed resizes it along with the table.
    new RackDragOverlay(inOwner, this);
}

GUI_RackEffectTable::~GUI_RackEffectTable()
{
    // Stops the page's timer from calling a table that no longer exists.
    KillAutoScroll();
}

GUI_ValuePane* GUI_RackEffectTable::CreateCellPane()
{
    auto* cell = new GUI_IconicEffectPane(GetOwner(), this, {0, 0});
    // Cells may be created after the form was switched, so a new one takes the current form at
    // once.
    cell->SetCollapsed(mCollapsed);
    return cell;
}

int32_t GUI_RackEffectTable::GetNumberRackSlots()
{
    const DM_SharedConsole* console = RackConsole();
    if (console == nullptr)
        return cMaxNumberRackEffects;
    return console->GetImageValue(console->mCurrentHWEnvironment).GetNumberRackSlots();
}

// The order matters: the cells and the row height change first, the rebuild and the new size
// follow from them, and the parent hears of the size before ShowTarget scrolls, which needs the
// final geometry.
void GUI_RackEffectTable::SetCollapsed(bool inCollapsed)
{
    mCollapsed = inCollapsed;
    for (GUI_Pane* pane : mSubPaneList)
        if (auto* cell = dynamic_cast<GUI_IconicEffectPane*>(pane))
            cell->SetCollapsed(inCollapsed);
    SetRowHeight(inCollapsed ? cCollapsedRowHeight : cRowHeight);
    Rebuild();
    SetSize(GetColumnCount() * cColumnWidth, GetRowCount() * GetRowHeight());
    if (RackDragOverlay* overlay = OverlayOf(*this))
        overlay->SetSize(GetWidth(), GetHeight());
    if (GetParent() != nullptr)
        GetParent()->OnSubPaneResized(this);
    ShowTarget();
    Invalidate(false, true);
}

void GUI_RackEffectTable::SyncRowCount()
{
    const int32_t rows = GetRowsPerColumn();
    if (rows == GetRowCount())
        return;
    // Takes a difference, which is negative when the rack now has fewer rows per column.
    AddRows(rows - GetRowCount(), false);
    Rebuild();
    if (GetParent() != nullptr)
        GetParent()->OnSubPaneResized(this);
}

void GUI_RackEffectTable::ShowTarget()
{
    // A pending refresh means mTarget may be out of date, so it is read before scrolling to it.
    if (mRefresh)
        ReadMarks();
    if (mTarget >= 1 && mTarget <= cMaxNumberRackEffects)
        BringCellIntoView((mTarget - 1) % cRows, (mTarget - 1) / cRows);
}

// Stores the new target before invalidating, so that both cells draw with it: the old one loses
// its mark and the new one gains it. A slot of 0 on either side is skipped by RedrawCellOfSlot.
void GUI_RackEffectTable::TargetChanged(int32_t inNewSlot)
{
    const int32_t old = mTarget;
    mTarget = inNewSlot;
    RedrawCellOfSlot(old);
    RedrawCellOfSlot(inNewSlot);
    ShowTarget();
}

// Takes an index from 0, unlike RedrawCellOfSlot, which takes a slot from 1. Out-of-range values
// are ignored.
void GUI_RackEffectTable::RedrawSlot(int32_t inIndex)
{
    if (inIndex >= 0 && inIndex < cMaxNumberRackEffects)
        InvalidateCell(inIndex % cRows, inIndex / cRows, false);
}

void GUI_RackEffectTable::RedrawCellOfSlot(int32_t inSlot)
{
    if (inSlot >= 1 && inSlot <= cMaxNumberRackEffects)
        RedrawSlot(inSlot - 1);
}

void GUI_RackEffectTable::ObserverMarkChanged(int32_t inKind, const DM_TargetEffectPage& inValue)
{
    if (inKind < 1 || inKind > 4)
        return;
    // A reference, so the assignment below updates the stored mark. The cell is redrawn once for
    // the slot left and once for the slot entered.
    int32_t& slot = mObserverSlot[static_cast<size_t>(inKind - 1)];
    RedrawCellOfSlot(slot);
    // The slot is held in bits 16 to 23 of the value: 0x00050002 gives slot 5.
    slot = (inValue.mValue >> 16) & 0xFF;
    RedrawCellOfSlot(slot);
}

int32_t GUI_RackEffectTable::GetObserverSlot(int32_t inKind) const
{
    return inKind >= 1 && inKind <= 4 ? mObserverSlot[static_cast<size_t>(inKind - 1)] : 0;
}

void GUI_RackEffectTable::ReadMarks()
{
    DM_SharedConsole* console = RackConsole();
    // Cleared even when there is no console; the marks then keep their old values until the next
    // page show asks again.
    mRefresh = false;
    if (console == nullptr)
        return;
    // The order must match the kinds 1 to 4 that ObserverMarkChanged and GetObserverSlot use,
    // since kind n is kept at index n - 1.
    const DM_TargetEffectPage pages[4] = {
        console->GetImageValue(DM_InsertSectionTarget(*console)),
        console->GetImageValue(DM_EQSectionTarget(*console)),
        console->GetImageValue(DM_CompLimSectionTarget(*console)),
        console->GetImageValue(DM_ExpGateSectionTarget(*console))};
    for (size_t kind = 0; kind < 4; ++kind)
        mObserverSlot[kind] = (pages[kind].mValue >> 16) & 0xFF;
    mTarget = console->GetImageValue(console->mSelectedRackSlot);
}

// Moves by cells and stops at the edges instead of wrapping. It only requests the new target:
// mTarget and the marks stay as they are until TargetChanged is called. Without a console the
// target counts as 0 and the method leaves early, so the console is known to exist further down.
void GUI_RackEffectTable::MoveTarget(int32_t inRowDelta, int32_t inColumnDelta)
{
    DM_SharedConsole* console = RackConsole();
    const int32_t target =
        console != nullptr ? console->GetImageValue(console->mSelectedRackSlot) : 0;
    if (target < 1 || target > cMaxNumberRackEffects)
        return;
    const int32_t row = (target - 1) % cRows;
    const int32_t column = (target - 1) / cRows;
    const int32_t newRow = std::clamp(row + inRowDelta, 0, GetRowsPerColumn() - 1);
    const int32_t newColumn = std::clamp(column + inColumnDelta, 0, cColumns - 1);
    if (newRow == row && newColumn == column)
        return;
    const int32_t slot = SlotOf(newRow, newColumn);
    if (!IsSlotValid(slot, "IsRackSlotValid(newSlot)", __LINE__))
        return;
    if (GUI_IsRackSlotAvailable(*console, slot))
        console->mSelectedRackSlot.RequestValue(slot);
}

void GUI_RackEffectTable::OnPageShown()
{
    GUI_DynamicPaneTable::OnPageShown();
    // Only sets a flag; the marks are read at the next Draw or ShowTarget, whichever comes first.
    mRefresh = true;
}

void GUI_RackEffectTable::Draw(const Plt_Rect& inRect, bool inNow)
{
    // The marks must be current before the base class draws the cells.
    if (mRefresh)
        ReadMarks();
    GUI_DynamicPaneTable::Draw(inRect, inNow);
}

GUI_Pane* GUI_RackEffectTable::DispatchLButtonDown(uint32_t inFlags, int32_t inX, int32_t inY,
                                                   bool inResetCapture)
{
    // A press in the table withdraws an open question before any cell sees the press.
    GUI_PlugInWithSnapshotsBeingRemovedAlert::DisposePosted();
    return GUI_DynamicPaneTable::DispatchLButtonDown(inFlags, inX, inY, inResetCapture);
}

GUI_Pane* GUI_RackEffectTable::DispatchRButtonDown(uint32_t inFlags, int32_t inX, int32_t inY,
                                                   bool inResetCapture)
{
    GUI_PlugInWithSnapshotsBeingRemovedAlert::DisposePosted();
    return GUI_DynamicPaneTable::DispatchRButtonDown(inFlags, inX, inY, inResetCapture);
}

// ---- Drag and drop

Plt_Rect GUI_RackEffectTable::VisibleRect()
{
    // Turns the clip rectangle from page into table coordinates. With the table scrolled so that
    // its left edge is at -240, a clip edge at 0 becomes 240.
    return GetClipRect().Offset(-mWindowRect.left, -mWindowRect.top);
}

bool GUI_RackEffectTable::CellAt(Plt_Point inPoint, int32_t& outRow, int32_t& outColumn) const
{
    // Negative points need their own test, because integer division rounds towards zero and would
    // put -5 in row 0. When the later test fails the outputs have still been written, so a caller
    // must not use them after false.
    if (inPoint.x < 0 || inPoint.y < 0 || GetRowHeight() <= 0 || GetColumnWidth() <= 0)
        return false;
    outRow = inPoint.y / GetRowHeight();
    outColumn = inPoint.x / GetColumnWidth();
    return outRow < GetRowCount() && outColumn < GetColumnCount();
}

Plt_Rect GUI_RackEffectTable::DragImageRect() const
{
    if (mDragImage == nullptr)
        return {};
    const int32_t width = mDragImage->GetWidth();
    const int32_t height = mDragImage->GetHeight();
    // Centres the image on the pointer. The far edges are the near ones plus the full size, so an
    // odd width of 33 becomes 16 left and 17 right with nothing lost.
    return {mPointer.x - width / 2, mPointer.y - height / 2, mPointer.x - width / 2 + width,
            mPointer.y - height / 2 + height};
}

bool GUI_RackEffectTable::OnBeginDrag(Plt_Point inStart, Plt_Point inCurrent)
{
    int32_t row = 0;
    int32_t column = 0;
    // The cell comes from where the press began, as the pointer may already be over another cell.
    // Returning false refuses the drag.
    if (!CellAt(inStart, row, column))
        return false;
    auto* source = dynamic_cast<GUI_IconicEffectPane*>(GetCellPane(row, column));
    GUI_Bitmap* image = source != nullptr ? source->GetIcon()->GetImage(false, false) : nullptr;
    if (image == nullptr)
    {
        Cmn_Assert::FailedVerify("mDragIcon", __FILE__, __LINE__);
        return false;
    }
    // The source, the cleared drop cell and the image must be set before UpdateDrop, which reads
    // all of them.
    mSourceRow = row;
    mSourceColumn = column;
    mDropRow = mDropColumn = -1;
    mDragImage = image;
    if (RackDragOverlay* overlay = OverlayOf(*this))
    {
        overlay->mImage = image;
        overlay->BringToFront();
        overlay->SetVisible(true, false);
    }
    UpdateDrop(inCurrent);
    return true;
}

// Moves the drop mark, with -1 for none. The members change before the cells are invalidated, and
// an unchanged cell returns early, so moves within one cell cause no redraw.
void GUI_RackEffectTable::SetDropCell(int32_t inRow, int32_t inColumn)
{
    if (inRow == mDropRow && inColumn == mDropColumn)
        return;
    const int32_t oldRow = mDropRow;
    const int32_t oldColumn = mDropColumn;
    mDropRow = inRow;
    mDropColumn = inColumn;
    if (oldRow >= 0)
        InvalidateCell(oldRow, oldColumn, false);
    if (inRow >= 0)
        InvalidateCell(inRow, inColumn, false);
}

void GUI_RackEffectTable::UpdateDrop(Plt_Point inPoint)
{
    const Plt_Rect visible = VisibleRect();
    const bool inside = inPoint.x >= visible.left && inPoint.x < visible.right &&
                        inPoint.y >= visible.top && inPoint.y < visible.bottom;
    int32_t row = -1;
    int32_t column = -1;
    if (inside)
    {
        KillAutoScroll();
        // The source cell and rows beyond those the rack has are no place to drop, and count as no
        // cell.
        if (!CellAt(inPoint, row, column) || (row == mSourceRow && column == mSourceColumn) ||
            row >= GetRowsPerColumn())
            row = column = -1;
    }
    else if (mAutoScrollTimer == 0 && GetOwner() != nullptr)
    {
        // Started only when no timer runs; restarting it on each mouse move outside would keep
        // putting off the first tick.
        mAutoScrollTicks = 0;
        mAutoScrollInterval = cFirstAutoScroll;
        mAutoScrollTimer = GetOwner()->SetPaneTimer(this, cFirstAutoScroll);
    }
    SetDropCell(row, column);
    // Taken before mPointer changes, so that the area redrawn below covers both the image's old
    // place and its new one.
    const Plt_Rect before = DragImageRect();
    mPointer = inPoint;
    // Kept in page coordinates for AutoScrollTick, because table coordinates shift as the table
    // scrolls.
    mPointerOnPage = {inPoint.x + mWindowRect.left, inPoint.y + mWindowRect.top};
    if (RackDragOverlay* overlay = OverlayOf(*this))
    {
        overlay->mRect = DragImageRect();
        const Plt_Rect both = before.Union(overlay->mRect);
        InvalidateArea(both.Offset(mWindowRect.left, mWindowRect.top), false, true);
    }
}

void GUI_RackEffectTable::OnMouseMove(uint32_t inFlags, int32_t inX, int32_t inY, bool inCaptured)
{
    if (inCaptured && IsDragging())
        UpdateDrop({inX, inY});
    else
        GUI_DynamicPaneTable::OnMouseMove(inFlags, inX, inY, inCaptured);
}

void GUI_RackEffectTable::KillAutoScroll()
{
    if (mAutoScrollTimer != 0 && GetOwner() != nullptr)
        GetOwner()->KillPaneTimer(this, mAutoScrollTimer);
    // Zero is what UpdateDrop takes to mean that no timer is running.
    mAutoScrollTimer = 0;
    mAutoScrollInterval = 0;
}

void GUI_RackEffectTable::OnTimer(uint32_t inTimerID)
{
    if (inTimerID == mAutoScrollTimer)
        AutoScrollTick();
}

void GUI_RackEffectTable::AutoScrollTick()
{
    if (!IsDragging())
    {
        // The timer can outlast the drag, and then ends itself here.
        KillAutoScroll();
        return;
    }
    const Plt_Rect visible = VisibleRect();
    if (visible.IsEmpty())
        return;
    // The pointer stays where it is on the screen while the table moves under it.
    const Plt_Point pointer{mPointerOnPage.x - mWindowRect.left,
                            mPointerOnPage.y - mWindowRect.top};
    // The pointer is first pulled back to the nearest visible cell, then moved one cell outwards
    // on each side it has crossed. With 0 to 500 visible and rows of 125, a pointer at 520 is
    // clamped to 499, which is row 3, and steps to row 4.
    const int32_t x = std::clamp(pointer.x, visible.left, visible.right - 1);
    const int32_t y = std::clamp(pointer.y, visible.top, visible.bottom - 1);
    int32_t row = y / GetRowHeight();
    int32_t column = x / GetColumnWidth();
    row += pointer.y < visible.top ? -1 : pointer.y >= visible.bottom ? 1 : 0;
    column += pointer.x < visible.left ? -1 : pointer.x >= visible.right ? 1 : 0;
    row = std::clamp(row, 0, std::min(GetRowCount(), GetRowsPerColumn()) - 1);
    column = std::clamp(column, 0, GetColumnCount() - 1);
    BringCellIntoView(row, column);
    // The count is raised after this test, so the fourth tick changes to the fast interval.
    // Testing for equality makes the change happen once per run.
    if (mAutoScrollTicks == cSlowTicks && GetOwner() != nullptr)
    {
        GetOwner()->RestartPaneTimer(this, mAutoScrollTimer, cFastAutoScroll);
        mAutoScrollInterval = cFastAutoScroll;
    }
    ++mAutoScrollTicks;
}

// Leaves the drop cell set, since OnLButtonUp still needs it and the mark should stay while the
// menu is open.
void GUI_RackEffectTable::EndDrag()
{
    KillAutoScroll();
    if (RackDragOverlay* overlay = OverlayOf(*this))
    {
        overlay->mImage = nullptr;
        overlay->SetVisible(false, false);
        InvalidateArea(overlay->mRect.Offset(mWindowRect.left, mWindowRect.top), false, true);
    }
    mDragImage = nullptr;
}

void GUI_RackEffectTable::OnLButtonUp(uint32_t inFlags, int32_t inX, int32_t inY)
{
    if (!IsDragging())
    {
        GUI_DynamicPaneTable::OnLButtonUp(inFlags, inX, inY);
        return;
    }
    EndDrag();
    // Released over no valid cell: the drag ends without a menu.
    if (mDropRow < 0)
        return;
    auto* menu = new GUI_PopupMenu;
    menu->InsertItem(menu->GetRoot(), cCopyHere, cCopyHere, true, 0);
    menu->InsertItem(menu->GetRoot(), cMoveHere, cMoveHere, true, 0);
    // The two slots travel with the menu and come back to OnPopupText as its two numbers, so the
    // choice doesn't depend on the drag's members.
    menu->Show(this, {inX, inY}, SlotOf(mSourceRow, mSourceColumn), SlotOf(mDropRow, mDropColumn));
}

void GUI_RackEffectTable::OnPopupText(const Cmn_String& inText, int32_t inFirst, int32_t inSecond)
{
    DropChosen(inText, inFirst, inSecond);
}

void GUI_RackEffectTable::DropChosen(const Cmn_String& inChoice, int32_t inSrcRackSlot,
                                     int32_t inDstRackSlot)
{
    // The menu items are told apart by their text. Any other text sends nothing and only clears
    // the drop mark.
    const bool copy = inChoice == cCopyHere;
    DM_SharedConsole* console = RackConsole();
    if ((copy || inChoice == cMoveHere) && console != nullptr &&
        IsSlotValid(inDstRackSlot, "IsRackSlotValid(dstRackSlot)", __LINE__))
    {
        // Only the destination is checked, as its plug-in is the one being replaced. The inner
        // block releases the snapshots lock before an alert opens or a command is sent.
        bool referenced = false;
        {
            DM_SnapshotsLock lock;
            referenced = console->IsRackSlotUsedBySnapshots(inDstRackSlot);
        }
        if (referenced)
            GUI_PlugInWithSnapshotsBeingRemovedAlert::Post(
                copy ? ePlugInWithSnapshotsBeingRemoved_Copy
                     : ePlugInWithSnapshotsBeingRemoved_Move,
                inSrcRackSlot, inDstRackSlot, 0);
        else
            SendRackCommand(copy ? cRackCopy : cRackMove, inSrcRackSlot, inDstRackSlot);
    }
    // Reached on every path, so the drop mark goes even while the alert still waits for an answer.
    SetDropCell(-1, -1);
}
