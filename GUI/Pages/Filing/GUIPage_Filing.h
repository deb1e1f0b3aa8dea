// The Filing page: the Load, Save, Transfer and History tabs under a tab strip that follows the
// GUI setting "Filing Tab". A tab's controller is active exactly while its tab is in front and
// the page is shown; keys, type-to-find and navigation go to the tab in front. The Load and Save
// tabs share one collection, so that a selection made on one is the other's; the Transfer tab
// moves the console's data between its own disk and a removable drive. Main thread only.
#pragma once

#include "GUI/Settings/GUI_SettingValue.h"
#include "GUI/Toolkit/Page/GUIPage.h"

#include <array>
#include <cstdint>
#include <memory>

class GUI_LoadSaveController;
class GUI_Pane;
class GUI_ShowHistoryTab;
class GUI_ShowLoadTab;
class GUI_ShowSaveTab;
class GUI_TabListPane;
class GUI_TransferController;

enum EGUI_FilingTab : int32_t
{
    eGUI_FilingTab_Load = 0,
    eGUI_FilingTab_Save = 1,
    eGUI_FilingTab_Transfer = 2,
    eGUI_FilingTab_History = 3,
    eGUI_FilingTab_Count = 4,
};

class GUIPage_Filing : public CGUIPage
{
public:
    GUIPage_Filing();
    ~GUIPage_Filing() override;

    // The page-local step: the next (positive) or previous tab, wrapping; 0 the first.
    void ShowTab(int32_t inDirection) override;
    // Shown and hidden: the tab in front is activated and deactivated with the page.
    void RefreshPanes() override;
    void DeactivatePanes() override;
    int32_t FindByName(const Cmn_String& inText, int32_t inMode) override;
    bool OnWheel(int32_t inScrollCode, bool inShift, bool inControl) override;
    bool OnKeyDown(uint32_t inKey, uint32_t inRepeat, uint32_t inFlags) override;

    int32_t GetCurrentTab() const { return mCurrentTab; }
    GUI_Pane* GetTabPane(int32_t inTab) const;
    // The show tab's controller (Load, Save, History), null for Transfer.
    GUI_LoadSaveController* GetShowTab(int32_t inTab) const;
    GUI_TransferController* GetTransferTab() const { return mTransferTab.get(); }
    GUI_TabListPane* GetTabStrip() const { return mTabStrip; }
    // The tab whose controller is active now, -1 for none.
    int32_t GetActiveTab() const { return mActiveTab; }

private:
    int32_t OnCreate(const Plt_CreateStruct* inCreate) override;
    void OnTabSettingChanged();
    void BringTabToFront(int32_t inTab);
    void ActivateTab();
    void DeactivateTab();
    // The controller of the visible tab, in the order Load, Save, History, Transfer.
    int32_t FrontTab() const;

    GUI_RangedSettingValue* mTabSetting;
    std::unique_ptr<GUI_SettingCallback> mTabObserver;
    int32_t mCurrentTab = 0;
    int32_t mActiveTab = -1;
    std::array<GUI_Pane*, eGUI_FilingTab_Count> mTabPanes{};
    std::unique_ptr<GUI_ShowLoadTab> mLoadTab;
    std::unique_ptr<GUI_ShowSaveTab> mSaveTab;
    std::unique_ptr<GUI_ShowHistoryTab> mHistoryTab;
    std::unique_ptr<GUI_TransferController> mTransferTab;
    GUI_TabListPane* mTabStrip = nullptr;
};
