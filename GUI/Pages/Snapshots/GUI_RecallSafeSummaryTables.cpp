/*
 * Draws the narrow tables around the recall-safe grid and turns presses and drags on them into
 * edits. The safe states are worked out again at each paint; the tables themselves keep just their
 * highlight, the anchor row and the painted rows. A mouse move writes the shared hover setting,
 * whose observers then move the highlight, while wheel steps warp the pointer and leave the hover
 * to follow it. In the two row columns a press sets the anchor, moves repaint the range from it,
 * and the release commits that range, whereas a press on a scope cell acts at once.
 */
#include "GUI/Pages/Snapshots/GUI_RecallSafeSummaryTables.h"

#include "GUI/Pages/Snapshots/GUI_RecallSafeHTable.h"
#include "GUI/Pages/Snapshots/GUI_RecallSafeVTable.h"
#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "GUI/Toolkit/Page/GUIPage.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Strips/DM_Strip.h"
#include "Platform/GUI/Plt_DC.h"
#include "Platform/GUI/Plt_DrawTools.h"

#include <algorithm>

namespace
{
constexpr Plt_Colour cPaintedOutline = 0xFFFFFF;
constexpr Plt_Colour cSwitchSeparator = 0xCBC5C1;

// Source x of each summary state in the images, plain and highlighted.
int32_t SummarySourceX(ERecallSafeSummary inState, bool inHighlighted)
{
    // Indexed by the enum's values, so the order must stay Some, All, None. All is at 80 plain and
    // at 140 highlighted.
    static constexpr int32_t cPlain[] = {60, 80, 100};
    return cPlain[inState] + (inHighlighted ? 60 : 0);
}

// Joins the corners in the order given and closes the shape back to the first, so the list must
// hold at least one point.
void OutlinePath(Plt_DC* inDC, std::initializer_list<Plt_Point> inCorners)
{
    inDC->SelectPen(Plt_Pen::Solid(cPaintedOutline));
    const Plt_Point* first = inCorners.begin();
    inDC->MoveTo(first->x, first->y);
    for (const Plt_Point* p = first + 1; p != inCorners.end(); ++p)
        inDC->LineTo(p->x, p->y);
    inDC->LineTo(first->x, first->y);
}

// Repaints the cell that lost the highlight and the one that gained it; inColumns selects whether
// the indices run across or down.
void RefreshHighlight(GUI_Table& inTable, int32_t inPrevious, int32_t inNext, bool inColumns,
                      const char* inPreviousCheck, const char* inNextCheck)
{
    const int32_t count = inColumns ? inTable.GetColumnCount() : inTable.GetRowCount();
    const auto refresh = [&](int32_t inIndex, const char* inCheck)
    {
        // A negative index stands for no highlight, so there is no cell to repaint.
        if (inIndex < 0)
            return;
        if (inIndex >= count)
        {
            // An index past the end can come from the shared hover setting, which is not bound to
            // this table's size; it is reported and no cell is touched.
            Cmn_Assert::FailedVerify(inCheck, __FILE__, __LINE__);
            return;
        }
        inTable.InvalidateCell(inColumns ? 0 : inIndex, inColumns ? inIndex : 0, false);
    };
    refresh(inPrevious, inPreviousCheck);
    refresh(inNext, inNextCheck);
}

// Integer division rounds toward zero, so -5 / 20 would give cell 0; negative pixels are therefore
// mapped to -1 explicitly.
int32_t CellOf(int32_t inPixel)
{
    return inPixel >= 0 ? inPixel / cRecallSafeCell : -1;
}
} // namespace

ERecallSafeSummary GUI_RecallSafeSummary(int32_t inSafe, int32_t inApplicable)
{
    // Nothing applicable counts as None, not All: 0 of 0 fails the first test and falls through. 3
    // of 3 is All and 1 of 3 is Some.
    if (inApplicable > 0 && inSafe == inApplicable)
        return eRecallSafeSummary_All;
    return inSafe == 0 ? eRecallSafeSummary_None : eRecallSafeSummary_Some;
}

// ---- All strips of a scope

