/*
 * Keeps a list of files selectable alone or together, and draws, searches and steps through it.
 * The selection belongs to the source: presses, wheel steps and finds in the table all end in the
 * source's SelectRow, whose flags decide how the selection changes. Steps and finds go through
 * PressAlone, which also scrolls and repaints. When the source's rows change, Follow or FollowRow
 * must bring the table's row count up to date.
 */
#include "GUI/Pages/Options/GUI_FileListTable.h"

#include "GUI/Toolkit/Drawing/GUI_Utilities.h"
#include "GUI/Toolkit/Page/GUI_KeyHandler.h"
#include "GUI/Toolkit/Tables/GUI_ScrollPane.h"
#include "Platform/GUI/Plt_DC.h"
#include "Platform/GUI/Plt_WindowMessages.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace
{
// Matches none of the flags SelectRow tests, so it falls through to the plain case: the row is
// selected alone and becomes the anchor.
constexpr uint32_t cFilePressAlone = 1;
constexpr uint32_t cFilePressRight = 2;
constexpr uint32_t cFileKeyA = 'A';

// Folds case byte by byte for the search. The unsigned char parameter matters: a negative char
// passed to tolower would be undefined behaviour.
std::string LowerFileRowText(const Cmn_String& inText)
{
    std::string text = inText.c_str();
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char inChar) { return static_cast<char>(std::tolower(inChar)); });
    return text;
}
} // namespace

// ---- Source

void GUI_FileListSource::SelectRow(int32_t inRow, uint32_t inFlags)
{
    const int32_t rows = GetRowCount();
    if (inRow < 0 || inRow >= rows)
        return;
    // A right press returns before the anchor is stored, so a later Shift press still spans from
    // the row last chosen by another kind of press.
    if ((inFlags & cFilePressRight) != 0)
    {
        if (!IsRowSelected(inRow))
        {
            DeselectAllRows();
            SetRowSelected(inRow, true);
        }
        return;
    }
    if ((inFlags & kMK_Control) != 0)
        SetRowSelected(inRow, !IsRowSelected(inRow));
    else if ((inFlags & kMK_Shift) != 0)
    {
        // The span keeps its anchor, so that a second Shift press spans from the same row.
        DeselectAllRows();
        // The anchor may lie past the end after the list has shrunk, so the span is cut to the
        // last row. With 5 rows, anchor 9 and a press on row 2, rows 2 to 4 are selected.
        const int32_t last = std::min(std::max(mAnchor, inRow), rows - 1);
        for (int32_t row = std::min(mAnchor, inRow); row <= last; ++row)
            SetRowSelected(row, true);
        return;
    }
    else
    {
        DeselectAllRows();
        SetRowSelected(inRow, true);
    }
    // Reached by plain and Control presses, so a Control press that turns its row off still makes
    // that row the anchor.
    mAnchor = inRow;
}

// Tries each row at most once, so a failed search ends when it is back at its start. With 4 rows
// and row 1 selected, a forward search tries 2, 3, 0 and then 1, so the selected row can match
// again only as the last resort.
bool GUI_FileListSource::FindRow(const Cmn_String& inText, bool inFromFirst, int32_t inDirection,
                                 int32_t& outRow)
{
    const int32_t count = GetRowCount();
    if (count == 0)
        return false;
    const int32_t selected = GetSelectedRow();
    const int32_t start = inFromFirst || selected < 0 || selected + 1 >= count ? 0 : selected + 1;
    const std::string text = LowerFileRowText(inText);
    int32_t row = start;
    do
    {
        outRow = row;
        // Compares only the beginning of the row. A row shorter than the search text never
        // matches, and an empty search text matches the first row tried.
        if (LowerFileRowText(GetRowText(row)).compare(0, text.size(), text) == 0)
            return true;
        // Stepping back adds count - 1 instead of subtracting 1, which keeps the remainder from
        // going negative: with 5 rows, row 0 goes to 4.
        row = (row + (inDirection < 0 ? count - 1 : 1)) % count;
    } while (row != start);
    return false;
}

// Returns the lowest selected row when several are selected, or -1 for none. Wheel steps and
// searches start from this row.
int32_t GUI_FileListSource::GetSelectedRow()
{
    for (int32_t row = 0; row < GetRowCount(); ++row)
        if (IsRowSelected(row))
            return row;
    return -1;
}

// ---- Table

GUI_FileListTable::GUI_FileListTable(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                                     int32_t inWidth, GUI_FileListSource* inSource,
                                     GUI_KeyHandler* inPartner)
    : GUI_TextListTable(inOwner, inParent, inPosition, {inWidth, 0}, 0, 1, inSource),
      mPartner(inPartner)
{
    SetColumnWidth(inWidth);
    SetRowHeight(cRowHeight);
    mItalicFont.Create(-14, "Arial", true, 0);
    SyncRowCount();
}

bool GUI_FileListTable::IsRowItalic(int32_t inRow)
{
    return FileSource()->GetRowState(inRow) == GUI_FileListSource::cRowDisabled;
}

Cmn_String GUI_FileListTable::GetShownText(int32_t inRow)
{
    Cmn_String text = GetRowText(inRow);
    if (IsRowItalic(inRow))
        text += cDisabledMark;
    return text;
}

void GUI_FileListTable::DrawCell(Plt_DC* inDC, int32_t inRow, int32_t, const Plt_Rect& inCell)
{
    Plt_Rect area{inCell.left + 4, inCell.top, inCell.right - 2, inCell.bottom};
    // The font is chosen anew for each cell, because neighbouring rows can differ in state and
    // share the same device context.
    inDC->SelectFont(IsRowItalic(inRow) ? mItalicFont.Get() : mRowFont.Get());
    inDC->SetBkMode(ePlt_BkMode_Transparent);
    inDC->SetTextColor(cTextColour);
    inDC->DrawText(GetShownText(inRow).c_str(), area, cTextFormat);
}

