/*
 * Draws and edits a grid of recall-safe cells, where a row gives a strip and a column a data type.
 * A left drag, a click or the Enter key fills a path of cells, and committing it applies the
 * changes to a working copy and sends that off in one edit if it differs from the current value.
 * The hovered cell lives in a shared setting: mouse handling writes the setting, and an observer
 * copies it to the grid and repaints the bars that lead to the cell. Wheel codes move the pointer
 * rather than the hover. A right drag scrolls on a timer, at a speed set by the distance from the
 * press. The row table and the header decide how many rows and columns there are, so they are
 * rebuilt before the grid is resized.
 */
#include "GUI/Pages/Snapshots/GUI_RecallSafeGrid.h"

#include "GUI/Pages/Snapshots/GUI_RecallSafeHTable.h"
#include "GUI/Pages/Snapshots/GUI_RecallSafeSummaryTables.h"
#include "GUI/Pages/Snapshots/GUI_RecallSafeVTable.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "GUI/Toolkit/Drawing/GUI_Utilities.h"
#include "GUI/Toolkit/Page/GUIPage.h"
#include "GUI/Toolkit/Panes/GUI_MultiStatePane.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Platform/GUI/Plt_DC.h"
#include "Platform/GUI/Plt_DrawTools.h"
#include "Platform/GUI/Plt_WindowSystem.h"

#include <algorithm>
#include <cstdlib>

namespace
{
// Cells are square: this one size serves as column width, row height and scroll unit, and the
// conversions between pixels and cells here all divide by it.
constexpr int32_t cCell = cRecallSafeCell;
constexpr uint32_t cEnterKey = 13;

// Rounds towards minus infinity, so pixels -1 to -cCell give -1 and -cCell - 1 gives -2. Plain
// division would turn -1 into 0 and make a pointer just outside the grid look as if it were in the
// first row or column.
int32_t FloorCell(int32_t inPixel)
{
    return inPixel >= 0 ? inPixel / cCell : -((-inPixel + cCell - 1) / cCell);
}

// The number of timer ticks per scroll step for a pointer distance: a distance of 2 cells gives 3,
// 5 cells give 2 and 7 cells give 1, so a longer drag scrolls faster. The result is never 0, which
// matters because OnScrollTimer takes a remainder by it.
int32_t Divisor(int32_t inDistance)
{
    if (inDistance > 6 * cCell)
        return 1;
    return inDistance <= 3 * cCell ? 3 : 2;
}
} // namespace

// One indicator shared by all grids. It may be null, so each use tests it first, and scrolling
// works without it.
GUI_IndicatorPane* GUI_RecallSafeGrid::sIndicator = nullptr;

GUI_RecallSafeGrid::GUI_RecallSafeGrid(
    CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize, int32_t inRows,
    int32_t inColumns, GUI_RecallSafeVTable& inRowTable, GUI_RecallSafeHTable& inHeader,
    GUI_RecallSafeChannelSafeTable& inChannelSafe, GUI_RecallSafeAllStripsTable& inAllStrips,
    GUI_ActionButton* inChannelSafeAll, GUI_RecallSafeAllTypesTable& inAllTypes,
    const GUI_RecallSafeSettings& inSettings)
    : GUI_Table(inOwner, inParent, inPosition, inSize, inRows, inColumns), mRowTable(inRowTable),
      mHeader(inHeader), mChannelSafe(inChannelSafe), mAllStrips(inAllStrips),
      mChannelSafeAll(inChannelSafeAll), mAllTypes(inAllTypes), mSettings(inSettings),
      mStripGroupObserver(inSettings.mStripGroups, this, &GUI_RecallSafeGrid::OnStripGroupsChanged),
      mHoverObserver(inSettings.mHover, this, &GUI_RecallSafeGrid::OnHoverChanged),
      mLastStripGroups(inSettings.mStripGroups->Get())
{
    SetColumnWidth(cCell);
    SetRowHeight(cCell);
    SetScrollUnits(cCell, cCell);
    // Needs the row table and side tables bound above. It sets the row count, and the next line
    // does the same for the columns from the header.
    RefreshAll();
    AddColumns(mHeader.GetColumnCount() - mColumns, false);
    mHover = {inSettings.mHover->Get().mFirst, inSettings.mHover->Get().mSecond};
}