GUI_RecallSafeAllStripsTable::GUI_RecallSafeAllStripsTable(CGUIPage* inOwner, GUI_Pane* inParent,
                                                           Plt_Point inPosition, Plt_Size inSize,
                                                           GUI_RecallSafeHTable& inHeader,
                                                           GUI_RecallSafeVTable& inRows,
                                                           const GUI_RecallSafeSettings& inSettings)
    : GUI_Table(inOwner, inParent, inPosition, inSize, 1, 1), mHeader(inHeader), mRowTable(inRows),
      mSettings(inSettings),
      mHoverObserver(inSettings.mHover, this, &GUI_RecallSafeAllStripsTable::OnHoverChanged),
      mHighlightedColumn(inSettings.mHover->Get().mSecond)
{
    SetColumnWidth(cRecallSafeCell);
    SetRowHeight(cRecallSafeCell);
    SetScrollUnits(cRecallSafeCell, 1);
    // The table is constructed with a single column and grows here to the header's count.
    MatchColumns();
}

void GUI_RecallSafeAllStripsTable::MatchColumns()
{
    // AddColumns takes a difference: with 1 column here and 12 in the header it is asked for 11,
    // and with equal counts for none.
    AddColumns(mHeader.GetColumnCount() - mColumns, true);
}

ERecallSafeSummary GUI_RecallSafeAllStripsTable::GetSummary(int32_t inColumn) const
{
    // The header maps the column to its scope; the column index itself must not be used as a scope
    // number.
    const int32_t scope = mHeader.GetDataType(inColumn);
    return GUI_RecallSafeSummary(mRowTable.CountSafeRows(scope),
                                 mRowTable.CountApplicableRows(scope));
}

// For a cell spanning 40 to 60 across, the dark lines are at x 40 and 58 and the light one at 59.
// The light bottom line is drawn last and so crosses all three.
void GUI_RecallSafeAllStripsTable::DrawFrameLines(Plt_DC* inDC, const Plt_Rect& inCell)
{
    inDC->FillSolidRect({inCell.left, inCell.top, inCell.left + 1, inCell.bottom},
                        cRecallSafeDarkLine);
    inDC->FillSolidRect({inCell.right - 2, inCell.top, inCell.right - 1, inCell.bottom},
                        cRecallSafeDarkLine);
    inDC->FillSolidRect({inCell.right - 1, inCell.top, inCell.right, inCell.bottom},
                        cRecallSafeLightLine);
    inDC->FillSolidRect({inCell.left, inCell.bottom - 1, inCell.right, inCell.bottom},
                        cRecallSafeLightLine);
}

void GUI_RecallSafeAllStripsTable::DrawCell(Plt_DC* inDC, int32_t, int32_t inColumn,
                                            const Plt_Rect& inCell)
{
    DrawFrameLines(inDC, inCell);
    gBitmapMap.GetBitmap(cBitmap)->Draw(
        inDC, inCell.left, inCell.top, cRecallSafeCell, cRecallSafeCell,
        SummarySourceX(GetSummary(inColumn), inColumn == mHighlightedColumn), 0);
}

void GUI_RecallSafeAllStripsTable::OnCellPress(uint32_t, int32_t, int32_t, int32_t,
                                               int32_t inColumn, const Plt_Rect&)
{
    mRowTable.ToggleScopeForAll(mHeader.GetDataType(inColumn));
}

void GUI_RecallSafeAllStripsTable::OnHoverChanged()
{
    // The second half of the hover pair is the column. The row columns write -1 there, which takes
    // the highlight off this table.
    const int32_t column = mSettings.mHover->Get().mSecond;
    if (column == mHighlightedColumn)
        return;
    const int32_t previous = mHighlightedColumn;
    // Store the new column before invalidating, because DrawCell compares against it to choose the
    // highlighted image.
    mHighlightedColumn = column;
    RefreshHighlight(*this, previous, column, true, "prevHilite < mNumCols",
                     "newHilite < mNumCols");
}

