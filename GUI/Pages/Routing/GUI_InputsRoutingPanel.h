// The inputs panel of the Routing page: physical inputs (stage racks, front-of-house inputs, the
// option-card group) patched to the input channels and FX returns. One row per strip side, one
// column per physical input; a cell is lit where the input feeds the side. A click or a drag
// patches or unpatches; patching a side that already has a source asks first. The route display
// reads out the source of the cell's side. Main thread only.
#pragma once

#include "GUI/Pages/Routing/GUIPatchbayGrid.h"
#include "GUI/Pages/Routing/GUI_RouteDisplay.h"
#include "GUI/Pages/Routing/GUI_RoutingHLabelTable.h"
#include "GUI/Pages/Routing/GUI_RoutingPanel.h"
#include "GUI/Pages/Routing/GUI_RoutingVLabelTable.h"

class DM_InputStrip;

// The rows: every channel (V tab bit 0), then every FX return (bit 1), a stereo strip's right side
// after its left.
class GUI_InputsVLabels : public GUI_RoutingVLabelTable
{
public:
    using GUI_RoutingVLabelTable::GUI_RoutingVLabelTable;
    void RebuildRows() override;
};

// The columns: stage rack 1 (H tab bit 0), stage rack 2 (bit 1), the front-of-house analog and
// AES inputs with the available misc inputs (bit 2), the option-card group (bit 3).
class GUI_InputsHLabels : public GUI_RoutingHLabelTable
{
public:
    GUI_InputsHLabels(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize,
                      GUI_PatchbaySettings* inSettings);
    void RebuildColumns() override;
};

class GUI_InputsPatchbay : public GUIPatchbayGrid
{
public:
    using GUIPatchbayGrid::GUIPatchbayGrid;

    bool IsColumnPresent(int32_t inRow, int32_t inColumn) override;
    bool IsConnected(int32_t inRow, int32_t inColumn) override;
    // Requests the side's input patch: the column's input, or none when it is patched already.
    bool Toggle(int32_t inRow, int32_t inColumn) override;
    Cmn_String BuildConflictText(bool inSingleCell) override;
    // Row-wise: one cell per row from the pressed row, a diagonal when the columns run further
    // than half the rows.
    void DragTo(int32_t inRow, int32_t inColumn) override;
    // Pending cells whose side already has a source (an input or a plug-in).
    int32_t CountConflicts() override;

    // What feeds a row's side now: the input's range label or the plug-in's rack slot and name;
    // empty for none.
    static Cmn_String DescribeSource(const GUI_RoutingRowEntry& inEntry);

private:
    GUI_RoutingVLabelTable* RowTable() const;
};

class GUI_InputsRouteDisplay : public GUI_RouteDisplay
{
public:
    using GUI_RouteDisplay::GUI_RouteDisplay;
    void UpdateTexts() override;
};

class GUI_InputsRoutingPanel : public GUI_RoutingPanel
{
public:
    GUI_InputsRoutingPanel(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                           Plt_Size inSize);
    // Tab 2 goes without stage 2 outputs; the group tabs show where the option cards take over.
    void UpdateTabs() override;
};

// The input strip behind a row; null for a row without one.
DM_InputStrip* GUI_RowInputStrip(const GUI_RoutingRowEntry& inEntry);