GUI_RecallSafeGrid::~GUI_RecallSafeGrid()
{
    // The timer ID means something only while scrolling. The timer has to go before the pane it
    // names does.
    if (mScrolling && mOwner != nullptr)
        mOwner->KillPaneTimer(this, mTimerID);
}

// ---- Cells

bool GUI_RecallSafeGrid::IsCellActive(int32_t inRow, int32_t inColumn) const
{
    return DM_SnapshotDataTypeAppliesToStrip(mHeader.GetDataType(inColumn),
                                             mRowTable.GetStripType(inRow).GetType());
}

// While OnDraw runs, the answer comes from the one value it fetched. At other times the current
// value is fetched on each call, so pending changes in mWorkingCopy do not show here.
bool GUI_RecallSafeGrid::IsCellSafe(int32_t inRow, int32_t inColumn) const
{
    const int32_t scope = mHeader.GetDataType(inColumn);
    const DM_StripType strip = mRowTable.GetStripType(inRow);
    if (mDrawnValue != nullptr)
        return mDrawnValue->IsSafe(scope, strip);
    return GUI_CurrentRecallSafe().IsSafe(scope, strip);
}

// Changes only mWorkingCopy, which CommitPath must have filled first and sends afterwards. Without
// a console, or for a cell whose data type does not apply to the strip, nothing changes, so
// callers may pass inactive cells.
void GUI_RecallSafeGrid::SetCellSafe(int32_t inRow, int32_t inColumn, bool inOn)
{
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr || !IsCellActive(inRow, inColumn))
        return;
    console->SetRecallSafeWithLinks(mWorkingCopy, mHeader.GetDataType(inColumn),
                                    mRowTable.GetStripType(inRow), inOn);
}

bool GUI_RecallSafeGrid::InsideGrid(int32_t inRow, int32_t inColumn) const
{
    return inRow >= 0 && inRow < mRows && inColumn >= 0 && inColumn < mColumns;
}

bool GUI_RecallSafeGrid::IsOnPath(int32_t inRow, int32_t inColumn) const
{
    return std::find(mPath.begin(), mPath.end(), GUI_RecallSafeCell{inRow, inColumn}) !=
           mPath.end();
}

// ---- Rows and columns

void GUI_RecallSafeGrid::RefreshAll()
{
    mRowTable.Rebuild();
    mChannelSafe.MatchRows();
    mAllTypes.MatchRows();
    mAllStrips.Invalidate(false, true);
    if (mChannelSafeAll != nullptr)
        mChannelSafeAll->Invalidate(false, true);
    AddRows(mRowTable.GetRowCount() - mRows, true);
}

// The header must be rebuilt first: its new column count drives both the summary table's match and
// the difference passed to AddColumns.
void GUI_RecallSafeGrid::OnDataTypesChanged(const CME_HWEnvironment* inEnvironment)
{
    mHeader.RebuildDataTypes(inEnvironment);
    mAllStrips.MatchColumns();
    AddColumns(mHeader.GetColumnCount() - mColumns, true);
}

void GUI_RecallSafeGrid::OnStripGroupsChanged()
{
    const int32_t groups = mSettings.mStripGroups->Get();
    // Rows are rebuilt only when the value really differs from the one last acted on.
    if (groups == mLastStripGroups)
        return;
    mLastStripGroups = groups;
    RefreshAll();
}

// ---- Hover

Plt_Rect GUI_RecallSafeGrid::HoverBars(GUI_RecallSafeCell inCell, bool inColumnBar) const
{
    if (inCell.mRow < 0 || inCell.mColumn < 0)
        return {};
    const int32_t x = inCell.mColumn * cCell;
    const int32_t y = inCell.mRow * cCell;
    return inColumnBar ? Plt_Rect{x, 0, x + cCell, y + cCell}
                       : Plt_Rect{0, y, x + cCell, y + cCell};
}

