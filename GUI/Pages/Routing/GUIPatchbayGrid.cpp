/*
 * Turns clicks, drags, Enter and wheel steps on a grid of 20-pixel cells into a list of pending
 * cells, and toggles them at once or after a question. A press records mStart, mouse moves rebuild
 * mPending through DragTo, and the release hands the list to ApplyOrAsk, which goes on to
 * CommitPending or Ask. The current cell lives in the position setting: SetCurrentCell writes it,
 * and OnCursorChanged copies it into the grid and repaints. A right press starts a timer whose
 * ticks scroll the parent pane until EndScrollMode. One alert is shared by the grids, so its mGrid
 * tells whose question is open.
 */
#include "GUI/Pages/Routing/GUIPatchbayGrid.h"

#include "GUI/Toolkit/Alerts/GUI_Alert.h"
#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "GUI/Toolkit/Drawing/GUI_Utilities.h"
#include "GUI/Toolkit/Page/GUIPage.h"
#include "GUI/Toolkit/Page/GUI_KeyHandler.h"
#include "GUI/Toolkit/Panes/GUI_MultiStatePane.h"
#include "GUI/Toolkit/Panes/GUI_PointerWarp.h"
#include "GUI/Toolkit/Tables/GUI_ScrollBar.h"
#include "GUI/Toolkit/Tables/GUI_ScrollPane.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Platform/GUI/Plt_DC.h"
#include "Platform/GUI/Plt_WindowSystem.h"

#include <algorithm>
#include <cstdlib>

namespace
{
constexpr int32_t cConnectedImage = -616;
constexpr int32_t cRowBandImage = -617;
constexpr int32_t cCursorImage = -618;
constexpr int32_t cColumnBandImage = -619;
constexpr uint32_t cGridKeyReturn = 13;
constexpr Plt_Colour cPendingFrame = 0xFFFFFF;
constexpr uint32_t cScrollTick = 25;
constexpr int32_t cIndicatorSize = 16;

// The indicator's picture for a horizontal (-1, 0, 1) and vertical (-1 up, 0, 1 down) step.
int32_t DirectionOf(int32_t inX, int32_t inY)
{
    // Rows are the vertical step and columns the horizontal one, both shifted by 1 to index from
    // 0: a step right (1, 0) reads [1][2], which is 1, and up-left (-1, -1) reads [0][0], which is
    // 4. A step outside -1 to 1 would read past the table.
    static constexpr int32_t cDirections[3][3] = {{4, 3, 2}, {5, 0, 1}, {6, 7, 8}};
    return cDirections[inY + 1][inX + 1];
}

// One step every tick far from the press, every third tick near it.
int32_t PeriodOf(int32_t inDistance)
{
    // With 20-pixel cells, a distance up to 60 gives period 3, 61 to 120 gives 2, and more than
    // 120 gives 1. The sign is dropped, so both directions speed up alike.
    const int32_t distance = std::abs(inDistance);
    if (distance > 6 * GUIPatchbayGrid::cCellSize)
        return 1;
    return distance <= 3 * GUIPatchbayGrid::cCellSize ? 3 : 2;
}

class GUI_PatchbayConfirmation;
// Created by the first Ask and reused from then on; null again once the alert has been deleted, so
// users test it before each use.
GUI_PatchbayConfirmation* sConfirmation = nullptr;

// The question every grid asks, with the grid that asked it. The alert page that shows it may
// delete it: it then forgets itself.
class GUI_PatchbayConfirmation : public GUI_Alert
{
public:
    explicit GUI_PatchbayConfirmation(const Cmn_String& inText)
        : GUI_Alert(2, "Confirm Assignment", inText, "Cancel", "Assign")
    {
    }
    ~GUI_PatchbayConfirmation() override
    {
        // Clears the shared pointer so that the next Ask creates a new alert instead of using a
        // deleted one.
        if (sConfirmation == this)
            sConfirmation = nullptr;
    }
    void OnLeftButton() override
    {
        // The grid's destructor sets mGrid to null, so a question that outlives its grid just
        // closes.
        if (mGrid != nullptr)
            mGrid->ClearPending(true);
        Close();
    }
    void OnRightButton() override
    {
        // The cells to apply are not kept in the alert: they are still in the grid's pending list,
        // which stays filled while the question is open.
        if (mGrid != nullptr)
            mGrid->CommitPending();
        Close();
    }

