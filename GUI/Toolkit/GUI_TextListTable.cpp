/*
 * Shows rows of text that live in a GUI_TextListSource: the table holds a pointer to the source
 * and a font but no text, so each cell drawn, press and highlight query asks the source afresh.
 * The row count is the exception: it is kept in mRows and follows the source only when
 * SyncRowCount is called, which must happen after the source gains or loses rows.
 */
#include "GUI/Toolkit/GUI_TextListTable.h"

#include "GUI/Toolkit/GUIPage.h"
#include "LSCmn/Cmn_Assert.h"
#include "Platform/GUI/Plt_DC.h"

GUI_TextListTable::GUI_TextListTable(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                                     Plt_Size inSize, int32_t inRows, int32_t inColumns,
                                     GUI_TextListSource* inSource)
    : GUI_ListTable(inOwner, inParent, inPosition, inSize, inRows, inColumns), mSource(inSource)
{
    mRowFont.Create(-14, "Arial", false, 0);
}

Cmn_String GUI_TextListTable::GetRowText(int32_t inRow)
{
    return Cmn_VERIFY(mSource) ? mSource->GetRowText(inRow) : Cmn_String();
}

void GUI_TextListTable::SyncRowCount()
{
    if (mSource)
    {
        // AddRows is given a difference, not a total: with 12 rows in the source and mRows at 10
        // it is passed 2.
        AddRows(mSource->GetRowCount() - mRows, false);
    }
}

void GUI_TextListTable::DrawCell(Plt_DC* inDC, int32_t inRow, int32_t, const Plt_Rect& inCell)
{
    if (!Cmn_VERIFY(mSource))
    {
        return;
    }
    const Cmn_String text = mSource->GetRowText(inRow);
    // The text stays 4 pixels off the left edge and 2 off the right: a cell from 0 to 100 gives it
    // 4 to 98.
    Plt_Rect area{inCell.left + 4, inCell.top, inCell.right - 2, inCell.bottom};
    inDC->SelectFont(mRowFont.Get());
    inDC->SetBkMode(ePlt_BkMode_Transparent);
    inDC->SetTextColor(cTextColour);
    inDC->DrawText(text.c_str(), area, cTextFormat);
}

void GUI_TextListTable::OnCellPress(uint32_t inFlags, int32_t, int32_t, int32_t inRow, int32_t,
                                    const Plt_Rect&)
{
    if (Cmn_VERIFY(mSource))
    {
        mSource->SelectRow(inRow, inFlags);
    }
}

void GUI_TextListTable::OnCellRightPress(uint32_t, int32_t inX, int32_t inY, int32_t inRow, int32_t,
                                         const Plt_Rect&)
{
    if (Cmn_VERIFY(mSource))
    {
        mSource->ShowRowMenu(this, inRow, LocalToScreen({inX, inY}), mOwner);
    }
}

bool GUI_TextListTable::IsRowHighlighted(int32_t inRow)
{
    return Cmn_VERIFY(mSource) && mSource->IsRowSelected(inRow);
}

void GUI_TextListTable::OnPopupText(const Cmn_String& inText, int32_t inFirst, int32_t inSecond)
{
    if (mSource)
    {
        mSource->OnPopupText(this, inText, inFirst, inSecond);
    }
}
