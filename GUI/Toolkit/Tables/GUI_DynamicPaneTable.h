// A table whose cells are real panes (buttons, entries, other widgets), for grids of hundreds of
// cells inside a scroll pane: it keeps a pool of cell panes just large enough for the cells that
// can be seen at once and, whenever the visible part changes, hands the pool's panes to the
// visible cells and hides the rest. The pool never shrinks; scrolling reuses it. Derived tables
// make their own kind of cell pane; each pane is told its cell (row, column), or (-1, -1) when it
// shows none, and the table's numbers of rows and columns.
#pragma once

#include "GUI/Toolkit/Tables/GUI_Table.h"

#include <vector>

class GUI_ValuePane;

class GUI_DynamicPaneTable : public GUI_Table
{
public:
    GUI_DynamicPaneTable(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                         Plt_Size inSize, int32_t inRows, int32_t inColumns);

    // Makes the first cell pane when there is none (it gives the cell size), then lays out.
    void Rebuild();
    // The pane showing the cell; null (after a failed verification) outside the laid-out range,
    // and null for a cell in the range that the pool does not reach.
    GUI_ValuePane* GetCellPane(int32_t inRow, int32_t inCol);

    void SetHeight(int32_t inHeight) override;
    void SetWidth(int32_t inWidth) override;
    // The cells are placed anew for the new visible part rather than moved.
    void MoveBy(int32_t inDX, int32_t inDY) override;
    void OnClipRectChanged() override;

    // One new cell pane, made a sub-pane of this table.
    virtual GUI_ValuePane* CreateCellPane() = 0;

    int32_t GetPoolSize() const { return static_cast<int32_t>(mCellPanes.size()); }
    int32_t GetStartRow() const { return mStartRow; }
    int32_t GetEndRow() const { return mEndRow; }
    int32_t GetStartCol() const { return mStartCol; }
    int32_t GetEndCol() const { return mEndCol; }

protected:
    int32_t mStartCol = 0;
    int32_t mEndCol = -1;
    int32_t mStartRow = 0;
    int32_t mEndRow = -1;

private:
    void AddCellPane();
    // Sizes the pool for the clip rectangle, then lays out.
    void Update();
    void LayOut();

    // In the order made, which is their order in the sub-pane list.
    std::vector<GUI_ValuePane*> mCellPanes;
    bool mUpdating = false;
};
