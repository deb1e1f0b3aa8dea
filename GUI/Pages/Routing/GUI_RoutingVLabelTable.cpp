/*
 * Keeps the patchbay's row labels: a list with one entry per mono strip and two per stereo strip
 * or monitor bus, left before right. The current row lives in the shared settings; hover, find and
 * reveal write it there, and OnCursorChanged copies it to mCursorRow and redraws the rows
 * concerned. Nearly everything reads the list through GetRowEntry, which blanks input rows that
 * the console no longer backs, and PartnerRow ties the two halves of a pair together for drawing,
 * scrolling and editing. The name editor knows only a row number and asks the table for the strip
 * behind it.
 */
#include "GUI/Pages/Routing/GUI_RoutingVLabelTable.h"

#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "GUI/Toolkit/Drawing/GUI_Utilities.h"
#include "GUI/Toolkit/Page/GUIPage.h"
#include "GUI/Toolkit/Page/GUI_KeyHandler.h"
#include "GUI/Toolkit/Panes/GUI_PointerWarp.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Platform/GUI/Plt_DC.h"
#include "Platform/GUI/Plt_WindowSystem.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace
{
// Images for the current row: a single row, the left row of a pair and the right row of a pair.
constexpr int32_t cMonoHighlight = -614;
constexpr int32_t cLeftHighlight = -613;
constexpr int32_t cRightHighlight = -615;
constexpr Plt_Colour cDarkLine = 0x6C5B4E;
constexpr Plt_Colour cLightLine = 0xBBAB90;
constexpr Plt_Colour cLabelText = 0xBBAB90;
constexpr Plt_Colour cLabelBack = 0x3C1E14;
constexpr Plt_Colour cHighlightText = 0xFFE2B8;
constexpr uint32_t cRowKeyReturn = 13;
constexpr int32_t cSideLetterWidth = 18;
constexpr Plt_Colour cRowEditorColour = 0xFFE2B8;
constexpr int32_t cRowEditorFontHeight = 16;
constexpr int32_t cRowEditorHeight = 19;
constexpr int32_t cSideLetterBox = 12;

// Works byte by byte. The lambda takes unsigned char because std::tolower is undefined for
// negative values, which a plain char above 127 can be.
std::string LowerCased(const Cmn_String& inText)
{
    std::string text(inText.c_str());
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}
} // namespace

// ---- The name editor

GUI_RoutingNameEditor::GUI_RoutingNameEditor(GUI_RoutingVLabelTable* inTable)
    : GUI_TextEditPane(inTable->GetOwner(), nullptr, {0, 0},
                       {inTable->GetWidth() - 2, cRowEditorHeight}, nullptr, cRowEditorColour,
                       cRowEditorFontHeight, "Arial", cPlt_DT_SingleLine | cPlt_DT_VCenter, false,
                       cTextLimit, false),
      mTable(inTable)
{
}

// The strip is looked up from the row number at each call, so SetRow must come before the edit
// begins. A blank row or a missing console gives an empty text.
Cmn_String GUI_RoutingNameEditor::GetText() const
{
    const DM_StripType strip = mTable->GetRowStrip(mRow);
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    return strip.IsNone() || console == nullptr ? Cmn_String() : console->GetDisplayName(strip);
}

void GUI_RoutingNameEditor::SetText(const Cmn_String& inText)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    const DM_StripType type = mTable->GetRowStrip(mRow);
    // The strip may be gone by the time the text is committed; the edit is then dropped without a
    // change.
    DM_Strip* strip = console != nullptr && !type.IsNone() ? console->GetStrip(type) : nullptr;
    if (strip == nullptr)
        return;
    // An empty name gives back the default name; a longer one keeps its first 16 bytes.
    if (inText.IsEmpty())
        console->ResetStripName(*strip);
    else
        strip->mName.RequestValue(DM_Name<16>(inText.c_str()));
}

void GUI_RoutingNameEditor::EditNextField()
{
    EditAdjacent(1);
}

