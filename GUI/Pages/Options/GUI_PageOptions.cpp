/*
 * Keeps ten stacked panes in step with one tab setting. OnCreate builds the root, the tab list and
 * the panes and shows the current one; after that a switch goes through the setting, whose
 * observer, OnTabSettingChanged, swaps the panes. ShowPane and ShowNextPane therefore just write
 * the setting. The remaining hooks pass console changes on, some to the current pane, some to a
 * fixed pane and some to several. mCurrentTab names the pane on show, and CurrentPane derives from
 * it, so it may change only between leaving the old pane and entering the new.
 */
#include "GUI/Pages/Options/GUI_PageOptions.h"

#include "GUI/Pages/Options/GUI_BussesOptionsPane.h"
#include "GUI/Pages/Options/GUI_DevicesOptionsPane.h"
#include "GUI/Pages/Options/GUI_EventsOptionsPane.h"
#include "GUI/Pages/Options/GUI_InteractionOptionsPane.h"
#include "GUI/Pages/Options/GUI_MiscOptionsPane.h"
#include "GUI/Pages/Options/GUI_PickOffOptionsPane.h"
#include "GUI/Pages/Options/GUI_PlugInsOptionsPane.h"
#include "GUI/Pages/Options/GUI_SnapshotsOptionsPane.h"
#include "GUI/Pages/Options/GUI_SystemConfigOptionsPane.h"
#include "GUI/Pages/Options/GUI_TestScriptsPane.h"
#include "GUI/Toolkit/Menus/GUI_TabListPane.h"
#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "LSCmn/Cmn_Assert.h"

namespace
{
constexpr int32_t cOptionsPlugInsTab = 7;
// Must match the row of the scripts pane in cTabTable, since OnCreate shows that tab by position
// and not by pane.
constexpr int32_t cOptionsScriptsTab = 9;
// A change of this option also redraws the pane registered under the code on the next line.
constexpr int32_t cOptionsAuxPairLinked = 57;
constexpr int32_t cOptionsSnapshotAuxScope = 92;
// Panes told of configuration mode, in this order.
constexpr int32_t cConfigModePanes[] = {eOptionsPane_Busses,      eOptionsPane_SystemConfiguration,
                                        eOptionsPane_PlugIns,     eOptionsPane_Snapshots,
                                        eOptionsPane_Interaction, eOptionsPane_PickOffPoints};
// Panes in the order the page creates them.
constexpr int32_t cCreationOrder[] = {
    eOptionsPane_Busses,    eOptionsPane_Interaction,   eOptionsPane_SystemConfiguration,
    eOptionsPane_Snapshots, eOptionsPane_PickOffPoints, eOptionsPane_Misc,
    eOptionsPane_PlugIns,   eOptionsPane_Devices,       eOptionsPane_Events,
    eOptionsPane_Scripts};
// The index is not checked; OnCreate stays within 0 to cTabCount - 1.
int32_t TabBitmaps(int32_t inTab)
{
    return GUI_PageOptions::cTabTable[inTab].mBitmapID;
}
} // namespace

// The current tab starts from the setting, so OnCreate shows the pane last used and the first
// notification has something to compare with. Without a setting it is tab 0.
GUI_PageOptions::GUI_PageOptions(GUI_RangedSettingValue* inTabSetting, bool inStandAlone,
                                 bool inTestMode)
    : mTabSetting(inTabSetting),
      mTabObserver(inTabSetting, this, &GUI_PageOptions::OnTabSettingChanged),
      mStandAlone(inStandAlone), mTestMode(inTestMode),
      mCurrentTab(inTabSetting != nullptr ? inTabSetting->Get() : 0)
{
    SetBackgroundBitmapID(cBackgroundBitmap);
}

// The pane tree goes with the root pane, which the page base deletes.
GUI_PageOptions::~GUI_PageOptions() = default;

