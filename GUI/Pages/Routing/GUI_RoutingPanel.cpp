/*
 * Builds the layout the patchbay panels share and hands the page's requests on to the label tables
 * and the grid. A derived panel calls AddViews, puts its tables and grid into the three scroll
 * panes, then gives the same views to AddBarsAndTabs. Find and reveal go to the row or column
 * table; while that table is null, a find reports no match and a reveal passes over it. Showing
 * the panel points the page's wheel at its own bars, and the key focus follows once the page is
 * shown too.
 */
#include "GUI/Pages/Routing/GUI_RoutingPanel.h"

#include "GUI/Pages/Routing/GUIPatchbayGrid.h"
#include "GUI/Pages/Routing/GUI_RoutingHLabelTable.h"
#include "GUI/Pages/Routing/GUI_RoutingVLabelTable.h"
#include "GUI/Toolkit/Menus/GUI_TabListPane.h"
#include "GUI/Toolkit/Page/GUIPage.h"
#include "GUI/Toolkit/Page/GUI_KeyHandler.h"
#include "GUI/Toolkit/Tables/GUI_ScrollBar.h"
#include "GUI/Toolkit/Tables/GUI_ScrollPane.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"

namespace
{
constexpr int32_t cStageTabs[] = {-610, -606};
constexpr int32_t cSingleRackTab = -1090;
constexpr int32_t cOptionCardTabs[] = {-607, -1162, -1163};
} // namespace

GUI_RoutingPanel::GUI_RoutingPanel(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                                   Plt_Size inSize, GUI_PatchbaySettings* inSettings)
    : GUI_Pane(inOwner, inParent, inPosition, inSize), mSettings(inSettings)
{
}

GUI_RoutingPanel::~GUI_RoutingPanel() = default;

GUI_RoutingPanel::Views GUI_RoutingPanel::AddViews()
{
    // The label views share their edges with the grid, so one scroll offset fits both: rows and
    // grid both start at y 153 and are 400 high, columns and grid both start at x 150 and are 640
    // wide. The column labels end at 103 + 50 = 153, the grid's top.
    return {new GUI_ScrollPane(mOwner, this, {52, 153}, {96, 400}),
            new GUI_ScrollPane(mOwner, this, {150, 103}, {640, 50}),
            new GUI_ScrollPane(mOwner, this, {150, 153}, {640, 400})};
}

void GUI_RoutingPanel::AddBarsAndTabs(const Views& inViews, int32_t inRowTabCount,
                                      const int32_t* inRowTabs, int32_t inGroupTabCount,
                                      const int32_t* inGroupTabs)
{
    mHorizontalBar = new GUI_HScrollBar(mOwner, this, {145, 554}, {646, 22});
    mHorizontalBar->AttachScrollPane(inViews.columns);
    mHorizontalBar->AddLinkedPane(inViews.grid);
    mVerticalBar = new GUI_VScrollBar(mOwner, this, {792, 149}, {22, 405});
    mVerticalBar->AttachScrollPane(inViews.rows);
    mVerticalBar->AddLinkedPane(inViews.grid);
    // Both lists take the address of a tab value inside the settings, so the settings must outlive
    // the panel.
    mVerticalTabs = new GUI_TabListPane(mOwner, this, {3, 148}, {37, 407}, inRowTabCount, inRowTabs,
                                        &mSettings->mVerticalTab, true);
    mHorizontalTabs = new GUI_TabListPane(mOwner, this, {144, 56}, {676, 37}, inGroupTabCount,
                                          inGroupTabs, &mSettings->mHorizontalTab, true);
}

void GUI_RoutingPanel::UpdateOutputGroupTabs()
{
    // With no group tab visible the whole update is skipped, the grid's ColumnsChanged included.
    if (mHorizontalTabs == nullptr || mHorizontalTabs->CountVisibleTabs() < 1)
        return;
    if (mGrid != nullptr)
        mGrid->ColumnsChanged();
    // Tab indexes count from 0 here. Without stage 2 outputs tab 1 is hidden and tab 0 shows
    // -1090; with one or more, the two tabs show -610 and -606.
    const bool secondStage = DM_PatchBayIO::GetNumberOutputsInGroup(ePatchBayType_Stage2) >= 1;
    mHorizontalTabs->SetTabVisible(1, secondStage);
    mHorizontalTabs->SetTabBitmap(0, secondStage ? cStageTabs[0] : cSingleRackTab);
    if (secondStage)
        mHorizontalTabs->SetTabBitmap(1, cStageTabs[1]);
    UpdateOptionGroupTab();
}