// Moves the pointer rather than the highlight itself; the highlight changes once the hover setting
// does. Without a highlight (-1), a step either way goes to column 0.
void GUI_RecallSafeAllStripsTable::MoveHighlight(int32_t inDelta)
{
    if (mColumns == 0)
        return;
    const int32_t column = std::clamp(mHighlightedColumn + inDelta, 0, mColumns - 1);
    if (column == mHighlightedColumn)
        return;
    BringCellIntoView(0, column);
    // The offset of 10 is the middle of a 20-pixel cell, so column 3 gives x 70.
    GUI_WarpPointer(*this, {column * cRecallSafeCell + 10, 10}, *mSettings.mPointerWarp);
}

bool GUI_RecallSafeAllStripsTable::OnWheel(int32_t inScrollCode, bool inShift, bool inControl)
{
    if (inShift || inControl)
        return false;
    // With no column highlighted, the vertical warps use column 0.
    const int32_t x = std::max(mHighlightedColumn, 0) * cRecallSafeCell + 10;
    switch (inScrollCode)
    {
    case eGUI_Scroll_Left:
        MoveHighlight(-1);
        return true;
    case eGUI_Scroll_Right:
        MoveHighlight(1);
        return true;
    case eGUI_Scroll_Up:
        GUI_WarpPointer(*this, {x, 10}, *mSettings.mPointerWarp);
        return true;
    case eGUI_Scroll_Down:
        // The table has one row 20 pixels high, so y 30 lies 10 pixels below it and the pointer
        // leaves toward the grid.
        GUI_WarpPointer(*this, {x, 30}, *mSettings.mPointerWarp);
        return true;
    default:
        return false;
    }
}

void GUI_RecallSafeAllStripsTable::OnMouseEnter()
{
    // Key focus follows the pointer: it is taken on entry and given up in OnMouseLeave.
    GUI_KeyHandler::SetFocus(this);
}

void GUI_RecallSafeAllStripsTable::OnMouseLeave()
{
    GUI_LeaveRecallSafeTable(*this, mSettings);
}

void GUI_RecallSafeAllStripsTable::OnMouseMove(uint32_t, int32_t inX, int32_t inY, bool)
{
    // Done before the bounds test, so that the early return cannot skip it.
    GUI_TakePointerWarp(*mSettings.mPointerWarp);
    if (!ContainsLocalPoint(inX, inY))
        return;
    const int32_t column = inX / cRecallSafeCell;
    // The setting is written when the column changes, not for every pixel moved. The -1 in the row
    // half clears the row highlight in the neighbouring columns.
    if (column != mHighlightedColumn)
        mSettings.mHover->Set({-1, column});
}

// ---- The painted columns

GUI_RecallSafePaintedColumn::GUI_RecallSafePaintedColumn(CGUIPage* inOwner, GUI_Pane* inParent,
                                                         Plt_Point inPosition, Plt_Size inSize,
                                                         int32_t inRows, int32_t inColumns,
                                                         GUI_RecallSafeVTable& inRowTable,
                                                         const GUI_RecallSafeSettings& inSettings)
    : GUI_Table(inOwner, inParent, inPosition, inSize, inRows, inColumns), mRowTable(inRowTable),
      mSettings(inSettings), mHighlightedRow(inSettings.mHover->Get().mFirst),
      mHoverObserver(inSettings.mHover, this, &GUI_RecallSafePaintedColumn::OnHoverChanged)
{
}

bool GUI_RecallSafePaintedColumn::IsPainted(int32_t inRow) const
{
    return std::find(mPainted.begin(), mPainted.end(), inRow) != mPainted.end();
}

void GUI_RecallSafePaintedColumn::OnCellPress(uint32_t, int32_t, int32_t, int32_t inRow, int32_t,
                                              const Plt_Rect&)
{
    // Nothing is painted or sent yet; the anchor alone marks a drag as under way until OnLButtonUp
    // or OnPageHidden resets it.
    mAnchorRow = inRow;
}

void GUI_RecallSafePaintedColumn::ClearPainted(bool inInvalidate)
{
    // The cells must be invalidated while the list still names them. Callers pass false when they
    // repaint the whole table themselves.
    if (inInvalidate)
        for (int32_t row : mPainted)
            InvalidateCell(row, 0, false);
    mPainted.clear();
}

