// The masters panel of the Routing page: the main outputs of the output strips (mains, personal
// mixes, matrices, auxes, groups) and the two sides of the monitor bus patched to physical
// outputs. One row per side, one column per physical output; a lit cell is an output that carries
// the row's signal. Main thread only.
#pragma once

#include "GUI/Pages/Routing/GUI_OutputRoutingPanes.h"
#include "GUI/Pages/Routing/GUI_RoutingPanel.h"

// The mains with the monitor bus's two sides after them (V tab bit 0), the personal mixes
// (bit 1), the matrices (bit 2), the auxes (bit 3), the groups (bit 4).
class GUI_MastersVLabels : public GUI_RoutingVLabelTable
{
public:
    using GUI_RoutingVLabelTable::GUI_RoutingVLabelTable;
    void RebuildRows() override;
};

// The outputs as the direct-outs panel lists them, the 2-track outputs only where they exist.
class GUI_MastersHLabels : public GUI_OutputsHLabels
{
public:
    GUI_MastersHLabels(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize,
                       GUI_PatchbaySettings* inSettings);
};

class GUI_MastersPatchbay : public GUI_OutputUserPatchbay
{
public:
    using GUI_OutputUserPatchbay::GUI_OutputUserPatchbay;
    // A strip side's main output, or a side of the monitor bus.
    bool MakeRowUser(const GUI_RoutingRowEntry& inEntry, DM_OutputUser& outUser) const override;
};

class GUI_MastersRouteDisplay : public GUI_OutputUserRouteDisplay
{
public:
    GUI_MastersRouteDisplay(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                            Plt_Size inSize, GUI_RoutingVLabelTable* inRows,
                            GUI_RoutingHLabelTable* inColumns, GUI_PatchbaySettings* inSettings,
                            const GUI_OutputUserPatchbay* inGrid);
};

class GUI_MastersRoutingPanel : public GUI_RoutingPanel
{
public:
    GUI_MastersRoutingPanel(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                            Plt_Size inSize);
    // The output groups' tabs, and the personal mixes' tab only on a console that has them.
    void UpdateTabs() override;
};

// The masters panel's V tab of an output strip's kind; 0 for another kind.
int32_t GUI_MasterKindTab(EStripType inType);
