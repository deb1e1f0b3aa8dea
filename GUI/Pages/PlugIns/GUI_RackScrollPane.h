// The scrolling window of the Plug-ins page onto the rack table, and the four rack names above
// it. The scroll pane keeps the names in step with what it shows: over their columns while it
// shows all four, and only the visible column's name, between the page's column buttons, while it
// shows one column (the plug-in view). A name is edited in place by a double click; the text sent
// is at most 31 bytes, and the name shown changes when the data model's new value arrives; Tab and
// Shift+Tab go on to the next and previous rack's name, round the four. Main thread only.
#pragma once

#include "GUI/Toolkit/Tables/GUI_ScrollPane.h"
#include "GUI/Toolkit/Text/GUI_TextEditPane.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"

#include <array>
#include <cstdint>

class GUI_RackScrollPane;

class GUI_RackNameHeader : public GUI_TextEditPane
{
public:
    static constexpr Plt_Colour cColour = 0xFEC997;
    static constexpr int32_t cFontHeight = 21;
    static constexpr int32_t cNameLimit = 31;
    static constexpr Plt_Size cSize{214, 27};

    GUI_RackNameHeader(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                       int32_t inColumnIndex, GUI_RackScrollPane* inOwnerPane);

    int32_t GetColumnIndex() const { return mColumnIndex; }
    Cmn_String GetText() const override;
    void SetText(const Cmn_String& inText) override;
    void EditNextField() override;
    void EditPreviousField() override;
    void OnDraw() override;
    // Centred when it fits the pane's width, else left-aligned so that its start shows.
    bool IsCentred(const Plt_DC& inDC) const;

private:
    void EditNeighbour(int32_t inStep);

    int32_t mColumnIndex;
    GUI_RackScrollPane* mOwnerPane;
};

class GUI_RackScrollPane : public GUI_ScrollPane
{
public:
    static constexpr int32_t cColumnWidth = 233;
    static constexpr int32_t cRowHeight = 122;
    // Where the name stands in the one-column view: between the column buttons.
    static constexpr Plt_Point cSingleHeaderPosition{65, 13};
    static constexpr int32_t cSingleHeaderWidth = 174;

    using GUI_ScrollPane::GUI_ScrollPane;

    void SetHeader(GUI_RackNameHeader* inHeader, int32_t inIndex);
    GUI_RackNameHeader* GetHeader(int32_t inIndex) const;
    void InvalidateHeader(int32_t inIndex);
    // One column shows: the pane is one column wide.
    bool IsInOneColumnMode() const { return GetWidth() == cColumnWidth; }
    // The buttons the page redraws when the headers move.
    void SetColumnButtons(GUI_Pane* inLeft, GUI_Pane* inRight);

    void ScrollByPixels(int32_t inDX, int32_t inDY) override;
    void ScrollToPixels(int32_t inX, int32_t inY) override;
    void SetWidth(int32_t inWidth) override;
    void SetHeight(int32_t inHeight) override;
    // The headers follow the position and the width.
    void UpdateLayout();

private:
    static bool CheckIndex(int32_t inIndex);

    std::array<GUI_RackNameHeader*, cMaxNumberRackColumns> mHeaders{};
    std::array<GUI_Pane*, 2> mColumnButtons{};
};
