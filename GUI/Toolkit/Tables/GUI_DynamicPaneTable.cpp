/*
 * Shows a large grid through a small pool of cell panes. Resizing, moving and a newly known clip
 * rectangle lead to Update, which takes the cell size from the first pane, grows the pool to suit
 * the clip rectangle and has LayOut hand the panes out row by row. Nothing is laid out until
 * Rebuild has made that first pane.
 */
#include "GUI/Toolkit/Tables/GUI_DynamicPaneTable.h"

#include "GUI/Toolkit/Panes/GUI_ValuePane.h"
#include "LSCmn/Cmn_Assert.h"

#include <algorithm>

GUI_DynamicPaneTable::GUI_DynamicPaneTable(CGUIPage* inOwner, GUI_Pane* inParent,
                                           Plt_Point inPosition, Plt_Size inSize, int32_t inRows,
                                           int32_t inColumns)
    : GUI_Table(inOwner, inParent, inPosition, inSize, inRows, inColumns)
{
}

void GUI_DynamicPaneTable::AddCellPane()
{
    if (GUI_ValuePane* pane = CreateCellPane(); Cmn_VERIFY(pane))
    {
        mCellPanes.push_back(pane);
    }
}

void GUI_DynamicPaneTable::Rebuild()
{
    if (mCellPanes.empty())
    {
        AddCellPane();
    }
    Update();
}

void GUI_DynamicPaneTable::SetHeight(int32_t inHeight)
{
    GUI_Table::SetHeight(inHeight);
    Update();
}

void GUI_DynamicPaneTable::SetWidth(int32_t inWidth)
{
    GUI_Table::SetWidth(inWidth);
    Update();
}

void GUI_DynamicPaneTable::MoveBy(int32_t inDX, int32_t inDY)
{
    // Only the table's own rectangle shifts here; LayOut then places the cells relative to it.
    mWindowRect = mWindowRect.Offset(inDX, inDY);
    ResetClipCache();
    Update();
}

void GUI_DynamicPaneTable::OnClipRectChanged()
{
    // A dropped rectangle is ignored, since Update would at once take it again.
    if (IsClipRectValid())
    {
        Update();
    }
}

void GUI_DynamicPaneTable::Update()
{
    // Taking the clip rectangle below tells OnClipRectChanged, which must not start again.
    if (mUpdating || mCellPanes.empty())
    {
        return;
    }
    mUpdating = true;
    const Plt_Rect clip = GetClipRect();
    GUI_ValuePane* first = mCellPanes.front();
    mColumnWidth = first->GetWidth();
    mRowHeight = first->GetHeight();
    SetScrollUnits(mColumnWidth, mRowHeight);
    if (mColumnWidth > 0 && mRowHeight > 0)
    {
        // A clip 200 wide and 100 high over cells of 50 by 20 asks for (5 + 1) * (4 + 1) = 30
        // panes; the extra row and column serve a clip that begins inside a cell.
        const size_t needed = static_cast<size_t>((clip.Height() / mRowHeight + 1) *
                                                  (clip.Width() / mColumnWidth + 1));
        while (mCellPanes.size() < needed)
        {
            const size_t before = mCellPanes.size();
            AddCellPane();
            if (mCellPanes.size() == before)
            {
                break; // the derived table made none
            }
        }
        LayOut();
    }
    mUpdating = false;
}

void GUI_DynamicPaneTable::LayOut()
{
    const Plt_Rect& clip = GetClipRect();
    if (clip.IsEmpty())
    {
        // Scrolled out of sight: no cell to show.
        mStartCol = mStartRow = 0;
        mEndCol = mEndRow = -1;
    }
    else
    {
        // From the first to the last cell with a visible part.
        const auto range = [](int32_t inFrom, int32_t inTo, int32_t inOrigin, int32_t inSize,
                              int32_t inCount, int32_t& outStart, int32_t& outEnd)
        {
            // With origin 100, cells of 20 and a clip from 130 to 240, the first cell is 30 / 20 =
            // 1 and the last 139 / 20 = 6. The clip's end is exclusive: without the - 1, cell 7,
            // which starts at 240, would count.
            outStart = std::min(std::max(0, (inFrom - inOrigin) / inSize), inCount - 1);
            outEnd = std::min((inTo - inOrigin - 1) / inSize, inCount - 1);
        };
        range(clip.left, clip.right, mWindowRect.left, mColumnWidth, mColumns, mStartCol, mEndCol);
        range(clip.top, clip.bottom, mWindowRect.top, mRowHeight, mRows, mStartRow, mEndRow);
    }
    int32_t row = mStartRow, column = mStartCol;
    for (GUI_ValuePane* pane : mCellPanes)
    {
        pane->SetLimits(mRows, mColumns);
        // A table with no rows or columns gets -1 as a start, so the tests against 0 hide its
        // panes.
        if (row <= mEndRow && row >= 0 && column >= 0 && mStartCol <= mEndCol)
        {
            pane->SetValues(row, column);
            pane->SetPosition({column * mColumnWidth, row * mRowHeight}, false);
            pane->SetVisible(true, false);
            if (++column > mEndCol)
            {
                column = mStartCol;
                ++row;
            }
        }
        else
        {
            pane->SetValues(-1, -1);
            pane->SetVisible(false, false);
        }
    }
}

GUI_ValuePane* GUI_DynamicPaneTable::GetCellPane(int32_t inRow, int32_t inCol)
{
    if (!Cmn_VERIFY(inRow >= mStartRow && inRow <= mEndRow && inCol >= mStartCol &&
                    inCol <= mEndCol))
    {
        return nullptr;
    }
    // Follows the order LayOut hands panes out in: with columns 2 to 5 and rows from 3, cell (4,
    // 3) is 4 * 1 + 1 = 5.
    const size_t index =
        static_cast<size_t>((mEndCol - mStartCol + 1) * (inRow - mStartRow) + (inCol - mStartCol));
    return index < mCellPanes.size() ? mCellPanes[index] : nullptr;
}