void GUI_RecallSafeGrid::OnHoverChanged()
{
    const GUI_SettingPair value = mSettings.mHover->Get();
    const GUI_RecallSafeCell next{value.mFirst, value.mSecond};
    if (next == mHover)
        return;
    const GUI_RecallSafeCell previous = mHover;
    mHover = next;
    // The two bars are handled apart, since one union of both would repaint the whole block
    // between the grid's corner and the hovered cell.
    for (bool column : {true, false})
    {
        const Plt_Rect area = HoverBars(previous, column).Union(HoverBars(next, column));
        if (!area.IsEmpty())
            InvalidateArea(area.Offset(mWindowRect.left, mWindowRect.top), false, true);
    }
}

// Writes the shared setting only. mHover itself changes in OnHoverChanged, which also does the
// repainting.
void GUI_RecallSafeGrid::SetHover(GUI_RecallSafeCell inCell)
{
    mSettings.mHover->Set({inCell.mRow, inCell.mColumn});
}

// Aims at the middle of the cell, in grid coordinates, so that the pointer lands clear of the
// neighbouring cells.
void GUI_RecallSafeGrid::WarpToCell(int32_t inRow, int32_t inColumn)
{
    GUI_WarpPointer(*this, {inColumn * cCell + cCell / 2, inRow * cCell + cCell / 2},
                    *mSettings.mPointerWarp);
}

// The visible part in grid coordinates, with 0, 0 at the first cell, where GetClipRect answers in
// window coordinates.
Plt_Rect GUI_RecallSafeGrid::VisibleArea()
{
    return GetClipRect().Offset(-mWindowRect.left, -mWindowRect.top);
}

// Moves the pointer, not mHover. Going above row 0 or left of column 0 sends the pointer 10 pixels
// outside that edge and so leaves the grid, while going past the last row or column stops there:
// with 20 rows, row 18 plus 9 ends at row 19. Callers that must stay inside have to limit their
// negative steps themselves.
void GUI_RecallSafeGrid::MoveHover(int32_t inRowDelta, int32_t inColumnDelta)
{
    if (mRows == 0 || mColumns == 0)
        return;
    int32_t row = mHover.mRow + inRowDelta;
    if (row < 0)
    {
        GUI_WarpPointer(*this, {mHover.mColumn * cCell + 10, -10}, *mSettings.mPointerWarp);
        return;
    }
    row = std::min(row, mRows - 1);
    int32_t column = mHover.mColumn + inColumnDelta;
    if (column < 0)
    {
        GUI_WarpPointer(*this, {-10, mHover.mRow * cCell + 10}, *mSettings.mPointerWarp);
        return;
    }
    column = std::min(column, mColumns - 1);
    if (GUI_RecallSafeCell{row, column} == mHover)
        return;
    // Scrolls before warping, so that the target cell is in view when the pointer is sent to it.
    BringCellIntoView(row, column);
    WarpToCell(row, column);
}

// Puts the pointer back on the hovered cell when it is over a different one, as can happen when
// the grid moves under a pointer at rest. A pointer outside the visible part or off the cells is
// left alone.
void GUI_RecallSafeGrid::FollowPointer()
{
    Plt_WindowSystem* system = Plt_WindowSystem::Get();
    if (system == nullptr || mOwner == nullptr || !mOwner->IsShown() ||
        !InsideGrid(mHover.mRow, mHover.mColumn))
        return;
    const Plt_Point window = ScreenToWindow(system->GetCursorPos());
    if (!GetClipRect().Contains(window.x, window.y))
        return;
    const GUI_RecallSafeCell under{FloorCell(window.y - mWindowRect.top),
                                   FloorCell(window.x - mWindowRect.left)};
    if (InsideGrid(under.mRow, under.mColumn) && !(under == mHover))
        WarpToCell(mHover.mRow, mHover.mColumn);
}

// ---- Keys and wheel

bool GUI_RecallSafeGrid::OnKeyDown(uint32_t inKey, uint32_t, uint32_t)
{
    // Enter toggles the hovered cell as a path of one. The key counts as handled even when no cell
    // is hovered; with Control held it is passed on.
    if (inKey != cEnterKey || GUI_Utilities::IsControlKeyDown())
        return false;
    if (InsideGrid(mHover.mRow, mHover.mColumn))
    {
        mPath.assign(1, mHover);
        CommitPath();
    }
    return true;
}

