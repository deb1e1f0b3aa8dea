#include "GUI/Pages/Routing/GUI_RoutingPanel.h"

#include "GUI/Pages/Routing/GUIPatchbayGrid.h"
#include "GUI/Pages/Routing/GUI_RoutingHLabelTable.h"
#include "GUI/Pages/Routing/GUI_RoutingVLabelTable.h"
#include "GUI/Toolkit/Menus/GUI_TabListPane.h"
#include "GUI/Toolkit/Page/GUIPage.h"
#include "GUI/Toolkit/Page/GUI_KeyHandler.h"
#include "GUI/Toolkit/Tables/GUI_ScrollBar.h"

GUI_RoutingPanel::GUI_RoutingPanel(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition,
                                   Plt_Size inSize, GUI_PatchbaySettings* inSettings)
    : GUI_Pane(inOwner, inParent, inPosition, inSize), mSettings(inSettings)
{
}

GUI_RoutingPanel::~GUI_RoutingPanel() = default;

GUI_PatchbaySettings* GUI_RoutingPanel::SettingsOf(EGUI_Patchbay inPatchbay)
{
    if (gGUIMixcore != nullptr)
        return &gGUIMixcore->mPatchbays[inPatchbay];
    static GUI_PatchbaySettings sSettings[eGUI_Patchbay_Count] = {
        {3, 15}, {31, 15}, {7, 15}, {7, 1}};
    return &sSettings[inPatchbay];
}

void GUI_RoutingPanel::RefreshTables()
{
    if (mRoutingVLabelTable == nullptr || mGrid == nullptr)
        return;
    mRoutingVLabelTable->RefreshRows();
    mGrid->RowsChanged();
}

void GUI_RoutingPanel::Reveal(DM_StripType inStrip, DM_PatchBayIO inPatch, bool inMoveCursor)
{
    if (mRoutingVLabelTable != nullptr)
        mRoutingVLabelTable->RevealStrip(inStrip, inMoveCursor);
    if (mColumnTable != nullptr)
        mColumnTable->SelectIO(inPatch, inMoveCursor);
    if (inMoveCursor && mGrid != nullptr)
        mGrid->MovePointerToCursor();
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
    const bool found = mRoutingVLabelTable->FindRowByName(
        inText, inMode == eGUI_FindMode_First, inMode == eGUI_FindMode_Previous ? -1 : 1);
    return found ? eGUI_Find_Found : eGUI_Find_NoMatch;
}

void GUI_RoutingPanel::OnPageShown()
{
    GUI_Pane::OnPageShown();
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
        if (mOwner->IsShown())
            GUI_KeyHandler::SetFocus(this);
    }
    return true;
}
