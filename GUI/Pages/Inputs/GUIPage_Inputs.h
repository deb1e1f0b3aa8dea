// The Inputs page: the channel-strip editor of the input target. Its upper part, the assignable
// channel strip, shows every control of the target strip (input section, inserts, direct out,
// buses and pan, aux sends, EQ with its response graph, dynamics with their graph and side
// chains); its lower part is the strips overview. Every pane is built when the window is created;
// afterwards the page only shows, hides, moves and refreshes them from its hooks. The target
// itself is the console's: no pane stores a strip, each binding follows the target when it
// changes. Main thread only.
#pragma once

#include "GUI/Settings/GUI_SettingValue.h"
#include "GUI/Strips/ACS/GUI_ACSControls.h"
#include "GUI/Strips/ACS/GUI_ACSSectionPane.h"
#include "GUI/Toolkit/Page/GUIPage.h"
#include "GUI/Toolkit/Panes/GUI_Pane.h"
#include "Mixcore/Public/Model/DM_StripType.h"

#include <cstdint>
#include <memory>
#include <vector>

class DM_InputStrip;
class GUI_ACSAuxSendsSection;
class GUI_ACSBusesSection;
class GUI_ACSDynamicsSectionPane;
class GUI_ACSEQSectionPane;
class GUI_ACSInputSection;
class GUI_ACSInsertsSection;
class GUI_ACSNamePane;
class GUI_ACSRoutingButton;
class GUI_ActionButton;
class GUI_DynResponseGraph;
class GUI_EQResponseGraph;
class GUI_FilingButton;
class GUI_ImagePane;
class GUI_NumericTextEntry;
class GUI_RotaryPane;
class GUI_StripsPane;
class GUI_TargetStripFader;
class GUIPage_Inputs;

// The page's root: it draws the overlays that mark what the control surface works on, and the
// shades of the buses a configuration leaves out, over the panes.
class GUI_InputsRootPane : public GUI_Pane
{
public:
    GUI_InputsRootPane(GUIPage_Inputs* inPage, Plt_Size inSize);

    void Draw(const Plt_Rect& inRect, bool inNow) override;
    // The overlays for the target now, in drawing order: image and place.
    struct Overlay
    {
        int32_t image;
        Plt_Point at;
    };
    std::vector<Overlay> EvaluateOverlays() const;
};

class GUIPage_Inputs : public CGUIPage, public GUI_ACSGraphHost
{
public:
    static constexpr int32_t cBackgroundBitmap = -868;
    static constexpr int32_t cNumberBoolControls = GUI_ACSControls::cNumberBoolControls;
    static constexpr int32_t cNumberIntControls = GUI_ACSControls::cNumberIntControls;
    // Graph and side-chain changes that follow a control come at most this often.
    static constexpr uint64_t cFollowInterval = 250;

    GUIPage_Inputs();
    ~GUIPage_Inputs() override;

    // Page hooks.
    void OnConsoleRefresh() override;
    void OnStripSwitchChanged(DM_StripType inStrip, int32_t inControl, uint8_t inValue) override
    {
        OnBoolControlChanged(inStrip, inControl, inValue);
    }
    void OnStripLevelChanged(DM_StripType inStrip, int32_t inControl) override
    {
        OnIntControlChanged(inStrip, inControl);
    }
    void OnStripInsertChanged(DM_StripType inStrip, const int32_t*) override;
    void OnStripNameChanged(DM_StripType inStrip) override;
    void OnStripAssignmentChanged(DM_StripType inStrip, int32_t inSide, uint16_t) override;
    void OnStripExternalSourceChanged(DM_StripType, const DM_ExternalSource*) override;
    void OnOutputAssignmentsChanged(const DM_OutputAssignments*) override;
    void OnStripRoutingChanged(DM_StripType inStrip, int32_t inSlot, uint16_t) override;
    void OnInputGainChanged(int32_t inSelector, int32_t) override;
    void OnInputSwitchChanged(int32_t inKind, int32_t inIndex) override;
    void OnInputTargetChanged(DM_StripType inPrevious, DM_StripType inNext) override
    {
        OnTargetChanged(inPrevious, inNext);
    }
    void OnRackSlotChanged(int32_t) override;
    void OnMuteGroupsChanged() override;
    void OnSlowBlink(bool inPhase) override;
    void OnFastBlink(bool inPhase) override;
    void RefreshStripPanes() override;
    void OnPageCommand(int32_t inCode) override;
    void OnHWEnvironmentChanged(const CME_HWEnvironment* inEnvironment) override;
    void RefreshPanes() override;
    // The page's answers to a bool or continuous control change of a strip and to a change of
    // its target strip.
    void OnBoolControlChanged(DM_StripType inStrip, int32_t inControl, uint8_t inValue);
    void OnIntControlChanged(DM_StripType inStrip, int32_t inControl);
    void OnTargetChanged(DM_StripType inPrevious, DM_StripType inNext);
    void OnMeterData() override;