    // The grid that asked last, not owned. Ask sets it before opening the alert, and the grid's
    // destructor resets it.
    GUIPatchbayGrid* mGrid = nullptr;
};

bool ConfirmationIsOpenFor(const GUIPatchbayGrid* inGrid)
{
    // The grid has to match as well, because the one alert may be open for another grid, whose
    // question this one must not answer or close.
    return sConfirmation != nullptr && sConfirmation->IsOpen() && sConfirmation->mGrid == inGrid;
}

// The cell-sized image once in every cell of the area.
void DrawImage(Plt_DC* inDC, int32_t inImage, const Plt_Rect& inArea)
{
    GUI_Bitmap* image = gBitmapMap.GetBitmap(inImage);
    if (image == nullptr)
        return;
    constexpr int32_t cell = GUIPatchbayGrid::cCellSize;
    // An area wider than a cell gets repeated copies: from x 0 to 60 they start at 0, 20 and 40.
    // The size passed for the last copy is cut to what is left of the area.
    for (int32_t y = inArea.top; y < inArea.bottom; y += cell)
        for (int32_t x = inArea.left; x < inArea.right; x += cell)
            image->Draw(inDC, x, y, std::min(cell, inArea.right - x),
                        std::min(cell, inArea.bottom - y), 0, 0);
}

// The Alt modifier, on the GUI's keyboard or the control surface's.
bool AltIsHeld()
{
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    // Without a console there are no surface switches to read, so the keyboard alone decides.
    if (console == nullptr)
        return GUI_Utilities::IsAltKeyDown();
    // Any one of the console's reset-to-default switches counts as Alt.
    for (int32_t which = 0; which < cDM_ResetToDefaultSwitchCount; ++which)
        if (console->GetImageValue(console->mStateSwitches[cDM_FirstResetToDefaultSwitch + which]))
            return true;
    return GUI_Utilities::IsAltKeyDown();
}
} // namespace

// The table starts with no rows or columns and gets them from RowsChanged and ColumnsChanged,
// which call into the label objects. Those must therefore be ready for a rebuild before the grid
// is constructed.
GUIPatchbayGrid::GUIPatchbayGrid(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                                 GUI_PatchbayRows* inRows, GUI_PatchbayColumns* inColumns,
                                 GUI_PatchbaySettings* inSettings)
    : GUI_Table(inOwner, inParent, inPosition, {0, 0}, 0, 0), mRows(inRows), mColumns(inColumns),
      mSettings(inSettings),
      mCursorObserver(&inSettings->mPosition, this, &GUIPatchbayGrid::OnCursorChanged),
      mVerticalObserver(&inSettings->mVerticalTab, this, &GUIPatchbayGrid::OnVerticalTabChanged),
      mHorizontalObserver(&inSettings->mHorizontalTab, this,
                          &GUIPatchbayGrid::OnHorizontalTabChanged),
      mLastVerticalTab(inSettings->mVerticalTab.Get()),
      mLastHorizontalTab(inSettings->mHorizontalTab.Get())
{
    SetColumnWidth(cCellSize);
    SetRowHeight(cCellSize);
    SetScrollUnits(cCellSize, cCellSize);
    RowsChanged();
    ColumnsChanged();
    // Takes over the position already in the setting, so that a new grid starts with the same
    // current cell.
    const GUI_SettingPair cursor = inSettings->mPosition.Get();
    mCursorRow = cursor.mFirst;
    mCursorColumn = cursor.mSecond;
}

GUIPatchbayGrid::~GUIPatchbayGrid()
{
    // The scroll timer was set for this pane, so it is stopped before the pane goes.
    EndScrollMode();
    // The alert can live longer than the grid; without this its buttons would call into a deleted
    // grid.
    if (sConfirmation != nullptr && sConfirmation->mGrid == this)
        sConfirmation->mGrid = nullptr;
}

GUI_Alert* GUIPatchbayGrid::GetConfirmation()
{
    return sConfirmation;
}

void GUIPatchbayGrid::RowsChanged()
{
    // The labels are rebuilt before they are counted. The table is given the difference, which is
    // negative when the list shrinks: 24 rows after 32 passes -8.
    mRows->RebuildRows();
    AddRows(mRows->GetNumberRows() - GetRowCount(), true);
}

void GUIPatchbayGrid::ColumnsChanged()
{
    // Same order as for the rows: rebuild first, then pass on the difference in count.
    mColumns->RebuildColumns();
    AddColumns(mColumns->GetNumberColumns() - GetColumnCount(), true);
}

// ---- Pending cells

bool GUIPatchbayGrid::IsPending(int32_t inRow, int32_t inColumn) const
{
    // A linear search by row and column, run for each cell drawn, so its cost grows with the
    // length of the pending list.
    return std::find(mPending.begin(), mPending.end(), GUI_PatchbayCell{inRow, inColumn}) !=
           mPending.end();
}

// With inRedraw false the list is dropped without a repaint; callers use that where they repaint
// in another way or the page is being hidden.
void GUIPatchbayGrid::ClearPending(bool inRedraw)
{
    mPending.clear();
    if (inRedraw)
        Invalidate(false, true);
}

