/*
 * Lists the output-strip rows of the masters patchbay, turns a row into the output user that its
 * cells compare and assign, and builds the panel around them. The V tab setting is a bit mask:
 * RebuildRows reads it, and GUI_MasterKindTab gives each strip kind its bit. The inherited grid
 * asks MakeRowUser about a cell's row, and the read-out asks through the same grid, so both see a
 * row's user alike. The constructor makes the rows and columns first, because the grid and the
 * read-out are handed pointers to them.
 */
#include "GUI/Pages/Routing/GUI_MastersRoutingPanel.h"

#include "GUI/Toolkit/Menus/GUI_TabListPane.h"
#include "GUI/Toolkit/Tables/GUI_ScrollPane.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"

namespace
{
constexpr int32_t cMastersRowTabs[] = {-624, -626, -625, -620, -623};
constexpr int32_t cMastersGroupTabs[] = {-610, -606, -608, -607};
constexpr int32_t cPersonalMixTab = 1;
} // namespace

// The kinds take bits 0 to 4 as the values 1, 2, 4, 8 and 16, so a caller can test a kind with one
// & against the V tab mask. The 0 for another kind matches no mask.
int32_t GUI_MasterKindTab(EStripType inType)
{
    switch (inType)
    {
    case eStripType_Output_LCR:
        return 1;
    case eStripType_Output_ZK:
        return 2;
    case eStripType_Output_Matrix:
        return 4;
    case eStripType_Output_Aux:
        return 8;
    case eStripType_Output_Group:
        return 16;
    default:
        return 0;
    }
}

// ---- Rows and columns

void GUI_MastersVLabels::RebuildRows()
{
    // The old rows go first and TakeRowCount comes last, once the list is complete.
    ClearRows();
    const int32_t tabs = GetSettings()->mVerticalTab.Get();
    if ((tabs & 1) != 0)
    {
        AddStripRows(eStripType_Output_LCR);
        // The monitor rows have no strip kind of their own, so they hang on the mains' bit: mask 1
        // lists the mains and then the monitor, mask 16 lists the groups alone.
        AddMonitorRows();
    }
    for (EStripType type : {eStripType_Output_ZK, eStripType_Output_Matrix, eStripType_Output_Aux,
                            eStripType_Output_Group})
        if ((tabs & GUI_MasterKindTab(type)) != 0)
            AddStripRows(type);
    TakeRowCount();
}

GUI_MastersHLabels::GUI_MastersHLabels(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                                       Plt_Size inSize, GUI_PatchbaySettings* inSettings)
    : GUI_OutputsHLabels(inOwner, inParent, inPosition, inSize, inSettings, true)
{
}

// ---- The grid

bool GUI_MastersPatchbay::MakeRowUser(const GUI_RoutingRowEntry& inEntry,
                                      DM_OutputUser& outUser) const
{
    // A side index other than 0 counts as the right side.
    const ESide side = inEntry.mSide == 0 ? eSide_Left : eSide_Right;
    if (inEntry.mKind == GUI_RoutingVLabelTable::cMonitorKind)
    {
        if (outUser.InitAsMonitorBus(side))
            return true;
        Cmn_Assert::FailedVerify("thisAssign.InitAsMonitorBus( stripID.sideIndex )", __FILE__,
                                 __LINE__);
        return false;
    }
    // A row that is neither a monitor side nor a strip has no user; the grid then shows it
    // unconnected.
    if (inEntry.mStrip.IsNone())
        return false;
    if (outUser.InitAsStripOutput(inEntry.mStrip, side, false))
        return true;
    Cmn_Assert::FailedVerify(
        "thisAssign.InitAsStripOutput(stripID.strip->GetStripType(), stripID.sideIndex, false)",
        __FILE__, __LINE__);
    return false;
}

// ---- The read-out

GUI_MastersRouteDisplay::GUI_MastersRouteDisplay(CGUIPage* inOwner, GUI_Pane* inParent,
                                                 Plt_Point inPosition, Plt_Size inSize,
                                                 GUI_RoutingVLabelTable* inRows,
                                                 GUI_RoutingHLabelTable* inColumns,
                                                 GUI_PatchbaySettings* inSettings,
                                                 const GUI_OutputUserPatchbay* inGrid)
    : GUI_OutputUserRouteDisplay(inOwner, inParent, inPosition, inSize, inRows, inColumns,
                                 inSettings, inGrid, eEffectsPatchInput_MasterFeed)
{
}

// ---- The panel

GUI_MastersRoutingPanel::GUI_MastersRoutingPanel(CGUIPage* inOwner, GUI_Pane* inParent,
                                                 Plt_Point inPosition, Plt_Size inSize)
    : GUI_RoutingPanel(inOwner, inParent, inPosition, inSize, SettingsOf(eGUI_Patchbay_Masters))
{
    const Views views = AddViews();
    mRoutingVLabelTable =
        new GUI_MastersVLabels(mOwner, views.rows, {0, 0}, cRowTableSize, mSettings);
    mColumnTable =
        new GUI_MastersHLabels(mOwner, views.columns, {0, 0}, cColumnTableSize, mSettings);
    auto* grid = new GUI_MastersPatchbay(mOwner, views.grid, {0, 0}, mRoutingVLabelTable,
                                         mColumnTable, mSettings);
    mGrid = grid;
    AddBarsAndTabs(views, 5, cMastersRowTabs, 4, cMastersGroupTabs);
    mRouteDisplay =
        new GUI_MastersRouteDisplay(mOwner, this, cRouteDisplayPosition, cRouteDisplaySize,
                                    mRoutingVLabelTable, mColumnTable, mSettings, grid);
    UpdateOptionGroupTab();
}

void GUI_MastersRoutingPanel::UpdateTabs()
{
    UpdateOutputGroupTabs();
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    // The personal mix tab is hidden when there is no console as well as on a console without such
    // strips.
    if (mVerticalTabs != nullptr)
        mVerticalTabs->SetTabVisible(cPersonalMixTab,
                                     console != nullptr &&
                                         console->GetNumberStrips(eStripType_Output_ZK) > 0);
}
