// The direct-outs panel of the Routing page: the strips' direct outputs patched to physical
// outputs. One row per strip side (channels, FX returns, output strips), one column per physical
// output; a side may feed several outputs, an output has one user. Each row also shows its strip's
// direct-out pick-off point, which a menu at the row's right changes. Output strips share a limit
// on how many of their sides drive outputs: an assignment past it is refused with a message.
// Main thread only.
#pragma once

#include "GUI/Pages/Routing/GUI_OutputRoutingPanes.h"
#include "GUI/Pages/Routing/GUI_RoutingPanel.h"

class GUI_Alert;
class GUI_PopupMenu;

// Every channel (V tab bit 0), every FX return (bit 1), every output strip in master order
// (bit 2), a stereo strip's right side after its left.
class GUI_DirectsVLabels : public GUI_RoutingVLabelTable
{
public:
    static constexpr int32_t cPickOffWidth = 18;

    GUI_DirectsVLabels(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize,
                       GUI_PatchbaySettings* inSettings);
    void RebuildRows() override;
    int32_t GetRightHandWidth() const override { return cPickOffWidth; }

    // The pick-off points the row's strip offers its direct out, the current one marked; null
    // (reported) for a row without a strip.
    GUI_PopupMenu* BuildPickOffMenu(int32_t inRow) const;
    // "DirectsVLabels<n>": the row's strip takes pick-off point n.
    void OnPopupText(const Cmn_String& inText, int32_t inRow, int32_t) override;

    void OnCellPress(uint32_t inFlags, int32_t inX, int32_t inY, int32_t inRow, int32_t inColumn,
                     const Plt_Rect& inCell) override;
    void DrawCell(Plt_DC* inDC, int32_t inRow, int32_t inColumn, const Plt_Rect& inCell) override;
};

class GUI_DirectsHLabels : public GUI_OutputsHLabels
{
public:
    GUI_DirectsHLabels(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize,
                       GUI_PatchbaySettings* inSettings);
};

class GUI_DirectsPatchbay : public GUI_OutputUserPatchbay
{
public:
    using GUI_OutputUserPatchbay::GUI_OutputUserPatchbay;

    // A strip side's direct output.
    bool MakeRowUser(const GUI_RoutingRowEntry& inEntry, DM_OutputUser& outUser) const override;
    // The message of a refused assignment; null until first shown.
    static GUI_Alert* GetLimitAlert();

protected:
    // An output strip's side past the limit of sides on outputs is refused, with the message.
    bool MayAssign(DM_OutputUser inNewUser, DM_PatchBayIO inOutput) override;
};

class GUI_DirectsRouteDisplay : public GUI_OutputUserRouteDisplay
{
public:
    GUI_DirectsRouteDisplay(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                            Plt_Size inSize, GUI_RoutingVLabelTable* inRows,
                            GUI_RoutingHLabelTable* inColumns, GUI_PatchbaySettings* inSettings,
                            const GUI_OutputUserPatchbay* inGrid);
};

class GUI_DirectsRoutingPanel : public GUI_RoutingPanel
{
public:
    GUI_DirectsRoutingPanel(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                            Plt_Size inSize);
    void UpdateTabs() override { UpdateOutputGroupTabs(); }
};

// The V tab of a strip kind in a panel whose tabs list channels, FX returns and output strips.
int32_t GUI_StripKindTab(EStripType inType);