void GUI_RoutingNameEditor::EditPreviousField()
{
    EditAdjacent(-1);
}

void GUI_RoutingNameEditor::EditAdjacent(int32_t inStep)
{
    // Copied before the focus moves, so that the step starts from the row just edited whatever the
    // commit does to mRow.
    const int32_t row = mRow;
    // The page takes the focus first, which commits this row.
    FocusWindow();
    mTable->StepEditRow(row, inStep);
}

void GUI_RoutingNameEditor::EndEdit()
{
    GUI_TextEditPane::EndEdit();
    mTable->OnEditFinished(mRow);
}

// ---- The table

GUI_RoutingVLabelTable::GUI_RoutingVLabelTable(CGUIPage* inOwner, GUI_Pane* inParent,
                                               Plt_Point inPosition, Plt_Size inSize,
                                               GUI_PatchbaySettings* inSettings)
    : GUI_Table(inOwner, inParent, inPosition, inSize, 0, 1), mSettings(inSettings),
      mCursorObserver(&inSettings->mPosition, this, &GUI_RoutingVLabelTable::OnCursorChanged),
      mLabelFont(-13, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Arial"),
      mLastVerticalTab(inSettings->mVerticalTab.Get()),
      mCursorRow(inSettings->mPosition.Get().mFirst)
{
    // The single column fills the pane's width. No rows are added here: the table starts with
    // none, and the list is filled by RebuildRows.
    SetColumnWidth(inSize.cx);
    SetRowHeight(cRowHeight);
    SetScrollUnits(1, cRowHeight);
    mNameEditor = std::make_unique<GUI_RoutingNameEditor>(this);
}

GUI_RoutingVLabelTable::~GUI_RoutingVLabelTable() = default;

// ---- Rows

void GUI_RoutingVLabelTable::AddStripRows(EStripType inType)
{
    // Appends to the list without clearing it. A stereo strip puts its right entry straight after
    // its left one, which PartnerRow depends on. Three strips with the second stereo give four
    // rows: strip 0, strip 1 left, strip 1 right, strip 2.
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr)
        return;
    for (int32_t index = 0, count = console->GetNumberStrips(inType); index < count; ++index)
    {
        const DM_StripType strip(inType, index);
        mRowsList.push_back({strip, 0, 0});
        if (console->IsStereo(strip))
            mRowsList.push_back({strip, 1, 0});
    }
}

// The argument is a set of bits, and the rows come in a fixed order whatever the combination. A
// value of 5 (1 + 4) lists the mic/line inputs and then the outputs, with no effects returns
// between them.
void GUI_RoutingVLabelTable::AddStripKindRows(int32_t inTabs)
{
    if ((inTabs & 1) != 0)
        AddStripRows(eStripType_Input_MicLine);
    if ((inTabs & 2) != 0)
        AddStripRows(eStripType_Input_FXReturn);
    if ((inTabs & 4) != 0)
        for (EStripType type :
             {eStripType_Output_LCR, eStripType_Output_Group, eStripType_Output_Aux,
              eStripType_Output_Matrix, eStripType_Output_ZK})
            AddStripRows(type);
}

void GUI_RoutingVLabelTable::AddMonitorRows()
{
    // Monitor rows carry no strip, so code that needs one must test for none; the kind is what
    // tells them from a blank row.
    mRowsList.push_back({DM_StripType(), 0, cMonitorKind});
    mRowsList.push_back({DM_StripType(), 1, cMonitorKind});
}

void GUI_RoutingVLabelTable::TakeRowCount()
{
    // AddRows is given the difference, which is negative when the list has shrunk: 40 entries with
    // mRows at 48 pass -8.
    AddRows(GetNumberRows() - mRows, true);
}