void GUI_FileListTable::OnCellPress(uint32_t inFlags, int32_t, int32_t, int32_t inRow, int32_t,
                                    const Plt_Rect&)
{
    GUI_KeyHandler::SetFocus(this);
    // The right-button bit is removed because SelectRow would take it for a right press, and a
    // left press made with both buttons down would then not change a selection it lands in.
    mSource->SelectRow(inRow, inFlags & ~kMK_RButton);
}

void GUI_FileListTable::OnCellRightPress(uint32_t, int32_t inX, int32_t inY, int32_t inRow, int32_t,
                                         const Plt_Rect&)
{
    GUI_KeyHandler::SetFocus(this);
    // Selecting comes before the menu opens, so the menu acts on a selection that contains the
    // pressed row.
    mSource->SelectRow(inRow, cFilePressRight);
    mSource->ShowRowMenu(this, inRow, LocalToScreen({inX, inY}), nullptr);
}

bool GUI_FileListTable::OnKeyDown(uint32_t inKey, uint32_t, uint32_t)
{
    if (inKey == cFileKeyA && GUI_Utilities::IsControlKeyDown())
    {
        FileSource()->SelectAllRows();
        Invalidate(false, true);
    }
    return false;
}

int32_t GUI_FileListTable::VisibleRows() const
{
    const GUI_Pane* scroller = GetParent();
    // Counts whole rows in the parent's height. The result is at least 1, even without a parent or
    // with one lower than a row.
    return std::max(scroller != nullptr ? scroller->GetHeight() / cRowHeight : 1, 1);
}

void GUI_FileListTable::PressAlone(int32_t inRow)
{
    BringCellIntoView(inRow, 0);
    mSource->SelectRow(inRow, cFilePressAlone);
    Invalidate(false, true);
}

bool GUI_FileListTable::OnWheel(int32_t inScrollCode, bool inShift, bool inControl)
{
    if (inShift || inControl)
        return false;
    // Steps count from the first selected row: with rows 2 to 5 selected, one row down selects row
    // 3 alone.
    const int32_t rows = GetRowCount();
    const int32_t selected = mSource->GetSelectedRow();
    int32_t delta = 0;
    if (!GUI_ListStep(inScrollCode, VisibleRows(), rows, delta))
        // Sideways codes belong to the panes around the list (Alt and the wheel move the focus).
        return inScrollCode % 4 <= 1 && BubbleWheel(inScrollCode, inShift, inControl);
    // With nothing selected a page down lands on the page's last row.
    if (inScrollCode == eGUI_Scroll_PageDown && selected < 0)
        ++delta;
    // Must come before the clamp, whose upper bound would be -1 with no rows and so lie below its
    // lower bound.
    if (rows == 0)
        return true;
    // With nothing selected, selected is -1, so a step of one row down lands on row 0.
    const int32_t target = std::clamp(selected + delta, 0, rows - 1);
    if (target != selected)
        PressAlone(target);
    return true;
}

int32_t GUI_FileListTable::Find(const Cmn_String& inText, int32_t inMode)
{
    if (inMode != eGUI_FindMode_First && inMode != eGUI_FindMode_Next &&
        inMode != eGUI_FindMode_Previous)
        return eGUI_Find_NoMatch;
    // A list that is not visible reports no match, so a search cannot change its selection out of
    // sight.
    if (!IsVisible(true))
        return eGUI_Find_NoMatch;
    int32_t row = -1;
    if (!mSource->FindRow(inText, inMode == eGUI_FindMode_First,
                          inMode == eGUI_FindMode_Previous ? -1 : 1, row))
        return eGUI_Find_NoMatch;
    PressAlone(row);
    return eGUI_Find_Found;
}

bool GUI_FileListTable::WillGiveUpFocus(GUI_KeyHandler* inNewFocus)
{
    // The tests run before the deselect, so a refused change of focus leaves the selection as it
    // was.
    if (inNewFocus == nullptr || (mPartner != nullptr && inNewFocus != mPartner) ||
        !inNewFocus->WantsKeyFocus())
        return false;
    FileSource()->DeselectAllRows();
    Invalidate(false, true);
    return true;
}

void GUI_FileListTable::FocusList()
{
    // A selection that already exists is kept, although the view still scrolls to the top.
    if (mSource->GetRowCount() > 0 && mSource->GetSelectedRow() < 0)
        mSource->SelectRow(0, cFilePressAlone);
    GUI_KeyHandler::SetFocus(this);
    if (auto* scroller = dynamic_cast<GUI_ScrollPane*>(GetParent()))
        scroller->ScrollToPixels(0, 0);
    Invalidate(false, true);
}

void GUI_FileListTable::FollowActivation(bool inActive)
{
    if (mSource->GetSelectedRow() < 0)
        return;
    if (inActive)
        GUI_KeyHandler::SetFocus(this);
    else
        GUI_KeyHandler::Remove(this);
}

void GUI_FileListTable::Follow()
{
    SyncRowCount();
    Invalidate(false, true);
}

void GUI_FileListTable::FollowRow(int32_t inRow)
{
    // The count is brought up to date first, because the row is tested against it. A row that no
    // longer exists, or a negative one, redraws the whole list instead of one cell.
    SyncRowCount();
    if (inRow >= 0 && inRow < GetRowCount())
        InvalidateCell(inRow, 0, false);
    else
        Invalidate(false, true);
}
