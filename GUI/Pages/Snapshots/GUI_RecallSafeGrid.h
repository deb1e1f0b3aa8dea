// The editing surface of the recall-safe settings: one cell per (strip, data scope), the strips
// being the row table's and the scopes the header's. A marked cell keeps that part of the strip
// from snapshot recalls. A click, a left drag (a straight or 45-degree path from the press) or
// Enter builds the new value in a working copy and sends it, then the value it replaced as the
// undo copy; the grid never keeps a copy of the console's value otherwise. A right drag scrolls
// the grid toward the pointer, faster the farther it is held. Main thread only.
#pragma once

#include "GUI/Pages/Snapshots/GUI_RecallSafeShared.h"
#include "GUI/Toolkit/Tables/GUI_Table.h"

#include <cstdint>
#include <vector>

class CME_HWEnvironment;
class GUI_ActionButton;
class GUI_IndicatorPane;
class GUI_RecallSafeAllStripsTable;
class GUI_RecallSafeAllTypesTable;
class GUI_RecallSafeChannelSafeTable;
class GUI_RecallSafeHTable;
class GUI_RecallSafeVTable;

struct GUI_RecallSafeCell
{
    int32_t mRow = -1;
    int32_t mColumn = -1;
    bool operator==(const GUI_RecallSafeCell&) const = default;
};

class GUI_RecallSafeGrid : public GUI_Table
{
public:
    static constexpr int32_t cSafeBitmap = -971;
    static constexpr int32_t cRowBarBitmap = -617;
    static constexpr int32_t cHoverCellBitmap = -618;
    static constexpr int32_t cColumnBarBitmap = -619;
    static constexpr Plt_Colour cInactiveColour = 0x505050;
    static constexpr uint32_t cScrollPeriod = 25;

    GUI_RecallSafeGrid(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize,
                       int32_t inRows, int32_t inColumns, GUI_RecallSafeVTable& inRowTable,
                       GUI_RecallSafeHTable& inHeader,
                       GUI_RecallSafeChannelSafeTable& inChannelSafe,
                       GUI_RecallSafeAllStripsTable& inAllStrips,
                       GUI_ActionButton* inChannelSafeAll, GUI_RecallSafeAllTypesTable& inAllTypes,
                       const GUI_RecallSafeSettings& inSettings);
    ~GUI_RecallSafeGrid() override;

    virtual void SetCellSafe(int32_t inRow, int32_t inColumn, bool inOn);
    virtual bool IsCellActive(int32_t inRow, int32_t inColumn) const;
    virtual bool IsCellSafe(int32_t inRow, int32_t inColumn) const;

    void RefreshAll();
    void OnDataTypesChanged(const CME_HWEnvironment* inEnvironment);
    void FollowPointer();
    void CommitPath();
    void MoveHover(int32_t inRowDelta, int32_t inColumnDelta);
    const std::vector<GUI_RecallSafeCell>& GetPaintedPath() const { return mPath; }
    GUI_RecallSafeCell GetAnchor() const { return mAnchor; }
    bool IsDragScrolling() const { return mScrolling; }
    int32_t GetColumnDivisor() const { return mColumnDivisor; }
    // The nine-state indicator of right-drag scrolling, shared by every grid (the global
    // snapshot-safe pane makes it).
    static void SetScrollIndicator(GUI_IndicatorPane* inIndicator) { sIndicator = inIndicator; }
    static GUI_IndicatorPane* GetScrollIndicator() { return sIndicator; }

    bool OnKeyDown(uint32_t inKey, uint32_t inRepeat, uint32_t inFlags) override;
    bool OnWheel(int32_t inScrollCode, bool inShift, bool inControl) override;
    bool WillGiveUpFocus(GUI_KeyHandler*) override { return true; }
    bool WantsKeyFocus() override { return true; }
    void OnMouseEnter() override;
    void OnMouseLeave() override;
    void OnMouseMove(uint32_t inFlags, int32_t inX, int32_t inY, bool inCaptured) override;
    void OnLButtonUp(uint32_t inFlags, int32_t inX, int32_t inY) override;
    void OnRButtonUp(uint32_t inFlags, int32_t inX, int32_t inY) override;
    // The grid's one timer is the drag scroll's.
    void OnTimer(uint32_t) override { OnScrollTimer(); }
    void OnPageHidden() override;
    void BringCellIntoView(int32_t inRow, int32_t inColumn) override;
    void InvalidateCell(int32_t inRow, int32_t inColumn, bool inNow) override;
    void OnDraw() override;
    void DrawGrid(Plt_DC* inDC) override;
    void DrawCell(Plt_DC* inDC, int32_t inRow, int32_t inColumn, const Plt_Rect& inCell) override;
    void DrawOverlay(Plt_DC* inDC) override;
    void OnCellPress(uint32_t inFlags, int32_t inX, int32_t inY, int32_t inRow, int32_t inColumn,
                     const Plt_Rect& inCell) override;
    void OnCellRightPress(uint32_t inFlags, int32_t inX, int32_t inY, int32_t inRow,
                          int32_t inColumn, const Plt_Rect& inCell) override;

private:
    void OnStripGroupsChanged();
    void OnHoverChanged();
    void ExtendPath(int32_t inRow, int32_t inColumn);
    // Visits a cell of the path's walk: refreshed, and kept when active.
    void VisitPathCell(int32_t inRow, int32_t inColumn);
    bool IsOnPath(int32_t inRow, int32_t inColumn) const;
    void SetHover(GUI_RecallSafeCell inCell);
    void WarpToCell(int32_t inRow, int32_t inColumn);
    bool InsideGrid(int32_t inRow, int32_t inColumn) const;
    // The visible part of the grid in pane coordinates.
    Plt_Rect VisibleArea();
    void StartDragScroll(Plt_Point inWindowPoint);
    // One step of the drag scroll.
    void OnScrollTimer();
    void EndDragScroll();
    void UpdateScrollDirection(Plt_Point inWindowPoint);
    void DrawFace(Plt_DC* inDC, int32_t inRow, int32_t inColumn, const Plt_Rect& inCell);
    Plt_Rect HoverBars(GUI_RecallSafeCell inCell, bool inColumnBar) const;

    GUI_RecallSafeVTable& mRowTable;
    GUI_RecallSafeHTable& mHeader;
    GUI_RecallSafeChannelSafeTable& mChannelSafe;
    GUI_RecallSafeAllStripsTable& mAllStrips;
    GUI_ActionButton* mChannelSafeAll;
    GUI_RecallSafeAllTypesTable& mAllTypes;
    GUI_RecallSafeSettings mSettings;
    GUI_SettingCallback mStripGroupObserver;
    GUI_SettingCallback mHoverObserver;
    int32_t mLastStripGroups;
    GUI_RecallSafeCell mHover;
    GUI_RecallSafeCell mAnchor;
    std::vector<GUI_RecallSafeCell> mPath;
    DM_SnapshotRecallSafe mWorkingCopy;
    // The value being drawn, read once per paint.
    const DM_SnapshotRecallSafe* mDrawnValue = nullptr;
    bool mScrolling = false;
    Plt_Point mScrollPress;
    int32_t mColumnDivisor = 3;
    int32_t mRowDivisor = 3;
    int32_t mTickCounter = 0;
    uint32_t mTimerID = 0;

    static GUI_IndicatorPane* sIndicator;
};
