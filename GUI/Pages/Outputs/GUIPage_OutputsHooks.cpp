// The Outputs page following the console: which panes the target's kind shows, the mix area or
// the graphic EQ, the rebinding at a target change, and the control, name, source, insert,
// graphic-EQ and option changes its hooks hear, passed on to the panes that show them; the keys
// and the tab steps.
#include "GUI/Client/GUI_MembersOfInterfaces.h"
#include "GUI/Client/GUI_NumericTextEntry.h"
#include "GUI/Client/GUI_RotaryPane.h"
#include "GUI/Pages/Filing/GUI_FilingButton.h"
#include "GUI/Pages/Outputs/GUIPage_Outputs.h"
#include "GUI/Pages/Outputs/GUI_OutputsPanes.h"
#include "GUI/Settings/GUI_Mixcore.h"
#include "GUI/Strips/ACS/GUI_ACSInsertsSection.h"
#include "GUI/Strips/GUI_ACSPanes.h"
#include "GUI/Strips/GUI_GEQPanes.h"
#include "GUI/Strips/GUI_MeterSource.h"
#include "GUI/Strips/GUI_RoutingPopup.h"
#include "GUI/Strips/GUI_StripActions.h"
#include "GUI/Strips/GUI_StripFader.h"
#include "GUI/Strips/GUI_StripMeter.h"
#include "GUI/Strips/GUI_StripsPane.h"
#include "GUI/Strips/GUI_ZKLEDs.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Menus/GUI_PopupMenu.h"
#include "GUI/Toolkit/Menus/GUI_TabListPane.h"
#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "GUI/Toolkit/Panes/GUI_ImagePane.h"
#include "GUI/Toolkit/Tables/GUI_TextListTable.h"
#include "GUI/Toolkit/Text/GUI_TextEditHost.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Engine/CME_ConfigDescriptor.h"
#include "Mixcore/Public/Engine/CME_HWEnvironment.h"
#include "Mixcore/Public/Strips/DM_MasterStrips.h"

namespace
{
// StepTarget sends these as the first two numbers of its command, followed by 1 or 0 for adding:
// {8, 1, 0} steps to the next strip, and {8, 3, 1} steps to the previous one and adds it.
constexpr int32_t cOutputsStepDomain = 8;
constexpr int32_t cOutputsNextStrip = 1;
constexpr int32_t cOutputsPreviousStrip = 3;
// The feature row of the personal-monitor lockout panel.
constexpr int32_t cZKLockoutFeature = 10;
// The first matrix meter that the matrix mix pane covers.
constexpr int32_t cFirstCoveredMeter = 8;
// Distance from an aux send's level control to its on switch, which holds because both runs are
// numbered in the same aux order. Subtracting it from a switch code gives the level code:
// FirstAuxOn + 2 becomes FirstAuxLevel + 2.
constexpr int32_t cAuxLevelOffset =
    int32_t(eBoolControlType_FirstAuxOn) - int32_t(eExtIntControlType_FirstAuxLevel);
// The console option codes the page hears.
constexpr int32_t cOutputsOptionMuteGroupLockout = 0;
constexpr int32_t cOutputsOptionSelectButtonMode = 6;
constexpr int32_t cOutputsOptionInputPanel = 15;
constexpr int32_t cOutputsOptionDelayUnits = 24;
constexpr int32_t cOutputsOptionMainBusAssign = 39;
constexpr int32_t cOutputsOptionMainCMBusAssign = 40;
constexpr int32_t cOutputsOptionAuxPairLinked = 57;
constexpr int32_t cOutputsOptionSafeSwitchMode = 67;
constexpr int32_t cOutputsOptionSnapshotMoreOptions = 135;

// A range test, so it relies on the order of EStripType: whatever is numbered from Output_Aux
// through Output_LCR counts as a bus. Code that also wants VCA targets has to test for them
// separately.
bool IsOutputBus(EStripType inKind)
{
    return inKind >= eStripType_Output_Aux && inKind <= eStripType_Output_LCR;
}

// The two kinds whose targets have the mix area with its tabs; the other output buses get the
// graphic EQ alone.
bool IsMatrixOrZK(EStripType inKind)
{
    return inKind == eStripType_Output_Matrix || inKind == eStripType_Output_ZK;
}

void Show(GUI_Pane* inPane, bool inShown, const char* inName)
{
    GUI_ACSShow(inPane, inShown, inName);
}

// The graphic EQ assigned to a strip's left side; 0 for none or another strip.
int32_t LeftGEQNumber(DM_SharedConsole& inConsole, DM_StripType inStrip)
{
    // The kind is tested before the strip is looked up, so a VCA or an empty target yields 0 at
    // once. A strip that is missing or is not an audio master also yields 0, and callers can read
    // 0 as "no graphic EQ" whatever the cause.
    if (!IsOutputBus(inStrip.GetType()))
        return 0;
    auto* strip = dynamic_cast<DM_AudioMasterStrip*>(inConsole.GetStrip(inStrip));
    return strip != nullptr ? strip->m31BandEQsAssigned.GetValue().GetLeftSideEQNum() : 0;
}
} // namespace

// ---- State ----

