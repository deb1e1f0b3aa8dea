#include "GUI/Pages/Options/GUI_PlugInController.h"

#include "GUI/Toolkit/Menus/GUI_PopupMenu.h"
#include "GUI/Toolkit/Tables/GUI_ScrollBar.h"
#include "GUI/Toolkit/Tables/GUI_ScrollPane.h"
#include "LSCmn/Cmn_Assert.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace
{
constexpr int32_t cPlugInRowHeight = 26;
constexpr uint32_t cPressRight = 2;
constexpr uint32_t cPressShift = 4;
constexpr uint32_t cPressControl = 8;

std::string LowerPlugInRowText(const Cmn_String& inText)
{
    std::string text = inText.c_str();
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char inChar) { return static_cast<char>(std::tolower(inChar)); });
    return text;
}
} // namespace

GUI_PlugInController* GUI_PlugInController::sUniqueInstance = nullptr;

GUI_PlugInController::GUI_PlugInController(CGUIPage* inOwner, GUI_Pane* inParent,
                                           GUI_SingleSelectionObserver* inObserver)
{
    auto* scroll = new GUI_ScrollPane(inOwner, inParent, {626, 41}, {361, 520});
    mTable = new GUI_TextListTable(inOwner, scroll, {0, 0}, {361, cPlugInRowHeight}, 0, 1, this);
    mTable->SetHelpText(cListHelp);
    auto* bar = new GUI_VScrollBar(inOwner, inParent, {987, 39}, {22, 523});
    bar->AttachScrollPane(scroll);
    mModel.AddObserver(this);
    if (inObserver != nullptr)
        mModel.SetSingleSelectionObserver(inObserver);
    if (Cmn_VERIFY(sUniqueInstance == 0))
        sUniqueInstance = this;
}

GUI_PlugInController::~GUI_PlugInController()
{
    mModel.RemoveObserver(this);
    if (sUniqueInstance == this)
        sUniqueInstance = nullptr;
}

void GUI_PlugInController::SetActive(bool inOn)
{
    if (inOn && mModel.GetCollection() == nullptr)
        mModel.Open(true);
    else
        mModel.SetLiveMonitoring(inOn);
    Follow();
}

void GUI_PlugInController::Follow()
{
    mTable->SyncRowCount();
    mTable->Invalidate(false, true);
}

Cmn_String GUI_PlugInController::GetRowText(int32_t inRow)
{
    Cmn_String text = mModel.GetDisplayName(inRow);
    if (mModel.GetState(inRow) == ePlugInState_Disabled)
        text += " (Disabled)";
    return text;
}

void GUI_PlugInController::SelectRow(int32_t inRow, uint32_t inFlags)
{
    if (inRow < 0 || inRow >= GetRowCount())
        return;
    if ((inFlags & cPressRight) != 0)
    {
        if (!mModel.IsSelected(inRow))
        {
            mModel.DeselectAll();
            mModel.Select(inRow, true);
        }
        return;
    }
    if ((inFlags & cPressControl) != 0)
        mModel.Select(inRow, !mModel.IsSelected(inRow));
    else if ((inFlags & cPressShift) != 0)
    {
        mModel.DeselectAll();
        const int32_t last = std::min(std::max(mAnchor, inRow), GetRowCount() - 1);
        for (int32_t row = std::min(mAnchor, inRow); row <= last; ++row)
            mModel.Select(row, true);
        return;
    }
    else
    {
        mModel.DeselectAll();
        mModel.Select(inRow, true);
    }
    mAnchor = inRow;
}

void GUI_PlugInController::ShowRowMenu(GUI_TextListTable* inTable, int32_t inRow,
                                       Plt_Point inScreenPoint, Plt_Window* /*owner*/)
{
    if (std::unique_ptr<GUI_PopupMenu> menu = mModel.BuildPlugInMenu(inRow))
        menu.release()->ShowAt(inTable, inScreenPoint.x, inScreenPoint.y, 0, 0);
}

bool GUI_PlugInController::FindRow(const Cmn_String& inText, bool inFromFirst, int32_t inDirection,
                                   int32_t& outRow)
{
    const int32_t count = GetRowCount();
    if (count == 0)
        return false;
    int32_t start = 0;
    if (!inFromFirst && GetSelectedRow() >= 0 && GetSelectedRow() + 1 < count)
        start = GetSelectedRow() + 1;
    const std::string text = LowerPlugInRowText(inText);
    int32_t row = start;
    do
    {
        outRow = row;
        if (LowerPlugInRowText(mModel.GetDisplayName(row)).compare(0, text.size(), text) == 0)
            return true;
        row = (row + (inDirection < 0 ? count - 1 : 1)) % count;
    } while (row != start);
    return false;
}

int32_t GUI_PlugInController::GetSelectedRow()
{
    for (int32_t row = 0; row < GetRowCount(); ++row)
        if (mModel.IsSelected(row))
            return row;
    return -1;
}

void GUI_PlugInController::OnPopupText(GUI_TextListTable* /*table*/, const Cmn_String& inText,
                                       int32_t /*first*/, int32_t /*second*/)
{
    mModel.OnPlugInCommand(inText);
}
