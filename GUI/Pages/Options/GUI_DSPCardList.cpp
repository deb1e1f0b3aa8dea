/*
 * Shows the DSP cards as a folding list of rows and turns clicks on them into a fold, a menu or a
 * command. Rebuild makes row objects that hold only card and DSP indices, so names, usage and menu
 * actions are looked up at each draw or click, while the set of rows changes only on a rebuild. A
 * right click keeps the row's indices and opens a one-item menu; the chosen text comes back
 * through OnPopupText, which makes a temporary item from those indices and sends the command.
 * Folding is kept in the GUI settings, outside the pane.
 */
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

// Returns a copy, so a caller sees one state of the cards for its whole call. With no console it
// is a default-constructed list.
DM_FXCards ReadFXCards()
{
    DM_SharedConsole* console = GUI_DeviceConsole();
    return console != nullptr ? console->GetImageValue(console->mFXCards) : DM_FXCards{};
}

// The count bounds loops over mCards, so it is held to 0..kNumberCards whatever the console value
// says.
int32_t CardCount(const DM_FXCards& inCards)
{
    return std::clamp(inCards.mCount, 0, static_cast<int32_t>(DM_FXCards::kNumberCards));
}

// A card's mType serves as its number of DSPs, held to the kNumberEntries that mEntries is indexed
// by.
int32_t DSPCount(const DM_FXCard& inCard)
{
    return std::clamp(inCard.mType, 0, static_cast<int32_t>(DM_FXCard::kNumberEntries));
}
} // namespace

bool GUI_DSPCardListItem::IsExpanded() const
{
    if (gGUIMixcore == nullptr)
        return true;
    const std::vector<bool>& collapsed = gGUIMixcore->mCardItemCollapsed.Get();
    // The settings keep collapsed flags, the inverse of what is returned. With two flags kept,
    // card 2 lies past the end and counts as expanded.
    return mCard >= static_cast<int32_t>(collapsed.size()) || !collapsed[mCard];
}

void GUI_DSPCardListItem::ToggleExpanded() const
{
    if (gGUIMixcore == nullptr)
        return;
    std::vector<bool> collapsed = gGUIMixcore->mCardItemCollapsed.Get();
    // Growing with false leaves the cards in between expanded: toggling card 2 on an empty vector
    // gives {false, false, true}.
    if (mCard >= static_cast<int32_t>(collapsed.size()))
        collapsed.resize(mCard + 1, false);
    collapsed[mCard] = !collapsed[mCard];
    gGUIMixcore->mCardItemCollapsed.Set(collapsed);
}

void GUI_DSPCardListItem::DoAction(const std::string& inText) const
{
    // The text itself selects the command: the two reserving texts give 0, anything else releases
    // with 1.
    const int32_t command = inText == "Reserve" || inText == "Reserve All" ? 0 : 1;
    // The command counts from 1 and uses DSP 0 for the whole card: DSP index 2 on card 0 is sent
    // as 1, 3 and the card row as 1, 0.
    GUI_Shell::Get().SendCommand(cDSPDomain, command, mCard + 1, IsDSP() ? GetDSP() + 1 : 0, 0);
}

std::string GUI_DSPCardItem::GetText() const
{
    const DM_FXCards cards = ReadFXCards();
    const DM_FXCard& card = cards.mCards[GetCard()];
    // The length is bounded by the array, so a name that fills it needs no terminator.
    return std::string(card.mName, strnlen(card.mName, sizeof card.mName));
}

std::string GUI_DSPCardItem::GetActionText() const
{
    const DM_FXCards cards = ReadFXCards();
    const DM_FXCard& card = cards.mCards[GetCard()];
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
    // Releasing wins over reserving: a card with one reserved and one free DSP offers "Unreserve
    // All". DSPs with a non-zero mState count for neither.
    return reserved ? "Unreserve All" : free ? "Reserve All" : "";
}

std::string GUI_DSPItem::GetText() const
{
    const DM_FXCards cards = ReadFXCards();
    return "DSP " + std::to_string(mDSP + 1) + ": " +
           GUI_SystemReport::DSPUsageText(cards.mCards[GetCard()].mEntries[mDSP]).c_str();
}

std::string GUI_DSPItem::GetActionText() const
{
    const DM_FXCards cards = ReadFXCards();
    const DM_FXCardEntry& dsp = cards.mCards[GetCard()].mEntries[mDSP];
    if (dsp.mState != 0)
        return "";
    if (dsp.mKind != 0)
        return "Unreserve";
    return dsp.mSlot == 0 ? "Reserve" : "";
}

GUI_DSPCardList::GUI_DSPCardList(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                                 Plt_Size inSize)
    : GUI_Pane(inOwner, inParent, inPosition, inSize)
{
    Rebuild(true);
}