void GUIPatchbayGrid::CommitPending()
{
    if (mPending.empty())
        return;
    // Read once, before anything is toggled, since the first toggle changes the very state it is
    // read from. With cells off, on, off the goal is to connect: the first and third are toggled
    // and the second is left alone.
    const bool connect = !IsConnected(mPending.front().row, mPending.front().column);
    int32_t lastRow = -1;
    while (!mPending.empty())
    {
        const GUI_PatchbayCell cell = mPending.front();
        mPending.erase(mPending.begin());
        InvalidateCell(cell.row, cell.column, false);
        if (IsConnected(cell.row, cell.column) == connect)
            continue;
        // A refused request ends the whole run: the remaining cells are dropped, while those
        // toggled earlier keep their new state.
        if (!Toggle(cell.row, cell.column))
        {
            ClearPending(true);
            break;
        }
        lastRow = cell.row;
    }
    // Still -1 when no cell was toggled, and then the strip selection is left as it was. Otherwise
    // the strip of the last toggled row is selected.
    if (lastRow >= 0)
        SelectRowStrip(lastRow);
}

void GUIPatchbayGrid::SelectRowStrip(int32_t inRow)
{
    if (GetOwner() != nullptr && inRow >= 0)
        GetOwner()->SelectStrip(mRows->GetRowStrip(inRow));
}

int32_t GUIPatchbayGrid::CountConflicts()
{
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    // When the first cell is connected, the commit will disconnect, which takes no output from
    // anyone, so there is nothing to count.
    if (mPending.empty() || console == nullptr ||
        IsConnected(mPending.front().row, mPending.front().column))
        return 0;
    const DM_OutputAssignments assignments = console->GetImageValue(console->mOutputAssignments);
    int32_t conflicts = 0;
    for (const GUI_PatchbayCell& cell : mPending)
    {
        DM_OutputUser owner;
        // A cell counts when it would really be connected and its column's output already has a
        // user. Cells already connected are left out because the commit skips them.
        if (!IsConnected(cell.row, cell.column) && CanConnect(cell.row, cell.column) &&
            assignments.GetAssignment(mColumns->GetColumnIO(cell.column), owner) &&
            owner.GetUserType() != eOutputUserType_None)
            ++conflicts;
    }
    return conflicts;
}

Cmn_String GUIPatchbayGrid::BuildConflictText(bool inSingleCell)
{
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    // An output and its owner can be named for a single cell; a drag, an empty list or a missing
    // console gets the general wording.
    if (!inSingleCell || mPending.empty() || console == nullptr)
        return "One or more of these outputs are already assigned.  Do you wish to change their "
               "assignments?";
    const DM_PatchBayIO output = mColumns->GetColumnIO(mPending.front().column);
    DM_OutputUser owner;
    console->GetImageValue(console->mOutputAssignments).GetAssignment(output, owner);
    // The output is passed as both ends of the range, which makes the label that of one output.
    return DM_PatchBayIO::FormatRangeLabel(output, output, false, false, false) +
           " is already assigned to " + owner.GetOwnerName(false) +
           ". Do you wish to change this assignment?";
}

void GUIPatchbayGrid::ApplyOrAsk(bool inSingleCell)
{
    // Both calls are virtual, so a patchbay can change what counts as a conflict and how cells are
    // applied. When the question is asked, the pending cells stay in the list until it is
    // answered.
    if (CountConflicts() < 1 || AltIsHeld())
        CommitPending();
    else
        Ask(inSingleCell);
}

void GUIPatchbayGrid::Ask(bool inSingleCell)
{
    const Cmn_String text = BuildConflictText(inSingleCell);
    if (sConfirmation == nullptr)
        sConfirmation = new GUI_PatchbayConfirmation(text);
    else
        sConfirmation->SetText(text);
    // Set before the alert opens, because its buttons and ConfirmationIsOpenFor find the grid
    // through this pointer.
    sConfirmation->mGrid = this;
    sConfirmation->Open();
}

// ---- Drag

bool GUIPatchbayGrid::RestartDragPath(int32_t& ioRow, int32_t& ioColumn)
{
    // Done while the cells are still in the list: InvalidateCell widens the area for pending
    // cells, and that margin covers the frame drawn outside the cell.
    for (const GUI_PatchbayCell& cell : mPending)
        InvalidateCell(cell.row, cell.column, false);
    mPending.clear();
    // Tested before clamping, since an upper limit of -1 would be below the lower one, which
    // std::clamp does not allow.
    if (GetRowCount() == 0 || GetColumnCount() == 0)
        return false;
    ioRow = std::clamp(ioRow, 0, GetRowCount() - 1);
    ioColumn = std::clamp(ioColumn, 0, GetColumnCount() - 1);
    return true;
}

void GUIPatchbayGrid::FollowDragTo(int32_t inRow, int32_t inColumn)
{
    SetCurrentCell(inRow, inColumn);
    BringCellIntoView(std::max(inRow, 0), std::max(inColumn, 0));
}