    // Keys.
    bool OnWheel(int32_t inScrollCode, bool inShift, bool inControl) override;
    int32_t FindByNumber(const Cmn_String& inText, int32_t inMode) override;
    int32_t FindByName(const Cmn_String& inText, int32_t inMode) override;
    void StepTarget(bool inNext, bool inAdd);

    // The graphs and the side chains.
    void ShowGraph(int32_t inGraph, bool inForced) override;
    bool IsBulkChange() const override;
    void FollowGraph(int32_t inGraph);
    void ShowEQGraph();
    void ChooseSideChainSection(int32_t inSection, bool inForced);
    int32_t GetGraphMode() const { return mGraphMode; }

    // What the page is built of, for the hooks and the tests.
    GUI_Pane* GetACSBoolPane(int32_t inControl) const { return mControls.GetBoolPane(inControl); }
    GUI_RotaryPane* GetRotary(int32_t inControl) const { return mControls.GetRotary(inControl); }
    GUI_NumericTextEntry* GetEntry(int32_t inControl) const
    {
        return mControls.GetEntry(inControl);
    }
    GUI_EQResponseGraph* GetEQGraph() const { return mACSEQResponseGraph; }
    GUI_DynResponseGraph* GetDynamicsGraph() const { return mACSDynResponseGraph; }
    GUI_TargetStripFader* GetFader() const;
    GUI_StripsPane* GetStripsPane() const { return mStripsPane; }
    GUI_ActionButton* GetInsertAssignButton(int32_t inInsert) const;
    GUI_Pane* GetNamedPane(const char* inName) const;

private:
    // Construction (GUIPage_Inputs.cpp).
    int32_t OnCreate(const Plt_CreateStruct* inCreate) override;
    void BuildRootPanes();

    // Refresh and layout (GUIPage_InputsRefresh.cpp).
    DM_StripType GetTarget() const;
    bool IsTarget(DM_StripType inStrip) const;
    void LayoutForStrip();
    void RefreshBandControls(int32_t inBandIn);
    void OnSideChainSetting();
    void OnCoreControlMode(ECoreControlMode inMode);

    // The control panes of every section, by control number.
    GUI_ACSControls mControls{this, 0};
    GUI_InputsRootPane* mRoot = nullptr;

    // Named panes.
    GUI_ACSNamePane* mACSStripNamePane = nullptr;
    GUI_ACSRoutingButton* mPatchbayInputButton = nullptr;
    GUI_ActionButton* mPreviousStripButton = nullptr;
    GUI_ActionButton* mNextStripButton = nullptr;
    GUI_ImagePane* mStripOptionsImage = nullptr;
    GUI_ImagePane* mOptionsLabel = nullptr;
    GUI_ACSInsertsSection* mInsertsSectionPane = nullptr;
    GUI_ACSBusesSection* mBusesSection = nullptr;
    GUI_ACSInputSection* mInputSection = nullptr;
    GUI_ACSAuxSendsSection* mAuxSendsPane = nullptr;
    GUI_ACSEQSectionPane* mEQSection = nullptr;
    GUI_EQResponseGraph* mACSEQResponseGraph = nullptr;
    GUI_DynResponseGraph* mACSDynResponseGraph = nullptr;
    GUI_ACSDynamicsSectionPane* mDynamicsSection = nullptr;
    GUI_StripsPane* mStripsPane = nullptr;
    GUI_FilingButton* mChannelFilingButton = nullptr;
    // The panes of the root that only an input strip shows.
    std::vector<GUI_Pane*> mInputOnlyPanes;

    std::unique_ptr<GUI_SettingCallback> mSideChainObserver;
    // The console's behaviours reach the page through this, which goes with the page.
    std::shared_ptr<GUIPage_Inputs*> mSelfLink;
    uint64_t mSideChainTime = 0;
    int32_t mGraphMode = cEQGraph;
    uint64_t mGraphTime = 0;
    // The last strip found by name and its running number.
    DM_StripType mFoundStrip;
    int32_t mFoundNumber = 0;
};