DM_StripType GUIPage_Outputs::GetTarget() const
{
    // The target is read from the console at each call and never kept in the page. Without a
    // console the result is a default DM_StripType, so callers need no console check of their own
    // before asking for the kind.
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    return console != nullptr ? console->GetLastTarget(1) : DM_StripType();
}

// The none test comes first so that an empty strip in a notification cannot match an empty target.
bool GUIPage_Outputs::IsTarget(DM_StripType inStrip) const
{
    return !inStrip.IsNone() && inStrip == GetTarget();
}

// ---- Visibility ----

void GUIPage_Outputs::ShowPanesForTarget(DM_StripType inTarget)
{
    // Works in layers: panes that need some target, panes that need an output bus, then panes for
    // single kinds. It only sets visibility; binding the controls and meters to the strip is left
    // to OnTargetChanged, which calls this first.
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    const EStripType t = inTarget.GetType();
    const bool bus = IsOutputBus(t);
    const bool any = t != eStripType_None;
    // Solo is offered for every kind of target except the LCR mains.
    const bool soloable = any && t != eStripType_Output_LCR;
    DM_Strip* strip = console != nullptr ? GUI_FindStrip(*console, inTarget) : nullptr;
    // Stereo counts only for an output bus whose strip is found; a missing strip is laid out as
    // mono.
    const bool stereo = bus && strip != nullptr && strip->mIsStereo.GetValue();
    const bool group = t == eStripType_Output_Group;
    const bool zk = t == eStripType_Output_ZK;

    for (GUI_Pane* pane :
         {static_cast<GUI_Pane*>(mPreviousStripButton), static_cast<GUI_Pane*>(mNextStripButton),
          mControls.GetBoolPane(eBoolControlType_Mute), static_cast<GUI_Pane*>(mMuteStrip)})
        Show(pane, any, "any-target pane");
    Show(mControls.GetBoolPane(eBoolControlType_Solo), soloable, "mACSBoolPanes[5]");
    Show(mSoloStrip, soloable, "mSoloStrip");
    // Both meter scales and both meters are turned on here for any bus. RebindToTarget later picks
    // the one scale that fits, so it has to run after this method and not before it.
    for (GUI_Pane* pane :
         {mControls.GetBoolPane(eBoolControlType_PhaseInvert),
          static_cast<GUI_Pane*>(mPatchbayOutputButton),
          static_cast<GUI_Pane*>(mInputSectionLeftMeter),
          static_cast<GUI_Pane*>(mInputSectionRightMeter),
          static_cast<GUI_Pane*>(mFaderSectionLabel), static_cast<GUI_Pane*>(mInsertsSectionPane),
          mDirectOutPane, static_cast<GUI_Pane*>(mWideMeterScale),
          static_cast<GUI_Pane*>(mNarrowMeterScale)})
        Show(pane, bus, "output-bus pane");
    for (GUI_Pane* pane :
         {static_cast<GUI_Pane*>(mInputSectionFader), static_cast<GUI_Pane*>(mFaderScale),
          static_cast<GUI_Pane*>(mControls.GetEntry(eExtIntControlType_Fader))})
        Show(pane, any, "fader pane");
    // Group and ZK targets have the pan pane instead of the delay pane. A ZK target additionally
    // gets the limiter pane further down.
    Show(mDelayPane, bus && !group && !zk, "mDelayPane");
    Show(mPanPane, group || zk, "mPanPane");
    // The three labels share the pan pane, and exactly one is shown: the second for a stereo
    // group, the third for a mono group, the first for ZK. Other kinds leave the labels as they
    // were, since the pan pane itself is hidden for them.
    if (group)
    {
        Show(mPanLabels[0], false, "mPanLabels[0]");
        Show(mPanLabels[1], stereo, "mPanLabels[1]");
        Show(mPanLabels[2], !stereo, "mPanLabels[2]");
    }
    else if (zk)
    {
        Show(mPanLabels[0], true, "mPanLabels[0]");
        Show(mPanLabels[1], false, "mPanLabels[1]");
        Show(mPanLabels[2], false, "mPanLabels[2]");
    }
    // The width entry and rotary exist for stereo groups only. PlacePanControls tests the same
    // condition to move the pan controls beside them, so the two tests must stay in step.
    Show(mControls.GetEntry(eExtIntControlType_MainPanWidth), stereo && group,
         "mNumericTextEntryPanes[eExtIntControlType_MainPanWidth]");
    Show(mControls.GetRotary(eExtIntControlType_MainPanWidth), stereo && group,
         "mACSRotaryPanes[eExtIntControlType_MainPanWidth]");
    Show(mGroupBusLabel, group, "mGroupBusLabel");
    Show(mBusAssignPane, group, "mBusAssignPane");
    Show(mZKLimiterPane, zk, "mZKLimiterPane");
    // This takes the target from the console and not from inTarget, so the console must already
    // hold the new target when ShowPanesForTarget is called.
    UpdateMixSection();
    // Matrix and ZK targets have no members panel; their sources are the twelve columns of the mix
    // area.
    const bool members =
        t == eStripType_Output_LCR || t == eStripType_Output_Aux || group || t == eStripType_VCA;
    Show(mMembersPanel, members, "mMembersPanel");
    const bool faderMix = GUI_FaderMixModeOf(t) != cGUI_FaderMixNone;
    Show(mFaderMixButton, faderMix, "mFaderMixButton");
    Show(mFaderMixLabel, faderMix, "mFaderMixLabel");
}

