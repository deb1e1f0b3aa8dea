/*
 * Builds the filing tabs on one root pane and keeps the tab setting, the visible pane and the
 * active controller in step. A tab step only writes the setting; the setting's callback then
 * brings the new pane to the front. Showing and hiding the page activates and deactivates the
 * current tab's controller without changing the tab. Keys, wheel and name search go to the tab
 * whose pane is visible, and keys that no tab takes go on to the base page.
 */
#include "GUI/Pages/Filing/GUIPage_Filing.h"

#include "GUI/Pages/Filing/GUI_FilingButton.h"
#include "GUI/Pages/Filing/GUI_LoadSaveController.h"
#include "GUI/Pages/Filing/GUI_TransferController.h"
#include "GUI/Settings/GUI_Mixcore.h"
#include "GUI/Toolkit/Menus/GUI_TabListPane.h"
#include "GUI/Toolkit/Panes/GUI_ImagePane.h"

namespace
{
constexpr int32_t cTabBitmaps[eGUI_FilingTab_Count] = {-860, -859, -398, -881};
constexpr Plt_Size cTabSize = {1024, 675};

GUI_RangedSettingValue* FilingTabSetting()
{
    // Without the GUI settings a static value stands in, so mTabSetting is never null and the
    // chosen tab carries over from one page to the next.
    if (gGUIMixcore)
        return &gGUIMixcore->mFilingTab;
    static GUI_RangedSettingValue sTab{0, 3};
    return &sTab;
}
} // namespace

GUIPage_Filing::GUIPage_Filing() : mTabSetting(FilingTabSetting())
{
    mCurrentTab = mTabSetting->Get();
    mTabObserver = std::make_unique<GUI_SettingCallback>(mTabSetting, this,
                                                         &GUIPage_Filing::OnTabSettingChanged);
}

GUIPage_Filing::~GUIPage_Filing()
{
    // The observer goes first, so that a setting change cannot call into a page that is half torn
    // down.
    mTabObserver.reset();
    // The tabs' panes go with the window; the current-show display that feeds them first.
    GUI_CurrentShowDisplay::Destroy();
    mHistoryTab.reset();
    mTransferTab.reset();
    // The Save tab goes before the Load tab, whose collection it shares.
    mSaveTab.reset();
    mLoadTab.reset();
}

int32_t GUIPage_Filing::OnCreate(const Plt_CreateStruct* inCreate)
{
    if (CGUIPage::OnCreate(inCreate) == -1)
        return -1;
    auto* root = new GUI_FilingRootPane(this, nullptr, {0, 0}, cTabSize);
    SetRootPane(root);
    for (int32_t tab = 0; tab < eGUI_FilingTab_Count; ++tab)
    {
        mTabPanes[size_t(tab)] = tab == eGUI_FilingTab_Transfer
                                     ? new GUI_ImagePane(this, root, {0, 0}, cTabSize, -864)
                                     : new GUI_Pane(this, root, {0, 0}, cTabSize);
        // Every pane starts hidden; BringTabToFront at the end shows the one that the setting
        // names.
        mTabPanes[size_t(tab)]->SetVisible(false, false);
    }
    mTabStrip = new GUI_TabListPane(this, root, {0, 9}, {1024, 41}, eGUI_FilingTab_Count,
                                    cTabBitmaps, mTabSetting, false);
    mLoadTab = std::make_unique<GUI_ShowLoadTab>(this, mTabPanes[eGUI_FilingTab_Load]);
    mLoadTab->BuildPanes();
    mLoadTab->SetTarget(0, 0);
    mSaveTab = std::make_unique<GUI_ShowSaveTab>(this, mTabPanes[eGUI_FilingTab_Save]);
    // The Save tab takes over the Load tab's collection, so the Load tab has to be made first.
    mSaveTab->ShareCollection(mLoadTab->GetCollection());
    mSaveTab->BuildPanes();
    mSaveTab->SetTarget(0, 0);
    mHistoryTab = std::make_unique<GUI_ShowHistoryTab>(this, mTabPanes[eGUI_FilingTab_History]);
    mHistoryTab->BuildPanes();
    mHistoryTab->SetTarget(0, 1);
    mTransferTab =
        std::make_unique<GUI_TransferController>(this, mTabPanes[eGUI_FilingTab_Transfer]);
    // The tab of the setting, brought in front once the tabs exist.
    const int32_t tab = mCurrentTab;
    // At -1 GetTabPane returns null, so BringTabToFront finds no old pane to hide.
    mCurrentTab = -1;
    BringTabToFront(tab);
    return 0;
}

GUI_Pane* GUIPage_Filing::GetTabPane(int32_t inTab) const
{
    return inTab >= 0 && inTab < eGUI_FilingTab_Count ? mTabPanes[size_t(inTab)] : nullptr;
}

GUI_LoadSaveController* GUIPage_Filing::GetShowTab(int32_t inTab) const
{
    switch (inTab)
    {
    case eGUI_FilingTab_Load:
        return mLoadTab.get();
    case eGUI_FilingTab_Save:
        return mSaveTab.get();
    case eGUI_FilingTab_History:
        return mHistoryTab.get();
    default:
        return nullptr;
    }
}