bool GUI_DSPCardList::IsExpanded(int32_t inCard) const
{
    // A temporary item is enough, because the state is found by card index in the settings.
    return GUI_DSPCardItem(inCard).IsExpanded();
}

void GUI_DSPCardList::ToggleExpanded(int32_t inCard)
{
    GUI_DSPCardItem(inCard).ToggleExpanded();
    Rebuild(true);
}

void GUI_DSPCardList::Rebuild(bool inAlways)
{
    const DM_FXCards cards = ReadFXCards();
    const int32_t count = CardCount(cards);
    const int32_t visible = GetHeight() / cRowHeight;
    // Only the number of cards is compared, so a caller that changed the folding must pass true to
    // get new rows.
    if (!inAlways && count == mCardCount)
    {
        // Puts the last row at the bottom: 12 rows with room for 8 start at row 4, and a list that
        // fits starts at 0.
        mFirstRow = std::max(0, static_cast<int32_t>(mItems.size()) - visible);
        Invalidate(false, true);
        return;
    }
    mCardCount = count;
    mItems.clear();
    for (int32_t card = 0; card < count; ++card)
    {
        auto item = std::make_unique<GUI_DSPCardItem>(card);
        // Read before the move, which leaves item null.
        const bool expanded = item->IsExpanded();
        mItems.push_back(std::move(item));
        if (expanded)
            for (int32_t dsp = 0; dsp < DSPCount(cards.mCards[card]); ++dsp)
                mItems.push_back(std::make_unique<GUI_DSPItem>(card, dsp));
    }
    mFirstRow = std::max(0, static_cast<int32_t>(mItems.size()) - visible);
    Invalidate(false, true);
}

int32_t GUI_DSPCardList::RowAt(int32_t inY) const
{
    // The scroll offset is added to the row under the pointer: first row 3 and y 45 give row 5.
    // Below the last row the result is -1.
    const int32_t row = mFirstRow + inY / cRowHeight;
    return row >= 0 && row < static_cast<int32_t>(mItems.size()) ? row : -1;
}

bool GUI_DSPCardList::OnLButtonDown(uint32_t, int32_t inX, int32_t inY)
{
    const int32_t row = RowAt(inY);
    if (row < 0)
        return true;
    const GUI_DSPCardListItem& clicked = *mItems[row];
    // ToggleExpanded rebuilds mItems and destroys the clicked row, so the reference must not be
    // used after this call.
    if (!clicked.IsDSP() && inX < cExpanderWidth)
        ToggleExpanded(clicked.GetCard());
    return true;
}

bool GUI_DSPCardList::OnRButtonDown(uint32_t inFlags, int32_t inX, int32_t inY)
{
    const int32_t row = RowAt(inY);
    if (row < 0)
        return true;
    const std::string action = mItems[row]->GetActionText();
    if (action.empty())
        return true;
    // Indices are kept rather than the row itself, since a rebuild while the menu is open would
    // destroy the row.
    mMenuCard = mItems[row]->GetCard();
    mMenuDSP = mItems[row]->GetDSP();
    auto* menu = new GUI_PopupMenu;
    menu->InsertItem(menu->GetRoot(), action.c_str(), action.c_str(), true, 0);
    return ShowMenuAtPress(*menu, inFlags, inX, inY);
}

void GUI_DSPCardList::OnPopupText(const Cmn_String& inText, int32_t, int32_t)
{
    if (inText.IsEmpty() || mMenuCard < 0)
        return;
    if (mMenuDSP < 0)
        GUI_DSPCardItem(mMenuCard).DoAction(inText.c_str());
    else
        GUI_DSPItem(mMenuCard, mMenuDSP).DoAction(inText.c_str());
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
    // The picture is used as two halves, the second one for an expanded card.
    const int32_t half = expander->GetWidth() / 2;
    for (int32_t row = mFirstRow; row < static_cast<int32_t>(mItems.size()); ++row)
    {
        const int32_t y = (row - mFirstRow) * cRowHeight;
        if (y >= GetHeight())
            break;
        const GUI_DSPCardListItem& item = *mItems[row];
        int32_t left = cExpanderWidth;
        if (!item.IsDSP())
            expander->Draw(dc, 0, y + (cRowHeight - expander->GetHeight()) / 2, half, -1,
                           item.IsExpanded() ? half : 0, 0);
        else
            left += 5;
        Plt_Rect rect{left, y, GetWidth(), y + cRowHeight};
        dc->DrawText(item.GetText(), rect,
                     cPlt_DT_SingleLine | cPlt_DT_VCenter | cPlt_DT_EndEllipsis);
    }
}