void GUIPage_Outputs::UpdateMixSection()
{
    // The tab is copied here so that OnTabSetting can tell a real change from a repeated one.
    // Without settings the last copy stays in force, which is tab 0 at the start.
    if (gGUIMixcore != nullptr)
        mCurrentTab = gGUIMixcore->mGraphicEQOrMixerTab.Get();
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    const DM_StripType target = GetTarget();
    const EStripType t = target.GetType();
    // Without a mix area there is nothing to choose between, so the tab setting is ignored: a bus
    // shows its graphic EQ over the plain tab background, while a VCA or an empty target hides
    // both.
    if (!IsMatrixOrZK(t))
    {
        Show(mGEQAreaPane, IsOutputBus(t), "mGEQAreaPane");
        Show(mEditorAreaPane, false, "mEditorAreaPane");
        Show(mMatrixPanRowPane, false, "mMatrixPanRowPane");
        Show(mMixTabs, false, "mMixTabs");
        Show(mTabBackground, IsOutputBus(t), "mTabBackground");
    }
    else
    {
        const bool zk = t == eStripType_Output_ZK;
        // Tab 0 is the mix area and tab 1 the graphic EQ. Exactly one of the two is shown for
        // these values, and the setting is shared by matrix and ZK targets.
        Show(mGEQAreaPane, mCurrentTab == 1, "mGEQAreaPane");
        Show(mEditorAreaPane, mCurrentTab == 0, "mEditorAreaPane");
        // A ZK mix always has pans for its sources, but a matrix has them only while it is linked
        // with its neighbour. Halving the index gives the pair: matrices 4 and 5 both ask for pair
        // 2.
        const bool panRow = zk || (console != nullptr &&
                                   DM_MatrixPairLinked(*console, target.GetIndex() / 2).GetValue());
        Show(mMatrixPanRowPane, panRow, "mMatrixPanRowPane");
        Show(mMixTabs, true, "mMixTabs");
        // The first tab carries a different image for each kind, so it is set again on each pass
        // and not just when the page is built.
        if (mMixTabs != nullptr)
            mMixTabs->SetTabBitmap(0, zk ? -855 : -704);
        Show(mTabBackground, false, "mTabBackground");
        if (zk && mZKLEDs != nullptr)
            mZKLEDs->SetMixIndex(target.GetIndex());
        Show(mMatrixLabelStrip, !zk, "mMatrixLabelStrip");
    }
    // Evaluated for every kind of target, outside the branches above, so that the lockout panel
    // also disappears when the target moves away from a ZK mix. It needs both a ZK target and
    // hardware that reports the feature.
    const bool lockout =
        console != nullptr &&
        console->mCurrentHWEnvironment.GetValue().FeatureIsSupported(cZKLockoutFeature);
    Show(mZKLockoutPane, lockout && t == eStripType_Output_ZK, "mZKLockoutPane");
}

void GUIPage_Outputs::UpdateGEQArea()
{
    if (mGEQAreaPane == nullptr)
        return;
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    const DM_StripType target = GetTarget();
    // Stays at its default unless the target is a bus with a graphic EQ assigned. The filing
    // button is given this value in every case, so it does not keep pointing at the strip of an
    // earlier target.
    DM_StripType filingTarget;
    if (console != nullptr && IsOutputBus(target.GetType()))
    {
        const int32_t number = LeftGEQNumber(*console, target);
        // 0 means that no graphic EQ is assigned, and 1 to cMaxNumberGEQs name one; anything else
        // is reported as a broken assignment.
        if (number < 0 || number > CME_HWEnvironment::cMaxNumberGEQs)
            Cmn_Assert::FailedVerify(
                "leftEQNum >= 0 && leftEQNum <= CME_HWEnvironment::cMaxNumberGEQs", __FILE__,
                __LINE__);
        const bool found = number != 0;
        // These panes make sense only with an EQ to act on. The select button is not among them,
        // so its visibility does not depend on an assignment. For a target that is not a bus they
        // are left alone, because UpdateMixSection hides the whole area.
        for (GUI_Pane* pane :
             {static_cast<GUI_Pane*>(mGEQInButton), static_cast<GUI_Pane*>(mGEQFaders),
              mPanelIndicatorsPane, static_cast<GUI_Pane*>(mFilingButton),
              static_cast<GUI_Pane*>(mGEQMasterEntry), static_cast<GUI_Pane*>(mGEQMasterRotary),
              static_cast<GUI_Pane*>(mGEQTitle)})
            if (pane != nullptr)
                pane->SetVisible(found, false);
        if (found)
            filingTarget = target;
    }
    if (mFilingButton != nullptr)
        mFilingButton->SetTarget(cGEQFilingKind, filingTarget.mValue);
    mGEQAreaPane->Invalidate(false, true);
}

