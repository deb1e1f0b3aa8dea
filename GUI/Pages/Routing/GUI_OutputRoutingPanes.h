// What the panels that give physical outputs a user share: the output columns of the selected
// groups, a grid whose cell is lit where the output's user is its row's user (a click gives the
// output to the row or takes it back, a change of owner asks first), and the route display that
// reads out where a row's signal goes. The directs and masters panels say only what a row's user
// is. Main thread only.
#pragma once

#include "GUI/Pages/Routing/GUIPatchbayGrid.h"
#include "GUI/Pages/Routing/GUI_RouteDisplay.h"
#include "GUI/Pages/Routing/GUI_RoutingHLabelTable.h"
#include "GUI/Pages/Routing/GUI_RoutingVLabelTable.h"
#include "Mixcore/Public/Vocabulary/DM_EffectPatch.h"
#include "Mixcore/Public/Vocabulary/DM_OutputAssignments.h"

// The outputs of stage rack 1 (H tab bit 0), stage rack 2 (bit 1), the front of house's analog
// outputs with its 2-track outputs (bit 2) and the option-card group (bit 3). A column is in use
// while its output has a user.
class GUI_OutputsHLabels : public GUI_RoutingHLabelTable
{
public:
    // inAvailableMiscOnly: the 2-track outputs only where the front of house has them.
    GUI_OutputsHLabels(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize,
                       GUI_PatchbaySettings* inSettings, bool inAvailableMiscOnly);
    void RebuildColumns() override;
    bool IsColumnInUse(int32_t inColumn) const override;

private:
    bool mAvailableMiscOnly;
};

// The front of house's analog outputs that exist, in the order the hardware numbers them: without
// the analog front of house the 8 outputs are the AES ones, from index 16.
std::vector<DM_PatchBayIO> GUI_FOHAnalogOutputs();
// The output's user in the console's table; the none user for an output without one.
DM_OutputUser GUI_OutputUserOf(DM_PatchBayIO inOutput);
// What a read-out says over a column's label: the name of its output's user (empty without one)
// and the output's label; false, with the texts left, for a column without an output.
bool GUI_ReadOutColumn(const GUI_RoutingHLabelTable& inColumns, int32_t inColumn,
                       Cmn_String& outUser, Cmn_String& outOutput);

class GUI_OutputUserPatchbay : public GUIPatchbayGrid
{
public:
    using GUIPatchbayGrid::GUIPatchbayGrid;

    bool IsColumnPresent(int32_t inRow, int32_t inColumn) override;
    bool IsConnected(int32_t inRow, int32_t inColumn) override;
    // Sends the strip-output command: the row's user for the column's output, or no user when
    // the output is the row's already.
    bool Toggle(int32_t inRow, int32_t inColumn) override;

    // The user a row gives its outputs; false for a row that gives none.
    virtual bool MakeRowUser(const GUI_RoutingRowEntry& inEntry, DM_OutputUser& outUser) const = 0;

protected:
    // Whether the output may go to the new user; a refusal has told the user why.
    virtual bool MayAssign(DM_OutputUser inNewUser, DM_PatchBayIO inOutput) { return true; }
    GUI_RoutingRowEntry RowEntry(int32_t inRow) const;
};

// Where a row's signal goes: its outputs (the first named, "*" after it when there are more) or
// the plug-in it feeds; over a column's label, who uses that output.
class GUI_OutputUserRouteDisplay : public GUI_RouteDisplay
{
public:
    // inGrid gives the rows' users; inPlugInFeed is how a plug-in fed by a row's strip is patched.
    GUI_OutputUserRouteDisplay(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                               Plt_Size inSize, GUI_RoutingVLabelTable* inRows,
                               GUI_RoutingHLabelTable* inColumns, GUI_PatchbaySettings* inSettings,
                               const GUI_OutputUserPatchbay* inGrid,
                               EEffectsPatchInput inPlugInFeed);
    void UpdateTexts() override;

private:
    const GUI_OutputUserPatchbay* mGrid;
    EEffectsPatchInput mPlugInFeed;
};