GUI_RoutingRowEntry GUI_RoutingVLabelTable::GetRowEntry(int32_t inRow) const
{
    // An index outside the list gives a default entry, so callers may pass -1 for no row.
    if (inRow < 0 || inRow >= GetNumberRows())
        return {};
    const GUI_RoutingRowEntry& entry = mRowsList[static_cast<size_t>(inRow)];
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    // The list can be older than the console's configuration. A mic/line row whose strip no longer
    // exists, or the right row of a strip that has become mono, reads as blank, while the row
    // numbers of the others stay put. With 48 inputs listed and 32 left, the rows of strips 32 to
    // 47 are blank until the next rebuild.
    if (entry.mKind == 0 && entry.mStrip.GetType() == eStripType_Input_MicLine &&
        console != nullptr &&
        (entry.mStrip.GetIndex() >= console->GetNumberStrips(eStripType_Input_MicLine) ||
         (entry.mSide == 1 && !console->IsStereo(entry.mStrip))))
        return {};
    return entry;
}

bool GUI_RoutingVLabelTable::IsStereoRow(int32_t inRow) const
{
    const GUI_RoutingRowEntry entry = GetRowEntry(inRow);
    if (entry.mKind == cMonitorKind)
        return true;
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    return !entry.mStrip.IsNone() && console != nullptr && console->IsStereo(entry.mStrip);
}

int32_t GUI_RoutingVLabelTable::PartnerRow(int32_t inRow) const
{
    // Gives -1 for a row without a partner. A pair on rows 1 and 2 gives 2 for row 1 and 1 for row
    // 2. The result is not held against the row count; InvalidateCell and BringCellIntoView do
    // that themselves.
    if (!IsStereoRow(inRow))
        return -1;
    return GetRowEntry(inRow).mSide == 0 ? inRow + 1 : inRow - 1;
}

Cmn_String GUI_RoutingVLabelTable::GetRowText(int32_t inRow) const
{
    const GUI_RoutingRowEntry entry = GetRowEntry(inRow);
    // Tested before the console, since the monitor's caption does not need one. A strip without a
    // console falls back to its short name.
    if (entry.mStrip.IsNone())
        return entry.mKind == cMonitorKind ? "Monitor" : "";
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    return console != nullptr ? console->GetDisplayName(entry.mStrip) : entry.mStrip.GetShortName();
}

void GUI_RoutingVLabelTable::RefreshRows()
{
    // Rebuilds whatever the tabs say and keeps the current row number, unlike RowsChanged, which
    // acts only on a changed tab value.
    RebuildRows();
    Invalidate(false, true);
}

void GUI_RoutingVLabelTable::RowsChanged()
{
    const int32_t tabs = mSettings->mVerticalTab.Get();
    if (tabs == mLastVerticalTab)
        return;
    mLastVerticalTab = tabs;
    // The current row is cleared before the rebuild, because its number would stand for another
    // strip in the new list. The column stays.
    mSettings->mPosition.Set({-1, mSettings->mPosition.Get().mSecond});
    RebuildRows();
}

void GUI_RoutingVLabelTable::RevealStrip(DM_StripType inStrip, bool inMoveCursor)
{
    if (inStrip.IsNone() || GetNumberRows() == 0)
        return;
    // The first match is the left row when the strip is stereo.
    const auto found =
        std::find_if(mRowsList.begin(), mRowsList.end(),
                     [&](const GUI_RoutingRowEntry& inEntry) { return inEntry.mStrip == inStrip; });
    if (found == mRowsList.end())
    {
        // A strip that the present tabs do not list moves nothing.
        Invalidate(false, true);
        return;
    }
    const int32_t row = static_cast<int32_t>(found - mRowsList.begin());
    // The current row moves only if there is one already; otherwise the strip is just scrolled
    // into view. A current row on either half of the same strip stays where it is.
    if (mCursorRow >= 0 && mCursorRow < GetNumberRows() && inMoveCursor)
    {
        if (!(GetRowEntry(mCursorRow).mStrip == inStrip))
            SetCurrentRow(row);
        // SetCurrentRow writes the settings, and mCursorRow follows through OnCursorChanged, so
        // this scrolls to the new row.
        BringCellIntoView(mCursorRow, 0);
    }
    else
        BringCellIntoView(row, 0);
    Invalidate(false, true);
}

