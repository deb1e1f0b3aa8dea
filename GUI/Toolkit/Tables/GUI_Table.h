// The pane behind every grid and list of the pages: rows x columns of equally sized cells, whose
// own size is always the cell area, so that a page puts it into a scroll pane and shows a window
// onto it. It turns presses into cell events and draws only the cells that meet the area being
// repainted; what a cell shows comes from the hooks that derived tables override. A table is only
// meaningful once its column width and row height are set.
#pragma once

#include "GUI/Toolkit/Panes/GUI_Pane.h"

#include <cstdint>

class GUI_Table : public GUI_Pane
{
public:
    GUI_Table(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize,
              int32_t inRows, int32_t inColumns);

    // Background, cells, grid and overlay, in that order.
    void OnDraw() override;
    // Presses are always taken, also outside the cells (where no hook is called).
    bool OnLButtonDown(uint32_t inFlags, int32_t inX, int32_t inY) override;
    bool OnRButtonDown(uint32_t inFlags, int32_t inX, int32_t inY) override;
    // What the cell's hook answers; true outside the cells.
    bool OnDoubleClick(uint32_t inFlags, int32_t inX, int32_t inY) override;

    // Asks the enclosing scroll pane to show the cell.
    virtual void BringCellIntoView(int32_t inRow, int32_t inColumn);
    // The pane's size follows; with a redraw, rows that vanish are painted over.
    virtual void AddRows(int32_t inDelta, bool inRedraw);
    virtual void AddColumns(int32_t inDelta, bool inRedraw);
    virtual void SetColumnWidth(int32_t inWidth);
    virtual void SetRowHeight(int32_t inHeight);
    // Only while visible.
    virtual void InvalidateCell(int32_t inRow, int32_t inColumn, bool inNow);
    virtual void DrawBackground(Plt_DC*) {}
    virtual void DrawGrid(Plt_DC*) {}
    virtual void DrawCells(Plt_DC* inDC);
    virtual void DrawCellBackground(Plt_DC*, int32_t /*row*/, int32_t /*column*/,
                                    const Plt_Rect& /*cell*/)
    {
    }
    virtual void DrawCell(Plt_DC*, int32_t /*row*/, int32_t /*column*/, const Plt_Rect& /*cell*/) {}
    virtual void DrawOverlay(Plt_DC*) {}
    virtual void OnCellPress(uint32_t /*flags*/, int32_t /*x*/, int32_t /*y*/, int32_t /*row*/,
                             int32_t /*column*/, const Plt_Rect& /*cell*/)
    {
    }
    virtual void OnCellRightPress(uint32_t /*flags*/, int32_t /*x*/, int32_t /*y*/, int32_t /*row*/,
                                  int32_t /*column*/, const Plt_Rect& /*cell*/)
    {
    }
    virtual bool OnCellDoubleClick(uint32_t /*flags*/, int32_t /*x*/, int32_t /*y*/,
                                   int32_t /*row*/, int32_t /*column*/, const Plt_Rect& /*cell*/)
    {
        return false;
    }

    int32_t GetRowCount() const { return mRows; }
    int32_t GetColumnCount() const { return mColumns; }
    int32_t GetRowHeight() const { return mRowHeight; }
    int32_t GetColumnWidth() const { return mColumnWidth; }
    // The cell's rectangle in pane coordinates.
    Plt_Rect CellRect(int32_t inRow, int32_t inColumn) const;

protected:
    int32_t mColumnWidth = 0;
    int32_t mRowHeight = 0;
    int32_t mRows;
    int32_t mColumns;

private:
    // The cell under the pane point; false outside the cells (or before the cell size is set).
    bool HitCell(int32_t inX, int32_t inY, int32_t& outRow, int32_t& outColumn) const;
};