bool GUI_RecallSafeGrid::OnWheel(int32_t inScrollCode, bool inShift, bool inControl)
{
    if (inShift || inControl)
        return false;
    const Plt_Rect visible = VisibleArea();
    // At least 1, so that a view smaller than a cell does not give a page size of 0.
    const int32_t visibleColumns = std::max(visible.Width() / cCell, 1);
    const int32_t visibleRows = std::max(visible.Height() / cCell, 1);
    switch (inScrollCode)
    {
    case eGUI_Scroll_Left:
        MoveHover(0, -1);
        break;
    case eGUI_Scroll_Right:
        MoveHover(0, 1);
        break;
    case eGUI_Scroll_Up:
        MoveHover(-1, 0);
        break;
    case eGUI_Scroll_Down:
        MoveHover(1, 0);
        break;
    case eGUI_Scroll_PageLeft:
        // A page overlaps the last by one column: with 10 visible, column 12 goes to 3. Nearer the
        // edge the step is cut to reach column 0 exactly, as a larger one would make MoveHover
        // leave the grid.
        MoveHover(0, mHover.mColumn < visibleColumns ? -mHover.mColumn : 1 - visibleColumns);
        break;
    case eGUI_Scroll_PageRight:
        MoveHover(0, visibleColumns - 1);
        break;
    case eGUI_Scroll_PageUp:
        MoveHover(mHover.mRow < visibleRows ? -mHover.mRow : 1 - visibleRows, 0);
        break;
    case eGUI_Scroll_PageDown:
        MoveHover(visibleRows - 1, 0);
        break;
    case eGUI_Scroll_StartHorizontal:
        MoveHover(0, -mHover.mColumn);
        break;
    case eGUI_Scroll_EndHorizontal:
        // The full count is a deliberately large step, which MoveHover cuts back to the last
        // column.
        MoveHover(0, mColumns);
        break;
    case eGUI_Scroll_Home:
        MoveHover(-mHover.mRow, 0);
        break;
    case eGUI_Scroll_End:
        MoveHover(mRows, 0);
        break;
    default:
        return false;
    }
    return true;
}

// ---- Mouse

void GUI_RecallSafeGrid::OnMouseEnter()
{
    HideMouseCursor();
    // Takes the key focus on entry, so Enter works on the hovered cell without a click first.
    GUI_KeyHandler::SetFocus(this);
}

void GUI_RecallSafeGrid::OnMouseLeave()
{
    GUI_LeaveRecallSafeTable(*this, mSettings);
}

void GUI_RecallSafeGrid::OnMouseMove(uint32_t, int32_t inX, int32_t inY, bool)
{
    if (mScrolling)
    {
        // Window coordinates are used because the grid itself moves while it scrolls, and the
        // press point was stored in them too.
        const Plt_Point window{inX + mWindowRect.left, inY + mWindowRect.top};
        UpdateScrollDirection(window);
        if (GetClipRect().Contains(window.x, window.y))
            HideMouseCursor();
        else
            ShowMouseCursor();
    }
    if (mSettings.mPointerWarp->Get())
        mSettings.mPointerWarp->Set(false);
    const GUI_RecallSafeCell cell{FloorCell(inY), FloorCell(inX)};
    // A row of 0 or more in the anchor means a left drag is under way. The hover then follows the
    // end of the path, not the cell under the pointer.
    if (mAnchor.mRow >= 0)
    {
        ExtendPath(cell.mRow, cell.mColumn);
        return;
    }
    if (InsideGrid(cell.mRow, cell.mColumn) && !(cell == mHover))
        SetHover(cell);
}

void GUI_RecallSafeGrid::OnCellPress(uint32_t, int32_t, int32_t, int32_t inRow, int32_t inColumn,
                                     const Plt_Rect&)
{
    // A left press ends a running right-drag scroll, so painting and scrolling do not start out
    // together.
    EndDragScroll();
    mAnchor = {inRow, inColumn};
}

