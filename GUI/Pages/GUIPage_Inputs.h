// The Inputs page: the channel-strip editor of the input target. Its upper part, the assignable
// channel strip, shows every control of the target strip (input section, inserts, direct out,
// buses and pan, aux sends, EQ with its response graph, dynamics with their graph and side
// chains); its lower part is the strips overview. Every pane is built when the window is created;
// afterwards the page only shows, hides, moves and refreshes them from its hooks. The target
// itself is the console's: no pane stores a strip, each binding follows the target when it
// changes. Main thread only.
#pragma once

#include "GUI/Settings/GUI_SettingValue.h"
#include "GUI/Toolkit/Buttons/GUI_RadioButton.h"
#include "GUI/Toolkit/Page/GUIPage.h"
#include "GUI/Toolkit/Panes/GUI_Pane.h"
#include "Mixcore/Public/Model/DM_StripType.h"
#include "Mixcore/Public/Strips/DM_StripControlTypes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class DM_Control;
class DM_InputStrip;
class GUI_ACSNamePane;
class GUI_ACSRoutingButton;
class GUI_ActionButton;
class GUI_ButtonAction;
class GUI_DirectOutButton;
class GUI_DynResponseGraph;
class GUI_EQResponseGraph;
class GUI_FilingButton;
class GUI_ImagePane;
class GUI_MeterSource;
class GUI_MultiStatePane;
class GUI_NumericEditInterface;
class GUI_NumericTextEntry;
class GUI_PopupMenu;
class GUI_PlainStripRotaryControlInterface;
class GUI_RotaryControlInterface;
class GUI_RotaryPane;
class GUI_StripControlEditInterface;
class GUI_StripLEDMeter;
class GUI_StripsPane;
class GUI_TargetStripFader;
class GUI_TargetStripHeaderPane;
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

// A section of the assignable channel strip whose presses the page hears: a left press anywhere
// in it brings its graph forward, a right press opens its menu.
class GUI_ACSSectionPane : public GUI_Pane
{
public:
    enum ESection : int32_t
    {
        eSection_EQ = 0,
        eSection_Dynamics = 1,
        eSection_CompLim = 2,
        eSection_ExpGate = 3,
    };

    GUI_ACSSectionPane(GUIPage_Inputs* inPage, GUI_Pane* inParent, Plt_Point inPosition,
                       Plt_Size inSize, ESection inSection);

    GUI_Pane* DispatchLButtonDown(uint32_t inFlags, int32_t inX, int32_t inY,
                                  bool inResetCapture) override;
    bool OnLButtonDown(uint32_t inFlags, int32_t inX, int32_t inY) override { return true; }
    bool OnRButtonDown(uint32_t inFlags, int32_t inX, int32_t inY) override;
    void OnPopupText(const Cmn_String& inText, int32_t inFirst, int32_t inSecond) override;
    // The section's menu for the target now; null when the target is not of the section's kind.
    GUI_PopupMenu* BuildMenu();

private:
    GUIPage_Inputs* mInputsPage;
    ESection mSection;
};

class GUIPage_Inputs : public CGUIPage
{
public:
    static constexpr int32_t cBackgroundBitmap = -868;
    static constexpr int32_t cNumberAuxPairs = 12;
    // Graph modes.
    static constexpr int32_t cEQGraph = 0;
    static constexpr int32_t cDynamicsGraph = 1;
    // Graph and side-chain changes that follow a control come at most this often.
    static constexpr uint64_t cFollowInterval = 250;

    GUIPage_Inputs();
    ~GUIPage_Inputs() override;

