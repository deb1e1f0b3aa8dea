// The Options page: a row of ten tabs over ten options panes stacked in one place, the selected
// tab deciding which pane shows. The selection is the GUI setting "Options Tab" (a tab position),
// so the page reopens on the tab last used; alerts, panes and the data model's commands jump to a
// pane through the page. It forwards the console's changes that its panes need (configuration
// mode, rack state, hardware environment, console options, events, the script engine's state, the
// connection status and the devices pane's console bool) to them.
//
// Tab positions and pane indices differ for two panes (plug-ins is pane 3 at tab 7, snapshots
// pane 4 at tab 3): ShowPane takes a pane index, SelectTab and the setting a tab position.
#pragma once

#include "GUI/Pages/Options/GUI_OptionsPane.h"
#include "GUI/Settings/GUI_SettingValue.h"
#include "GUI/Toolkit/Page/GUIPage.h"

#include <array>
#include <cstdint>

class GUI_TabListPane;

class GUI_PageOptions : public CGUIPage
{
public:
    static constexpr int32_t cPageNumber = 6;
    static constexpr int32_t cBackgroundBitmap = -765;
    static constexpr int32_t cTabCount = 10;
    static constexpr int32_t cOptionCodeCount = 143;
    static constexpr Plt_Point cTabListPosition = {0, 9};
    static constexpr Plt_Size cTabListSize = {1024, 40};
    static constexpr Plt_Point cPanePosition = {0, 47};
    static constexpr Plt_Size cPaneSize = {1024, 628};
    struct TabRow
    {
        int32_t mBitmapID;
        int32_t mPane;
    };
    // In tab order.
    static constexpr TabRow cTabTable[cTabCount] = {
        {-803, eOptionsPane_SystemConfiguration},
        {-809, eOptionsPane_Busses},
        {-804, eOptionsPane_PickOffPoints},
        {-808, eOptionsPane_Snapshots},
        {-806, eOptionsPane_Misc},
        {-811, eOptionsPane_Interaction},
        {-810, eOptionsPane_Devices},
        {-807, eOptionsPane_PlugIns},
        {-1060, eOptionsPane_Events},
        {-805, eOptionsPane_Scripts},
    };

    // inTabSetting: "Options Tab" (not owned). Stand-alone hides the plug-ins tab, test mode shows
    // the scripts tab; both are fixed for the run.
    GUI_PageOptions(GUI_RangedSettingValue* inTabSetting, bool inStandAlone, bool inTestMode);
    ~GUI_PageOptions() override;

    // The first row of the pane, 0 when none has it.
    static int32_t GetTabOfPane(int32_t inPane);
    static int32_t GetPaneOfTab(int32_t inTab);

    // False, doing nothing, when the pane's tab is hidden; else (with inAlsoShowPage the Options
    // page is requested first) the pane's tab becomes the setting.
    bool ShowPane(int32_t inPane, bool inAlsoShowPage);
    // 0: the first visible tab; > 0 the next visible after the current one, < 0 the previous;
    // wrapping within the setting's range, the starting tab tried last.
    bool ShowNextPane(int32_t inDirection);
    // Through the tab list, without a visibility test.
    void SelectTab(int32_t inTab);
    void HidePaneTab(int32_t inPane);
    void ShowPaneTab(int32_t inPane);
    // A pane that shows console option inCode (0-142) is redrawn when that option changes.
    void SetOptionPane(int32_t inCode, GUI_Pane* inPane);
    // Null for a code out of range or without a pane.
    GUI_Pane* GetOptionPane(int32_t inCode) const
    {
        return inCode >= 0 && inCode < cOptionCodeCount ? mOptionPanes[inCode] : nullptr;
    }

    int32_t GetCurrentTab() const { return mCurrentTab; }
    GUI_OptionsPane* GetPane(int32_t inPane) const;
    GUI_TabListPane* GetTabList() const { return mTabList; }

    // Page hooks.
    void OnConfigModeChanged(bool inConfigMode) override;
    void OnRackStateChanged(uint8_t inState) override;
    void OnConsoleStateChanged(bool inState) override;
    void OnConnectionStatusChanged() override;
    // The events data changed: kind 1, 2, 4 or 8.
    void OnOptionsNotice(int32_t inKind) override;
    // The script engine's state changed.
    void OnStatusCodeChanged(int32_t inState) override;
    void OnHWEnvironmentChanged(const CME_HWEnvironment* inEnvironment) override;
    void OnPageCommand(int32_t inOptionCode) override;
    void ShowTab(int32_t inDirection) override { ShowNextPane(inDirection); }
    void RefreshPanes() override;
    void DeactivatePanes() override;

protected:
    int32_t OnCreate(const Plt_CreateStruct* inCreate) override;
    // The pane of a pane index (a test replaces panes through it).
    virtual GUI_OptionsPane* CreatePane(int32_t inPane, GUI_Pane* inRoot);

private:
    void OnTabSettingChanged();
    GUI_OptionsPane* CurrentPane() const { return GetPane(GetPaneOfTab(mCurrentTab)); }

    GUI_RangedSettingValue* mTabSetting;
    GUI_SettingCallback mTabObserver;
    bool mStandAlone;
    bool mTestMode;
    int32_t mCurrentTab = 0;
    std::array<GUI_OptionsPane*, eOptionsPane_Count> mPanes{};
    std::array<GUI_Pane*, cOptionCodeCount> mOptionPanes{};
    GUI_TabListPane* mTabList = nullptr;
};
