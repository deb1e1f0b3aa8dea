// The Outputs page: the editor of the output target (an aux, group, matrix, personal-monitor mix,
// mains or VCA strip) over the strips overview. Its upper part shows the target's fader section
// with delay or limiter, pan, direct out and inserts, and either the mix area (a matrix's or
// personal mix's twelve sources with their meters, levels, pans and source popups) or the
// target's graphic EQ, chosen by a tab; the members panel lists what feeds the target. Every pane
// is built when the window is created; afterwards the page only shows, hides, moves and rebinds
// them to the console's output target from its hooks. No pane stores a strip. Main thread only.
#pragma once

#include "GUI/Settings/GUI_SettingValue.h"
#include "GUI/Strips/ACS/GUI_ACSControls.h"
#include "GUI/Toolkit/Page/GUIPage.h"
#include "GUI/Toolkit/Panes/GUI_Pane.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Model/DM_StripType.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class GUI_ACSInsertsSection;
class GUI_ACSNamePane;
class GUI_ACSRoutingButton;
class GUI_ActionButton;
class GUI_FilingButton;
class GUI_GEQAssignPopup;
class GUI_GEQBandsPane;
class GUI_ImagePane;
class GUI_MatrixMixPane;
class GUI_MatrixSourcePopup;
class GUI_MembersOfInterfaces;
class GUI_MeterSource;
class GUI_NumericTextEntry;
class GUI_RotaryPane;
class GUI_StripLEDMeter;
class GUI_StripsPane;
class GUI_TabListPane;
class GUI_TargetStripFader;
class GUI_TextListTable;
class GUI_UserSourcePickOffPopup;
class GUI_UserSourcePopup;
class GUI_ZKLEDs;
class GUIPage_Outputs;

// The page's root: it draws the overlays that mark what the control surface works on over the
// panes, recomputed whenever the target side, the output target or the core control mode
// changes.
class GUI_OutputsRootPane : public GUI_Pane
{
public:
    GUI_OutputsRootPane(GUIPage_Outputs* inPage, Plt_Size inSize);

    struct Overlay
    {
        int32_t image;
        Plt_Point at;
    };
    // Recomputes the overlays and redraws.
    void UpdateOverlays();
    const std::vector<Overlay>& GetOverlays() const { return mOverlays; }
    void Draw(const Plt_Rect& inRect, bool inNow) override;

private:
    std::vector<Overlay> mOverlays;
    std::shared_ptr<GUI_OutputsRootPane*> mSelfLink;
};

class GUIPage_Outputs : public CGUIPage
{
public:
    static constexpr int32_t cBackgroundBitmap = -705;
    static constexpr int32_t cNumberMatrixColumns = 12;
    // The GEQ filing kind and the kind of strip-pane rows the page follows.
    static constexpr int32_t cGEQFilingKind = 3;

    GUIPage_Outputs();
    ~GUIPage_Outputs() override;

    // Which panes the kind of a target shows, and the mix area or graphic EQ with the tabs.
    void ShowPanesForTarget(DM_StripType inTarget);
    void UpdateMixSection();
    void UpdateGEQArea();
    void ApplyMatrixMixSetting();
    // Sends the target step {8, 1 next or 3 previous, add, 0, 0}.
    void StepTarget(bool inNext, bool inAdd);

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
    void OnOutputStripChanged(DM_StripType inStrip) override;
    void OnOutputStripViewChanged(DM_StripType inStrip) override;
    void OnStripSourceChanged(bool inIsMatrix, int32_t inIndex, const DM_ExternalSource&) override;
    void OnMixInputChanged(bool inIsMatrix, int32_t inIndex, int32_t inSource,
                           const int32_t*) override;
    void OnOutputAssignmentsChanged(const DM_OutputAssignments*) override;
    void OnStripRoutingChanged(DM_StripType inStrip, int32_t inSide, uint16_t) override;
    void OnGEQSwitchChanged(int32_t inGEQ) override;
    void OnGEQControlChanged(int32_t inGEQ) override;
    void OnGEQBandChanged(int32_t inGEQ, int32_t inBand) override;
    void OnInputSwitchChanged(int32_t inKind, int32_t inElement) override;
    void OnOutputTargetChanged(DM_StripType inPrevious, DM_StripType inNext) override
    {
        OnTargetChanged(inPrevious, inNext);
    }
    void OnRackSlotChanged(int32_t) override;
    void OnMuteGroupsChanged() override;
    void RefreshStripPanes() override;
    void OnPageCommand(int32_t inCode) override;
    void OnHWEnvironmentChanged(const CME_HWEnvironment* inEnvironment) override;
    void OnStripDisplayFlagChanged() override;
    void ShowTab(int32_t inStep) override;
    void RefreshPanes() override;
    // The page's answers to a bool or continuous control change of a strip and to a change of
    // its target strip.
    void OnBoolControlChanged(DM_StripType inStrip, int32_t inControl, uint8_t inValue);
    void OnIntControlChanged(DM_StripType inStrip, int32_t inControl);
    void OnTargetChanged(DM_StripType inPrevious, DM_StripType inNext);
    void OnInputPanelChanged(bool inReported) override;
    void OnMeterData() override;
    // The blink phases turned.
    void OnSlowBlink(bool inPhase) override;
    void OnFastBlink(bool inPhase) override;