    // Page hooks.
    void OnConsoleRefresh() override;
    void OnStripSwitchChanged(DM_StripType inStrip, int32_t inControl, uint8_t inValue) override;
    void OnStripLevelChanged(DM_StripType inStrip, int32_t inControl) override;
    void OnStripInsertChanged(DM_StripType inStrip, const int32_t*) override;
    void OnStripNameChanged(DM_StripType inStrip) override;
    void OnStripAssignmentChanged(DM_StripType inStrip, int32_t inSide, uint16_t) override;
    void OnStripExternalSourceChanged(DM_StripType, const DM_ExternalSource*) override;
    void OnOutputAssignmentsChanged(const DM_OutputAssignments*) override;
    void OnStripRoutingChanged(DM_StripType inStrip, int32_t inSlot, uint16_t) override;
    void OnInputGainChanged(int32_t inSelector, int32_t) override;
    void OnInputSwitchChanged(int32_t inKind, int32_t inIndex) override;
    void OnInputTargetChanged(DM_StripType inPrevious, DM_StripType inNext) override;
    void OnRackSlotChanged(int32_t) override;
    void OnMuteGroupsChanged() override;
    void RefreshStripPanes() override;
    void OnPageCommand(int32_t inCode) override;
    void OnHWEnvironmentChanged(const CME_HWEnvironment* inEnvironment) override;
    void RefreshPanes() override;
    void OnMeterData() override;

    // Keys.
    bool OnWheel(int32_t inScrollCode, bool inShift, bool inControl) override;
    int32_t FindByNumber(const Cmn_String& inText, int32_t inMode) override;
    int32_t FindByName(const Cmn_String& inText, int32_t inMode) override;
    void StepTarget(bool inNext, bool inAdd);

    // The graphs and the side chains.
    void ShowGraph(int32_t inGraph, bool inForced);
    void FollowGraph(int32_t inGraph);
    void ShowEQGraph();
    void ChooseSideChainSection(int32_t inSection, bool inForced);
    int32_t GetGraphMode() const { return mGraphMode; }

    // What the page is built of, for the hooks and the tests.
    GUI_Pane* GetACSBoolPane(int32_t inControl) const { return mACSBoolPanes[inControl]; }
    GUI_RotaryPane* GetRotary(int32_t inControl) const { return mACSRotaryPanes[inControl]; }
    GUI_NumericTextEntry* GetEntry(int32_t inControl) const
    {
        return mNumericTextEntryPanes[inControl];
    }
    GUI_EQResponseGraph* GetEQGraph() const { return mACSEQResponseGraph; }
    GUI_DynResponseGraph* GetDynamicsGraph() const { return mACSDynResponseGraph; }
    GUI_TargetStripFader* GetFader() const { return mInputSectionFader; }
    GUI_StripsPane* GetStripsPane() const { return mStripsPane; }
    GUI_ActionButton* GetInsertAssignButton(int32_t inInsert) const;
    GUI_Pane* GetNamedPane(const char* inName) const;

private:
    friend class GUI_InputsRootPane;
    friend class GUI_ACSSectionPane;

    // One aux pair's panes.
    struct AuxPair
    {
        GUI_Pane* group = nullptr;
        GUI_ImagePane* background = nullptr;
        GUI_Pane* pairPane = nullptr;
        GUI_ImagePane* preLabel = nullptr;
    };

    // Construction (GUIPage_Inputs.cpp and GUIPage_InputsSections.cpp).
    int32_t OnCreate(const Plt_CreateStruct* inCreate) override;
    void BuildRootPanes();
    void BuildInserts();
    void BuildBusesAndPan();
    void BuildInputSection(GUI_Pane* inSection);
    void BuildAuxSends(GUI_Pane* inPane);
    void BuildEQSection(GUI_Pane* inSection);
    void BuildDynamicsSection(GUI_Pane* inSection);
    void BuildSideChain(GUI_Pane* inArea, bool inCompressor);
    void BuildDynamicsControls(GUI_Pane* inPane, bool inCompressor);
    // A control's rotary and entry on control number inControl (switched by inSwitch, -1 none).
    GUI_RotaryPane* AddRotary(GUI_Pane* inParent, Plt_Point inAt, int32_t inBitmap,
                              int32_t inPositions, int32_t inControl, int32_t inSwitch,
                              bool inFlag);
    GUI_NumericTextEntry* AddEntry(GUI_Pane* inParent, Plt_Point inAt, Plt_Size inSize,
                                   int32_t inControl, int32_t inSwitch, int32_t inScale,
                                   int32_t inBackground, bool inAlternativeMargins);
    GUI_ActionButton* AddBoolButton(GUI_Pane* inParent, Plt_Point inAt, int32_t inBitmap,
                                    int32_t inControl, GUI_ButtonAction* inAction,
                                    int32_t inStatesPerRow = 2);
    GUI_ImagePane* AddImage(GUI_Pane* inParent, Plt_Point inAt, Plt_Size inSize, int32_t inImage);
    GUI_StripControlEditInterface* EditInterface(int32_t inControl, int32_t inSwitch);
    template <class T, class... Args> T* Own(Args&&... inArguments)
    {
        auto owned = std::make_shared<T>(std::forward<Args>(inArguments)...);
        mOwned.push_back(owned);
        return owned.get();
    }
    GUI_PlainStripRotaryControlInterface* RotaryInterface(int32_t inControl, int32_t inSwitch);

