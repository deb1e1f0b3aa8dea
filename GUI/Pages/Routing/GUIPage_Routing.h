// The Routing page: four patchbay panels (inputs, masters, direct outs, inserts) chosen by the tabs
// along its top, beside the input section of the input target (name, fader and meters, gain,
// input card options, phase, delay, high-pass filter, solo, mute and direct out) and the button
// that exports the patch list. The panels follow the GUI's patchbay settings; a strip is revealed
// in them by the page itself when the target changes and by the data model's reveal command.
// Main thread only.
#pragma once

#include "GUI/Settings/GUI_SettingValue.h"
#include "GUI/Strips/ACS/GUI_ACSControls.h"
#include "GUI/Toolkit/Buttons/GUI_ButtonAction.h"
#include "GUI/Toolkit/Page/GUIPage.h"
#include "GUI/Toolkit/Panes/GUI_Pane.h"
#include "Mixcore/Public/Model/DM_StripType.h"
#include "Mixcore/Public/Vocabulary/DM_OutputAssignments.h"

#include <array>
#include <cstdint>
#include <memory>

class GUI_ACSInputSection;
class GUI_ACSNamePane;
class GUI_ActionButton;
class GUI_RoutingPanel;
class GUI_TabListPane;

enum ERoutingPanel : int32_t
{
    eRoutingPanel_Inputs = 0,
    eRoutingPanel_Masters = 1,
    eRoutingPanel_Directs = 2,
    eRoutingPanel_Inserts = 3,
    eRoutingPanel_FirstChoice = 0,
    eRoutingPanel_LastChoice = 3,
};

// The root: the backdrops that mark the sections the control surface works on, over the panes.
class GUI_RoutingBackgroundPane : public GUI_Pane
{
public:
    GUI_RoutingBackgroundPane(CGUIPage* inPage, Plt_Size inSize);
    void Draw(const Plt_Rect& inRect, bool inNow) override;
    struct Backdrop
    {
        int32_t image;
        Plt_Point at;
    };
    // What shows for the console's section focus and the current target's kind.
    std::vector<Backdrop> EvaluateBackdrops() const;
};

// Writes the patch list and hands it to the user (opened here, saved to a USB key disk on the
// console).
class GUI_PatchListExportAction : public GUI_ButtonAction
{
public:
    void OnPress(uint32_t inFlags) override;
};

class GUIPage_Routing : public CGUIPage
{
public:
    static constexpr int32_t cBackgroundBitmap = -601;
    static constexpr Plt_Point cPanelPosition = {194, 56};

    GUIPage_Routing();
    ~GUIPage_Routing() override;

    // Page hooks.
    void OnConsoleRefresh() override;
    void OnStripSwitchChanged(DM_StripType inStrip, int32_t inControl, uint8_t inValue) override;
    void OnStripLevelChanged(DM_StripType inStrip, int32_t inControl) override;
    void OnStripNameChanged(DM_StripType inStrip) override;
    void OnStripAssignmentChanged(DM_StripType inStrip, int32_t inSide, uint16_t) override;
    // Who uses the outputs and the strips' inserts: the shown panel's cells and labels.
    void OnOutputAssignmentsChanged(const DM_OutputAssignments*) override;
    void OnStripRoutingChanged(DM_StripType inStrip, int32_t inSide, uint16_t) override;
    // The strip's rows of the directs panel, while it shows.
    void OnStripDirectOutChanged(DM_StripType inStrip) override;
    void OnInputGainChanged(int32_t inSelector, int32_t) override;
    void OnInputSwitchChanged(int32_t inKind, int32_t inIndex) override;
    void OnInputTargetChanged(DM_StripType inPrevious, DM_StripType inNext) override;
    void OnOutputTargetChanged(DM_StripType inPrevious, DM_StripType inNext) override;
    void OnMuteGroupsChanged() override;
    void OnHWEnvironmentChanged(const CME_HWEnvironment* inEnvironment) override;
    void RefreshPanes() override;
    void OnMeterData() override;

    int32_t FindByNumber(const Cmn_String& inText, int32_t inMode) override;
    int32_t FindByName(const Cmn_String& inText, int32_t inMode) override;

    // Shows the panel the panel kind names with the strip of the target selector (0 input,
    // 1 output, 2 current) revealed: its row kind's V tab added, with inSetHorizontalTab the group
    // of its patch selected, with inSwitchPage the page brought forward, with inMoveCursor the
    // current cell moved to it.
    void RevealStrip(int32_t inPanel, int32_t inTargetSelector, bool inSetHorizontalTab,
                     bool inSwitchPage, bool inMoveCursor);
    // Shows the panel and tabs of an output's user (a master's output or the monitor bus, a
    // direct out, an insert) with its row and the output's column in view; a plug-in's output
    // shows nothing.
    void RevealOutputUser(DM_PatchBayIO inOutput, DM_OutputUser inUser);
    // The next (inDirection >= 0) or previous visible panel tab; 0 lands on the first visible.
    void StepTab(int32_t inDirection);
    // Each panel's tabs by the hardware; a panel without rows or columns loses its page tab.
    void RefreshPanelAvailability();

    GUI_RoutingPanel* GetPanel(int32_t inPanel) const;
    GUI_RoutingPanel* GetShownPanel() const;
    GUI_TabListPane* GetTabs() const { return mTabs; }
    GUI_ActionButton* GetExportButton() const { return mExportButton; }
    GUI_ACSInputSection* GetInputSection() const { return mInputSection; }

private:
    int32_t OnCreate(const Plt_CreateStruct* inCreate) override;
    void BuildInputSection();
    // An output panel's tabs for a strip: its kind's V tab added and, when asked, the group of
    // the strip's first output (its main or direct output) selected; that output, or none.
    DM_PatchBayIO SelectOutputPanelTabs(int32_t inPatchbay, DM_StripType inStrip, bool inDirectOut,
                                        int32_t inVerticalTab, bool inSetHorizontalTab);
    void OnRoutingTabChanged();
    void ShowSelectedPanel();
    void LayoutInputSection();
    bool IsInputTarget(DM_StripType inStrip) const;
    int32_t CheckedSelection() const;

    GUI_ACSControls mControls{this, 0};
    GUI_RangedSettingValue* mRoutingTab;
    std::unique_ptr<GUI_SettingCallback> mRoutingTabObserver;
    int32_t mRoutingTabSelection = 0;
    std::array<GUI_RoutingPanel*, 4> mRoutingPanel{};
    GUI_RoutingBackgroundPane* mRoot = nullptr;
    GUI_TabListPane* mTabs = nullptr;
    GUI_ActionButton* mExportButton = nullptr;
    GUI_ACSNamePane* mACSStripNamePane = nullptr;
    GUI_ACSInputSection* mInputSection = nullptr;
    GUI_Pane* mDirectOutPane = nullptr;
};