void GUI_RecallSafeGrid::OnLButtonUp(uint32_t, int32_t inX, int32_t inY)
{
    if (mAnchor.mRow < 0)
        return;
    // Released on the anchor, the gesture is a click, and whatever path there is gives way to that
    // one cell. The old cells are invalidated before the path is replaced, because InvalidateCell
    // includes the outline only for cells still on it.
    if (GUI_RecallSafeCell{FloorCell(inY), FloorCell(inX)} == mAnchor)
    {
        for (const GUI_RecallSafeCell& cell : mPath)
            InvalidateCell(cell.mRow, cell.mColumn, false);
        mPath.assign(1, mAnchor);
    }
    CommitPath();
    mAnchor = {};
    if (GetMouseCapture() == this)
        SetMouseCapture(nullptr, false);
}

void GUI_RecallSafeGrid::OnCellRightPress(uint32_t, int32_t inX, int32_t inY, int32_t, int32_t,
                                          const Plt_Rect&)
{
    // A second press while scrolling is ignored, so no second timer is set over the stored ID.
    if (!mScrolling)
        StartDragScroll({inX + mWindowRect.left, inY + mWindowRect.top});
}

void GUI_RecallSafeGrid::OnRButtonUp(uint32_t, int32_t, int32_t)
{
    EndDragScroll();
}

// Drops an unfinished drag without committing it: the scroll, capture, path and anchor all go
// before the base class is told.
void GUI_RecallSafeGrid::OnPageHidden()
{
    EndDragScroll();
    if (GetMouseCapture() == this)
        SetMouseCapture(nullptr, false);
    for (const GUI_RecallSafeCell& cell : mPath)
        InvalidateCell(cell.mRow, cell.mColumn, false);
    mPath.clear();
    mAnchor = {};
    GUI_Table::OnPageHidden();
}

// ---- Painting a path

void GUI_RecallSafeGrid::VisitPathCell(int32_t inRow, int32_t inColumn)
{
    // Inactive cells are passed over but never join the path. The cell is added before it is
    // invalidated, so that the repainted area takes in its outline.
    if (IsCellActive(inRow, inColumn))
        mPath.push_back({inRow, inColumn});
    InvalidateCell(inRow, inColumn, false);
}

// Builds the path anew on each move, from the anchor to the clamped pointer cell, as a row, a
// column or a diagonal. From anchor 5, 5 the pointer at row 7, column 10 gives row 5, columns 5 to
// 10, since 2 rows is within half of 5 columns. Row 12, column 6 gives column 5 down to row 12.
// Row 8, column 10 is neither, so it gives the diagonal.
void GUI_RecallSafeGrid::ExtendPath(int32_t inRow, int32_t inColumn)
{
    for (const GUI_RecallSafeCell& cell : mPath)
        InvalidateCell(cell.mRow, cell.mColumn, false);
    mPath.clear();
    if (mRows == 0 || mColumns == 0)
        return;
    const int32_t g = std::clamp(inRow, 0, mRows - 1);
    const int32_t h = std::clamp(inColumn, 0, mColumns - 1);
    const int32_t a = mAnchor.mRow;
    const int32_t b = mAnchor.mColumn;
    const int32_t hc = std::abs(h - b) / 2;
    const int32_t hr = std::abs(g - a) / 2;
    const int32_t rowStep = g < a ? -1 : 1;
    const int32_t columnStep = h < b ? -1 : 1;
    GUI_RecallSafeCell end;
    if (a - hc <= g && g <= a + hc)
    {
        for (int32_t column = b;; column += columnStep)
        {
            VisitPathCell(a, column);
            if (column == h)
                break;
        }
        end = {a, h};
    }
    else if (std::abs(h - b) <= hr)
    {
        for (int32_t row = a;; row += rowStep)
        {
            VisitPathCell(row, b);
            if (row == g)
                break;
        }
        end = {g, b};
    }
    else
    {
        int32_t row = a;
        // The diagonal runs until it reaches the pointer's column, whatever the pointer's row:
        // from 5, 5 with the pointer at 8, 10 it ends at 10, 10. If the rows run out first, it
        // ends one step back, so with 8 rows at 7, 7.
        for (int32_t column = b;; column += columnStep, row += rowStep)
        {
            if (row < 0 || row >= mRows)
            {
                end = {row - rowStep, column - columnStep};
                break;
            }
            VisitPathCell(row, column);
            end = {row, column};
            if (column == h)
                break;
        }
    }
    SetHover(end);
    BringCellIntoView(end.mRow, end.mColumn);
}