void GUI_RoutingPanel::UpdateOptionGroupTab()
{
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    // Without a console the mode counts as 0, which selects image -607. A mode outside 0 to 2
    // leaves the tab's image as it was, and the same test keeps the array index in range.
    const int32_t madiMode =
        console != nullptr
            ? console->GetImageValue(console->mCurrentHWEnvironment).GetMADICardMode()
            : 0;
    if (mHorizontalTabs != nullptr && madiMode >= 0 && madiMode <= 2)
        mHorizontalTabs->SetTabBitmap(3, cOptionCardTabs[madiMode]);
}

GUI_PatchbaySettings* GUI_RoutingPanel::SettingsOf(EGUI_Patchbay inPatchbay)
{
    if (gGUIMixcore != nullptr)
        return &gGUIMixcore->mPatchbays[inPatchbay];
    // Static, so changes made through the returned pointer last from call to call. The index is
    // not checked and must be below eGUI_Patchbay_Count.
    static GUI_PatchbaySettings sSettings[eGUI_Patchbay_Count] = {
        {3, 15}, {31, 15}, {7, 15}, {7, 1}};
    return &sSettings[inPatchbay];
}

void GUI_RoutingPanel::RefreshTables()
{
    if (mRoutingVLabelTable == nullptr || mGrid == nullptr)
        return;
    // The row list is rebuilt before the grid is told that it changed.
    mRoutingVLabelTable->RefreshRows();
    mGrid->RowsChanged();
}

void GUI_RoutingPanel::Reveal(DM_StripType inStrip, DM_PatchBayIO inPatch, bool inMoveCursor)
{
    if (mRoutingVLabelTable != nullptr)
        mRoutingVLabelTable->RevealStrip(inStrip, inMoveCursor);
    if (mColumnTable != nullptr)
        mColumnTable->SelectIO(inPatch, inMoveCursor);
    // Comes last, because row and column must both be set before the pointer is sent to their
    // cell.
    if (inMoveCursor && mGrid != nullptr)
        mGrid->MovePointerToCursor();
}

void GUI_RoutingPanel::RevealMonitor(int32_t inSide, DM_PatchBayIO inOutput)
{
    if (mRoutingVLabelTable != nullptr)
        mRoutingVLabelTable->RevealMonitor(inSide);
    if (mColumnTable != nullptr)
        mColumnTable->SelectIO(inOutput, false);
}

void GUI_RoutingPanel::StepHorizontalTab(int32_t inDirection)
{
    if (mHorizontalTabs != nullptr)
        mHorizontalTabs->StepSelection(inDirection >= 0);
}

int32_t GUI_RoutingPanel::CountVisibleHorizontalTabs() const
{
    return mHorizontalTabs != nullptr ? mHorizontalTabs->CountVisibleTabs() : 0;
}

int32_t GUI_RoutingPanel::CountVisibleVerticalTabs() const
{
    return mVerticalTabs != nullptr ? mVerticalTabs->CountVisibleTabs() : 0;
}

int32_t GUI_RoutingPanel::FindByNumber(const Cmn_String& inText, int32_t inMode)
{
    if (mColumnTable == nullptr || inMode < eGUI_FindMode_First || inMode > eGUI_FindMode_Previous)
        return eGUI_Find_NoMatch;
    return mColumnTable->FindColumnByNumber(inText, inMode) ? eGUI_Find_Found : eGUI_Find_NoMatch;
}

int32_t GUI_RoutingPanel::FindByName(const Cmn_String& inText, int32_t inMode)
{
    if (mRoutingVLabelTable == nullptr || inMode < eGUI_FindMode_First ||
        inMode > eGUI_FindMode_Previous)
        return eGUI_Find_NoMatch;
    // First starts at the top and steps down, next steps down from the current row, and previous
    // steps up from it.
    const bool found = mRoutingVLabelTable->FindRowByName(
        inText, inMode == eGUI_FindMode_First, inMode == eGUI_FindMode_Previous ? -1 : 1);
    return found ? eGUI_Find_Found : eGUI_Find_NoMatch;
}

void GUI_RoutingPanel::OnPageShown()
{
    GUI_Pane::OnPageShown();
    // The page can come up while this panel is hidden, and a hidden panel must not take the keys.
    if (IsVisible(false))
        GUI_KeyHandler::SetFocus(this);
}

bool GUI_RoutingPanel::SetVisible(bool inVisible, bool inInvalidate)
{
    if (!GUI_Pane::SetVisible(inVisible, inInvalidate))
        return false;
    if (!inVisible)
    {
        GUI_KeyHandler::Remove(this);
        return true;
    }
    if (mOwner != nullptr)
    {
        // The plain wheel scrolls the rows, the wheel with Alt and the other codes the columns.
        mOwner->SetScrollTargets(mHorizontalBar, mVerticalBar);
        // On a page that is not shown yet the focus is left to OnPageShown.
        if (mOwner->IsShown())
            GUI_KeyHandler::SetFocus(this);
    }
    return true;
}