void GUI_RoutingVLabelTable::RevealMonitor(int32_t inSide)
{
    const auto found =
        std::find_if(mRowsList.begin(), mRowsList.end(),
                     [&](const GUI_RoutingRowEntry& inEntry)
                     { return inEntry.mKind == cMonitorKind && inEntry.mSide == inSide; });
    // Only scrolls: the current row does not move to the monitor. Without monitor rows in the list
    // nothing scrolls.
    if (found != mRowsList.end())
        BringCellIntoView(static_cast<int32_t>(found - mRowsList.begin()), 0);
    Invalidate(false, true);
}

bool GUI_RoutingVLabelTable::FindRowByName(const Cmn_String& inText, bool inRestart, int32_t inStep)
{
    const int32_t rows = GetNumberRows();
    if (rows == 0)
        return false;
    const std::string text = LowerCased(inText);
    // The double remainder wraps both ways, since % keeps the sign of a negative number. With 10
    // rows, stepping up from row 0 gives (-1 % 10 + 10) % 10 = 9, and stepping down from row 9
    // gives 0.
    const int32_t start = inRestart ? 0 : ((mCursorRow + inStep) % rows + rows) % rows;
    // One full round at most. When the search goes on from a current row, that row is tried last,
    // so a sole match finds itself again.
    for (int32_t tried = 0; tried < rows; ++tried)
    {
        const int32_t row = ((start + tried * inStep) % rows + rows) % rows;
        // Matches only at the start of the name and without regard to case: "dr" finds "Drums" but
        // not "Kick Dr". An empty text matches the first row tried.
        if (LowerCased(GetRowText(row)).rfind(text, 0) != 0)
            continue;
        BringCellIntoView(row, 0);
        const int32_t column = mSettings->mPosition.Get().mSecond;
        SetCurrentRow(row);
        // A pointer over the grid keeps its column; otherwise it goes onto the label.
        Plt_Point at{mWidth / 2, row * cRowHeight + cRowHeight / 2};
        if (column != -1)
            if (Plt_WindowSystem* system = Plt_WindowSystem::Get())
                at.x = ScreenToWindow(system->GetCursorPos()).x - mWindowRect.left;
        // The point is in the table's own coordinates, at the middle of the row's height: row 3
        // gives three and a half row heights.
        GUI_WarpPointer(*this, at, mSettings->mFlag);
        return true;
    }
    return false;
}

void GUI_RoutingVLabelTable::SetCurrentRow(int32_t inRow)
{
    // Writes only the shared settings and keeps the column.
    mSettings->mPosition.Set({inRow, mSettings->mPosition.Get().mSecond});
}

void GUI_RoutingVLabelTable::OnCursorChanged()
{
    const int32_t row = mSettings->mPosition.Get().mFirst;
    // A change of the column alone also arrives here and needs no redraw of the labels.
    if (row == mCursorRow)
        return;
    const int32_t previous = mCursorRow;
    mCursorRow = row;
    // The row left and the row entered are both redrawn, each with its partner through
    // InvalidateCell. The range test drops -1 and rows that a shorter list no longer has.
    for (int32_t changed : {previous, row})
        if (changed >= 0 && changed < mRows)
            InvalidateCell(changed, 0, false);
}

// ---- Keys and mouse

bool GUI_RoutingVLabelTable::OnKeyDown(uint32_t inKey, uint32_t, uint32_t)
{
    // Return selects the current row's strip and Shift+Return edits its name. With Control held or
    // no current row the key is reported as not handled.
    if (inKey != cRowKeyReturn || GUI_Utilities::IsControlKeyDown() || mCursorRow < 0)
        return false;
    if (GUI_Utilities::IsShiftKeyDown())
    {
        BeginEdit(mCursorRow);
        return true;
    }
    if (mOwner != nullptr)
        mOwner->SelectStrip(GetRowStrip(mCursorRow));
    return true;
}

