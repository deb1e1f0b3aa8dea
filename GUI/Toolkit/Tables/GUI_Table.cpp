/*
 * Maps between cells and pixels for a grid of equal cells, and routes mouse presses and painting
 * through that mapping. HitCell turns a pane point into a row and column, and CellRect turns a
 * cell back into a rectangle, both from the same cell size. Changing a count or a cell size also
 * resizes the pane, so that its size follows the cell area.
 */
#include "GUI/Toolkit/Tables/GUI_Table.h"

#include "Platform/GUI/Plt_DC.h"

GUI_Table::GUI_Table(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize,
                     int32_t inRows, int32_t inColumns)
    : GUI_Pane(inOwner, inParent, inPosition, inSize), mRows(inRows), mColumns(inColumns)
{
}

// Neighbouring cells share edges: with cells of 50 x 20, row 2, column 1 gives {50, 40, 100, 60}.
// The indices are not checked against the counts.
Plt_Rect GUI_Table::CellRect(int32_t inRow, int32_t inColumn) const
{
    return {inColumn * mColumnWidth, inRow * mRowHeight, (inColumn + 1) * mColumnWidth,
            (inRow + 1) * mRowHeight};
}

bool GUI_Table::HitCell(int32_t inX, int32_t inY, int32_t& outRow, int32_t& outColumn) const
{
    // Negative points are turned away before dividing, because -5 / 20 is 0 and would count as row
    // 0. The outputs stay unset on this path, so callers use them only after true.
    if (mColumnWidth <= 0 || mRowHeight <= 0 || inX < 0 || inY < 0)
    {
        return false;
    }
    outRow = inY / mRowHeight;
    outColumn = inX / mColumnWidth;
    return outRow < mRows && outColumn < mColumns;
}

bool GUI_Table::OnLButtonDown(uint32_t inFlags, int32_t inX, int32_t inY)
{
    int32_t row, column;
    if (HitCell(inX, inY, row, column))
    {
        OnCellPress(inFlags, inX, inY, row, column, CellRect(row, column));
    }
    return true;
}

bool GUI_Table::OnRButtonDown(uint32_t inFlags, int32_t inX, int32_t inY)
{
    int32_t row, column;
    if (HitCell(inX, inY, row, column))
    {
        OnCellRightPress(inFlags, inX, inY, row, column, CellRect(row, column));
    }
    return true;
}

bool GUI_Table::OnDoubleClick(uint32_t inFlags, int32_t inX, int32_t inY)
{
    int32_t row, column;
    if (!HitCell(inX, inY, row, column))
    {
        return true;
    }
    return OnCellDoubleClick(inFlags, inX, inY, row, column, CellRect(row, column));
}

void GUI_Table::OnDraw()
{
    Plt_DC* dc = GetDC();
    if (!dc)
    {
        return;
    }
    DrawBackground(dc);
    DrawCells(dc);
    DrawGrid(dc);
    DrawOverlay(dc);
}

void GUI_Table::DrawCells(Plt_DC* inDC)
{
    if (mColumnWidth <= 0 || mRowHeight <= 0)
    {
        return;
    }
    const Plt_Rect& update = mUpdateRect;
    const int32_t firstColumn = update.left / mColumnWidth;
    // With rows 20 high, an update from 45 to 85 visits rows 2, 3 and 4; row 5 starts at 100 and
    // ends the loop.
    for (int32_t row = update.top / mRowHeight; row * mRowHeight < update.bottom && row < mRows;
         ++row)
    {
        for (int32_t column = firstColumn;
             column * mColumnWidth < update.right && column < mColumns; ++column)
        {
            const Plt_Rect cell = CellRect(row, column);
            // The update rectangle bounds the paint region; cells outside the region are skipped.
            if (!inDC->RectVisible(cell))
            {
                continue;
            }
            DrawCellBackground(inDC, row, column, cell);
            DrawCell(inDC, row, column, cell);
        }
    }
}

void GUI_Table::BringCellIntoView(int32_t inRow, int32_t inColumn)
{
    // The request is made in window coordinates, so the cell's pane rectangle is moved by the
    // pane's place in the window.
    RequestBringIntoView(CellRect(inRow, inColumn).Offset(mWindowRect.left, mWindowRect.top));
}

void GUI_Table::AddRows(int32_t inDelta, bool inRedraw)
{
    // The count changes first, as the new height is computed from it; a negative delta removes
    // rows.
    mRows += inDelta;
    ResizeHeight(mRows * mRowHeight, inRedraw);
}

void GUI_Table::AddColumns(int32_t inDelta, bool inRedraw)
{
    mColumns += inDelta;
    ResizeWidth(mColumns * mColumnWidth, inRedraw);
}

void GUI_Table::SetColumnWidth(int32_t inWidth)
{
    mColumnWidth = inWidth;
    SetWidth(mColumns * inWidth);
}

void GUI_Table::SetRowHeight(int32_t inHeight)
{
    mRowHeight = inHeight;
    SetHeight(mRows * inHeight);
}

void GUI_Table::InvalidateCell(int32_t inRow, int32_t inColumn, bool inNow)
{
    InvalidateArea(CellRect(inRow, inColumn).Offset(mWindowRect.left, mWindowRect.top), inNow,
                   true);
}