    // Refresh and layout (GUIPage_InputsRefresh.cpp).
    DM_StripType GetTarget() const;
    DM_InputStrip* GetTargetInputStrip() const;
    bool IsTarget(DM_StripType inStrip) const;
    bool IsBulkChange() const;
    void LayoutForStrip();
    void LayoutOptions(DM_InputStrip* inStrip);
    void LayoutGain(bool inStereo);
    void LayoutEQ();
    void LayoutAuxSends();
    void LayoutAuxPans();
    void LayoutBuses(bool inInput);
    void ShowBusesOfConfiguration();
    void RebindControls(DM_InputStrip* inStrip);
    void RefreshBoolControl(int32_t inControl);
    void RefreshSwitched(int32_t inControl);
    void RefreshIntControl(int32_t inControl);
    void RefreshInserts();
    void RefreshOptions();
    void RefreshGainPanes();
    void RefreshMeters();
    void RefreshBusButtons();
    void OnSideChainSetting();
    void OnCoreControlMode(ECoreControlMode inMode);
    void UpdateHardwareInsertRow(bool inShown);
    void ShowPane(GUI_Pane* inPane, bool inShown, const char* inName);
    void Invalidate(GUI_Pane* inPane, const char* inName);

    GUI_InputsRootPane* mRoot = nullptr;
    std::array<GUI_Pane*, cNumberStripBoolControlTypes> mACSBoolPanes{};
    std::array<GUI_Pane*, cNumberStripBoolControlTypes> mACSBoolLabels{};
    std::array<GUI_RotaryPane*, cNumberStripBoolControlTypes> mSwitchedRotaryPanes{};
    std::array<GUI_NumericTextEntry*, cNumberStripBoolControlTypes> mSwitchedEntryPanes{};
    std::array<GUI_RotaryPane*, cNumberStripIntControlTypes> mACSRotaryPanes{};
    std::array<GUI_NumericTextEntry*, cNumberStripIntControlTypes> mNumericTextEntryPanes{};
    // The bindings behind them, rebound at every target change. The interfaces have no virtual
    // destructor: the page owns each by its own type (in mOwned).
    std::array<GUI_StripControlEditInterface*, cNumberStripIntControlTypes> mEditInterfaces{};
    std::array<GUI_PlainStripRotaryControlInterface*, cNumberStripIntControlTypes>
        mRotaryInterfaces{};
    std::vector<std::unique_ptr<GUI_MeterSource>> mMeterSources;
    std::vector<std::shared_ptr<void>> mOwned;

    // Named panes.
    GUI_ACSNamePane* mACSStripNamePane = nullptr;
    GUI_ACSRoutingButton* mPatchbayInputButton = nullptr;
    GUI_ActionButton* mPreviousStripButton = nullptr;
    GUI_ActionButton* mNextStripButton = nullptr;
    GUI_ImagePane* mStripOptionsImage = nullptr;
    GUI_ImagePane* mOptionsLabel = nullptr;
    GUI_TargetStripHeaderPane* mInsertsSectionPane = nullptr;
    GUI_Pane* mPanPane = nullptr;
    std::array<GUI_ImagePane*, 3> mPanLabels{};
    GUI_ImagePane* mBusLabel = nullptr;
    GUI_Pane* mBusAssignPane = nullptr;
    GUI_ImagePane* mGroupBusPane = nullptr;
    GUI_ImagePane* mNoGroupsLabel = nullptr;
    std::array<GUI_ActionButton*, 8> mGroupBusButtons{};
    GUI_ActionButton* mBusButtonA = nullptr;
    GUI_ActionButton* mBusButtonB = nullptr;
    GUI_Pane* mDirectOutPane = nullptr;
    GUI_DirectOutButton* mDirectOutButton = nullptr;
    GUI_Pane* mInputSection = nullptr;
    GUI_Pane* mAuxSendsPane = nullptr;
    GUI_ACSSectionPane* mEQSection = nullptr;
    GUI_EQResponseGraph* mACSEQResponseGraph = nullptr;
    GUI_DynResponseGraph* mACSDynResponseGraph = nullptr;
    GUI_ACSSectionPane* mDynamicsSection = nullptr;
    GUI_StripsPane* mStripsPane = nullptr;
    std::array<GUI_FilingButton*, 4> mFilingButtons{}; // channel, EQ, compressor, gate