int32_t GUI_PageOptions::GetTabOfPane(int32_t inPane)
{
    for (int32_t tab = 0; tab < cTabCount; ++tab)
        if (cTabTable[tab].mPane == inPane)
            return tab;
    // 0 is also the position of the system configuration tab, so callers can't tell an unknown
    // pane from that one by the result.
    return 0;
}

int32_t GUI_PageOptions::GetPaneOfTab(int32_t inTab)
{
    // An unknown tab yields eOptionsPane_Count, which GetPane turns into null. CurrentPane is thus
    // null for a tab outside the table.
    return inTab >= 0 && inTab < cTabCount ? cTabTable[inTab].mPane : eOptionsPane_Count;
}

GUI_OptionsPane* GUI_PageOptions::GetPane(int32_t inPane) const
{
    // Also null for a valid index before OnCreate has filled the array, which is why the hooks
    // below test the result.
    return inPane >= 0 && inPane < eOptionsPane_Count ? mPanes[inPane] : nullptr;
}

// Each pane gets the same position and size, so visibility alone decides which is seen.
// Stand-alone mode is passed to the system configuration, interaction and devices panes.
GUI_OptionsPane* GUI_PageOptions::CreatePane(int32_t inPane, GUI_Pane* inRoot)
{
    switch (inPane)
    {
    case eOptionsPane_SystemConfiguration:
        return new GUI_SystemConfigOptionsPane(this, inRoot, cPanePosition, cPaneSize, mStandAlone);
    case eOptionsPane_Busses:
        return new GUI_BussesOptionsPane(this, inRoot, cPanePosition, cPaneSize);
    case eOptionsPane_PickOffPoints:
        return new GUI_PickOffOptionsPane(this, inRoot, cPanePosition, cPaneSize);
    case eOptionsPane_PlugIns:
        return new GUI_PlugInsOptionsPane(this, inRoot, cPanePosition, cPaneSize);
    case eOptionsPane_Snapshots:
        return new GUI_SnapshotsOptionsPane(this, inRoot, cPanePosition, cPaneSize);
    case eOptionsPane_Misc:
        return new GUI_MiscOptionsPane(this, inRoot, cPanePosition, cPaneSize);
    case eOptionsPane_Interaction:
        return new GUI_InteractionOptionsPane(this, inRoot, cPanePosition, cPaneSize, mStandAlone);
    case eOptionsPane_Devices:
        return new GUI_DevicesOptionsPane(this, inRoot, cPanePosition, cPaneSize, mStandAlone);
    case eOptionsPane_Events:
        return new GUI_EventsOptionsPane(this, inRoot, cPanePosition, cPaneSize);
    case eOptionsPane_Scripts:
        return new GUI_TestScriptsPane(this, inRoot, cPanePosition, cPaneSize);
    }
    // The creation order names every pane once; nothing else reaches here.
    Cmn_Assert::FailedCheck("inPane >= 0 && inPane < eOptionsPane_Count", __FILE__, __LINE__);
    return nullptr;
}

int32_t GUI_PageOptions::OnCreate(const Plt_CreateStruct* inCreate)
{
    if (CGUIPage::OnCreate(inCreate) == -1)
        return -1;
    // The root comes first because the tab list and the panes are all created as its children.
    auto* root = new GUI_Pane(this, nullptr, {0, 0}, {1024, 675});
    SetRootPane(root);
    int32_t bitmaps[cTabCount];
    for (int32_t tab = 0; tab < cTabCount; ++tab)
        bitmaps[tab] = TabBitmaps(tab);
    mTabList = new GUI_TabListPane(this, root, cTabListPosition, cTabListSize, cTabCount, bitmaps,
                                   mTabSetting, false);
    // Creation follows its own order, but each pane is stored under its pane index, not under its
    // place in that order.
    for (int32_t pane : cCreationOrder)
        mPanes[pane] = CreatePane(pane, root);
    // No null test here: cCreationOrder has to fill every slot, and an override of CreatePane has
    // to return a pane for each index.
    for (GUI_OptionsPane* pane : mPanes)
        pane->SetVisible(false, false);
    // The pane is only made visible; its activation comes from RefreshPanes.
    if (GUI_OptionsPane* current = CurrentPane())
        current->SetVisible(true, false);
    // Needs the tab list and the panes in place, because HidePaneTab hides both the tab and its
    // pane.
    if (mStandAlone)
        HidePaneTab(eOptionsPane_PlugIns);
    if (mTestMode)
        mTabList->ShowTab(cOptionsScriptsTab);
    else
        HidePaneTab(eOptionsPane_Scripts);
    return 0;
}