// Rebuilds the path from scratch on each move, with one cell for each column from the start to the
// mouse. From row 2, column 3 to row 5, column 7 the row distance 3 exceeds 4 / 2, so the path is
// diagonal and ends at row 6, column 7, not on the mouse's row. To row 4 it would stay straight on
// row 2.
void GUIPatchbayGrid::DragTo(int32_t inRow, int32_t inColumn)
{
    int32_t row = inRow;
    int32_t column = inColumn;
    if (!RestartDragPath(row, column))
        return;
    // A purely vertical drag selects nothing: the current cell follows the mouse and the pending
    // list stays empty.
    if (column == mStart.column)
    {
        FollowDragTo(row, column);
        return;
    }
    const int32_t step = column > mStart.column ? 1 : -1;
    const int32_t rowStep = row > mStart.row ? 1 : row < mStart.row ? -1 : 0;
    // Within half the columns of the row it stays a straight line, else a 45-degree diagonal.
    const bool diagonal = std::abs(row - mStart.row) > std::abs(column - mStart.column) / 2;
    GUI_PatchbayCell cell = mStart;
    // The loop has no end condition because k may run up or down; the test after the push ends it
    // and so includes the mouse's column.
    for (int32_t k = mStart.column;; k += step)
    {
        cell.column = k;
        // A diagonal can leave the grid before it reaches the mouse's column. With 10 rows, from
        // row 5, column 0 to row 9, column 7 it would need row 10 at column 5, so it stops with
        // five cells and row 9, column 4 becomes current.
        if (cell.row < 0 || cell.row >= GetRowCount())
        {
            if (!mPending.empty())
                SetCurrentCell(mPending.back().row, mPending.back().column);
            return;
        }
        InvalidateCell(cell.row, cell.column, false);
        mPending.push_back(cell);
        if (k == column)
            break;
        if (diagonal)
            cell.row += rowStep;
    }
    FollowDragTo(cell.row, cell.column);
}

// ---- Mouse

void GUIPatchbayGrid::OnCellPress(uint32_t, int32_t, int32_t, int32_t inRow, int32_t inColumn,
                                  const Plt_Rect&)
{
    EndScrollMode();
    // While this grid's question is open, a press answers it: on a pending cell it assigns,
    // elsewhere it cancels. It returns without setting mStart, so the release that follows is
    // ignored.
    if (ConfirmationIsOpenFor(this))
    {
        if (IsPending(inRow, inColumn))
            CommitPending();
        else
            ClearPending(true);
        sConfirmation->Close();
        return;
    }
    // A start row of 0 or more is what marks a drag as running for OnMouseMove and OnLButtonUp. No
    // cell is pending yet.
    mStart = {inRow, inColumn};
    SetMouseCapture(this, true);
}

void GUIPatchbayGrid::OnMouseMove(uint32_t, int32_t inX, int32_t inY, bool)
{
    mSettings->mFlag.Set(false);
    // Kept in window coordinates because the grid itself moves while scrolling; OnTimer can then
    // find the cell under a pointer that stands still.
    mPointer = {mWindowRect.left + inX, mWindowRect.top + inY};
    if (IsScrolling())
    {
        UpdateScrollDirection();
        return;
    }
    // The sign is tested first because integer division rounds toward zero: -5 / 20 is 0 and would
    // pass for the first row.
    const int32_t row = inY >= 0 ? inY / cCellSize : -1;
    const int32_t column = inX >= 0 ? inX / cCellSize : -1;
    if (mStart.row >= 0)
    {
        DragTo(row, column);
        return;
    }
    // Without a drag, positions outside the cells leave the current cell alone, and the setting is
    // written only when the cell differs.
    if (row >= 0 && row < GetRowCount() && column >= 0 && column < GetColumnCount() &&
        (row != mCursorRow || column != mCursorColumn))
        SetCurrentCell(row, column);
}

void GUIPatchbayGrid::OnLButtonUp(uint32_t, int32_t inX, int32_t inY)
{
    if (mStart.row < 0)
        return;
    // Pixels become a cell by division: x 47, y 25 is row 1, column 2.
    const GUI_PatchbayCell release{inY >= 0 ? inY / cCellSize : -1,
                                   inX >= 0 ? inX / cCellSize : -1};
    // Releasing on the start cell counts as a click even if the drag went elsewhere in between, so
    // the path is replaced by that one cell.
    const bool single = release == mStart;
    if (single)
    {
        ClearPending(false);
        mPending.push_back(mStart);
    }
    // The drag ends before the cells are applied, so mouse moves made while the question is open
    // cannot rebuild the pending list.
    mStart = {};
    SetMouseCapture(nullptr, true);
    ApplyOrAsk(single);
}

void GUIPatchbayGrid::OnMouseEnter()
{
    // The focus comes with the pointer, without a click, so that Enter works on the cell under it.
    GUI_KeyHandler::SetFocus(this);
}

void GUIPatchbayGrid::OnMouseLeave()
{
    // A position of -1, -1 means no current cell, so the crosshair disappears. In scroll mode the
    // key focus is kept although the pointer has left.
    SetCurrentCell(-1, -1);
    if (!IsScrolling())
        GUI_KeyHandler::Remove(this);
}

