// The Plug-ins page: the rack of 100 slots (four racks of 25) in its scroll pane with the rack
// names above it, the collapse button, the plug-in window and link buttons, the filing button of
// the target slot's presets, and the column buttons that step through the racks while the plug-in
// window shows (the rack is one column wide then, beside the plug-in view bar that replaces the
// page's buttons). The page follows the rack's target slot (the console's "rack effect being
// displayed"): the keys and the wheel move it, type-to-find jumps to a row, and the page keeps it
// in view. It hides the plug-in window when it is left and shows it again when it returns. Main
// thread only.
#pragma once

#include "GUI/Settings/GUI_SettingValue.h"
#include "GUI/Toolkit/Buttons/GUI_ButtonAction.h"
#include "GUI/Toolkit/Page/GUIPage.h"

#include <array>
#include <cstdint>
#include <memory>

class GUI_ActionButton;
class GUI_FilingButton;
class GUI_PlugInViewBar;
class GUI_Pane;
class GUI_RackEffectTable;
class GUI_RackNameHeader;
class GUI_RackScrollPane;
class GUI_RackTestPane;
class GUI_ScrollBar;
class GUIPage_PlugIns;

// Shows 1 while the rack is not collapsed; a press collapses or expands it.
class GUI_RackCollapseAction : public GUI_ButtonAction
{
public:
    int32_t GetState() override;
    void OnPress(uint32_t inFlags) override;
};

// The plug-in window shows; a press asks for the opposite.
class GUI_PlugInWindowAction : public GUI_ButtonAction
{
public:
    int32_t GetState() override;
    void OnPress(uint32_t inFlags) override;
};

// The plug-in window follows the console; a press asks for the opposite.
class GUI_PlugInWindowLinkAction : public GUI_ButtonAction
{
public:
    int32_t GetState() override;
    void OnPress(uint32_t inFlags) override;
};

// Steps the one-column rack by a column; disabled where the step would leave the racks.
class GUI_RackColumnStepAction : public GUI_ButtonAction
{
public:
    GUI_RackColumnStepAction(GUIPage_PlugIns& inPage, int32_t inStep) : mPage(inPage), mStep(inStep)
    {
    }
    bool IsDisabled() override;
    void OnPress(uint32_t inFlags) override;

private:
    GUIPage_PlugIns& mPage;
    int32_t mStep;
};

class GUIPage_PlugIns : public CGUIPage
{
public:
    static constexpr Plt_Size cRootSize{1024, 674};
    static constexpr int32_t cNormalHeight = 610;
    static constexpr int32_t cCollapsedHeight = 605;
    static constexpr int32_t cPlugInsPage = 5;
    // The backgrounds by (collapsed, plug-in window showing).
    static constexpr int32_t cBackgrounds[2][2] = {{-634, -642}, {-640, -643}};

    GUIPage_PlugIns();
    ~GUIPage_PlugIns() override;

    // Page hooks.
    void OnConfigModeChanged(bool inOn) override;
    void OnStripNameChanged(DM_StripType inStrip) override;
    void OnRackSlotChanged(int32_t inIndex) override;
    void OnRackSideChainChanged(int32_t inIndex) override;
    void OnRackValueChanged(int32_t inSlot) override;
    void OnRackStateChanged(uint8_t inShowing) override;
    void OnRackColumnChanged(int32_t inColumn) override;
    void OnTargetEffectPageChanged(int32_t inKind, const DM_TargetEffectPage* inValue) override;
    void OnSnapshotTargetChanged(const DM_SnapshotTarget*) override;
    void OnSnapshotListChanged() override;
    void OnPageCommand(int32_t inOption) override;
    void OnHWEnvironmentChanged(const CME_HWEnvironment*) override;
    // The data model's view step (GUI command 1): non-zero toggles the plug-in window, 0 closes it.
    void ShowTab(int32_t inFlag) override;
    // The data model's filing command (GUI command 5): 0 acts as a press of the filing button.
    void OnRevealSection(int32_t inFlag) override;
    void RefreshPanes() override;
    void DeactivatePanes() override;

    // Keys. In test mode Control+Shift+T switches between the rack and its test view, before any
    // pane of the page sees the key.
    bool OnWheel(int32_t inCode, bool inShift, bool inControl) override;

    int32_t FindByNumber(const Cmn_String& inText, int32_t inMode) override;

    // The one-column rack by a number of columns, within the four.
    void StepRackColumn(int32_t inDelta);
    // The visible column of the scroll pane.
    int32_t GetVisibleColumn() const;
    void ShowPlugInView(bool inShow);
    void ApplyRackCollapsed();
    void ChooseBackground();
    int32_t GetBackground() const { return mBackground; }

    GUI_RackScrollPane* GetScrollPane() const { return mScrollPane; }
    GUI_RackEffectTable* GetTable() const { return mTable; }
    GUI_ScrollBar* GetScrollBar() const { return mScrollBar; }
    GUI_ActionButton* GetCollapseButton() const { return mCollapseButton; }
    GUI_ActionButton* GetPlugInWindowButton() const { return mPlugInWindowButton; }
    GUI_ActionButton* GetLinkButton() const { return mLinkButton; }
    GUI_ActionButton* GetColumnButton(bool inRight) const { return mColumnButtons[inRight]; }
    GUI_FilingButton* GetFilingButton() const { return mFilingButton; }
    GUI_PlugInViewBar* GetViewBar() const { return mViewBar; }
    GUI_RackNameHeader* GetHeader(int32_t inIndex) const;
    // The developers' test view of the rack in place of the rack's own view (hidden at start).
    void ShowRackTestView(bool inShow);
    bool IsRackTestViewShown() const { return mTestViewShown; }
    GUI_RackTestPane* GetRackTestView() const { return mTestView; }

protected:
    intptr_t WindowProc(uint32_t inMessage, uintptr_t inWParam, intptr_t inLParam) override;

private:
    int32_t OnCreate(const Plt_CreateStruct* inCreate) override;
    void RetargetFilingButton();
    bool PlugInWindowShowing() const;
    void RequestPlugInWindow(bool inShow);
    void RedrawButtons();
    // While the test view shows, a change redraws it instead of the rack's own view: true.
    bool RedrawTestView();

    std::unique_ptr<GUI_SettingCallback> mCollapsedObserver;
    int32_t mBackground = cBackgrounds[0][0];
    bool mPlugInWindowWasShowing = false;
    GUI_Pane* mRoot = nullptr;
    GUI_PlugInViewBar* mViewBar = nullptr;
    GUI_RackScrollPane* mScrollPane = nullptr;
    GUI_RackEffectTable* mTable = nullptr;
    GUI_ScrollBar* mScrollBar = nullptr;
    GUI_ActionButton* mCollapseButton = nullptr;
    std::array<GUI_RackNameHeader*, 4> mHeaders{};
    GUI_ActionButton* mPlugInWindowButton = nullptr;
    std::array<GUI_ActionButton*, 2> mColumnButtons{};
    GUI_FilingButton* mFilingButton = nullptr;
    GUI_ActionButton* mLinkButton = nullptr;
    GUI_Pane* mTestContainer = nullptr;
    GUI_RackTestPane* mTestView = nullptr;
    bool mTestViewShown = false;
};