void GUI_PageOptions::OnTabSettingChanged()
{
    const int32_t tab = mTabSetting->Get();
    // A notification without a real change must not deactivate and reactivate the pane on show.
    if (tab == mCurrentTab)
        return;
    // The old pane is left while mCurrentTab still points at it. Moving the assignment up would
    // make both CurrentPane calls return the new pane and leave the old one visible.
    if (GUI_OptionsPane* previous = CurrentPane())
    {
        previous->Activate(false);
        previous->SetVisible(false, false);
    }
    mCurrentTab = tab;
    if (GUI_OptionsPane* next = CurrentPane())
    {
        // Activated before it is shown, the reverse of nothing being active while visible.
        next->Activate(true);
        next->SetVisible(true, true);
    }
}

bool GUI_PageOptions::ShowPane(int32_t inPane, bool inAlsoShowPage)
{
    const int32_t tab = GetTabOfPane(inPane);
    // Tested before anything else, so a refused call neither requests the page nor touches the
    // setting. Without a tab list, that is before OnCreate, it refuses too.
    if (mTabList == nullptr || !mTabList->IsTabVisible(tab))
        return false;
    if (inAlsoShowPage)
        GUI_Shell::Get().RequestActivePage(cPageNumber);
    // The panes are not swapped here; the setting's observer does that, and it does nothing if the
    // tab is already current.
    mTabSetting->Set(tab);
    return true;
}

bool GUI_PageOptions::ShowNextPane(int32_t inDirection)
{
    const int32_t minimum = mTabSetting->GetMinimum();
    const int32_t maximum = mTabSetting->GetMaximum();
    // For direction 0 the walk starts at the maximum, so that the first step wraps to the minimum
    // and the search runs upwards from there.
    const int32_t start = inDirection == 0 ? maximum : mTabSetting->Get();
    int32_t tab = start;
    // With a range of 0 to 9, tab 9 hidden and a start at 8, going up tries 9, is refused, wraps
    // and shows 0. The loop ends when it is back at the start, which must therefore lie within the
    // range.
    for (;;)
    {
        if (inDirection < 0)
            tab = tab - 1 < minimum ? maximum : tab - 1;
        else
            tab = tab + 1 > maximum ? minimum : tab + 1;
        // Success also requests the Options page, so stepping through the tabs brings the page up.
        const bool shown = ShowPane(GetPaneOfTab(tab), true);
        if (shown || tab == start)
            return shown;
    }
}

void GUI_PageOptions::SelectTab(int32_t inTab)
{
    if (mTabList != nullptr)
        mTabList->SetSelection(inTab);
}

void GUI_PageOptions::HidePaneTab(int32_t inPane)
{
    if (mTabList == nullptr)
        return;
    // The setting and mCurrentTab stay as they are; hiding a tab selects no other one.
    mTabList->HideTab(GetTabOfPane(inPane));
    if (GUI_OptionsPane* pane = GetPane(inPane))
        pane->SetVisible(false, false);
}

void GUI_PageOptions::ShowPaneTab(int32_t inPane)
{
    // Brings back the tab alone. Its pane is shown by a later switch to that tab.
    if (mTabList != nullptr)
        mTabList->ShowTab(GetTabOfPane(inPane));
}

void GUI_PageOptions::SetOptionPane(int32_t inCode, GUI_Pane* inPane)
{
    // One pane per code: a later call replaces the earlier pane, and null removes it. The bare
    // pointer is used by OnPageCommand, so a pane must be taken out before it is deleted on its
    // own.
    if (Cmn_VERIFY(inCode >= 0 && inCode < cOptionCodeCount))
        mOptionPanes[inCode] = inPane;
}

