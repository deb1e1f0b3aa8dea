/*
 * Keeps the rack names in step with the scroll position and lets a name be edited in place. Each
 * overridden scroll or resize call runs the base class first and then UpdateLayout, which reads
 * the resulting width and column offset and moves, resizes or hides the headers to match. A
 * header's text is read from the shared console whenever it is asked for, and an edit goes back
 * there as a request.
 */
#include "GUI/Pages/PlugIns/GUI_RackScrollPane.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Platform/GUI/Plt_DC.h"

#include <algorithm>

namespace
{
constexpr uint32_t cCentredFormat = cPlt_DT_Center | cPlt_DT_VCenter | cPlt_DT_SingleLine;
constexpr uint32_t cLeftFormat = cPlt_DT_Left | cPlt_DT_VCenter | cPlt_DT_SingleLine;
// Column n's header stands at x = 45 + 233 * n, which gives 45, 278, 511 and 744. None of these
// equals the single header's x of 65, and UpdateLayout depends on that to tell the two layouts
// apart; keep it so when changing either constant.
constexpr int32_t cHeaderLeft = 45;
constexpr int32_t cHeaderTop = 13;
} // namespace

// ---- The rack names

GUI_RackNameHeader::GUI_RackNameHeader(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                                       int32_t inColumnIndex, GUI_RackScrollPane* inOwnerPane)
    : GUI_TextEditPane(inOwner, inParent, inPosition, cSize, "", cColour, cFontHeight, "Arial",
                       cCentredFormat, false, cNameLimit, false),
      mColumnIndex(inColumnIndex), mOwnerPane(inOwnerPane)
{
    SetHelpText("Double-click to enter a custom name for this rack.");
}

Cmn_String GUI_RackNameHeader::GetText() const
{
    // The console numbers rack columns from 1, while mColumnIndex counts from 0.
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    return console != nullptr ? console->GetRackColumnName(mColumnIndex + 1) : Cmn_String();
}

void GUI_RackNameHeader::SetText(const Cmn_String& inText)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr || mColumnIndex < 0 || mColumnIndex >= cMaxNumberRackColumns)
        return;
    // The name field holds 31 bytes; a longer text keeps its first 31.
    const Cmn_String name = inText.SubString(0, std::min(inText.GetLength(), cNameLimit));
    console->mRackColumnNames[mColumnIndex].RequestValue(DM_Name<31>(name.c_str()));
}

void GUI_RackNameHeader::EditNextField()
{
    EditNeighbour(1);
}

void GUI_RackNameHeader::EditPreviousField()
{
    EditNeighbour(-1);
}

void GUI_RackNameHeader::EditNeighbour(int32_t inStep)
{
    // Adding the column count before the remainder keeps it from going negative: with four racks,
    // a step of -1 from column 0 gives (0 - 1 + 4) % 4 = 3.
    const int32_t next = (mColumnIndex + inStep + cMaxNumberRackColumns) % cMaxNumberRackColumns;
    GUI_RackNameHeader* header = mOwnerPane != nullptr ? mOwnerPane->GetHeader(next) : nullptr;
    // The page takes the focus first, which commits this name.
    FocusWindow();
    if (header == nullptr)
    {
        Cmn_Assert::FailedVerify("header", __FILE__, __LINE__);
        return;
    }
    header->BeginEditOnPage();
}

// Measures with the font selected in inDC, so the caller selects the header's own font first, as
// OnDraw does; otherwise the width compared would be that of another font.
bool GUI_RackNameHeader::IsCentred(const Plt_DC& inDC) const
{
    return inDC.GetTextExtent(GetText().c_str()).cx <= GetWidth();
}

void GUI_RackNameHeader::OnDraw()
{
    if (Plt_DC* dc = GetDC())
    {
        dc->SelectFont(GetFont().Get());
        SetFormat(IsCentred(*dc) ? cCentredFormat : cLeftFormat, false);
    }
    GUI_TextEditPane::OnDraw();
}

// ---- The scroll pane

bool GUI_RackScrollPane::CheckIndex(int32_t inIndex)
{
    if (inIndex >= 0 && inIndex < cMaxNumberRackColumns)
        return true;
    Cmn_Assert::FailedVerify("inHeaderIndex >= 0 && inHeaderIndex < cMaxNumberRackColumns",
                             __FILE__, __LINE__);
    return false;
}

void GUI_RackScrollPane::SetHeader(GUI_RackNameHeader* inHeader, int32_t inIndex)
{
    if (CheckIndex(inIndex))
        mHeaders[static_cast<size_t>(inIndex)] = inHeader;
}

GUI_RackNameHeader* GUI_RackScrollPane::GetHeader(int32_t inIndex) const
{
    return CheckIndex(inIndex) ? mHeaders[static_cast<size_t>(inIndex)] : nullptr;
}

void GUI_RackScrollPane::InvalidateHeader(int32_t inIndex)
{
    if (GUI_RackNameHeader* header = GetHeader(inIndex))
        header->Invalidate(false, true);
}

void GUI_RackScrollPane::SetColumnButtons(GUI_Pane* inLeft, GUI_Pane* inRight)
{
    mColumnButtons = {inLeft, inRight};
}

void GUI_RackScrollPane::ScrollByPixels(int32_t inDX, int32_t inDY)
{
    GUI_ScrollPane::ScrollByPixels(inDX, inDY);
    UpdateLayout();
}

void GUI_RackScrollPane::ScrollToPixels(int32_t inX, int32_t inY)
{
    GUI_ScrollPane::ScrollToPixels(inX, inY);
    UpdateLayout();
}

void GUI_RackScrollPane::SetWidth(int32_t inWidth)
{
    GUI_ScrollPane::SetWidth(inWidth);
    UpdateLayout();
}

void GUI_RackScrollPane::SetHeight(int32_t inHeight)
{
    GUI_ScrollPane::SetHeight(inHeight);
    UpdateLayout();
}

void GUI_RackScrollPane::UpdateLayout()
{
    // With no content there is no column to follow, so the headers stay as they are.
    if (GetContent() == nullptr)
        return;
    const bool single = IsInOneColumnMode();
    const int32_t column = GetScrollOffsetSteps().x;
    for (int32_t index = 0; index < cMaxNumberRackColumns; ++index)
    {
        GUI_RackNameHeader* header = mHeaders[static_cast<size_t>(index)];
        if (header == nullptr)
            continue;
        if (single)
        {
            // The header's x is the record of the present layout, so a pass that changes nothing
            // skips the move and resize. Visibility is set on each one-column pass, since
            // scrolling changes which column shows.
            if (header->GetPosition().x != cSingleHeaderPosition.x)
            {
                header->SetPosition(cSingleHeaderPosition, true);
                header->ResizeWidth(cSingleHeaderWidth, true);
            }
            header->SetVisible(index == column, true);
        }
        else if (header->GetPosition().x == cSingleHeaderPosition.x)
        {
            header->SetPosition({cHeaderLeft + cColumnWidth * index, cHeaderTop}, true);
            header->ResizeWidth(GUI_RackNameHeader::cSize.cx, true);
            header->SetVisible(true, true);
        }
    }
    if (single)
        for (GUI_Pane* button : mColumnButtons)
            if (button != nullptr)
                button->Invalidate(false, true);
}
