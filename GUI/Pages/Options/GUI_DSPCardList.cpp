#include "GUI/Pages/Options/GUI_DSPCardList.h"

#include "GUI/Pages/Options/GUI_DeviceModules.h"
#include "GUI/Pages/Options/GUI_SystemReport.h"
#include "GUI/Settings/GUI_Mixcore.h"
#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "GUI/Toolkit/Drawing/GUI_Font.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenu.h"
#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Platform/GUI/Plt_DC.h"

#include <algorithm>

namespace
{
constexpr int32_t cExpanderPicture = 848;
constexpr int32_t cDSPDomain = 10;

DM_FXCards ReadFXCards()
{
    DM_SharedConsole* console = GUI_DeviceConsole();
    return console != nullptr ? console->GetImageValue(console->mFXCards) : DM_FXCards{};
}

int32_t CardCount(const DM_FXCards& inCards)
{
    return std::clamp(inCards.mCount, 0, static_cast<int32_t>(DM_FXCards::kNumberCards));
}

int32_t DSPCount(const DM_FXCard& inCard)
{
    return std::clamp(inCard.mType, 0, static_cast<int32_t>(DM_FXCard::kNumberEntries));
}
} // namespace

GUI_DSPCardList::GUI_DSPCardList(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                                 Plt_Size inSize)
    : GUI_Pane(inOwner, inParent, inPosition, inSize)
{
    Rebuild(true);
}

bool GUI_DSPCardList::IsExpanded(int32_t inCard) const
{
    if (gGUIMixcore == nullptr)
        return true;
    const std::vector<bool>& collapsed = gGUIMixcore->mCardItemCollapsed.Get();
    return inCard >= static_cast<int32_t>(collapsed.size()) || !collapsed[inCard];
}

void GUI_DSPCardList::ToggleExpanded(int32_t inCard)
{
    if (gGUIMixcore != nullptr)
    {
        std::vector<bool> collapsed = gGUIMixcore->mCardItemCollapsed.Get();
        if (inCard >= static_cast<int32_t>(collapsed.size()))
            collapsed.resize(inCard + 1, false);
        collapsed[inCard] = !collapsed[inCard];
        gGUIMixcore->mCardItemCollapsed.Set(collapsed);
    }
    Rebuild(true);
}

void GUI_DSPCardList::Rebuild(bool inAlways)
{
    const DM_FXCards cards = ReadFXCards();
    const int32_t count = CardCount(cards);
    const int32_t visible = GetHeight() / cRowHeight;
    if (!inAlways && count == mCardCount)
    {
        mFirstRow = std::max(0, static_cast<int32_t>(mRows.size()) - visible);
        Invalidate(false, true);
        return;
    }
    mCardCount = count;
    mRows.clear();
    for (int32_t card = 0; card < count; ++card)
    {
        mRows.push_back({card, -1});
        if (IsExpanded(card))
            for (int32_t dsp = 0; dsp < DSPCount(cards.mCards[card]); ++dsp)
                mRows.push_back({card, dsp});
    }
    mFirstRow = std::max(0, static_cast<int32_t>(mRows.size()) - visible);
    Invalidate(false, true);
}

std::string GUI_DSPCardList::RowText(const Row& inRow) const
{
    const DM_FXCards cards = ReadFXCards();
    const DM_FXCard& card = cards.mCards[inRow.mCard];
    if (!inRow.IsDSP())
        return std::string(card.mName, strnlen(card.mName, sizeof card.mName));
    return "DSP " + std::to_string(inRow.mDSP + 1) + ": " +
           GUI_SystemReport::DSPUsageText(card.mEntries[inRow.mDSP]).c_str();
}