// ---- Scroll mode

void GUIPatchbayGrid::OnCellRightPress(uint32_t, int32_t inX, int32_t inY, int32_t, int32_t,
                                       const Plt_Rect&)
{
    // The timer belongs to the owner page, so without one there is no scroll mode; a second press
    // while scrolling changes nothing.
    if (IsScrolling() || GetOwner() == nullptr)
        return;
    mHorizontalPeriod = 3;
    mVerticalPeriod = 3;
    mTicks = 0;
    mScrollStart = {mWindowRect.left + inX, mWindowRect.top + inY};
    mPointer = mScrollStart;
    mScrollX = 0;
    mScrollY = 0;
    mScrollDirection = 0;
    // A nonzero timer id is what IsScrolling tests, so scroll mode begins here.
    mScrollTimer = GetOwner()->SetPaneTimer(this, cScrollTick);
    SetMouseCapture(this, false);
    // Created at the first scroll and then shown and hidden. Its parent is the root pane, so it
    // stays at the press point while the grid moves.
    if (mIndicator == nullptr && GetOwner()->GetRootPane() != nullptr)
        mIndicator = new GUI_IndicatorPane(GetOwner(), GetOwner()->GetRootPane(), {0, 0});
    if (mIndicator != nullptr)
    {
        mIndicator->mIndicatorState = 0;
        // Half the indicator's size is taken off to centre it on the press: a press at window x
        // 100 puts its left edge at 92.
        mIndicator->MoveTo(mWindowRect.left + inX - cIndicatorSize / 2,
                           mWindowRect.top + inY - cIndicatorSize / 2);
        mIndicator->BringToFront();
        mIndicator->SetVisible(true, true);
        mIndicator->Update(false);
    }
}

void GUIPatchbayGrid::OnRButtonUp(uint32_t, int32_t, int32_t)
{
    EndScrollMode();
}

void GUIPatchbayGrid::EndScrollMode()
{
    // Makes the call harmless outside scroll mode, so the destructor, a left press and a hidden
    // page can call it without asking first.
    if (!IsScrolling())
        return;
    if (GetOwner() != nullptr)
        GetOwner()->KillPaneTimer(this, mScrollTimer);
    // Cleared after KillPaneTimer, which needs the id; zero then marks scroll mode as over.
    mScrollTimer = 0;
    mScrollDirection = 0;
    if (mIndicator != nullptr)
        mIndicator->SetVisible(false, true);
}

Plt_Rect GUIPatchbayGrid::VisibleRect()
{
    // The clip rectangle moved into grid coordinates: with the grid's left edge at window x -40
    // and the clip starting at 0, left is 40, meaning two columns are hidden on that side.
    return GetClipRect().Offset(-mWindowRect.left, -mWindowRect.top);
}

void GUIPatchbayGrid::UpdateScrollDirection()
{
    const Plt_Rect visible = VisibleRect();
    const int32_t dx = mPointer.x - mScrollStart.x;
    const int32_t dy = mPointer.y - mScrollStart.y;
    // The pointer must be more than one cell from the press, so 20 pixels give no step and 21 give
    // one. The step is also 0 when nothing more is hidden on that side.
    mScrollX = dx > cCellSize && visible.right < GetWidth() ? 1
               : dx < -cCellSize && visible.left > 0        ? -1
                                                            : 0;
    mScrollY = dy > cCellSize && visible.bottom < GetHeight() ? 1
               : dy < -cCellSize && visible.top > 0           ? -1
                                                              : 0;
    mHorizontalPeriod = PeriodOf(dx);
    mVerticalPeriod = PeriodOf(dy);
    mScrollDirection = DirectionOf(mScrollX, mScrollY);
    if (mIndicator != nullptr && mIndicator->mIndicatorState != mScrollDirection)
    {
        mIndicator->mIndicatorState = mScrollDirection;
        mIndicator->Update(false);
    }
}