// Rebuilds the range from nothing at every call, so a drag back toward the anchor shrinks it. The
// anchor is pushed first, and the commits rely on that: the front row decides the target state.
int32_t GUI_RecallSafePaintedColumn::PaintFromAnchor(int32_t inRow, bool inAnchorAlone)
{
    ClearPainted(true);
    if (mRows == 0 || mAnchorRow < 0)
        return -1;
    // A drag beyond either end stops at the last row there: with 10 rows, -1 becomes 0 and 14
    // becomes 9.
    const int32_t row = std::clamp(inRow, 0, mRows - 1);
    if (row == mAnchorRow && !inAnchorAlone)
        return -1;
    const int32_t step = row < mAnchorRow ? -1 : 1;
    // The end test sits inside the loop so that the reached row is included: anchor 5 and row 2
    // paint 5, 4, 3, 2, and anchor and row both 5 paint just 5.
    for (int32_t r = mAnchorRow;; r += step)
    {
        mPainted.push_back(r);
        InvalidateCell(r, 0, false);
        if (r == row)
            break;
    }
    BringCellIntoView(row, 0);
    return row;
}

void GUI_RecallSafePaintedColumn::OnLButtonUp(uint32_t, int32_t inX, int32_t inY)
{
    // A release without an earlier press in this table has nothing to commit.
    if (mAnchorRow < 0)
        return;
    // A release on the anchor cell is a plain click. The list is reset to that one row, because a
    // table may paint nothing for the anchor alone and the commit would then find an empty list.
    if (CellOf(inY) == mAnchorRow && CellOf(inX) == 0)
    {
        ClearPainted(true);
        mPainted.push_back(mAnchorRow);
    }
    CommitPainted();
    // Ends the drag, so that later mouse moves no longer extend a range.
    mAnchorRow = -1;
}

void GUI_RecallSafePaintedColumn::OnPageHidden()
{
    // Hiding the page during a drag abandons it: capture is released and the painted rows are
    // dropped without a commit.
    if (GetMouseCapture() == this)
        SetMouseCapture(nullptr, false);
    ClearPainted(true);
    mAnchorRow = -1;
    GUI_Table::OnPageHidden();
}

void GUI_RecallSafePaintedColumn::OnHoverChanged()
{
    // The first half of the pair is the row; it is -1 while a scope cell above the grid is
    // hovered.
    const int32_t row = mSettings.mHover->Get().mFirst;
    if (row == mHighlightedRow)
        return;
    const int32_t previous = mHighlightedRow;
    mHighlightedRow = row;
    RefreshHighlight(*this, previous, row, false, "prevHilite < mNumRows", "newHilite < mNumRows");
}

void GUI_RecallSafePaintedColumn::OnMouseEnter()
{
    GUI_KeyHandler::SetFocus(this);
}

void GUI_RecallSafePaintedColumn::OnMouseLeave()
{
    GUI_LeaveRecallSafeTable(*this, mSettings);
}

void GUI_RecallSafePaintedColumn::OnMouseMove(uint32_t, int32_t inX, int32_t inY, bool)
{
    GUI_TakePointerWarp(*mSettings.mPointerWarp);
    if (ContainsLocalPoint(inX, inY))
    {
        const int32_t row = inY / cRecallSafeCell;
        if (row != mHighlightedRow)
            mSettings.mHover->Set({row, -1});
    }
    // Outside the bounds test on purpose of range: a drag that leaves the table still extends, and
    // x is ignored. Above the table the row is -1, since plain division would give 0 for the first
    // 19 pixels.
    if (mAnchorRow >= 0)
        ExtendPainted(inY < 0 ? -1 : inY / cRecallSafeCell);
}

// ---- All scopes of a strip

GUI_RecallSafeAllTypesTable::GUI_RecallSafeAllTypesTable(CGUIPage* inOwner, GUI_Pane* inParent,
                                                         Plt_Point inPosition, Plt_Size inSize,
                                                         GUI_RecallSafeHTable& inHeader,
                                                         GUI_RecallSafeVTable& inRows,
                                                         const GUI_RecallSafeSettings& inSettings)
    : GUI_RecallSafePaintedColumn(inOwner, inParent, inPosition, inSize, 1, 1, inRows, inSettings),
      mHeader(inHeader)
{
    SetColumnWidth(cRecallSafeCell);
    SetRowHeight(cRecallSafeCell);
    SetScrollUnits(1, cRecallSafeCell);
    MatchRows();
}

