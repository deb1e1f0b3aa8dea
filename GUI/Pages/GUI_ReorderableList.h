// A one-column list whose selected rows are dragged as one block to a new place: the insertion
// point follows the pointer (none inside or at the edges of a contiguous selection), and while
// the pointer is above or below the visible rows the list scrolls a row at a time, slowly for
// three steps and then faster. The derived list says when a press starts a drag and what the
// drop does. Main thread only.
#pragma once

#include "GUI/Toolkit/Tables/GUI_DynamicPaneTable.h"

#include <cstdint>

class GUI_ScrollPane;

class GUI_ReorderableList : public GUI_DynamicPaneTable
{
public:
    static constexpr uint32_t cFirstAutoScroll = 330;
    static constexpr uint32_t cAutoScroll = 110;
    static constexpr int32_t cDragThreshold = 2;

    ~GUI_ReorderableList() override;

    bool IsDragging() const { return mDragging; }
    // The insertion index (0..rows: before that row) while dragging; -1 for none.
    int32_t GetDragDestRow() const { return mDragDestRow; }

    // A drag begins once a press moves more than the threshold; then the insertion point follows.
    void OnMouseMove(uint32_t inFlags, int32_t inX, int32_t inY, bool inCaptured) override;
    void OnTimer(uint32_t inTimerID) override;

protected:
    // inAcrossOnly: the pointer must be over the list's columns to give an insertion point and to
    // scroll.
    GUI_ReorderableList(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                        int32_t inWidth, bool inAcrossOnly);

    // A press that may become a drag.
    void NotePress(Plt_Point inPoint);
    void ForgetPress() { mPressed = false; }
    // Starts dragging the selected rows inFirstRow..inLastRow (0-based) from the pressed row.
    void StartRowDrag(int32_t inPressedRow, int32_t inFirstRow, int32_t inLastRow,
                      bool inContiguous, Plt_Point inCurrent);
    // The release: stops the scrolling and forgets the press.
    void EndPress();
    // Ends the drag and gives its insertion index, -1 when there was none.
    int32_t EndRowDrag();

private:
    // The visible part of the list, in its own coordinates.
    Plt_Rect VisibleRect();
    void UpdateDragDest(Plt_Point inPoint);
    void InvalidateAround(int32_t inIndex);
    void AutoScrollTick();
    void KillAutoScroll();
    GUI_ScrollPane* Scroller() const;

    bool mAcrossOnly;
    bool mDragging = false;
    int32_t mDragFirstRow = -1;
    int32_t mDragLastRow = -1;
    bool mDragContiguous = false;
    int32_t mDragDestRow = -1;
    Plt_Point mDragPoint{};
    uint32_t mAutoScrollTimer = 0;
    int32_t mAutoScrollTicks = 0;
    bool mPressed = false;
    Plt_Point mPressPoint{};
};
