// The list of plug-in DSP cards in the main rack: a row per card, followed while the card is
// expanded by a row per DSP with its use. A right click offers reserving or releasing DSPs, which
// goes to the data model as a command record.
#pragma once

#include "GUI/Toolkit/Panes/GUI_Pane.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GUI_PopupMenu;

// One row of the card list: a card or one of its DSPs. Its texts and action read the console's
// FX card list as it is now.
class GUI_DSPCardListItem
{
public:
    virtual ~GUI_DSPCardListItem() = default;

    virtual std::string GetText() const = 0;
    // "Reserve", "Unreserve", "Reserve All", "Unreserve All" or nothing.
    virtual std::string GetActionText() const = 0;
    // Sends the reservation that the action text names, for this card or this DSP.
    void DoAction(const std::string& inText) const;
    virtual bool IsDSP() const = 0;
    // The card's expanded state, kept in the GUI settings; a card not kept there is expanded.
    bool IsExpanded() const;
    void ToggleExpanded() const;
    int32_t GetCard() const { return mCard; }
    // 0-based; -1 for a card row.
    virtual int32_t GetDSP() const { return -1; }

protected:
    explicit GUI_DSPCardListItem(int32_t inCard) : mCard(inCard) {}

private:
    int32_t mCard;
};

class GUI_DSPCardItem : public GUI_DSPCardListItem
{
public:
    explicit GUI_DSPCardItem(int32_t inCard) : GUI_DSPCardListItem(inCard) {}

    // The card's name.
    std::string GetText() const override;
    // The whole card's reservation: releasing while any DSP is reserved, else reserving while
    // any is free.
    std::string GetActionText() const override;
    bool IsDSP() const override { return false; }
};

class GUI_DSPItem : public GUI_DSPCardListItem
{
public:
    GUI_DSPItem(int32_t inCard, int32_t inDSP) : GUI_DSPCardListItem(inCard), mDSP(inDSP) {}

    // "DSP n: " and its use.
    std::string GetText() const override;
    std::string GetActionText() const override;
    bool IsDSP() const override { return true; }
    int32_t GetDSP() const override { return mDSP; }

private:
    int32_t mDSP;
};

class GUI_DSPCardList : public GUI_Pane
{
public:
    static constexpr int32_t cRowHeight = 20;
    static constexpr int32_t cExpanderWidth = 20;

    GUI_DSPCardList(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize);

    void OnDraw() override;
    bool OnLButtonDown(uint32_t inFlags, int32_t inX, int32_t inY) override;
    bool OnRButtonDown(uint32_t inFlags, int32_t inX, int32_t inY) override;
    void OnPopupText(const Cmn_String& inText, int32_t inFirst, int32_t inSecond) override;

    // Rebuilds the rows when the number of cards changed (or always), then shows the last row.
    void Rebuild(bool inAlways);
    const std::vector<std::unique_ptr<GUI_DSPCardListItem>>& GetItems() const { return mItems; }
    bool IsExpanded(int32_t inCard) const;
    // Toggles the card's kept state and rebuilds the rows.
    void ToggleExpanded(int32_t inCard);
    int32_t GetFirstRow() const { return mFirstRow; }

private:
    int32_t RowAt(int32_t inY) const;

    std::vector<std::unique_ptr<GUI_DSPCardListItem>> mItems;
    int32_t mCardCount = -1;
    int32_t mFirstRow = 0;
    // The row whose menu is open: its card and DSP (-1 for the card).
    int32_t mMenuCard = -1;
    int32_t mMenuDSP = -1;
};