    // The input section.
    std::vector<GUI_Pane*> mInputOnlyPanes;
    GUI_TargetStripFader* mInputSectionFader = nullptr;
    GUI_ImagePane* mWideMeterBackground = nullptr;
    GUI_ImagePane* mNarrowMeterBackground = nullptr;
    std::array<GUI_StripLEDMeter*, 2> mInputSectionMeters{};
    std::array<GUI_MeterSource*, 2> mInputMeterSources{};
    GUI_Pane* mMicOptionsPane = nullptr;
    GUI_Pane* mDigitalOptionsPane = nullptr;
    GUI_MultiStatePane* mDigitalLock = nullptr;
    GUI_ActionButton* mDigitalSRCDefeated = nullptr;
    GUI_ActionButton* mDigitalModeADATNotAES = nullptr;
    GUI_ImagePane* mDigitalModeLabel = nullptr;
    GUI_ImagePane* mDigitalModeStateLabel = nullptr;
    GUI_ActionButton* mPhantomPowerEnabled = nullptr;
    GUI_ActionButton* m20dBPadEnabled = nullptr;
    GUI_Pane* mGainPane = nullptr;
    GUI_Pane* mRightGainPane = nullptr;
    GUI_NumericTextEntry* mACSInputGainTextEntry = nullptr;
    GUI_RotaryPane* mACSInputGainRotary = nullptr;
    GUI_NumericTextEntry* mACSInputGainRightTextEntry = nullptr;
    GUI_RotaryPane* mACSInputGainRightRotary = nullptr;
    GUI_Pane* mDelayPane = nullptr;
    GUI_Pane* mHPFPane = nullptr;

    // Inserts.
    std::array<GUI_RadioButton*, 5> mHWInsertPositionButtons{};
    std::vector<GUI_Pane*> mSoftwareInsertInButtons;
    std::vector<GUI_Pane*> mSoftwareInsertAssignButtons;
    std::vector<GUI_Pane*> mSoftwareInsertDisplays;
    std::vector<GUI_Pane*> mHardwareInsertPanes;
    bool mHardwareInsertRowShown = true;

    // Aux sends.
    std::array<GUI_Pane*, 3> mAuxGroupPanes{};
    std::array<GUI_ImagePane*, 2> mAuxTitles{};
    std::array<AuxPair, cNumberAuxPairs> mAuxPairs{};

    // EQ sets: the outer (high and low) and the middle bands' panes, digital then analog.
    std::array<std::vector<GUI_Pane*>, 2> mEQOuterPanes;
    std::array<std::vector<GUI_Pane*>, 2> mEQMiddlePanes;

    // Dynamics.
    GUI_ACSSectionPane* mCompLimPane = nullptr;
    GUI_ACSSectionPane* mExpGatePane = nullptr;
    std::array<GUI_StripLEDMeter*, 2> mGainReductionMeters{}; // compressor, gate
    std::array<GUI_MeterSource*, 2> mGainReductionSources{};
    GUI_RadioButton* mSideChainSelectCompressor = nullptr;
    GUI_RadioButton* mSideChainSelectExpander = nullptr;
    GUI_Pane* mSideChainCompLimSectionPane = nullptr;
    GUI_Pane* mSideChainExpGateSectionPane = nullptr;
    std::array<GUI_ActionButton*, 2> mKeySourceButtons{};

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
