// The inserts panel of the Routing page: a strip side's hardware insert sends to a front-of-house
// analog output and returns from the input of the same number. One row per strip side (channels,
// FX returns, output strips), one column per front-of-house analog output; a lit cell is the
// side's insert. A drag patches one side a column, diagonally. Main thread only.
#pragma once

#include "GUI/Pages/Routing/GUI_OutputRoutingPanes.h"
#include "GUI/Pages/Routing/GUI_RoutingPanel.h"

class DM_AudioStrip;

// The rows as the direct-outs panel lists them.
class GUI_InsertsVLabels : public GUI_RoutingVLabelTable
{
public:
    using GUI_RoutingVLabelTable::GUI_RoutingVLabelTable;
    void RebuildRows() override;
};

// The front-of-house analog outputs that exist (H tab bit 0).
class GUI_InsertsHLabels : public GUI_OutputsHLabels
{
public:
    GUI_InsertsHLabels(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize,
                       GUI_PatchbaySettings* inSettings);
    void RebuildColumns() override;
};

class GUI_InsertsPatchbay : public GUIPatchbayGrid
{
public:
    using GUIPatchbayGrid::GUIPatchbayGrid;

    bool IsColumnPresent(int32_t inRow, int32_t inColumn) override;
    bool IsConnected(int32_t inRow, int32_t inColumn) override;
    // Requests the side's insert: the column's output, or none when it is the insert already.
    bool Toggle(int32_t inRow, int32_t inColumn) override;
    // A strict diagonal, one cell a column; a drag along the pressed row or column only moves
    // the current cell.
    void DragTo(int32_t inRow, int32_t inColumn) override;

    // The strip of a row that may have an insert; null for another row.
    static DM_AudioStrip* InsertStrip(const GUI_RoutingRowEntry& inEntry);

private:
    GUI_RoutingRowEntry RowEntry(int32_t inRow) const;
};

class GUI_InsertsRouteDisplay : public GUI_RouteDisplay
{
public:
    using GUI_RouteDisplay::GUI_RouteDisplay;
    // The row and its insert, or over a column's label who uses that output.
    void UpdateTexts() override;
};

class GUI_InsertsRoutingPanel : public GUI_RoutingPanel
{
public:
    GUI_InsertsRoutingPanel(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                            Plt_Size inSize);
    // The one group tab shows (and is selected) only where the front of house has outputs.
    void UpdateTabs() override;
};