// The first cell decides for all: each cell in the same state is switched, and the others already
// have the wanted state. Safe, unsafe, safe therefore ends as three unsafe cells. States are read
// from the current value, not the working copy, so earlier changes in the loop do not sway later
// tests.
void GUI_RecallSafeGrid::CommitPath()
{
    if (mPath.empty())
        return;
    mWorkingCopy = GUI_CurrentRecallSafe();
    const bool first = IsCellSafe(mPath.front().mRow, mPath.front().mColumn);
    while (!mPath.empty())
    {
        // A copy, because the path's front is erased before the loop goes round again.
        const GUI_RecallSafeCell cell = mPath.front();
        if (IsCellSafe(cell.mRow, cell.mColumn) == first)
            SetCellSafe(cell.mRow, cell.mColumn, !first);
        // Refreshed while still on the path, so that its outline goes too.
        InvalidateCell(cell.mRow, cell.mColumn, false);
        mPath.erase(mPath.begin());
    }
    // Nothing is sent when the working copy came out equal, for instance when the path held only
    // an inactive cell.
    const DM_SnapshotRecallSafe now = GUI_CurrentRecallSafe();
    if (now != mWorkingCopy)
        GUI_SendRecallSafeEdit(mWorkingCopy, now);
}

// ---- Right-drag scrolling

void GUI_RecallSafeGrid::StartDragScroll(Plt_Point inWindowPoint)
{
    // Starts at the slowest rate; the divisors are worked out afresh as soon as the direction is
    // updated.
    mColumnDivisor = 3;
    mRowDivisor = 3;
    mTickCounter = 0;
    mScrollPress = inWindowPoint;
    if (mOwner != nullptr)
        mTimerID = mOwner->SetPaneTimer(this, cScrollPeriod);
    mScrolling = true;
    if (sIndicator != nullptr)
    {
        const Plt_Point parent =
            sIndicator->GetParent() != nullptr ? sIndicator->GetParent()->GetOrigin() : Plt_Point{};
        // Centres the indicator on the press, in its parent's coordinates: a press at x 200, a
        // parent at 40 and a width of 32 give 144.
        sIndicator->SetPosition({inWindowPoint.x - parent.x - sIndicator->GetWidth() / 2,
                                 inWindowPoint.y - parent.y - sIndicator->GetHeight() / 2},
                                true);
        sIndicator->mIndicatorState = 0;
        sIndicator->SetVisible(true, true);
    }
}

void GUI_RecallSafeGrid::EndDragScroll()
{
    // Does nothing when not scrolling, so the button, press and page handlers can call it freely.
    if (!mScrolling)
        return;
    if (mOwner != nullptr)
        mOwner->KillPaneTimer(this, mTimerID);
    mScrolling = false;
    if (sIndicator != nullptr)
        sIndicator->SetVisible(false, true);
}

void GUI_RecallSafeGrid::UpdateScrollDirection(Plt_Point inWindowPoint)
{
    const Plt_Rect& visible = GetClipRect();
    const Plt_Rect& whole = mWindowRect;
    const int32_t dx = inWindowPoint.x - mScrollPress.x;
    const int32_t dy = inWindowPoint.y - mScrollPress.y;
    // A direction counts only when the pointer is more than one cell from the press and part of
    // the grid is still hidden on that side, so the indicator drops a direction once its edge is
    // reached.
    const int32_t horizontal = dx > cCell && visible.right < whole.right
                                   ? 1
                                   : (dx < -cCell && visible.left > whole.left ? -1 : 0);
    const int32_t vertical = dy > cCell && visible.bottom < whole.bottom
                                 ? 1
                                 : (dy < -cCell && visible.top > whole.top ? -1 : 0);
    // 0 none, then counter-clockwise from right: right, up-right, up, ... down-right.
    static constexpr int32_t cStates[3][3] = {{4, 3, 2}, {5, 0, 1}, {6, 7, 8}};
    if (sIndicator != nullptr)
    {
        // Both values run from -1 to 1, so adding 1 makes them indices: up and right is row 0,
        // column 2, which holds 2.
        sIndicator->mIndicatorState = cStates[vertical + 1][horizontal + 1];
        sIndicator->Invalidate(false, true);
    }
    mColumnDivisor = Divisor(std::abs(dx));
    mRowDivisor = Divisor(std::abs(dy));
}