    // Keys.
    bool OnWheel(int32_t inScrollCode, bool inShift, bool inControl) override;

    // What the page is built of, for the hooks and the tests.
    GUI_Pane* GetACSBoolPane(int32_t inControl) const { return mControls.GetBoolPane(inControl); }
    GUI_RotaryPane* GetRotary(int32_t inControl) const { return mControls.GetRotary(inControl); }
    GUI_NumericTextEntry* GetEntry(int32_t inControl) const
    {
        return mControls.GetEntry(inControl);
    }
    GUI_TargetStripFader* GetFader() const { return mInputSectionFader; }
    GUI_StripsPane* GetStripsPane() const { return mStripsPane; }
    GUI_MatrixSourcePopup* GetMatrixSourcePopup(int32_t inSource) const
    {
        return mMatrixSourcePopups.at(static_cast<size_t>(inSource));
    }
    GUI_StripLEDMeter* GetMatrixMeter(int32_t inSource) const
    {
        return mACSMatrixMeter.at(static_cast<size_t>(inSource));
    }
    GUI_OutputsRootPane* GetRoot() const { return mRoot; }
    GUI_ZKLEDs* GetZKLEDs() const { return mZKLEDs; }
    GUI_MembersOfInterfaces* GetMembersModel() const { return mMembersModel.get(); }
    GUI_UserSourcePopup* GetUserSourcePopup() const { return mUserSourcePopup; }
    GUI_UserSourcePickOffPopup* GetUserPickOffPopup() const { return mUserPickOffPopup; }
    // A pane by its member's name ("mDelayPane"); null for another name.
    GUI_Pane* GetNamedPane(const char* inName) const;

private:
    int32_t OnCreate(const Plt_CreateStruct* inCreate) override;
    // Construction (GUIPage_Outputs.cpp).
    void BuildHeader();
    void BuildPanAndDirectOut();
    void BuildFaderSection();
    void BuildDelayAndLimiter(GUI_Pane* inFaderSection);
    void BuildMixArea();
    void BuildMatrixColumn(int32_t inColumn);
    void BuildMatrixMixPane();
    void BuildMembersPanel();
    void BuildGEQArea();

    // Following the console (GUIPage_OutputsHooks.cpp).
    DM_StripType GetTarget() const;
    bool IsTarget(DM_StripType inStrip) const;
    void RebindToTarget(DM_StripType inTarget);
    void PlacePanControls(DM_StripType inTarget);
    void RebuildMembers();
    // The change of an on/off control of a strip can change which strips feed the target.
    bool ChangesMembers(DM_StripType inStrip, int32_t inControl) const;
    void RefreshSoftwareInserts();
    void InvalidateMatrixSourcePopups();
    void RefreshMatrixSendButtons();
    void OnTabSetting();
    void OnMatrixMixSetting();
    void OnZKLEDSetting();
    // The matrix mix pane's visibility, reported to the console.
    void ReportMatrixMixShown(bool inShown);

    GUI_ACSControls mControls{this, 1};
    GUI_OutputsRootPane* mRoot = nullptr;

