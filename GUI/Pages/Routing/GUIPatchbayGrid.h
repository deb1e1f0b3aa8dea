// The cell grid of every patchbay of the Routing page: rows are what the row labels list (strip
// sides, buses, plug-in inputs), columns what the column labels list (physical inputs or
// outputs), and a cell is lit where its row and column are connected. The grid does what every
// patchbay shares: drawing the cells, the crosshair of the current cell and the pending cells;
// a click or a drag builds the list of pending cells, which one apply connects or disconnects as
// its first cell decides, after the "Confirm Assignment" question when outputs would change
// owner; Enter applies the current cell; the arrows and the wheel move the current cell. Each
// patchbay says what a cell means through the virtual operations. Main thread only.
#pragma once

#include "GUI/Settings/GUI_Mixcore.h"
#include "GUI/Toolkit/Tables/GUI_Table.h"
#include "Mixcore/Public/Model/DM_StripType.h"
#include "Mixcore/Public/Vocabulary/DM_PatchBayIO.h"

#include <cstdint>
#include <vector>

class GUI_Alert;
class GUI_IndicatorPane;

// What the grid needs of its row labels.
class GUI_PatchbayRows
{
public:
    virtual void RebuildRows() = 0;
    virtual int32_t GetNumberRows() const = 0;
    // The strip a row belongs to; none for a row without one.
    virtual DM_StripType GetRowStrip(int32_t inRow) const = 0;

protected:
    ~GUI_PatchbayRows() = default;
};

// What the grid needs of its column labels.
class GUI_PatchbayColumns
{
public:
    virtual void RebuildColumns() = 0;
    virtual int32_t GetNumberColumns() const = 0;
    // The physical input or output of a column.
    virtual DM_PatchBayIO GetColumnIO(int32_t inColumn) const = 0;

protected:
    ~GUI_PatchbayColumns() = default;
};

struct GUI_PatchbayCell
{
    int32_t row = -1;
    int32_t column = -1;
    bool operator==(const GUI_PatchbayCell&) const = default;
};

class GUIPatchbayGrid : public GUI_Table
{
public:
    static constexpr int32_t cCellSize = 20;
    static constexpr Plt_Colour cAbsentColour = 0x505050;
    static constexpr Plt_Colour cGridLineColour = 0xBBAB90;
    static constexpr Plt_Colour cGridBackColour = 0x3C1E14;

    // The rows, columns and settings are the panel's and outlive the grid.
    GUIPatchbayGrid(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                    GUI_PatchbayRows* inRows, GUI_PatchbayColumns* inColumns,
                    GUI_PatchbaySettings* inSettings);
    ~GUIPatchbayGrid() override;

    // ---- What a patchbay says of its cells
    // Applies the pending cells: all of the first cell's state are toggled, the others left.
    virtual void CommitPending();
    virtual void ClearPending(bool inRedraw);
    // Connects or disconnects; false when no request could be made.
    virtual bool Toggle(int32_t inRow, int32_t inColumn) { return false; }
    virtual bool IsColumnPresent(int32_t inRow, int32_t inColumn) { return true; }
    virtual bool IsConnected(int32_t inRow, int32_t inColumn) { return false; }
    virtual bool CanConnect(int32_t inRow, int32_t inColumn) { return true; }
    virtual Cmn_String BuildConflictText(bool inSingleCell);
    // The pending cells of a drag from the start cell to the cell under the mouse.
    virtual void DragTo(int32_t inRow, int32_t inColumn);
    // How many pending cells would take an output from its owner.
    virtual int32_t CountConflicts();

    // The rows (or columns) were rebuilt: the counts follow.
    void RowsChanged();
    void ColumnsChanged();
    const std::vector<GUI_PatchbayCell>& GetPending() const { return mPending; }
    GUI_PatchbayCell GetCursor() const { return {mCursorRow, mCursorColumn}; }
    // The one question all grids share; null until first asked.
    static GUI_Alert* GetConfirmation();
    // When the pointer is over another cell of this grid, it moves to the current cell's centre
    // (only while the page shows and the grid has the key focus).
    void MovePointerToCursor();