// Applies the stored flag to the pane and to the meters beneath it. The button is redrawn as well,
// because the flag can change without a click on it.
void GUIPage_Outputs::ApplyMatrixMixSetting()
{
    const bool shown = gGUIMixcore != nullptr && gGUIMixcore->mOutputPageFlag.Get();
    Show(mMatrixMixPane, shown, "mMatrixMixPane");
    GUI_ACSInvalidate(mMatrixMixButton, "mMatrixMixButton");
    // Only columns 8 to 11 lie under the matrix mix pane, so meters 0 to 7 are not touched.
    for (int32_t column = cFirstCoveredMeter; column < cNumberMatrixColumns; ++column)
    {
        GUI_StripLEDMeter* meter = mACSMatrixMeter[column];
        if (meter == nullptr)
            continue;
        // A meter that comes back shows only when its source has something to show.
        meter->SetSource(mACSMatrixMeter_IF[column].get());
        // Done after SetSource, so that the covered meter ends up hidden whatever setting its
        // source did to its visibility.
        if (shown)
            meter->SetVisible(false, true);
    }
}

void GUIPage_Outputs::OnTabSetting()
{
    // Compares with the tab last laid out, so a notification that brings no new value does not lay
    // the page out again. UpdateMixSection then stores the new tab.
    if (gGUIMixcore != nullptr && gGUIMixcore->mGraphicEQOrMixerTab.Get() != mCurrentTab)
        UpdateMixSection();
}

void GUIPage_Outputs::OnMatrixMixSetting()
{
    const bool shown = gGUIMixcore != nullptr && gGUIMixcore->mOutputPageFlag.Get();
    // The pane's own visibility serves as the record of what was last applied, so a repeated
    // notification does nothing.
    if (mMatrixMixPane != nullptr && mMatrixMixPane->IsVisible(false) != shown)
        ApplyMatrixMixSetting();
}

void GUIPage_Outputs::OnZKLEDSetting()
{
    GUI_ACSRefresh(mZKLEDs);
}

void GUIPage_Outputs::OnInputPanelChanged(bool inReported)
{
    if (mMatrixMixPane != nullptr)
        mMatrixMixPane->OnReportChanged(inReported);
}

// ---- Target changes ----

void GUIPage_Outputs::PlacePanControls(DM_StripType inTarget)
{
    // Only a stereo group shows width controls next to the pan controls, so only there do the pan
    // controls move left. Entry and rotary shift by the same 24 units, from x 25 to 1 and from 27
    // to 3, and keep their alignment.
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    DM_Strip* strip = console != nullptr ? GUI_FindStrip(*console, inTarget) : nullptr;
    const bool stereoGroup = inTarget.GetType() == eStripType_Output_Group && strip != nullptr &&
                             strip->mIsStereo.GetValue();
    GUI_NumericTextEntry* entry = mControls.GetEntry(eExtIntControlType_MainPanBalance);
    GUI_RotaryPane* rotary = mControls.GetRotary(eExtIntControlType_MainPanBalance);
    if (entry == nullptr)
        Cmn_Assert::FailedVerify("mNumericTextEntryPanes[eExtIntControlType_MainPanBalance]",
                                 __FILE__, __LINE__);
    else
        entry->SetPosition(stereoGroup ? Plt_Point{1, 44} : Plt_Point{25, 44}, true);
    if (rotary == nullptr)
        Cmn_Assert::FailedVerify("mACSRotaryPanes[eExtIntControlType_MainPanBalance]", __FILE__,
                                 __LINE__);
    else
        rotary->GUI_Pane::SetPosition(stereoGroup ? Plt_Point{3, 25} : Plt_Point{27, 25}, true);
}

// Each meter goes through the same three steps: bind the source to the strip and side or column,
// hand the source to the meter, then refresh. The refresh must come last because the visibility
// read afterwards depends on it.
void GUIPage_Outputs::RebindToTarget(DM_StripType inTarget)
{
    mInputSectionLeftMeter_IF->Bind(inTarget, 0);
    mInputSectionLeftMeter->SetSource(mInputSectionLeftMeter_IF.get());
    mInputSectionLeftMeter->Refresh(false);
    if (mInputSectionLeftMeter->IsVisible(false))
    {
        mInputSectionRightMeter_IF->Bind(inTarget, 1);
        mInputSectionRightMeter->SetSource(mInputSectionRightMeter_IF.get());
        mInputSectionRightMeter->Refresh(false);
        // The right meter's visibility decides the scale: with both meters showing it is the wide
        // one, with the left meter alone the narrow one. This undoes the state left by
        // ShowPanesForTarget, where both scales are on.
        const bool right = mInputSectionRightMeter->IsVisible(false);
        Show(mWideMeterScale, right, "mWideMeterScale");
        Show(mNarrowMeterScale, !right, "mNarrowMeterScale");
    }
    // Refreshing may bring back meters that lie under the matrix mix pane, so while that pane is
    // shown columns 8 to 11 are hidden again in the loop.
    const bool covered = gGUIMixcore != nullptr && gGUIMixcore->mOutputPageFlag.Get();
    for (int32_t column = 0; column < cNumberMatrixColumns; ++column)
    {
        mACSMatrixMeter_IF[column]->Bind(inTarget, column);
        mACSMatrixMeter[column]->SetSource(mACSMatrixMeter_IF[column].get());
        mACSMatrixMeter[column]->Refresh(false);
        if (covered && column >= cFirstCoveredMeter)
            mACSMatrixMeter[column]->SetVisible(false, true);
    }
}