    GUI_ActionButton* mPreviousStripButton = nullptr;
    GUI_ActionButton* mNextStripButton = nullptr;
    GUI_ACSRoutingButton* mPatchbayOutputButton = nullptr;
    GUI_ACSNamePane* mACSStripNamePane = nullptr;

    GUI_Pane* mPanPane = nullptr;
    std::array<GUI_ImagePane*, 3> mPanLabels{};
    GUI_Pane* mDirectOutPane = nullptr;
    GUI_ImagePane* mFaderSectionLabel = nullptr;
    GUI_ImagePane* mFaderScale = nullptr;
    GUI_ImagePane* mSoloStrip = nullptr;
    GUI_ImagePane* mMuteStrip = nullptr;
    GUI_ImagePane* mWideMeterScale = nullptr;
    GUI_ImagePane* mNarrowMeterScale = nullptr;
    GUI_TargetStripFader* mInputSectionFader = nullptr;
    GUI_StripLEDMeter* mInputSectionLeftMeter = nullptr;
    GUI_StripLEDMeter* mInputSectionRightMeter = nullptr;
    std::unique_ptr<GUI_MeterSource> mInputSectionLeftMeter_IF;
    std::unique_ptr<GUI_MeterSource> mInputSectionRightMeter_IF;
    GUI_Pane* mDelayPane = nullptr;
    GUI_Pane* mZKLimiterPane = nullptr;
    GUI_ImagePane* mGroupBusLabel = nullptr;
    GUI_Pane* mBusAssignPane = nullptr;
    GUI_ACSInsertsSection* mInsertsSectionPane = nullptr;

    GUI_ImagePane* mEditorAreaPane = nullptr;
    GUI_Pane* mMixAreaPane = nullptr;
    GUI_Pane* mMatrixPanRowPane = nullptr;
    GUI_ActionButton* mMixMenuButton = nullptr;
    GUI_ImagePane* mMatrixLabelStrip = nullptr;
    GUI_ImagePane* mZKLockoutPane = nullptr;
    GUI_ZKLEDs* mZKLEDs = nullptr;
    GUI_MatrixMixPane* mMatrixMixPane = nullptr;
    GUI_ActionButton* mMatrixMixButton = nullptr;
    GUI_UserSourcePopup* mUserSourcePopup = nullptr;
    GUI_UserSourcePickOffPopup* mUserPickOffPopup = nullptr;
    std::array<GUI_StripLEDMeter*, cNumberMatrixColumns> mACSMatrixMeter{};
    std::array<std::unique_ptr<GUI_MeterSource>, cNumberMatrixColumns> mACSMatrixMeter_IF;
    std::vector<GUI_MatrixSourcePopup*> mMatrixSourcePopups;

    GUI_ImagePane* mMembersPanel = nullptr;
    std::unique_ptr<GUI_MembersOfInterfaces> mMembersModel;
    GUI_TextListTable* mMembersOfList = nullptr;
    GUI_ActionButton* mFaderMixButton = nullptr;
    GUI_ImagePane* mFaderMixLabel = nullptr;

    GUI_ImagePane* mTabBackground = nullptr;
    GUI_ImagePane* mGEQAreaPane = nullptr;
    GUI_ImagePane* mGEQTitle = nullptr;
    GUI_ActionButton* mGEQSelectButton = nullptr;
    GUI_GEQAssignPopup* mGEQSelectPopup = nullptr;
    GUI_ActionButton* mGEQInButton = nullptr;
    GUI_NumericTextEntry* mGEQMasterEntry = nullptr;
    GUI_RotaryPane* mGEQMasterRotary = nullptr;
    GUI_GEQBandsPane* mGEQFaders = nullptr;
    GUI_Pane* mPanelIndicatorsPane = nullptr;
    GUI_FilingButton* mFilingButton = nullptr;
    GUI_TabListPane* mMixTabs = nullptr;
    int32_t mCurrentTab = 0;

    GUI_StripsPane* mStripsPane = nullptr;

    std::unique_ptr<GUI_SettingCallback> mTabObserver;
    std::unique_ptr<GUI_SettingCallback> mZKLEDObserver;
    std::unique_ptr<GUI_SettingCallback> mMatrixMixObserver;
    // The console's behaviours reach the page through this, which goes with the page.
    std::shared_ptr<GUIPage_Outputs*> mSelfLink;
};