void GUI_RecallSafeGrid::OnScrollTimer()
{
    Plt_WindowSystem* system = Plt_WindowSystem::Get();
    if (system == nullptr)
    {
        Cmn_Assert::FailedVerify("::GetCursorPos(&mouseLoc)", __FILE__, __LINE__);
        return;
    }
    const Plt_Point pointer = ScreenToWindow(system->GetCursorPos());
    // Done on each tick as well as on mouse moves, because scrolling can reach an edge while the
    // pointer rests. It also sets the divisors used below.
    UpdateScrollDirection(pointer);
    const Plt_Rect visible = GetClipRect();
    const Plt_Rect& whole = mWindowRect;
    // Starts as the cell-sized square in the visible top left corner, which asks for no movement.
    // Each axis that is due then shifts it just past the edge to be uncovered.
    Plt_Rect step{visible.left, visible.top, visible.left + cCell, visible.top + cCell};
    // With a column divisor of 3 and a row divisor of 1, rows step on every tick and columns on
    // ticks 0, 3, 6 and so on.
    if (mTickCounter % mColumnDivisor == 0)
    {
        if (pointer.x > mScrollPress.x + cCell && visible.right < whole.right)
            step.left = visible.right;
        else if (pointer.x < mScrollPress.x - cCell && whole.left < visible.left)
            step.left = visible.left - cCell;
    }
    if (mTickCounter % mRowDivisor == 0)
    {
        if (pointer.y > mScrollPress.y + cCell && visible.bottom < whole.bottom)
            step.top = visible.bottom;
        else if (pointer.y < mScrollPress.y - cCell && whole.top < visible.top)
            step.top = visible.top - cCell;
    }
    ++mTickCounter;
    step.right = step.left + cCell;
    step.bottom = step.top + cCell;
    // Trims the square to the grid, so that the last step does not ask for anything beyond its
    // edge.
    step = step.Intersect(whole);
    if (!step.IsEmpty())
        RequestBringIntoView(step);
    // The window rectangle is read again here, since the request above may have moved the grid and
    // put another cell under a resting pointer.
    const GUI_RecallSafeCell cell{FloorCell(pointer.y - mWindowRect.top),
                                  FloorCell(pointer.x - mWindowRect.left)};
    if (GetClipRect().Contains(pointer.x, pointer.y) && InsideGrid(cell.mRow, cell.mColumn) &&
        !(cell == mHover))
        SetHover(cell);
}

// ---- Showing

void GUI_RecallSafeGrid::BringCellIntoView(int32_t inRow, int32_t inColumn)
{
    Plt_Rect cell = CellRect(inRow, inColumn);
    const Plt_Rect visible = VisibleArea();
    // A cell in the last visible column or beyond asks for two more columns to its right, so a
    // move rightwards shows what comes next. With 10 columns in view from column 0, this starts at
    // column 9.
    if (cell.left >= visible.right - cCell)
        cell.right += 2 * cCell;
    RequestBringIntoView(cell.Offset(mWindowRect.left, mWindowRect.top));
}

// The outline of a path cell lies partly one pixel outside it, so the area grows by one pixel for
// such cells. For that reason a cell must be invalidated while it is still on the path.
void GUI_RecallSafeGrid::InvalidateCell(int32_t inRow, int32_t inColumn, bool inNow)
{
    Plt_Rect cell = CellRect(inRow, inColumn).Offset(mWindowRect.left, mWindowRect.top);
    if (IsOnPath(inRow, inColumn))
        cell = {cell.left - 1, cell.top - 1, cell.right + 1, cell.bottom + 1};
    InvalidateArea(cell, inNow, true);
}

void GUI_RecallSafeGrid::OnDraw()
{
    // Fetched once, so that all cells of one drawing show the same value. The pointer refers to
    // this local and must be cleared before it goes out of scope.
    const DM_SnapshotRecallSafe value = GUI_CurrentRecallSafe();
    mDrawnValue = &value;
    GUI_Table::OnDraw();
    mDrawnValue = nullptr;
}