std::string GUI_DSPCardList::ActionText(const Row& inRow) const
{
    const DM_FXCards cards = ReadFXCards();
    const DM_FXCard& card = cards.mCards[inRow.mCard];
    if (inRow.IsDSP())
    {
        const DM_FXCardEntry& dsp = card.mEntries[inRow.mDSP];
        if (dsp.mState != 0)
            return "";
        if (dsp.mKind != 0)
            return "Unreserve";
        return dsp.mSlot == 0 ? "Reserve" : "";
    }
    bool reserved = false;
    bool free = false;
    for (int32_t index = 0; index < DSPCount(card); ++index)
    {
        const DM_FXCardEntry& dsp = card.mEntries[index];
        if (dsp.mState != 0)
            continue;
        reserved = reserved || dsp.mKind != 0;
        free = free || dsp.mSlot == 0;
    }
    return reserved ? "Unreserve All" : free ? "Reserve All" : "";
}

void GUI_DSPCardList::RunAction(const Row& inRow, const std::string& inText)
{
    const int32_t command = inText == "Reserve" || inText == "Reserve All" ? 0 : 1;
    GUI_Shell::Get().SendCommand(cDSPDomain, command, inRow.mCard + 1,
                                 inRow.IsDSP() ? inRow.mDSP + 1 : 0, 0);
}

int32_t GUI_DSPCardList::RowAt(int32_t inY) const
{
    const int32_t row = mFirstRow + inY / cRowHeight;
    return row >= 0 && row < static_cast<int32_t>(mRows.size()) ? row : -1;
}

bool GUI_DSPCardList::OnLButtonDown(uint32_t, int32_t inX, int32_t inY)
{
    const int32_t row = RowAt(inY);
    if (row < 0)
        return true;
    const Row clicked = mRows[row];
    if (!clicked.IsDSP() && inX < cExpanderWidth)
        ToggleExpanded(clicked.mCard);
    return true;
}

bool GUI_DSPCardList::OnRButtonDown(uint32_t inFlags, int32_t inX, int32_t inY)
{
    const int32_t row = RowAt(inY);
    if (row < 0)
        return true;
    const std::string action = ActionText(mRows[row]);
    if (action.empty())
        return true;
    mMenuRow = mRows[row];
    auto* menu = new GUI_PopupMenu;
    menu->InsertItem(menu->GetRoot(), action.c_str(), action.c_str(), true, 0);
    return ShowMenuAtPress(*menu, inFlags, inX, inY);
}

void GUI_DSPCardList::OnPopupText(const Cmn_String& inText, int32_t, int32_t)
{
    if (!inText.IsEmpty())
        RunAction(mMenuRow, inText.c_str());
}

void GUI_DSPCardList::OnDraw()
{
    Plt_DC* dc = GetDC();
    if (dc == nullptr)
        return;
    dc->SelectFont(
        []
        {
            static GUI_Font sFont;
            if (!sFont.IsSet())
                sFont.Create(-14, "Arial", false, 0);
            return sFont.Get();
        }());
    dc->SetBkMode(ePlt_BkMode_Transparent);
    dc->SetTextColor(Plt_RGB(222, 222, 222));
    GUI_Bitmap* expander = gBitmapMap.GetBitmap(cExpanderPicture);
    const int32_t half = expander->GetWidth() / 2;
    for (int32_t row = mFirstRow; row < static_cast<int32_t>(mRows.size()); ++row)
    {
        const int32_t y = (row - mFirstRow) * cRowHeight;
        if (y >= GetHeight())
            break;
        const Row& item = mRows[row];
        int32_t left = cExpanderWidth;
        if (!item.IsDSP())
            expander->Draw(dc, 0, y + (cRowHeight - expander->GetHeight()) / 2, half, -1,
                           IsExpanded(item.mCard) ? half : 0, 0);
        else
            left += 5;
        Plt_Rect rect{left, y, GetWidth(), y + cRowHeight};
        dc->DrawText(RowText(item), rect,
                     cPlt_DT_SingleLine | cPlt_DT_VCenter | cPlt_DT_EndEllipsis);
    }
}