// The full rebinding of the page to a strip. It is also called with the same strip twice, by
// OnConsoleRefresh and RefreshPanes, to refresh everything; it must therefore not return early
// when the two are equal.
void GUIPage_Outputs::OnTargetChanged(DM_StripType inPrevious, DM_StripType inNext)
{
    // An open menu or text edit belongs to the old target. Both are ended before anything is
    // rebound, so that neither carries over to the new strip.
    GUI_PopupMenu::CloseOpenMenu();
    if (GUI_TextEditHost* editor = FindTextEditor(); editor != nullptr && editor->IsShowing())
        editor->EndEdit();
    ShowPanesForTarget(inNext);
    InvalidateMatrixSourcePopups();
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    DM_Strip* strip = console != nullptr ? GUI_FindStrip(*console, inNext) : nullptr;
    GUI_ACSRefresh(mACSStripNamePane);
    GUI_ACSInvalidate(mPatchbayOutputButton, "mPatchbayOutputButton");
    GUI_ACSInvalidate(mDirectOutPane, "mDirectOutPane");
    // An empty target has no levels to show, so the meters are rebound only for a bus or a VCA.
    // This follows ShowPanesForTarget because it refines the visibility set there.
    if (IsOutputBus(inNext.GetType()) || inNext.GetType() == eStripType_VCA)
        RebindToTarget(inNext);
    // The strip is null when there is no console or the target is not found, and the controls are
    // then bound to nothing. The refreshes below must come after this, or they would show the old
    // strip's values.
    mControls.Rebind(strip);
    mInsertsSectionPane->RefreshPositions();
    mControls.RefreshAllBoolControls();
    mInsertsSectionPane->RefreshHardware();
    mInsertsSectionPane->RefreshPlugIns();
    GUI_ACSInvalidate(mInputSectionFader, "mInputSectionFader");
    GUI_ACSInvalidate(mMatrixMixPane, "mMatrixMixPane");
    GUI_ACSRefresh(mUserSourcePopup);
    GUI_ACSRefresh(mUserPickOffPopup);
    if (mStripsPane == nullptr)
        Cmn_Assert::FailedVerify("mStripsPane", __FILE__, __LINE__);
    else
    {
        // Both rows are redrawn: the previous strip has to lose its target marking and the next
        // one has to gain it.
        mStripsPane->RefreshStrip(inPrevious);
        mStripsPane->RefreshStrip(inNext);
    }
    PlacePanControls(inNext);
    UpdateGEQArea();
    RebuildMembers();
    if (console == nullptr)
        return;
    // If a strip of the same kind is spilled onto the faders, the spill follows the target. With
    // aux 3 spilled, moving the target to aux 5 requests aux 5, while moving it to a group leaves
    // aux 3 there. An empty spill is never started from here, and an equal one is not requested
    // again.
    DM_Property<DM_StripType>& spill = DM_SpillTarget(*console);
    const DM_StripType onFaders = spill.GetValue();
    if (!onFaders.IsNone() && onFaders.GetType() == inNext.GetType() && onFaders != inNext)
        spill.RequestValue(inNext);
}

void GUIPage_Outputs::RebuildMembers()
{
    if (mMembersOfList == nullptr)
    {
        Cmn_Assert::FailedVerify("mMembersOfList", __FILE__, __LINE__);
        return;
    }
    // The row count is brought into line with the model before the redraw, so the list is not
    // painted with the number of rows of the former target.
    mMembersOfList->SyncRowCount();
    mMembersOfList->Invalidate(false, true);
    GUI_ACSInvalidate(mMembersPanel, "mMembersPanel");
}

void GUIPage_Outputs::InvalidateMatrixSourcePopups()
{
    for (GUI_MatrixSourcePopup* popup : mMatrixSourcePopups)
        GUI_ACSRefresh(popup);
}

void GUIPage_Outputs::RefreshSoftwareInserts()
{
    mInsertsSectionPane->RefreshPlugIns();
}

void GUIPage_Outputs::OnConsoleRefresh()
{
    // Passing the target as both previous and next runs the whole rebinding without a change of
    // target.
    const DM_StripType target = GetTarget();
    OnOutputTargetChanged(target, target);
    if (mStripsPane != nullptr)
        mStripsPane->RefreshAll();
}

void GUIPage_Outputs::RefreshPanes()
{
    const DM_StripType target = GetTarget();
    OnOutputTargetChanged(target, target);
    InvalidateMatrixSourcePopups();
    CGUIPage::RefreshPanes();
    RebuildMembers();
    RefreshStripPanes();
    OnMuteGroupsChanged();
}

void GUIPage_Outputs::RefreshStripPanes()
{
    if (mStripsPane != nullptr)
        mStripsPane->RefreshAll();
}

// ---- Control changes ----