void GUI_RecallSafeAllTypesTable::MatchRows()
{
    AddRows(mRowTable.GetRowCount() - mRows, true);
}

// Counts in the grid passed in rather than the one in force, so that a commit can judge all its
// rows against one snapshot.
void GUI_RecallSafeAllTypesTable::CountRow(const DM_SnapshotRecallSafe& inGrid, int32_t inRow,
                                           int32_t& outSafe, int32_t& outApplicable) const
{
    outSafe = 0;
    outApplicable = 0;
    const DM_StripType strip = mRowTable.GetStripType(inRow);
    for (int32_t scope : mHeader.GetDataTypeList())
    {
        // Scopes that do not apply are left out of both counts, so a strip with 8 of 10 scopes
        // applicable is wholly safe at 8.
        if (!DM_SnapshotDataTypeAppliesToStrip(scope, strip.GetType()))
            continue;
        ++outApplicable;
        outSafe += inGrid.IsSafe(scope, strip) ? 1 : 0;
    }
}

ERecallSafeSummary GUI_RecallSafeAllTypesTable::GetSummary(int32_t inRow) const
{
    int32_t safe = 0;
    int32_t applicable = 0;
    CountRow(GUI_CurrentRecallSafe(), inRow, safe, applicable);
    return GUI_RecallSafeSummary(safe, applicable);
}

void GUI_RecallSafeAllTypesTable::SetRowSafe(DM_SnapshotRecallSafe& ioGrid, int32_t inRow,
                                             bool inSafe) const
{
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    const DM_StripType strip = mRowTable.GetStripType(inRow);
    // The links are resolved through the console, so without one the grid is left as it is.
    if (console == nullptr)
        return;
    // Each scope is tested against ioGrid as already edited, so bits that an earlier linked change
    // brought to the target are not set again.
    for (int32_t scope : mHeader.GetDataTypeList())
        if (DM_SnapshotDataTypeAppliesToStrip(scope, strip.GetType()) &&
            ioGrid.IsSafe(scope, strip) != inSafe)
            console->SetRecallSafeWithLinks(ioGrid, scope, strip, inSafe);
}

// Needs no console, as no linked strips are followed.
void GUI_RecallSafeAllTypesTable::SetRowSafePlain(DM_SnapshotRecallSafe& ioGrid, int32_t inRow,
                                                  bool inSafe) const
{
    const DM_StripType strip = mRowTable.GetStripType(inRow);
    for (int32_t scope : mHeader.GetDataTypeList())
        if (DM_SnapshotDataTypeAppliesToStrip(scope, strip.GetType()))
            ioGrid.SetSafe(scope, strip, inSafe);
}

// The row counterpart of the scope cells' frame: for a cell from 40 to 60 down, dark lines at y 40
// and 58 and a light one at 59, then the light right edge over them.
void GUI_RecallSafeAllTypesTable::DrawFrameLines(Plt_DC* inDC, const Plt_Rect& inCell)
{
    inDC->FillSolidRect({inCell.left, inCell.top, inCell.right, inCell.top + 1},
                        cRecallSafeDarkLine);
    inDC->FillSolidRect({inCell.left, inCell.bottom - 2, inCell.right, inCell.bottom - 1},
                        cRecallSafeDarkLine);
    inDC->FillSolidRect({inCell.left, inCell.bottom - 1, inCell.right, inCell.bottom},
                        cRecallSafeLightLine);
    inDC->FillSolidRect({inCell.right - 1, inCell.top, inCell.right, inCell.bottom},
                        cRecallSafeLightLine);
}

