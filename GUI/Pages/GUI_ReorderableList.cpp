/*
 * Turns a noted press into a row drag and tracks where the dragged rows would land. OnMouseMove
 * hands a press that has moved far enough to BeginDrag, and once StartRowDrag has set the drag
 * state, moves go to UpdateDragDest instead. That method recomputes the insertion index, repaints
 * the old and new places, and starts or stops the scroll timer. Each timer tick scrolls one row,
 * shifts the remembered pointer and runs UpdateDragDest again. Points are in the list's own
 * coordinates, so scrolling changes them even when the pointer rests.
 */
#include "GUI/Pages/GUI_ReorderableList.h"

#include "GUI/Toolkit/Page/GUIPage.h"
#include "GUI/Toolkit/Tables/GUI_ScrollBar.h"
#include "GUI/Toolkit/Tables/GUI_ScrollPane.h"

#include <algorithm>
#include <cstdlib>

GUI_ReorderableList::GUI_ReorderableList(CGUIPage* inOwner, GUI_Pane* inParent,
                                         Plt_Point inPosition, int32_t inWidth, bool inAcrossOnly)
    : GUI_DynamicPaneTable(inOwner, inParent, inPosition, {inWidth, 0}, 0, 1),
      mAcrossOnly(inAcrossOnly)
{
}

GUI_ReorderableList::~GUI_ReorderableList()
{
    // The owner holds the timer against this pane, so it must go before the pane does.
    KillAutoScroll();
}

void GUI_ReorderableList::NotePress(Plt_Point inPoint)
{
    mPressed = true;
    mPressPoint = inPoint;
}

void GUI_ReorderableList::StartRowDrag(int32_t inPressedRow, int32_t inFirstRow, int32_t inLastRow,
                                       bool inContiguous, Plt_Point inCurrent)
{
    mDragContiguous = inContiguous;
    mDragFirstRow = inFirstRow;
    mDragLastRow = inLastRow;
    mDragging = true;
    // Starting from -1 leaves no old insertion mark for UpdateDragDest to repaint.
    mDragDestRow = -1;
    InvalidateCell(inPressedRow, 0, false);
    UpdateDragDest(inCurrent);
}

void GUI_ReorderableList::EndPress()
{
    KillAutoScroll();
    mPressed = false;
}

int32_t GUI_ReorderableList::EndRowDrag()
{
    mDragging = false;
    Invalidate(false, true);
    // Read before the reset below, which would otherwise lose the answer.
    const int32_t destination = mDragDestRow;
    mDragDestRow = -1;
    return destination;
}

Plt_Rect GUI_ReorderableList::VisibleRect()
{
    // With the window's top at -40 and the clip's top at 0, the visible part starts at 40.
    return GetClipRect().Offset(-mWindowRect.left, -mWindowRect.top);
}

void GUI_ReorderableList::UpdateDragDest(Plt_Point inPoint)
{
    mDragPoint = inPoint;
    const Plt_Rect visible = VisibleRect();
    const bool across = !mAcrossOnly || (inPoint.x >= visible.left && inPoint.x < visible.right);
    int32_t index = -1;
    if (across)
    {
        const int32_t rowHeight = GetRowHeight();
        const int32_t y = std::clamp(inPoint.y, visible.top, visible.bottom);
        // Picks the nearest row boundary: with rows 20 high, y 29 gives 1 and y 30 gives 2. The
        // row height must not be zero.
        index = std::clamp((y + rowHeight / 2) / rowHeight, 0, GetRowCount());
        // Dropping rows 2..4 at 2, 3, 4 or 5 would leave them where they are, so these give no
        // insertion point.
        if (mDragContiguous && index >= mDragFirstRow && index <= mDragLastRow + 1)
            index = -1;
    }
    if (index != mDragDestRow)
    {
        const int32_t old = mDragDestRow;
        mDragDestRow = index;
        InvalidateAround(old);
        InvalidateAround(index);
    }
    if (across && (inPoint.y < visible.top || inPoint.y >= visible.bottom))
    {
        // One timer serves a whole stay outside; coming back inside kills it, so the next stay
        // starts slowly again.
        if (mAutoScrollTimer == 0 && GetOwner() != nullptr)
        {
            mAutoScrollTicks = 0;
            mAutoScrollTimer = GetOwner()->SetPaneTimer(this, cFirstAutoScroll);
        }
    }
    else
        KillAutoScroll();
}

void GUI_ReorderableList::InvalidateAround(int32_t inIndex)
{
    if (inIndex < 0)
        return;
    // The mark lies between two rows, so both are repainted; index 0 and the index after the last
    // row have one neighbour.
    for (int32_t row : {inIndex - 1, inIndex})
        if (row >= 0 && row < GetRowCount())
            InvalidateCell(row, 0, false);
}

void GUI_ReorderableList::KillAutoScroll()
{
    if (mAutoScrollTimer != 0 && GetOwner() != nullptr)
        GetOwner()->KillPaneTimer(this, mAutoScrollTimer);
    mAutoScrollTimer = 0;
}

void GUI_ReorderableList::OnTimer(uint32_t inTimerID)
{
    if (inTimerID == mAutoScrollTimer)
        AutoScrollTick();
}

GUI_ScrollPane* GUI_ReorderableList::Scroller() const
{
    for (GUI_Pane* pane = GetParent(); pane != nullptr; pane = pane->GetParent())
        if (auto* scroller = dynamic_cast<GUI_ScrollPane*>(pane))
            return scroller;
    return nullptr;
}

void GUI_ReorderableList::AutoScrollTick()
{
    GUI_ScrollPane* scroller = Scroller();
    const Plt_Rect visible = VisibleRect();
    if (!mDragging || scroller == nullptr ||
        (mAcrossOnly && (mDragPoint.x < visible.left || mDragPoint.x >= visible.right)))
        return;
    // Through the bar when there is one, which keeps the position in its range.
    const auto scroll = [scroller](int32_t inRows)
    {
        if (GUI_ScrollBar* bar = scroller->GetScrollBar(true))
            bar->ScrollBy(inRows);
        else
            scroller->ScrollBySteps(0, -inRows);
    };
    // Scrolls only while rows remain hidden beyond that edge.
    if (mDragPoint.y >= visible.bottom && visible.bottom < GetHeight())
    {
        scroll(1);
        // The list moved under a resting pointer, so its point in list coordinates moves by one
        // row too.
        mDragPoint.y += GetRowHeight();
    }
    else if (mDragPoint.y < visible.top && visible.top > 0)
    {
        scroll(-1);
        mDragPoint.y -= GetRowHeight();
    }
    // The count is tested before it grows, so the third tick, and no other, switches to the
    // shorter interval.
    if (mAutoScrollTicks++ == 2 && GetOwner() != nullptr)
        GetOwner()->RestartPaneTimer(this, mAutoScrollTimer, cAutoScroll);
    UpdateDragDest(mDragPoint);
}

void GUI_ReorderableList::OnMouseMove(uint32_t, int32_t inX, int32_t inY, bool inCaptured)
{
    if (!inCaptured)
        return;
    if (mDragging)
    {
        UpdateDragDest({inX, inY});
        return;
    }
    // With a threshold of 2, a move of 2 is still a click and a move of 3 starts the drag.
    if (mPressed && (std::abs(inX - mPressPoint.x) > cDragThreshold ||
                     std::abs(inY - mPressPoint.y) > cDragThreshold))
    {
        // Cleared first so that later moves cannot begin a second drag from the same press.
        mPressed = false;
        BeginDrag(mPressPoint, {inX, inY});
    }
}
