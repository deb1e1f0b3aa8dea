/*
 * Connects a list of text rows to its source and runs the rename in place. Presses, menus and
 * highlights go to the source, and a row's text is fetched at each draw, so the table keeps no
 * copy of it. For a rename, BeginRename lays the one field over the cell and starts the edit; the
 * field then reads the row's text through the table and hands the new text to the table's source.
 * Moving to a neighbouring row commits first and then begins again there.
 */
#include "GUI/Toolkit/Tables/GUI_TextListTable.h"

#include "GUI/Toolkit/Page/GUIPage.h"
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_FS.h"
#include "Platform/GUI/Plt_DC.h"

GUI_TextListTable::GUI_TextListTable(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                                     Plt_Size inSize, int32_t inRows, int32_t inColumns,
                                     GUI_TextListSource* inSource)
    : GUI_ListTable(inOwner, inParent, inPosition, inSize, inRows, inColumns), mSource(inSource)
{
    mRowFont.Create(-14, "Arial", false, 0);
    // Made in the body, since the field reads the table's owner and width while it is built.
    mRenameField = std::make_unique<GUI_TextListRenameField>(this);
}

bool GUI_TextListTable::OnCellDoubleClick(uint32_t, int32_t, int32_t, int32_t inRow,
                                          int32_t inColumn, const Plt_Rect&)
{
    if (Cmn_VERIFY(mSource) && mSource->CanRename(inRow))
    {
        BeginRename(inRow, inColumn);
    }
    return true;
}

void GUI_TextListTable::BeginRename(int32_t inRow, int32_t inColumn)
{
    if (!Cmn_VERIFY(mSource))
    {
        return;
    }
    mSource->SelectRow(inRow, 2);
    // Scrolling comes before placing the field, because it can move mWindowRect, from which the
    // field's position is taken.
    BringCellIntoView(inRow, inColumn);
    mRenameField->MoveTo(inColumn * mColumnWidth + mWindowRect.left,
                         inRow * mRowHeight + mWindowRect.top - 1);
    // GetText and SetText work on this row, so it is set before the edit begins.
    mRenameField->SetRow(inRow);
    mRenameField->BeginEditOnPage();
}

// ---- Rename field

GUI_TextListRenameField::GUI_TextListRenameField(GUI_TextListTable* inTable)
    : GUI_TextEditPane(inTable->GetOwner(), nullptr, {2, 0}, {inTable->GetWidth() - 2, 19}, nullptr,
                       GUI_TextListTable::cTextColour, 16, "Arial", 0x20, false, cTextLimit, false),
      mTable(inTable)
{
}

// True tells that the character was replaced; a permitted one is left alone and gives false.
bool GUI_TextListRenameField::FilterChar(uint32_t& inOutChar)
{
    if (!Cmn_FS::IsAnIllegalCharacter(inOutChar))
        return false;
    inOutChar = '-';
    return true;
}

void GUI_TextListRenameField::EditNextField()
{
    RenameAdjacent(1);
}

void GUI_TextListRenameField::EditPreviousField()
{
    RenameAdjacent(-1);
}

void GUI_TextListRenameField::RenameAdjacent(int32_t inStep)
{
    // The page takes the focus first, which commits this row.
    FocusWindow();
    const int32_t rows = mTable->GetRowCount();
    if (rows > 0)
    {
        // Wraps at both ends: from row 0 of 5 with step -1, -1 % 5 is -1, and adding 5 gives row
        // 4. The second remainder brings a sum of 5 or more back into range.
        mTable->BeginRename(((mRow + inStep) % rows + rows) % rows, 0);
    }
}

Cmn_String GUI_TextListRenameField::GetText() const
{
    return mTable->GetRowText(mRow);
}

void GUI_TextListRenameField::SetText(const Cmn_String& inText)
{
    if (GUI_TextListSource* source = mTable->GetSource(); Cmn_VERIFY(source))
    {
        source->RenameRow(mRow, inText);
    }
    mTable->Invalidate(false, true);
}
Cmn_String GUI_TextListTable::GetRowText(int32_t inRow)
{
    return Cmn_VERIFY(mSource) ? mSource->GetRowText(inRow) : Cmn_String();
}

void GUI_TextListTable::SyncRowCount()
{
    if (mSource)
    {
        // AddRows takes a change, not a total: 12 rows at the source and 10 here give 2.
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
    // Insets the text: a cell from 0 to 100 leaves it 4 to 98.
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