void GUI_RecallSafeAllTypesTable::DrawCell(Plt_DC* inDC, int32_t inRow, int32_t,
                                           const Plt_Rect& inCell)
{
    DrawFrameLines(inDC, inCell);
    gBitmapMap.GetBitmap(cBitmap)->Draw(
        inDC, inCell.left, inCell.top, cRecallSafeCell, cRecallSafeCell,
        SummarySourceX(GetSummary(inRow), inRow == mHighlightedRow), 0);
    // Drawn after the image so that it stays on top. The outline is shifted one pixel up and left:
    // a cell at 0, 20 is outlined from -1, 19 to 19, 39.
    if (IsPainted(inRow))
        OutlinePath(inDC, {{inCell.left - 1, inCell.top - 1},
                           {inCell.right - 1, inCell.top - 1},
                           {inCell.right - 1, inCell.bottom - 1},
                           {inCell.left - 1, inCell.bottom - 1}});
}

void GUI_RecallSafeAllTypesTable::ExtendPainted(int32_t inRow)
{
    // While the pointer is still on the anchor row nothing is painted; a release there is handled
    // by OnLButtonUp.
    PaintFromAnchor(inRow, false);
}

void GUI_RecallSafeAllTypesTable::CommitPainted()
{
    if (mPainted.empty())
        return;
    // Rows are judged against this untouched copy, so that linked changes written to the edited
    // one cannot alter how a later painted row is treated.
    const DM_SnapshotRecallSafe before = GUI_CurrentRecallSafe();
    DM_SnapshotRecallSafe edited = before;
    const auto whollySafe = [&](int32_t inRow)
    {
        int32_t safe = 0;
        int32_t applicable = 0;
        CountRow(before, inRow, safe, applicable);
        // A row without applicable scopes gives 0 == 0 and counts as wholly safe here, unlike in
        // its summary; SetRowSafe then finds no scope to change.
        return safe == applicable;
    };
    // The anchor row sets the direction, and rows not in its state are skipped. If the anchor has
    // 3 of 8 safe and the other rows 8 of 8 and 0 of 8, the first and last become wholly safe and
    // the middle one is left alone.
    const bool first = whollySafe(mPainted.front());
    for (int32_t row : mPainted)
        if (whollySafe(row) == first)
            SetRowSafe(edited, row, !first);
    ClearPainted(true);
    // The grid is read again so that the undo copy receives the value in force at sending. When
    // nothing differs no edit goes out, and the undo copy keeps what it had.
    const DM_SnapshotRecallSafe now = GUI_CurrentRecallSafe();
    if (edited != now)
        GUI_SendRecallSafeEdit(edited, now);
}

bool GUI_RecallSafeAllTypesTable::OnWheel(int32_t inScrollCode, bool inShift, bool inControl)
{
    if (inShift || inControl)
        return false;
    switch (inScrollCode)
    {
    case eGUI_Scroll_Right:
        // x 30 is 10 pixels past the 20-pixel column, toward the grid; row 4 gives y 90.
        GUI_WarpPointer(*this, {30, std::max(mHighlightedRow, 0) * cRecallSafeCell + 10},
                        *mSettings.mPointerWarp);
        return true;
    case eGUI_Scroll_Up:
    case eGUI_Scroll_Down:
        GUI_StepRecallSafeRow(*this, mSettings, mHighlightedRow,
                              inScrollCode == eGUI_Scroll_Up ? -1 : 1);
        return true;
    default:
        return false;
    }
}

// ---- The strips' Safe switches

GUI_RecallSafeChannelSafeTable::GUI_RecallSafeChannelSafeTable(
    CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize, int32_t inRows,
    int32_t inColumns, GUI_RecallSafeVTable& inRowTable, const GUI_RecallSafeSettings& inSettings)
    : GUI_RecallSafePaintedColumn(inOwner, inParent, inPosition, inSize, inRows, inColumns,
                                  inRowTable, inSettings)
{
    // The single column is as wide as the pane, unlike the square summary cells.
    SetColumnWidth(inSize.cx);
    SetRowHeight(cRecallSafeCell);
    SetScrollUnits(1, cRecallSafeCell);
    MatchRows();
}

void GUI_RecallSafeChannelSafeTable::MatchRows()
{
    // Must come before the count is read, or the rows would be matched to the previous strip
    // groups.
    mRowTable.SyncStripGroups();
    AddRows(mRowTable.GetRowCount() - mRows, true);
}