bool GUIPage_Outputs::ChangesMembers(DM_StripType, int32_t inControl) const
{
    // The strip is not looked at, because any strip may feed the target; only the control and the
    // target decide. A VCA target always gives false here, and its list is rebuilt from
    // OnOutputStripChanged instead.
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    const DM_StripType target = GetTarget();
    const EStripType k = target.GetType();
    const int32_t n = target.GetIndex();
    if (console == nullptr || !IsOutputBus(k))
        return false;
    const int32_t q = inControl;
    if (q >= eBoolControlType_FirstAuxOn && q <= eBoolControlType_LastAuxOn)
    {
        // Neighbouring sends count too, which covers the other half of a stereo pair whether the
        // target is its first or second bus. Target aux index 4 reacts to sends 3, 4 and 5. With
        // variable groups, sends from 16 up feed groups, so group index 2 reacts to sends 17, 18
        // and 19.
        const int32_t a = q - eBoolControlType_FirstAuxOn;
        const bool variableGroups =
            console->GetBusConfigMode() == eBusConfigMode_24AuxSends_VariableGroups;
        return (k == eStripType_Output_Aux && a < 16 && n - 1 <= a && a <= n + 1) ||
               (k == eStripType_Output_Group && variableGroups && a >= 16 && n - 1 <= a - 16 &&
                a - 16 <= n + 1);
    }
    if (q >= eBoolControlType_FirstGroupBus && q <= eBoolControlType_LastGroupBus)
        return k == eStripType_Output_Group && q - eBoolControlType_FirstGroupBus == n;
    // Within the LCR kind, index 0 and 1 are fed by the left-right bus switch and index 2 by the
    // mono bus switch.
    if (q == eBoolControlType_LRBus)
        return k == eStripType_Output_LCR && (n == 0 || n == 1);
    if (q == eBoolControlType_CMonoBus)
        return k == eStripType_Output_LCR && n == 2;
    return false;
}

void GUIPage_Outputs::OnBoolControlChanged(DM_StripType inStrip, int32_t inControl, uint8_t)
{
    if (mStripsPane == nullptr)
        Cmn_Assert::FailedVerify("mStripsPane", __FILE__, __LINE__);
    else
        mStripsPane->OnStripBoolControlChanged(inStrip, inControl);
    // The overview has already been told, as it may show controls outside this range. The section
    // controls are indexed by the code, so anything beyond their count stops here.
    if (inControl < 0 || inControl >= GUI_ACSControls::cNumberBoolControls)
        return;
    const int32_t q = inControl;
    if (IsTarget(inStrip))
    {
        if (q >= eBoolControlType_FirstAuxOn && q <= eBoolControlType_LastAuxOn)
        {
            // An aux switch also affects how its level is shown, so both are refreshed. The pair's
            // pan is refreshed only for the even send: send 6 refreshes pair pan 3, and send 7
            // none.
            mControls.RefreshIntControl(q - cAuxLevelOffset);
            GUI_ACSRefresh(mControls.GetBoolPane(q));
            const int32_t aux = q - eBoolControlType_FirstAuxOn;
            if (aux % 2 == 0)
                mControls.RefreshIntControl(eExtIntControlType_FirstAuxPairPan + aux / 2);
        }
        else if (q >= eBoolControlType_FirstMatrixOn && q <= eBoolControlType_LastMatrixOn)
            GUI_ACSInvalidate(mMixAreaPane, "mMixAreaPane");
        else
            mControls.RefreshBoolControl(q);
    }
    // Outside the target test on purpose, since a strip other than the target can join or leave
    // the target's members.
    if (ChangesMembers(inStrip, q))
        RebuildMembers();
}

void GUIPage_Outputs::OnIntControlChanged(DM_StripType inStrip, int32_t inControl)
{
    if (mStripsPane == nullptr)
        Cmn_Assert::FailedVerify("mStripsPane", __FILE__, __LINE__);
    else
        mStripsPane->OnStripIntControlChanged(inStrip, inControl);
    if (!IsTarget(inStrip) || inControl < 0 || inControl >= GUI_ACSControls::cNumberIntControls)
        return;
    // The fader is a pane of its own and not one of the rotaries and entries in mControls, so it
    // needs its own redraw besides the general refresh.
    if (inControl == eExtIntControlType_Fader)
        GUI_ACSInvalidate(mInputSectionFader, "mInputSectionFader");
    mControls.RefreshIntControl(inControl);
    if (inControl == eExtIntControlType_HWInsertPosition)
        mInsertsSectionPane->RefreshPositions();
}

void GUIPage_Outputs::OnStripInsertChanged(DM_StripType inStrip, const int32_t*)
{
    if (IsTarget(inStrip))
        RefreshSoftwareInserts();
}

void GUIPage_Outputs::OnRackSlotChanged(int32_t)
{
    RefreshSoftwareInserts();
}

void GUIPage_Outputs::OnStripNameChanged(DM_StripType inStrip)
{
    if (IsTarget(inStrip))
    {
        if (mACSStripNamePane == nullptr)
            Cmn_Assert::FailedVerify("mACSStripNamePane", __FILE__, __LINE__);
        GUI_ACSRefresh(mACSStripNamePane);
    }
    // Any renamed strip may be listed as a member, so the list is rebuilt even when the name is
    // not the target's.
    RebuildMembers();
    const EStripType source = inStrip.GetType();
    // Auxes, groups and mains can be sources of a matrix or ZK mix, so their names may appear in
    // the mix area and its source popups.
    if (IsMatrixOrZK(GetTarget().GetType()) &&
        (source == eStripType_Output_Aux || source == eStripType_Output_Group ||
         source == eStripType_Output_LCR))
    {
        GUI_ACSInvalidate(mMixAreaPane, "mMixAreaPane");
        InvalidateMatrixSourcePopups();
    }
}