void GUIPatchbayGrid::OnTimer(uint32_t inTimerID)
{
    if (inTimerID != mScrollTimer)
        return;
    // Repeated on each tick, since scrolling can reach an edge of the grid while the pointer
    // stands still.
    UpdateScrollDirection();
    auto* scroller = dynamic_cast<GUI_ScrollPane*>(GetParent());
    if (scroller != nullptr)
    {
        // With period 3 the steps fall on ticks 0, 3, 6 and so on, with period 1 on every tick.
        // The axes have their own periods, so one can run faster than the other.
        const int32_t columns = mTicks % mHorizontalPeriod == 0 ? mScrollX : 0;
        const int32_t rows = mTicks % mVerticalPeriod == 0 ? mScrollY : 0;
        // Through the bars where there are some, which keep the position in their range.
        GUI_ScrollBar* horizontal = scroller->GetScrollBar(false);
        GUI_ScrollBar* vertical = scroller->GetScrollBar(true);
        if (columns != 0 && horizontal != nullptr)
            horizontal->ScrollBy(columns);
        if (rows != 0 && vertical != nullptr)
            vertical->ScrollBy(rows);
        // Moves just the axes without a bar; one with a bar gets 0 so that it does not move twice.
        // The sign is the opposite of the one ScrollBy takes.
        scroller->ScrollBySteps(horizontal == nullptr ? -columns : 0,
                                vertical == nullptr ? -rows : 0);
    }
    ++mTicks;
    // Scrolling has moved the grid under the pointer, so the cell is worked out again from the
    // grid's new place, without waiting for a mouse move.
    const Plt_Point at{mPointer.x - mWindowRect.left, mPointer.y - mWindowRect.top};
    const int32_t row = at.y / cCellSize;
    const int32_t column = at.x / cCellSize;
    if (at.x >= 0 && at.y >= 0 && row < GetRowCount() && column < GetColumnCount() &&
        (row != mCursorRow || column != mCursorColumn))
        SetCurrentCell(row, column);
}

void GUIPatchbayGrid::OnPageHidden()
{
    GUI_Table::OnPageHidden();
    EndScrollMode();
    ClearPending(false);
    mStart = {};
    // The question refers to cells that are gone once the page is hidden, so it closes with the
    // page.
    if (ConfirmationIsOpenFor(this))
    {
        ClearPending(true);
        sConfirmation->Close();
    }
}

// ---- Keys

bool GUIPatchbayGrid::OnKeyDown(uint32_t inKey, uint32_t, uint32_t)
{
    // Other keys and Ctrl+Enter are reported as not handled.
    if (inKey != cGridKeyReturn || GUI_Utilities::IsControlKeyDown())
        return false;
    // Enter on an open question means Assign; otherwise the current cell becomes the whole pending
    // list, replacing what was there.
    if (ConfirmationIsOpenFor(this))
    {
        CommitPending();
        sConfirmation->Close();
    }
    else if (mCursorRow >= 0 && mCursorColumn >= 0)
    {
        ClearPending(false);
        mPending.push_back({mCursorRow, mCursorColumn});
        ApplyOrAsk(true);
    }
    SelectRowStrip(mCursorRow);
    Invalidate(false, true);
    return true;
}

int32_t GUIPatchbayGrid::VisibleRows()
{
    const GUI_Pane* view = GetParent();
    // At least 1, also for a parent lower than one cell, so that the page step derived from it is
    // not negative.
    return view != nullptr ? std::max(1, view->GetHeight() / cCellSize) : 1;
}

int32_t GUIPatchbayGrid::VisibleColumns()
{
    const GUI_Pane* view = GetParent();
    return view != nullptr ? std::max(1, view->GetWidth() / cCellSize) : 1;
}

bool GUIPatchbayGrid::OnWheel(int32_t inScrollCode, bool inShift, bool inControl)
{
    if (inShift || inControl)
        return false;
    const int32_t rows = GetRowCount();
    const int32_t columns = GetColumnCount();
    // One less than what is visible, so a page keeps one row in common with the last: 20 visible
    // rows give a step of 19.
    const int32_t pageRows = VisibleRows() - 1;
    const int32_t pageColumns = VisibleColumns() - 1;
    switch (inScrollCode)
    {
    case eGUI_Scroll_Left:
        MoveCursor(0, -1);
        break;
    case eGUI_Scroll_Right:
        MoveCursor(0, 1);
        break;
    case eGUI_Scroll_Up:
        MoveCursor(-1, 0);
        break;
    case eGUI_Scroll_Down:
        MoveCursor(1, 0);
        break;
    case eGUI_Scroll_PageLeft:
        // Cut to the columns left of the current cell, because a negative column would make
        // MoveCursor leave the grid. At column 4 with a page of 9 it moves by -4, and at column 0
        // by nothing.
        MoveCursor(0, -std::min(pageColumns, std::max(mCursorColumn, 0)));
        break;
    case eGUI_Scroll_PageRight:
        // Needs no such limit: MoveCursor stops at the last column.
        MoveCursor(0, pageColumns);
        break;
    case eGUI_Scroll_PageUp:
        MoveCursor(-std::min(pageRows, std::max(mCursorRow, 0)), 0);
        break;
    case eGUI_Scroll_PageDown:
        MoveCursor(pageRows, 0);
        break;
    case eGUI_Scroll_StartHorizontal:
        MoveCursor(0, -mCursorColumn);
        break;
    case eGUI_Scroll_EndHorizontal:
        MoveCursor(0, columns - 1 - mCursorColumn);
        break;
    case eGUI_Scroll_Home:
        MoveCursor(-mCursorRow, 0);
        break;
    case eGUI_Scroll_End:
        MoveCursor(rows - 1 - mCursorRow, 0);
        break;
    default:
        return false;
    }
    return true;
}