void GUI_RecallSafeChannelSafeTable::DrawCell(Plt_DC* inDC, int32_t inRow, int32_t,
                                              const Plt_Rect& inCell)
{
    const bool on = GUI_RecallSafeVTable::IsSafeSwitchOn(mRowTable.GetStripType(inRow));
    // The images are 15 pixels wide: off at 30, on at 45, and highlighted at 60 and 75.
    const int32_t sourceX = (on ? 45 : 30) + (inRow == mHighlightedRow ? 30 : 0);
    gBitmapMap.GetBitmap(cBitmap)->Draw(inDC, inCell.left + 5, inCell.top + 2, 15, 15, sourceX, 0);
    // Subtracting the window top brings the clip edge into the cell's coordinates. With a clip
    // bottom of 300 and a top of 100, a cell ending at 180 gets its separator and one ending at
    // 200 does not.
    if (inCell.bottom < GetClipRect().bottom - mWindowRect.top)
        inDC->FillSolidRect({inCell.left + 7, inCell.bottom - 1, inCell.right - 8, inCell.bottom},
                            cSwitchSeparator);
    // Ends two pixels above the cell's bottom, which leaves the separator line visible.
    if (IsPainted(inRow))
        OutlinePath(inDC, {{inCell.left + 4, inCell.top},
                           {inCell.right - 6, inCell.top},
                           {inCell.right - 6, inCell.bottom - 2},
                           {inCell.left + 4, inCell.bottom - 2}});
}

void GUI_RecallSafeChannelSafeTable::ExtendPainted(int32_t inRow)
{
    // Here the anchor alone is painted as well, so the outline shows from the first move after the
    // press.
    const int32_t row = PaintFromAnchor(inRow, true);
    if (row >= 0)
        mSettings.mHover->Set({row, -1});
}

void GUI_RecallSafeChannelSafeTable::CommitPainted()
{
    if (mPainted.empty())
        return;
    // As in the summary column, the anchor row decides, and strips already in the opposite state
    // are left alone.
    const bool first = GUI_RecallSafeVTable::IsSafeSwitchOn(mRowTable.GetStripType(mPainted[0]));
    for (int32_t row : mPainted)
    {
        const DM_StripType strip = mRowTable.GetStripType(row);
        DM_Strip* owner = GUI_RecallSafeVTable::SafeSwitchStrip(strip);
        // A row may have no strip behind its switch and is then passed over. Each change is a
        // request to its own strip and does not go through the recall-safe edit or its undo copy.
        if (owner != nullptr && owner->mIsAutoIsolated.GetValue() == first)
            owner->mIsAutoIsolated.RequestValue(!first);
    }
    // The whole table is invalidated next, so the cells need no separate repaint; the list is
    // empty by then and no outline is drawn.
    ClearPainted(false);
    Invalidate(false, true);
}

void GUI_RecallSafeChannelSafeTable::MoveHighlight(int32_t inDelta)
{
    GUI_StepRecallSafeRow(*this, mSettings, mHighlightedRow, inDelta);
}

bool GUI_RecallSafeChannelSafeTable::OnWheel(int32_t inScrollCode, bool, bool inControl)
{
    // Shift is accepted here, whereas the two summary tables turn it down.
    if (inControl)
        return false;
    const int32_t centre = std::max(mHighlightedRow, 0) * cRecallSafeCell + cRecallSafeCell / 2;
    switch (inScrollCode)
    {
    case eGUI_Scroll_Left:
        // Ten pixels beyond the left or right edge puts the pointer into whatever lies beside the
        // table, level with the highlighted row, or with row 0 if there is none.
        GUI_WarpPointer(*this, {-10, centre}, *mSettings.mPointerWarp);
        return true;
    case eGUI_Scroll_Right:
        GUI_WarpPointer(*this, {mWidth + 10, centre}, *mSettings.mPointerWarp);
        return true;
    case eGUI_Scroll_Up:
        MoveHighlight(-1);
        return true;
    case eGUI_Scroll_Down:
        MoveHighlight(1);
        return true;
    default:
        return false;
    }
}