void GUIPage_Outputs::OnOutputStripChanged(DM_StripType)
{
    if (GetTarget().GetType() == eStripType_VCA)
        RebuildMembers();
}

void GUIPage_Outputs::OnOutputStripViewChanged(DM_StripType inStrip)
{
    if (IsTarget(inStrip))
        UpdateGEQArea();
}

void GUIPage_Outputs::OnStripSourceChanged(bool, int32_t, const DM_ExternalSource&)
{
    GUI_ACSInvalidate(mMatrixMixPane, "mMatrixMixPane");
    GUI_ACSRefresh(mUserSourcePopup);
    GUI_ACSRefresh(mUserPickOffPopup);
    InvalidateMatrixSourcePopups();
}

void GUIPage_Outputs::OnMixInputChanged(bool, int32_t, int32_t inSource, const int32_t*)
{
    // The source number indexes the popup vector directly, so it must lie in 0 to 11. Only that
    // column's popup is refreshed, without checking which mix the change belongs to.
    if (inSource < 0 || inSource >= cNumberMatrixColumns)
    {
        Cmn_Assert::FailedVerify(
            "inSrcIndex >= eMatrixSendType_FirstChoice && inSrcIndex <= eMatrixSendType_LastChoice",
            __FILE__, __LINE__);
        return;
    }
    GUI_ACSRefresh(mMatrixSourcePopups[static_cast<size_t>(inSource)]);
}

void GUIPage_Outputs::OnOutputAssignmentsChanged(const DM_OutputAssignments*)
{
    GUI_ACSInvalidate(mDirectOutPane, "mDirectOutPane");
    GUI_ACSInvalidate(mPatchbayOutputButton, "mPatchbayOutputButton");
}

void GUIPage_Outputs::OnStripRoutingChanged(DM_StripType, int32_t, uint16_t)
{
    mInsertsSectionPane->RefreshHardware();
}

// ---- Graphic EQ ----

void GUIPage_Outputs::OnGEQSwitchChanged(int32_t inGEQ)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    // Number 0 is refused explicitly because LeftGEQNumber also returns 0 when nothing is
    // assigned; otherwise a message for EQ 0 would match a target without an EQ. The same guard
    // opens the two handlers below.
    if (console == nullptr || inGEQ == 0 || LeftGEQNumber(*console, GetTarget()) != inGEQ)
        return;
    GUI_ACSRefresh(mGEQInButton);
    GUI_ACSRefresh(mGEQMasterEntry);
    GUI_ACSRefresh(mGEQMasterRotary);
    GUI_ACSInvalidate(mGEQFaders, "mGEQFaders");
}

void GUIPage_Outputs::OnGEQControlChanged(int32_t inGEQ)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr || inGEQ == 0 || LeftGEQNumber(*console, GetTarget()) != inGEQ)
        return;
    // A master control change leaves the switch and the bands as they are, so only the master
    // entry and rotary are refreshed.
    GUI_ACSRefresh(mGEQMasterEntry);
    GUI_ACSRefresh(mGEQMasterRotary);
}

void GUIPage_Outputs::OnGEQBandChanged(int32_t inGEQ, int32_t inBand)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr || inGEQ == 0 || LeftGEQNumber(*console, GetTarget()) != inGEQ)
        return;
    if (mGEQFaders != nullptr)
        mGEQFaders->RefreshBand(inBand);
}

// ---- Console-wide changes ----

void GUIPage_Outputs::OnInputSwitchChanged(int32_t inKind, int32_t)
{
    // The option switches change what the overview's rows show.
    if (inKind == 4 && mStripsPane != nullptr)
        mStripsPane->RefreshAll();
}

void GUIPage_Outputs::OnHWEnvironmentChanged(const CME_HWEnvironment* inEnvironment)
{
    if (inEnvironment == nullptr)
        return;
    mInsertsSectionPane->OnHWEnvironmentChanged(*inEnvironment);
    // The lockout panel depends on a feature of the hardware, so the mix section is laid out again
    // once the environment changes.
    UpdateMixSection();
}

void GUIPage_Outputs::OnMuteGroupsChanged()
{
    GUI_ACSRefresh(mControls.GetBoolPane(eBoolControlType_Mute));
    if (mStripsPane == nullptr)
        Cmn_Assert::FailedVerify("mStripsPane", __FILE__, __LINE__);
    else
        mStripsPane->RefreshMuteGroups();
}

void GUIPage_Outputs::OnSlowBlink(bool)
{
    if (mStripsPane == nullptr)
        Cmn_Assert::FailedVerify("mStripsPane", __FILE__, __LINE__);
    else
        mStripsPane->RefreshButtons();
    GUI_ACSRefresh(mControls.GetBoolPane(eBoolControlType_Mute));
    GUI_ACSRefresh(mControls.GetBoolPane(eBoolControlType_Solo));
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr)
        return;
    // The fader mix button is redrawn with the blink only while one of the fader mix modes is
    // active. The range test relies on the modes being numbered without gaps from group to VCA.
    const int32_t mode = DM_FaderMixMode(*console).GetValue();
    if (mode >= cGUI_FaderMixGroup && mode <= cGUI_FaderMixVCA)
        GUI_ACSInvalidate(mFaderMixButton, "mFaderMixButton");
    RefreshMatrixSendButtons();
}