void GUI_RoutingVLabelTable::MoveRow(int32_t inStep)
{
    const int32_t rows = GetNumberRows();
    if (rows == 0)
        return;
    // Having no current row counts as being on row 0, and the clamp holds the step at the ends:
    // from row 9 of 10, a step down stays at 9 and nothing moves.
    int32_t row = std::clamp(std::max(mCursorRow, 0) + inStep, 0, rows - 1);
    // Passes over monitor rows in the direction of the step. The walk stops at the first or last
    // row even if that is a monitor row, which also ends the loop.
    while (row > 0 && row < rows - 1 && GetRowEntry(row).mKind == cMonitorKind)
        row += inStep;
    if (row == mCursorRow)
        return;
    BringCellIntoView(row, 0);
    const Plt_Rect cell = CellRect(row, 0);
    // The current row is not set here. The pointer goes to the middle of the cell, and OnMouseMove
    // takes the row from where it lands.
    GUI_WarpPointer(*this, {(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2},
                    mSettings->mFlag);
}

bool GUI_RoutingVLabelTable::OnWheel(int32_t inScrollCode, bool, bool inControl)
{
    if (inControl)
        return false;
    switch (inScrollCode)
    {
    case eGUI_Scroll_Right:
        // Sends the pointer out of the labels into the grid at the same height. For a table 96
        // wide in the row view at x 52, the target is 52 + 96 + 10 = 158, past the grid view's
        // left edge at 150.
        GUI_WarpPointer(*this, {mWidth + 10, std::max(mCursorRow, 0) * cRowHeight + cRowHeight / 2},
                        mSettings->mFlag);
        return true;
    case eGUI_Scroll_Up:
        MoveRow(-1);
        return true;
    case eGUI_Scroll_Down:
        MoveRow(1);
        return true;
    default:
        return false;
    }
}

void GUI_RoutingVLabelTable::OnMouseEnter()
{
    GUI_KeyHandler::SetFocus(this);
}

void GUI_RoutingVLabelTable::OnMouseLeave()
{
    // Leaving clears row and column together, so no cell stays current, and then gives up the
    // keys.
    mSettings->mPosition.Set({-1, -1});
    GUI_KeyHandler::Remove(this);
    if (!mSettings->mFlag.Get())
        GUI_Pane::ShowMouseCursor();
}

void GUI_RoutingVLabelTable::OnMouseMove(uint32_t, int32_t inX, int32_t inY, bool)
{
    // Runs before the bounds test, so a pending warp is dealt with even when the pointer is
    // outside the table.
    GUI_TakePointerWarp(mSettings->mFlag);
    if (!ContainsLocalPoint(inX, inY))
        return;
    const int32_t row = inY / cRowHeight;
    // Monitor rows and the space below the last row never become current by hovering. Column -1
    // marks the pointer as being on the labels rather than on a grid cell.
    if (row < GetNumberRows() && row != mCursorRow && GetRowEntry(row).mKind == 0)
        mSettings->mPosition.Set({row, -1});
}

void GUI_RoutingVLabelTable::OnCellPress(uint32_t, int32_t, int32_t, int32_t inRow, int32_t,
                                         const Plt_Rect&)
{
    if (mOwner != nullptr)
        mOwner->SelectStrip(GetRowStrip(inRow));
}

bool GUI_RoutingVLabelTable::OnCellDoubleClick(uint32_t, int32_t, int32_t, int32_t inRow, int32_t,
                                               const Plt_Rect&)
{
    // Monitor rows and blank rows have no strip to name, so they take no editor.
    if (GetRowEntry(inRow).mKind != 0 || GetRowStrip(inRow).IsNone())
        return false;
    BeginEdit(inRow);
    return true;
}

void GUI_RoutingVLabelTable::BeginEdit(int32_t inRow)
{
    if (inRow < 0 || inRow >= GetNumberRows() || GetRowStrip(inRow).IsNone())
        return;
    // Scrolling comes first, because the editor's place is worked out from mWindowRect below.
    BringCellIntoView(inRow, 0);
    // On a stereo pair the editor stands across both rows.
    const int32_t partner = PartnerRow(inRow);
    // Either half leads to the same place. For a pair on rows 4 and 5, row 4 moves down half a row
    // and row 5 moves up half a row, so both put the editor 4.5 row heights below the top.
    const int32_t shift = partner < 0 ? 0 : (partner > inRow ? cRowHeight / 2 : -cRowHeight / 2);
    // The row must be set before editing begins, since the editor reads and writes the name
    // through it.
    mNameEditor->SetRow(inRow);
    mNameEditor->MoveTo(mWindowRect.left + 2, mWindowRect.top + inRow * cRowHeight + shift);
    mNameEditor->BeginEditOnPage();
}

void GUI_RoutingVLabelTable::StepEditRow(int32_t inRow, int32_t inStep)
{
    const int32_t rows = GetNumberRows();
    if (rows == 0)
        return;
    const DM_StripType from = GetRowStrip(inRow);
    int32_t row = inRow;
    // Goes round the list once at most, wrapping at the ends, and opens nothing if no other strip
    // is listed. The strip just edited is skipped by identity, which passes over its second row
    // too. With rows A, B left, B right and C, a step down from B left opens C, and a step up from
    // C meets B right and opens B left.
    for (int32_t tried = 0; tried < rows; ++tried)
    {
        row = ((row + inStep) % rows + rows) % rows;
        const DM_StripType strip = GetRowStrip(row);
        if (!strip.IsNone() && !(strip == from) && GetRowEntry(row).mKind == 0)
        {
            // A pair is entered at its left row.
            if (GetRowEntry(row).mSide == 1 && PartnerRow(row) >= 0)
                row = PartnerRow(row);
            BeginEdit(row);
            return;
        }
    }
}

void GUI_RoutingVLabelTable::InvalidateCell(int32_t inRow, int32_t inColumn, bool inNow)
{
    // A pair shares one name and one highlight, so neither row may be redrawn without the other.
    GUI_Table::InvalidateCell(inRow, inColumn, inNow);
    if (const int32_t partner = PartnerRow(inRow); partner >= 0 && partner < mRows)
        GUI_Table::InvalidateCell(partner, inColumn, inNow);
}

void GUI_RoutingVLabelTable::BringCellIntoView(int32_t inRow, int32_t inColumn)
{
    const int32_t partner = PartnerRow(inRow);
    if (partner < 0 || partner >= mRows)
    {
        GUI_Table::BringCellIntoView(inRow, inColumn);
        return;
    }
    // Asks for one rectangle over both rows, so that a pair is not left half in view. The lower
    // row number gives the top edge, whichever half was asked for.
    const Plt_Rect first = CellRect(std::min(inRow, partner), inColumn);
    const Plt_Rect second = CellRect(std::max(inRow, partner), inColumn);
    RequestBringIntoView(Plt_Rect{first.left, first.top, second.right, second.bottom}.Offset(
        mWindowRect.left, mWindowRect.top));
}

// ---- Drawing

void GUI_RoutingVLabelTable::DrawCell(Plt_DC* inDC, int32_t inRow, int32_t, const Plt_Rect& inCell)
{
    const GUI_RoutingRowEntry entry = GetRowEntry(inRow);
    const bool stereo = IsStereoRow(inRow);
    const bool leftOfPair = stereo && entry.mSide == 0;
    const bool rightOfPair = stereo && entry.mSide == 1;
    const auto line = [inDC, &inCell](int32_t inY, Plt_Colour inColour)
    {
        inDC->FillSolidRect({inCell.left, inY, inCell.right, inY + 1}, inColour);
    };
    // The left row leaves out its bottom lines and the right row its top line, so a pair is framed
    // as one box. A mono row draws all three lines.
    if (!leftOfPair)
    {
        line(inCell.bottom - 2, cDarkLine);
        line(inCell.bottom - 1, cLightLine);
    }
    if (!rightOfPair)
        line(inCell.top, cDarkLine);

    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    const bool target =
        !entry.mStrip.IsNone() && console != nullptr && console->GetTargetedStrip() == entry.mStrip;
    inDC->SetBkMode(ePlt_BkMode_Transparent);
    if (target)
    {
        // The halftone brush takes its two colours from the text and background colours, so they
        // must be set before the fill.
        inDC->SetTextColor(cHighlightText);
        inDC->SetBkColor(cLightLine);
        inDC->FillRect(inCell, GUI_Utilities::GetHalftoneBrush());
    }
    Plt_Colour text = target ? cLabelBack : cLabelText;
    const int32_t rightHand = GetRightHandWidth();
    const int32_t partner = PartnerRow(inRow);
    const int32_t highlight = !stereo      ? cMonoHighlight
                              : leftOfPair ? cLeftHighlight
                                           : cRightHighlight;
    if (inRow == mCursorRow || (partner >= 0 && partner == mCursorRow))
    {
        GUI_Bitmap* image = gBitmapMap.GetBitmap(highlight);
        // The current row gets the image across its width, its partner only the strip behind the
        // side letter. In a cell 96 wide with no right-hand width, that part starts at 96 - 18 =
        // 78 in both the cell and the image, so the picture lines up across the pair.
        if (image != nullptr && inRow == mCursorRow)
            image->Draw(inDC, inCell.left, inCell.top, inCell.Width() - rightHand, inCell.Height(),
                        0, 0);
        else if (image != nullptr)
            image->Draw(inDC, inCell.right - rightHand - cSideLetterWidth, inCell.top,
                        cSideLetterWidth, inCell.Height(),
                        inCell.Width() - rightHand - cSideLetterWidth, 0);
        if (inRow == mCursorRow)
            text = target ? cLabelBack : cHighlightText;
    }
    Plt_Rect area{inCell.left + 2, inCell.top, inCell.right - rightHand - 2, inCell.bottom - 1};
    inDC->SelectFont(mLabelFont.Get());
    inDC->SetTextColor(text);
    if (stereo)
    {
        // The letter's box, the divider and the name are measured back from the right edge. In a
        // cell from 0 to 96 with no right-hand width, the area ends at 94, the letter stands from
        // 81 to 93, the divider is at 76 and the name ends at 75.
        Plt_Rect letter{area.right - cSideLetterBox - 1, area.top, area.right - 1, area.bottom};
        inDC->DrawText(leftOfPair ? "L" : "R", letter,
                       cPlt_DT_SingleLine | cPlt_DT_VCenter | cPlt_DT_Center | cPlt_DT_NoPrefix);
        const int32_t divider = area.right - cSideLetterWidth;
        inDC->SetTextColor(cLightLine);
        inDC->SetBkColor(cLabelBack);
        inDC->FillRect({divider, inCell.top, divider + 1, inCell.bottom},
                       GUI_Utilities::GetHalftoneBrush());
        if (leftOfPair)
            inDC->FillRect({area.left, inCell.bottom - 1, divider, inCell.bottom},
                           GUI_Utilities::GetHalftoneBrush());
        // The divider's brush needed its own text colour, so the name's colour is put back before
        // the name is drawn.
        inDC->SetTextColor(text);
        area.right = divider - 1;
        // The name stands once, across both rows of the pair.
        const int32_t half = cRowHeight / 2;
        // Both rows draw the name, each shifted half a row towards the other, so the two land on
        // the same place and either cell shows its own half. With rows 20 high, measured from the
        // pair's top, the left row's area moves from 0-19 to 10-29 and the right row's from 20-39
        // to 10-29.
        area = leftOfPair ? Plt_Rect{area.left, area.top + half, area.right, area.bottom + half}
                          : Plt_Rect{area.left, area.top - half, area.right, area.bottom - half};
    }
    const Cmn_String name = GetRowText(inRow);
    // The no-prefix flag keeps an ampersand in a strip's name as a plain character instead of an
    // underline mark.
    inDC->DrawText(name.c_str(), area,
                   cPlt_DT_SingleLine | cPlt_DT_VCenter | cPlt_DT_Left | cPlt_DT_NoPrefix);
}
