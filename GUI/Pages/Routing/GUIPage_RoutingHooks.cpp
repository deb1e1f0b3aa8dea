// The Routing page's hooks: what the data model's changes redraw, and the keys.
#include "GUI/Pages/Routing/GUIPage_Routing.h"

#include "GUI/Pages/Routing/GUI_RoutingPanel.h"
#include "GUI/Pages/Routing/GUI_RoutingVLabelTable.h"
#include "GUI/Strips/ACS/GUI_ACSInputActions.h"
#include "GUI/Strips/ACS/GUI_ACSInputSection.h"
#include "GUI/Strips/GUI_ACSPanes.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"

namespace
{
// The fader and gain numbers index the integer controls, while mute and solo index the boolean
// ones, so the two sets are separate. The gain range includes both of its ends.
constexpr int32_t cFaderControl = 0;
constexpr int32_t cFirstGainControl = 120;
constexpr int32_t cLastGainControl = 122;
constexpr int32_t cMuteControl = 3;
constexpr int32_t cSoloControl = 5;
constexpr int32_t cFormatOption = 3;
} // namespace

void GUIPage_Routing::OnConsoleRefresh()
{
    // Hidden panels are refreshed too, so switching tabs later shows current rows. The layout
    // follows, since it reveals the target in those tables.
    for (GUI_RoutingPanel* panel : mRoutingPanel)
        if (panel != nullptr)
            panel->RefreshTables();
    LayoutInputSection();
}

// The range check keeps controls that the boolean table does not hold away from
// RefreshBoolControl.
void GUIPage_Routing::OnStripSwitchChanged(DM_StripType inStrip, int32_t inControl, uint8_t)
{
    if (IsInputTarget(inStrip) && inControl >= 0 &&
        inControl < GUI_ACSControls::cNumberBoolControls)
        mControls.RefreshBoolControl(inControl);
}

void GUIPage_Routing::OnStripLevelChanged(DM_StripType inStrip, int32_t inControl)
{
    if (!IsInputTarget(inStrip) || inControl < 0 ||
        inControl >= GUI_ACSControls::cNumberIntControls)
        return;
    // A fader change needs both this and the integer control refresh below. Control 121, by
    // contrast, refreshes its integer control and then the gain panes.
    if (inControl == cFaderControl)
        mInputSection->RefreshFader();
    mControls.RefreshIntControl(inControl);
    if (inControl >= cFirstGainControl && inControl <= cLastGainControl)
        mInputSection->RefreshGainPanes();
}

// The name pane shows only the input target, but any strip may be labelled in the panel, so that
// is redrawn for every rename.
void GUIPage_Routing::OnStripNameChanged(DM_StripType inStrip)
{
    if (IsInputTarget(inStrip))
        GUI_ACSRefresh(mACSStripNamePane);
    if (GUI_RoutingPanel* shown = GetShownPanel())
        shown->Invalidate(false, true);
}

// A new assignment on the input target can change what the section offers, so it is laid out
// again, not just redrawn.
void GUIPage_Routing::OnStripAssignmentChanged(DM_StripType inStrip, int32_t, uint16_t)
{
    if (IsInputTarget(inStrip))
        LayoutInputSection();
    if (GUI_RoutingPanel* shown = GetShownPanel())
        shown->Invalidate(false, true);
}

void GUIPage_Routing::OnOutputAssignmentsChanged(const DM_OutputAssignments*)
{
    GUI_ACSInvalidate(mDirectOutPane, "mDirectOutPane");
    if (GUI_RoutingPanel* shown = GetShownPanel())
        shown->Invalidate(false, true);
}

void GUIPage_Routing::OnStripRoutingChanged(DM_StripType, int32_t, uint16_t)
{
    if (GUI_RoutingPanel* shown = GetShownPanel())
        shown->Invalidate(false, true);
}

void GUIPage_Routing::OnStripDirectOutChanged(DM_StripType inStrip)
{
    GUI_RoutingPanel* directs = mRoutingPanel[eRoutingPanel_Directs];
    // Nothing is done while another panel shows.
    if (directs == nullptr || GetShownPanel() != directs)
        return;
    GUI_RoutingVLabelTable* rows = directs->GetRowTable();
    // The loop does not stop at a match, because a strip can have more than one row.
    for (int32_t row = 0; row < rows->GetNumberRows(); ++row)
        if (rows->GetRowStrip(row) == inStrip)
            rows->InvalidateCell(row, 0, false);
}

void GUIPage_Routing::OnInputGainChanged(int32_t inSelector, int32_t)
{
    if (inSelector == 0)
        mInputSection->RefreshGainPanes();
}

void GUIPage_Routing::OnInputSwitchChanged(int32_t inKind, int32_t)
{
    // Options belong to the input target, so without one there is nothing to refresh. The format
    // option also redraws the panel, whatever the target.
    if (GUI_InputTarget() != nullptr)
        mInputSection->RefreshOption(inKind);
    if (inKind == cFormatOption)
        if (GUI_RoutingPanel* shown = GetShownPanel())
            shown->Invalidate(false, true);
}

void GUIPage_Routing::OnInputTargetChanged(DM_StripType, DM_StripType)
{
    LayoutInputSection();
}

// An output change needs the full layout as well, because that is what moves the shown panel to
// the current target.
void GUIPage_Routing::OnOutputTargetChanged(DM_StripType, DM_StripType)
{
    LayoutInputSection();
}

void GUIPage_Routing::OnMuteGroupsChanged()
{
    mControls.RefreshBoolControl(cMuteControl);
    mControls.RefreshBoolControl(cSoloControl);
}

void GUIPage_Routing::OnHWEnvironmentChanged(const CME_HWEnvironment*)
{
    // Tabs are brought up to date first, so the reveal inside LayoutInputSection works with the
    // new hardware's rows and columns.
    RefreshPanelAvailability();
    LayoutInputSection();
}

void GUIPage_Routing::RefreshPanes()
{
    LayoutInputSection();
    CGUIPage::RefreshPanes();
}

void GUIPage_Routing::OnMeterData()
{
    // The section is null until OnCreate has built it, so earlier meter data is ignored.
    if (mInputSection != nullptr)
        mInputSection->DrawMeters();
}

int32_t GUIPage_Routing::FindByNumber(const Cmn_String& inText, int32_t inMode)
{
    // The search covers the shown panel alone; with no panel it answers that nothing was searched,
    // as FindByName does.
    GUI_RoutingPanel* shown = GetShownPanel();
    return shown != nullptr ? shown->FindByNumber(inText, inMode) : eGUI_Find_NotSearched;
}

int32_t GUIPage_Routing::FindByName(const Cmn_String& inText, int32_t inMode)
{
    GUI_RoutingPanel* shown = GetShownPanel();
    return shown != nullptr ? shown->FindByName(inText, inMode) : eGUI_Find_NotSearched;
}