// The overview's buttons and the matrix sends held on blink with the fast phase too.
void GUIPage_Outputs::OnFastBlink(bool)
{
    if (mStripsPane != nullptr)
        mStripsPane->RefreshButtons();
    RefreshMatrixSendButtons();
}

void GUIPage_Outputs::RefreshMatrixSendButtons()
{
    // The send buttons are refreshed only for targets that have a mix area; for other kinds there
    // is nothing to blink.
    if (IsMatrixOrZK(GetTarget().GetType()))
        for (int32_t send = 0; send < cNumberMatrixColumns; ++send)
            GUI_ACSRefresh(mControls.GetBoolPane(eBoolControlType_FirstMatrixOn + send));
}

void GUIPage_Outputs::OnStripDisplayFlagChanged()
{
    GUI_ACSInvalidate(mInputSectionFader, "mInputSectionFader");
    GUI_ACSInvalidate(mPanPane, "mPanPane");
    GUI_ACSInvalidate(mStripsPane, "mStripsPane");
}

void GUIPage_Outputs::OnPageCommand(int32_t inCode)
{
    // Each option code redraws just the panes whose look depends on it. Codes not listed are
    // ignored, so an option that starts to affect this page needs a case here.
    switch (inCode)
    {
    case cOutputsOptionMuteGroupLockout:
        RefreshStripPanes();
        OnMuteGroupsChanged();
        break;
    case cOutputsOptionSelectButtonMode:
        RefreshStripPanes();
        GUI_ACSInvalidate(mFaderMixButton, "mFaderMixButton");
        GUI_ACSInvalidate(mBusAssignPane, "mBusAssignPane");
        break;
    case cOutputsOptionMainBusAssign:
    case cOutputsOptionMainCMBusAssign:
        GUI_ACSInvalidate(mBusAssignPane, "mBusAssignPane");
        break;
    case cOutputsOptionInputPanel:
        GUI_ACSInvalidate(mPanelIndicatorsPane, "mPanelIndicatorsPane");
        break;
    case cOutputsOptionDelayUnits:
        GUI_ACSInvalidate(mControls.GetEntry(eExtIntControlType_DelayTime),
                          "mNumericTextEntryPanes[28]");
        break;
    case cOutputsOptionAuxPairLinked:
    case cOutputsOptionSafeSwitchMode:
    case cOutputsOptionSnapshotMoreOptions:
        GUI_ACSInvalidate(mStripsPane, "mStripsPane");
        break;
    default:
        break;
    }
}

void GUIPage_Outputs::OnMeterData()
{
    if (mStripsPane == nullptr)
        Cmn_Assert::FailedVerify("mStripsPane", __FILE__, __LINE__);
    else
        mStripsPane->RefreshMeters();
    GUI_ACSRefresh(mInputSectionLeftMeter);
    GUI_ACSRefresh(mInputSectionRightMeter);
    for (GUI_StripLEDMeter* meter : mACSMatrixMeter)
        if (meter != nullptr)
            meter->Refresh(true);
}

// ---- Keys and tabs ----

void GUIPage_Outputs::StepTarget(bool inNext, bool inAdd)
{
    if (DM_SharedConsole::GetConsole() == nullptr)
    {
        Cmn_Assert::FailedVerify("gConsole", __FILE__, __LINE__);
        return;
    }
    // Nothing on the page changes here. The step goes out as a command, and the page follows when
    // OnTargetChanged reports the new target.
    GUI_Shell::Get().SendCommand(cOutputsStepDomain,
                                 inNext ? cOutputsNextStrip : cOutputsPreviousStrip, inAdd ? 1 : 0);
}

bool GUIPage_Outputs::OnWheel(int32_t inScrollCode, bool inShift, bool inControl)
{
    // Scroll code 0 steps to the previous strip and 1 to the next. Other codes, and any scroll
    // with Control held, go to the base page. Shift adds to the selection, whether held on the
    // keyboard or on the control surface.
    if (inControl || (inScrollCode != 0 && inScrollCode != 1))
        return CGUIPage::OnWheel(inScrollCode, inShift, inControl);
    StepTarget(inScrollCode == 1, inShift || GUI_Shell::Get().IsSurfaceShiftDown());
    return true;
}

void GUIPage_Outputs::ShowTab(int32_t inStep)
{
    if (gGUIMixcore == nullptr)
        return;
    GUI_RangedSettingValue& tab = gGUIMixcore->mGraphicEQOrMixerTab;
    const int32_t lowest = tab.GetMinimum();
    const int32_t highest = tab.GetMaximum();
    // Only the sign of the step matters, and a step of 0 selects the lowest tab. Steps wrap at
    // both ends: with tabs 0 and 1, going up from 1 gives 2, which is above the highest and
    // becomes 0, and going down from 0 gives 1.
    int32_t next = lowest;
    if (inStep > 0)
        next = tab.Get() + 1 > highest ? lowest : tab.Get() + 1;
    else if (inStep < 0)
        next = tab.Get() - 1 < lowest ? highest : tab.Get() - 1;
    // Only the setting is written. mCurrentTab must stay as it is, because OnTabSetting compares
    // against it and would skip the new layout if both already agreed.
    tab.Set(next);
}
