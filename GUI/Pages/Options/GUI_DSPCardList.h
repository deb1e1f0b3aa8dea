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

class GUI_DSPCardList : public GUI_Pane
{
public:
    static constexpr int32_t cRowHeight = 20;
    static constexpr int32_t cExpanderWidth = 20;

    // A card row (DSP -1) or a DSP row.
    struct Row
    {
        int32_t mCard = 0;
        int32_t mDSP = -1;
        bool IsDSP() const { return mDSP >= 0; }
    };

    GUI_DSPCardList(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize);

    void OnDraw() override;
    bool OnLButtonDown(uint32_t inFlags, int32_t inX, int32_t inY) override;
    bool OnRButtonDown(uint32_t inFlags, int32_t inX, int32_t inY) override;
    void OnPopupText(const Cmn_String& inText, int32_t inFirst, int32_t inSecond) override;

    // Rebuilds the rows when the number of cards changed (or always), then shows the last row.
    void Rebuild(bool inAlways);
    const std::vector<Row>& GetRows() const { return mRows; }
    std::string RowText(const Row& inRow) const;
    // "Reserve", "Unreserve", "Reserve All", "Unreserve All" or nothing.
    std::string ActionText(const Row& inRow) const;
    void RunAction(const Row& inRow, const std::string& inText);
    bool IsExpanded(int32_t inCard) const;
    void ToggleExpanded(int32_t inCard);
    int32_t GetFirstRow() const { return mFirstRow; }

private:
    int32_t RowAt(int32_t inY) const;

    std::vector<Row> mRows;
    int32_t mCardCount = -1;
    int32_t mFirstRow = 0;
    Row mMenuRow;
};