void GUI_PageOptions::OnConfigModeChanged(bool inConfigMode)
{
    for (int32_t pane : cConfigModePanes)
        if (GUI_OptionsPane* options = GetPane(pane))
            options->OnConfigModeChanged(inConfigMode);
}

void GUI_PageOptions::OnRackStateChanged(uint8_t)
{
    // Just the pane on show is told; hidden ones get no notice from here.
    if (GUI_OptionsPane* pane = CurrentPane())
        pane->OnRackStateChanged();
}

void GUI_PageOptions::OnConsoleStateChanged(bool inState)
{
    if (GUI_OptionsPane* pane = CurrentPane())
        pane->OnConsoleStateChanged(inState);
}

void GUI_PageOptions::OnConnectionStatusChanged()
{
    if (GUI_OptionsPane* pane = GetPane(eOptionsPane_Interaction))
        pane->OnConnectionStatusChanged();
}

void GUI_PageOptions::OnOptionsNotice(int32_t inKind)
{
    if (GUI_OptionsPane* pane = GetPane(eOptionsPane_Events))
        pane->OnEventsChanged(inKind);
}

void GUI_PageOptions::OnStatusCodeChanged(int32_t)
{
    if (GUI_OptionsPane* pane = GetPane(eOptionsPane_Scripts))
        pane->Invalidate(true, true);
}

void GUI_PageOptions::OnHWEnvironmentChanged(const CME_HWEnvironment* inEnvironment)
{
    if (inEnvironment == nullptr)
        return;
    // Goes to hidden panes as well, unlike the rack and console state.
    for (GUI_OptionsPane* pane : mPanes)
        if (pane != nullptr)
            pane->OnHardwareEnvironmentChanged(*inEnvironment);
}

void GUI_PageOptions::OnPageCommand(int32_t inOptionCode)
{
    // Two independent steps: the switch picks a pane that handles the option itself, then the pane
    // registered for the code is redrawn. For code 88 the snapshots pane gets OnOptionChanged(88),
    // and a pane registered under 88 is redrawn as well.
    GUI_OptionsPane* first = nullptr;
    switch (inOptionCode)
    {
    case 85:
    case 88:
    case 89:
        first = GetPane(eOptionsPane_Snapshots);
        break;
    case 63:
        first = GetPane(eOptionsPane_Devices);
        break;
    case 103:
        first = GetPane(eOptionsPane_Events);
        break;
    case 142:
        first = GetPane(eOptionsPane_Interaction);
        break;
    case cOptionsAuxPairLinked:
        // Redraws a pane registered under another code; the one registered under this code follows
        // at the end, as for other options.
        if (GUI_Pane* scope = mOptionPanes[cOptionsSnapshotAuxScope])
            scope->Invalidate(true, true);
        break;
    default:
        break;
    }
    if (first != nullptr)
        first->OnOptionChanged(inOptionCode);
    // The incoming code is unchecked until here, and the array holds codes 0 to 142.
    if (inOptionCode >= 0 && inOptionCode < cOptionCodeCount)
        if (GUI_Pane* pane = mOptionPanes[inOptionCode])
            pane->Invalidate(true, true);
}

// The time-code mode and the effect-card list are read again each time the page shows.
void GUI_PageOptions::RefreshPanes()
{
    // Acts as if options 88 and 63 had changed, so the snapshots and devices panes are told before
    // the base refreshes and the current pane is activated.
    OnPageCommand(88);
    OnPageCommand(63);
    CGUIPage::RefreshPanes();
    if (GUI_OptionsPane* pane = CurrentPane())
        pane->Activate(true);
}

void GUI_PageOptions::DeactivatePanes()
{
    CGUIPage::DeactivatePanes();
    // Counterpart of the activation in RefreshPanes; visibility is left alone, so the same pane is
    // there when the page returns.
    if (GUI_OptionsPane* pane = CurrentPane())
        pane->Activate(false);
}