// Draws a cell's state and, on the path, its outline; an active cell that is not safe gets no
// fill. DrawOverlay uses it too, to redraw path cells over the hover bars.
void GUI_RecallSafeGrid::DrawFace(Plt_DC* inDC, int32_t inRow, int32_t inColumn,
                                  const Plt_Rect& inCell)
{
    if (!IsCellActive(inRow, inColumn))
        inDC->FillSolidRect(inCell, cInactiveColour);
    else if (IsCellSafe(inRow, inColumn))
        gBitmapMap.GetBitmap(cSafeBitmap)->Draw(inDC, inCell.left, inCell.top, cCell, cCell, 0, 0);
    if (!IsOnPath(inRow, inColumn))
        return;
    inDC->SelectPen(Plt_Pen::Solid(0xFFFFFF));
    // The outline runs one pixel left of and above the cell and along its own last pixels, which
    // is where DrawGrid puts the lines around it.
    inDC->MoveTo(inCell.left - 1, inCell.top - 1);
    inDC->LineTo(inCell.right - 1, inCell.top - 1);
    inDC->LineTo(inCell.right - 1, inCell.bottom - 1);
    inDC->LineTo(inCell.left - 1, inCell.bottom - 1);
    inDC->LineTo(inCell.left - 1, inCell.top - 1);
}

void GUI_RecallSafeGrid::DrawCell(Plt_DC* inDC, int32_t inRow, int32_t inColumn,
                                  const Plt_Rect& inCell)
{
    DrawFace(inDC, inRow, inColumn, inCell);
}

void GUI_RecallSafeGrid::DrawGrid(Plt_DC* inDC)
{
    const Plt_Rect& clip = mUpdateRect;
    inDC->SetTextColor(cRecallSafeLightLine);
    inDC->SetBkColor(0x3C1E14);
    inDC->SetBkMode(ePlt_BkMode_Transparent);
    const Plt_Brush& halftone = GUI_Utilities::GetHalftoneBrush();
    // Lines sit on the last pixel of each cell. The start is the first such pixel at or after the
    // clip's left edge: both 0 and cCell - 1 give cCell - 1, and cCell gives 2 * cCell - 1.
    for (int32_t x = (clip.left / cCell + 1) * cCell - 1; x < clip.right; x += cCell)
        inDC->FillRect({x, clip.top, x + 1, clip.bottom}, halftone);
    for (int32_t y = (clip.top / cCell + 1) * cCell - 1; y < clip.bottom; y += cCell)
        inDC->FillRect({clip.left, y, clip.right, y + 1}, halftone);
}

void GUI_RecallSafeGrid::DrawOverlay(Plt_DC* inDC)
{
    if (InsideGrid(mHover.mRow, mHover.mColumn))
    {
        const int32_t x = mHover.mColumn * cCell;
        const int32_t y = mHover.mRow * cCell;
        const Plt_Rect visible = VisibleArea();
        Plt_Rect bars = Plt_Rect{0, 0, x + cCell, y + cCell}.Intersect(visible);
        // Rounded down to a cell edge, so the bar's bitmap stays aligned with the cells when the
        // view starts partway through one. With the view starting at 2.5 cells and column 6
        // hovered, the row bar covers columns 2 to 5, and the hovered cell gets its own bitmap.
        const int32_t left = bars.left / cCell * cCell;
        const int32_t top = bars.top / cCell * cCell;
        if (bars.Width() > 0 && x > left)
            gBitmapMap.GetBitmap(cRowBarBitmap)->Draw(inDC, left, y, x - left, cCell, 0, 0);
        if (bars.Height() > 0 && y > top)
            gBitmapMap.GetBitmap(cColumnBarBitmap)->Draw(inDC, x, top, cCell, y - top, 0, 0);
        if (visible.right > x && visible.bottom > y)
            gBitmapMap.GetBitmap(cHoverCellBitmap)->Draw(inDC, x, y, cCell, cCell, 0, 0);
    }
    // Path cells come last, so that the bars do not hide their faces or outlines.
    for (const GUI_RecallSafeCell& cell : mPath)
        DrawFace(inDC, cell.mRow, cell.mColumn, CellRect(cell.mRow, cell.mColumn));
}