void GUIPatchbayGrid::MoveCursor(int32_t inRows, int32_t inColumns)
{
    if (GetRowCount() == 0 || GetColumnCount() == 0)
        return;
    // Having no current cell counts as row 0 and column 0 before the step is added.
    const int32_t row = std::max(mCursorRow, 0) + inRows;
    const int32_t column = std::max(mCursorColumn, 0) + inColumns;
    // Off the top or the left the pointer leaves the grid for the labels.
    if (row < 0)
    {
        // The point is 10 pixels above the grid in the middle of the current column: for column 3
        // that is x 70, y -10.
        WarpPointer({std::max(mCursorColumn, 0) * cCellSize + cCellSize / 2, -10});
        SetCurrentCell(-1, -1);
        return;
    }
    const int32_t newRow = std::min(row, GetRowCount() - 1);
    if (column < 0)
    {
        WarpPointer({-10, newRow * cCellSize + cCellSize / 2});
        SetCurrentCell(-1, -1);
        return;
    }
    const int32_t newColumn = std::min(column, GetColumnCount() - 1);
    if (newRow == mCursorRow && newColumn == mCursorColumn)
        return;
    // Scrolled before the pointer is placed, because LocalToScreen has to work from the grid's
    // position after the scroll.
    BringCellIntoView(newRow, newColumn);
    mSettings->mFlag.Set(false);
    // Set before the pointer moves, so that OnMouseMove finds the cell under the pointer already
    // current and writes nothing.
    SetCurrentCell(newRow, newColumn);
    // The pointer follows, so that the mouse move it makes keeps the current cell.
    const Plt_Rect cell = CellRect(newRow, newColumn);
    GUI_Pane::HideMouseCursor();
    if (Plt_WindowSystem* system = Plt_WindowSystem::Get())
        system->SetCursorPos(
            LocalToScreen({(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2}));
    SelectRowStrip(newRow);
}

void GUIPatchbayGrid::WarpPointer(Plt_Point inPoint)
{
    GUI_WarpPointer(*this, inPoint, mSettings->mFlag);
}

void GUIPatchbayGrid::MovePointerToCursor()
{
    Plt_WindowSystem* system = Plt_WindowSystem::Get();
    if (system == nullptr || GetOwner() == nullptr || !GetOwner()->IsShown() ||
        GUI_KeyHandler::GetFocused() != this || mCursorRow < 0 || mCursorColumn < 0)
        return;
    const Plt_Point at = ScreenToWindow(system->GetCursorPos());
    const int32_t x = at.x - mWindowRect.left;
    const int32_t y = at.y - mWindowRect.top;
    // A pointer outside the grid is left where it is, and so is one already on the current cell.
    if (!ContainsLocalPoint(x, y) ||
        (y / cCellSize == mCursorRow && x / cCellSize == mCursorColumn))
        return;
    const Plt_Rect cell = CellRect(mCursorRow, mCursorColumn);
    WarpPointer({(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2});
}

// ---- The current cell and the tabs

void GUIPatchbayGrid::SetCurrentCell(int32_t inRow, int32_t inColumn)
{
    // Writes just the setting; mCursorRow and mCursorColumn change in OnCursorChanged when the
    // observer reports it.
    mSettings->mPosition.Set({inRow, inColumn});
}

void GUIPatchbayGrid::InvalidateBands(GUI_PatchbayCell inCell)
{
    if (inCell.row < 0 || inCell.column < 0)
        return;
    const Plt_Point origin = GetOrigin();
    // The bands form an L that ends at the cell, with a pixel to spare: for row 2, column 3 the
    // row band covers x 0 to 81 and y 39 to 61, the column band x 59 to 81 and y 0 to 61.
    const int32_t right = (inCell.column + 1) * cCellSize + 1;
    const int32_t bottom = (inCell.row + 1) * cCellSize + 1;
    InvalidateArea(
        Plt_Rect{0, inCell.row * cCellSize - 1, right, bottom}.Offset(origin.x, origin.y), false,
        true);
    InvalidateArea(
        Plt_Rect{inCell.column * cCellSize - 1, 0, right, bottom}.Offset(origin.x, origin.y), false,
        true);
}

void GUIPatchbayGrid::OnCursorChanged()
{
    const GUI_SettingPair cursor = mSettings->mPosition.Get();
    // The old bands are invalidated before the members change, since afterwards their place would
    // be lost.
    InvalidateBands({mCursorRow, mCursorColumn});
    mCursorRow = cursor.mFirst;
    mCursorColumn = cursor.mSecond;
    InvalidateBands({mCursorRow, mCursorColumn});
}

void GUIPatchbayGrid::OnVerticalTabChanged()
{
    // A notification with the same tab is ignored, which saves rebuilding the rows.
    if (mSettings->mVerticalTab.Get() == mLastVerticalTab)
        return;
    mLastVerticalTab = mSettings->mVerticalTab.Get();
    RowsChanged();
}

void GUIPatchbayGrid::OnHorizontalTabChanged()
{
    // Comes before the comparison, so a notification that leaves the tab unchanged closes the
    // question too.
    if (ConfirmationIsOpenFor(this))
    {
        ClearPending(true);
        sConfirmation->Close();
    }
    if (mSettings->mHorizontalTab.Get() == mLastHorizontalTab)
        return;
    mLastHorizontalTab = mSettings->mHorizontalTab.Get();
    ColumnsChanged();
}

// ---- Drawing

void GUIPatchbayGrid::DrawCell(Plt_DC* inDC, int32_t inRow, int32_t inColumn,
                               const Plt_Rect& inCell)
{
    // The layers go from bottom to top: the fill for an absent column, the connection image, then
    // the pending frame, so a cell can show all three.
    if (!IsColumnPresent(inRow, inColumn))
        inDC->FillSolidRect(inCell, cAbsentColour);
    if (IsConnected(inRow, inColumn))
        DrawImage(inDC, cConnectedImage, inCell);
    if (IsPending(inRow, inColumn))
    {
        // Begins one pixel up and to the left to cover the neighbours' grid lines: a cell from 40
        // to 60 gets a frame from 39 to 60, over the lines at 39 and 59.
        const Plt_Rect frame{inCell.left - 1, inCell.top - 1, inCell.right, inCell.bottom};
        inDC->FillSolidRect({frame.left, frame.top, frame.right, frame.top + 1}, cPendingFrame);
        inDC->FillSolidRect({frame.left, frame.bottom - 1, frame.right, frame.bottom},
                            cPendingFrame);
        inDC->FillSolidRect({frame.left, frame.top, frame.left + 1, frame.bottom}, cPendingFrame);
        inDC->FillSolidRect({frame.right - 1, frame.top, frame.right, frame.bottom}, cPendingFrame);
    }
}

void GUIPatchbayGrid::DrawGrid(Plt_DC* inDC)
{
    const Plt_Rect area = GetUpdateRect();
    inDC->SetTextColor(cGridLineColour);
    inDC->SetBkColor(cGridBackColour);
    inDC->SetBkMode(ePlt_BkMode_Transparent);
    const Plt_Brush& halftone = GUI_Utilities::GetHalftoneBrush();
    for (int32_t k = area.left / cCellSize; k <= area.right / cCellSize; ++k)
    {
        // A line takes the last pixel of its cell, at 19, 39, 59 and so on. For an update area
        // from 45 to 90 the loop tries 59, 79 and 99, and the test below drops 99.
        const int32_t x = (k + 1) * cCellSize - 1;
        if (x >= area.left && x < area.right)
            inDC->FillRect({x, area.top, x + 1, area.bottom}, halftone);
    }
    for (int32_t k = area.top / cCellSize; k <= area.bottom / cCellSize; ++k)
    {
        const int32_t y = (k + 1) * cCellSize - 1;
        if (y >= area.top && y < area.bottom)
            inDC->FillRect({area.left, y, area.right, y + 1}, halftone);
    }
}

void GUIPatchbayGrid::DrawOverlay(Plt_DC* inDC)
{
    if (mCursorRow >= 0 && mCursorRow < GetRowCount() && mCursorColumn >= 0 &&
        mCursorColumn < GetColumnCount())
    {
        const Plt_Rect area = GetUpdateRect();
        // Rounded down to a cell edge so that the repeated band images stay in step between
        // repaints: 47 becomes 40.
        const int32_t left = area.left / cCellSize * cCellSize;
        const int32_t top = area.top / cCellSize * cCellSize;
        const Plt_Rect cursor = CellRect(mCursorRow, mCursorColumn);
        // The band stops at the current cell, so an update area that starts at or beyond it needs
        // none.
        if (left < cursor.left)
            DrawImage(inDC, cRowBandImage, {left, cursor.top, cursor.left, cursor.bottom});
        if (top < cursor.top)
            DrawImage(inDC, cColumnBandImage, {cursor.left, top, cursor.right, cursor.top});
        DrawImage(inDC, cCursorImage, cursor);
    }
    // Pending cells are drawn again after the bands and the cursor image, which would otherwise
    // cover their frames.
    for (const GUI_PatchbayCell& cell : mPending)
        DrawCell(inDC, cell.row, cell.column, CellRect(cell.row, cell.column));
}

void GUIPatchbayGrid::InvalidateCell(int32_t inRow, int32_t inColumn, bool inNow)
{
    // The cell's rectangle is relative to the grid and is shifted by its origin. The wider area
    // for a pending cell depends on the list at the moment of the call.
    Plt_Rect cell = CellRect(inRow, inColumn).Offset(GetOrigin().x, GetOrigin().y);
    if (IsPending(inRow, inColumn))
        cell = {cell.left - 1, cell.top - 1, cell.right + 1, cell.bottom + 1};
    InvalidateArea(cell, inNow, true);
}