    // ---- Table and pane
    bool OnKeyDown(uint32_t inKey, uint32_t inRepeat, uint32_t inFlags) override;
    bool OnWheel(int32_t inScrollCode, bool inShift, bool inControl) override;
    bool WillGiveUpFocus(GUI_KeyHandler*) override { return true; }
    bool WantsKeyFocus() override { return true; }
    void OnCellPress(uint32_t inFlags, int32_t inX, int32_t inY, int32_t inRow, int32_t inColumn,
                     const Plt_Rect& inCell) override;
    // The right button holds the grid in scroll mode: the view moves toward the pointer, faster
    // the further it is from the press.
    void OnCellRightPress(uint32_t inFlags, int32_t inX, int32_t inY, int32_t inRow,
                          int32_t inColumn, const Plt_Rect& inCell) override;
    void OnRButtonUp(uint32_t inFlags, int32_t inX, int32_t inY) override;
    void OnTimer(uint32_t inTimerID) override;
    void OnMouseEnter() override;
    bool IsScrolling() const { return mScrollTimer != 0; }
    // The scroll indicator's direction: 0 none, 1 right, then counter-clockwise to 8 down-right.
    int32_t GetScrollDirection() const { return mScrollDirection; }
    void OnLButtonUp(uint32_t inFlags, int32_t inX, int32_t inY) override;
    void OnMouseMove(uint32_t inFlags, int32_t inX, int32_t inY, bool inCaptured) override;
    void OnMouseLeave() override;
    void OnPageHidden() override;
    void DrawCell(Plt_DC* inDC, int32_t inRow, int32_t inColumn, const Plt_Rect& inCell) override;
    void DrawGrid(Plt_DC* inDC) override;
    void DrawOverlay(Plt_DC* inDC) override;
    void InvalidateCell(int32_t inRow, int32_t inColumn, bool inNow) override;

protected:
    GUI_PatchbayColumns* GetColumns() const { return mColumns; }
    GUI_PatchbayRows* GetRows() const { return mRows; }
    // For a patchbay's own drag rule: the cell the drag started on and the pending cells.
    GUI_PatchbayCell GetStart() const { return mStart; }
    std::vector<GUI_PatchbayCell>& PendingCells() { return mPending; }
    void SetCurrentCell(int32_t inRow, int32_t inColumn);
    bool IsPending(int32_t inRow, int32_t inColumn) const;
    // A drag's new path: the old pending cells are drawn plain and dropped, and the mouse cell is
    // clamped into the grid; false for a grid without cells.
    bool RestartDragPath(int32_t& ioRow, int32_t& ioColumn);
    // The current cell moves to the cell, which is scrolled into view.
    void FollowDragTo(int32_t inRow, int32_t inColumn);

private:
    void OnCursorChanged();
    void OnVerticalTabChanged();
    void OnHorizontalTabChanged();
    // The pointer goes to a point of the grid, placed by the program.
    void WarpPointer(Plt_Point inPoint);
    // Applies at once, or asks when outputs would change owner and Alt is not held.
    void ApplyOrAsk(bool inSingleCell);
    void Ask(bool inSingleCell);
    void MoveCursor(int32_t inRows, int32_t inColumns);
    void SelectRowStrip(int32_t inRow);
    void InvalidateBands(GUI_PatchbayCell inCell);
    void EndScrollMode();
    // Direction and periods from the pointer's place against the press.
    void UpdateScrollDirection();
    Plt_Rect VisibleRect();
    int32_t VisibleRows();
    int32_t VisibleColumns();

    GUI_PatchbayRows* mRows;
    GUI_PatchbayColumns* mColumns;
    GUI_PatchbaySettings* mSettings;
    GUI_SettingCallback mCursorObserver;
    GUI_SettingCallback mVerticalObserver;
    GUI_SettingCallback mHorizontalObserver;
    int32_t mLastVerticalTab = 0;
    int32_t mLastHorizontalTab = 0;
    int32_t mCursorRow = -1;
    int32_t mCursorColumn = -1;
    GUI_PatchbayCell mStart;
    // Scroll mode: the press point and the last pointer point (window coordinates), the steps'
    // directions and periods in ticks, the tick count and the timer.
    Plt_Point mScrollStart{};
    Plt_Point mPointer{};
    int32_t mScrollX = 0;
    int32_t mScrollY = 0;
    int32_t mScrollDirection = 0;
    int32_t mHorizontalPeriod = 3;
    int32_t mVerticalPeriod = 3;
    int32_t mTicks = 0;
    uint32_t mScrollTimer = 0;
    GUI_IndicatorPane* mIndicator = nullptr; // owned through the page's pane tree
    std::vector<GUI_PatchbayCell> mPending;
};