void GUIPage_Filing::OnTabSettingChanged()
{
    // The test against mCurrentTab drops callbacks for the tab already in front; before the window
    // exists there are no panes to switch.
    if (mTabSetting->Get() != mCurrentTab && Exists())
        BringTabToFront(mTabSetting->Get());
}

void GUIPage_Filing::BringTabToFront(int32_t inTab)
{
    if (GUI_Pane* pane = GetTabPane(mCurrentTab))
        pane->SetVisible(false, false);
    // On a hidden page only the panes change over, and the controller waits until RefreshPanes
    // activates the tab that is current by then. On a visible page the old controller stops before
    // mCurrentTab changes and the new one starts after it, since ActivateTab reads mCurrentTab.
    const bool visible = Plt_Window::IsVisible();
    if (visible)
        DeactivateTab();
    mCurrentTab = inTab;
    if (visible)
        ActivateTab();
    if (GUI_Pane* pane = GetTabPane(mCurrentTab))
    {
        pane->SetVisible(true, false);
        pane->Invalidate(false, true);
    }
}

void GUIPage_Filing::ActivateTab()
{
    // A repeated call, such as a second RefreshPanes, leaves a tab that is already active alone.
    if (mActiveTab == mCurrentTab)
        return;
    mActiveTab = mCurrentTab;
    if (GUI_LoadSaveController* controller = GetShowTab(mCurrentTab))
        controller->Activate();
    else if (mCurrentTab == eGUI_FilingTab_Transfer && mTransferTab)
        mTransferTab->ActivateCollections();
}

void GUIPage_Filing::DeactivateTab()
{
    if (mActiveTab < 0)
        return;
    // Works from mActiveTab rather than mCurrentTab, so that the tab that was activated is the one
    // that is stopped.
    if (GUI_LoadSaveController* controller = GetShowTab(mActiveTab))
        if (GUI_FilingCollection* collection = controller->GetCollection())
            collection->Deactivate();
    if (mActiveTab == eGUI_FilingTab_Transfer && mTransferTab)
        mTransferTab->DeactivateCollections();
    mActiveTab = -1;
}

void GUIPage_Filing::RefreshPanes()
{
    CGUIPage::RefreshPanes();
    ActivateTab();
}

void GUIPage_Filing::DeactivatePanes()
{
    // The reverse of RefreshPanes: the tab stops before the base page hides its panes, and starts
    // after the base has refreshed them.
    DeactivateTab();
    CGUIPage::DeactivatePanes();
}

void GUIPage_Filing::ShowTab(int32_t inDirection)
{
    const int32_t minimum = mTabSetting->GetMinimum();
    const int32_t maximum = mTabSetting->GetMaximum();
    int32_t tab = minimum;
    // Wraps at both ends: with a range of 0 to 3, a step forward from 3 gives 0 and a step back
    // from 0 gives 3. A direction of 0 keeps the minimum set above.
    if (inDirection > 0)
        tab = mTabSetting->Get() + 1 > maximum ? minimum : mTabSetting->Get() + 1;
    else if (inDirection < 0)
        tab = mTabSetting->Get() - 1 < minimum ? maximum : mTabSetting->Get() - 1;
    mTabSetting->Set(tab);
}

int32_t GUIPage_Filing::FrontTab() const
{
    // Asks the panes themselves, not mCurrentTab. The -1 for no visible tab makes GetShowTab
    // return null, so callers need no test of their own.
    for (int32_t tab : {eGUI_FilingTab_Load, eGUI_FilingTab_Save, eGUI_FilingTab_History,
                        eGUI_FilingTab_Transfer})
        if (GUI_Pane* pane = GetTabPane(tab); pane && pane->IsVisible(false))
            return tab;
    return -1;
}

int32_t GUIPage_Filing::FindByName(const Cmn_String& inText, int32_t inMode)
{
    if (FrontTab() == eGUI_FilingTab_Transfer && mTransferTab)
        return mTransferTab->Find(inText, inMode);
    GUI_LoadSaveController* controller = GetShowTab(FrontTab());
    return controller ? controller->FindByName(inText, inMode) : eGUI_Find_NotSearched;
}

bool GUIPage_Filing::OnWheel(int32_t inScrollCode, bool, bool)
{
    if (FrontTab() == eGUI_FilingTab_Transfer && mTransferTab)
        return mTransferTab->Navigate(inScrollCode);
    GUI_LoadSaveController* controller = GetShowTab(FrontTab());
    return controller && controller->Navigate(inScrollCode);
}

bool GUIPage_Filing::OnKeyDown(uint32_t inKey, uint32_t inRepeat, uint32_t inFlags)
{
    // A key that the transfer controller declines falls through to the base page, because
    // GetShowTab is null for that tab.
    if (FrontTab() == eGUI_FilingTab_Transfer && mTransferTab && mTransferTab->OnKeyDown(inKey))
        return true;
    GUI_LoadSaveController* controller = GetShowTab(FrontTab());
    return (controller && controller->OnKeyDown(inKey, inRepeat, inFlags)) ||
           CGUIPage::OnKeyDown(inKey, inRepeat, inFlags);
}
