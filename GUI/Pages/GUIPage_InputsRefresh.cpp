// The Inputs page following the console: the layout for the target strip's kind, the choice of
// graph and side-chain section, the changes of controls, targets and options that its hooks hear,
// the overlays of its root and its keys.
#include "GUI/Pages/GUIPage_Inputs.h"

#include "GUI/Client/GUI_ControlEditInterface.h"
#include "GUI/Client/GUI_NumericTextEntry.h"
#include "GUI/Client/GUI_RotaryControlInterface.h"
#include "GUI/Client/GUI_RotaryPane.h"
#include "GUI/Pages/GUIPage_InputsActions.h"
#include "GUI/Pages/GUI_FilingButton.h"
#include "GUI/Settings/GUI_Mixcore.h"
#include "GUI/Strips/GUI_ACSPanes.h"
#include "GUI/Strips/GUI_DirectOutButton.h"
#include "GUI/Strips/GUI_DynResponseGraph.h"
#include "GUI/Strips/GUI_EQResponseGraph.h"
#include "GUI/Strips/GUI_MeterSource.h"
#include "GUI/Strips/GUI_StripActions.h"
#include "GUI/Strips/GUI_StripFader.h"
#include "GUI/Strips/GUI_StripMeter.h"
#include "GUI/Strips/GUI_StripsPane.h"
#include "GUI/Strips/GUI_TargetStripPanes.h"
#include "GUI/Toolkit/Buttons/GUI_ActionButton.h"
#include "GUI/Toolkit/Drawing/GUI_BitmapMap.h"
#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "GUI/Toolkit/Panes/GUI_ImagePane.h"
#include "GUI/Toolkit/Text/GUI_TextEditHost.h"
#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Time.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Engine/CME_HWEnvironment.h"
#include "Mixcore/Public/Strips/DM_InputStrips.h"
#include "Mixcore/Public/Strips/DM_StripControlLookup.h"
#include "Platform/GUI/Plt_DC.h"
#include "Platform/GUI/Plt_WindowSystem.h"

#include <initializer_list>

namespace
{
// Capability words of a card channel: a microphone input, the two digital formats, and both.
constexpr uint32_t cMicCapabilities = 541;
constexpr uint32_t cDigitalA = 129;
constexpr uint32_t cDigitalB = 65;
// Bitwise union of the two words above: 129 | 65 = 193.
constexpr uint32_t cBothFormats = 193;
// The aux-on switches run without a gap from 67 to 90, so control minus 67 gives a zero-based aux
// index of 0 to 23.
constexpr int32_t cFirstAuxOn = 67;
constexpr int32_t cLastAuxOn = 90;
constexpr int32_t cTargetDomain = 8;
// The hardware-insert row exists with either of these feature rows.
constexpr int32_t cInsertFeatureA = 11;
constexpr int32_t cInsertFeatureB = 13;
// Console option codes the page hears.
constexpr int32_t cOptionMuteGroupLockout = 0;
constexpr int32_t cOptionSelectButtonMode = 6;
constexpr int32_t cOptionAux17To24 = 9;
constexpr int32_t cOptionDelayUnits = 24;
constexpr int32_t cOptionClockStatus = 25;
constexpr int32_t cOptionMainBusAssign = 39;
constexpr int32_t cOptionMainCMBusAssign = 40;
constexpr int32_t cOptionDynamicsAccess = 42;
constexpr int32_t cOptionAuxPairLinked = 57;
constexpr int32_t cOptionSafeSwitchMode = 67;
constexpr int32_t cOptionPreviewMode = 103;

DM_SharedConsole* PageConsole()
{
    // Can be null, and the callers test for that before they use it.
    return DM_SharedConsole::GetConsole();
}

// The GUI's clock, which the window system keeps.
uint64_t Now()
{
    if (const Plt_WindowSystem* system = Plt_WindowSystem::Get())
        return system->Now();
    return Cmn_Time::GetInMilliseconds();
}

// Skips a null pane silently, unlike ShowPane and Invalidate, which report one. The control tables
// have entries without a pane, so the refresh helpers go through here.
void RefreshPane(GUI_Pane* inPane)
{
    if (inPane != nullptr)
        inPane->Refresh(false);
}

// False covers three cases: no strip, a strip without that control, and a control that is off.
// Code asking whether a section is mapped to a plug-in therefore reads a missing control as not
// mapped.
bool StripSwitch(DM_Strip* inStrip, int32_t inControl)
{
    const DM_Property<bool>* control =
        inStrip != nullptr ? DM_GetStripBoolControl(*inStrip, inControl) : nullptr;
    return control != nullptr && control->GetValue();
}

int32_t NumberOfBuses(const DM_SharedConsole& inConsole)
{
    // Mode 0 gives 8 buses and mode 1 gives 16; every other value counts as 24. Half of the result
    // is the number of aux pairs.
    switch (inConsole.GetBusConfigMode())
    {
    case 0:
        return 8;
    case 1:
        return 16;
    default:
        return 24;
    }
}

// Reads the variable-groups flag as the choice of the upper aux bank. The flag by itself is not
// enough: callers also require the full number of buses before they show that bank.
bool Aux17To24(const DM_SharedConsole& inConsole)
{
    return inConsole.mVariableGroupsEnabled.GetValue();
}
} // namespace

// ---- State ----

DM_StripType GUIPage_Inputs::GetTarget() const
{
    // Without a console the result is a default strip type, so callers need no null test of their
    // own.
    DM_SharedConsole* console = PageConsole();
    return console != nullptr ? console->GetLastTarget(0) : DM_StripType();
}

DM_InputStrip* GUIPage_Inputs::GetTargetInputStrip() const
{
    // Null is an ordinary answer here. The layout code takes it as "the target is not an input"
    // and hides the input controls.
    return GUI_InputTarget();
}

bool GUIPage_Inputs::IsTarget(DM_StripType inStrip) const
{
    // The test for none comes first so that a notice carrying no strip does not match while there
    // is no target either.
    return !inStrip.IsNone() && inStrip == GetTarget();
}

// True while the console's transaction flag is set. Automatic changes of graph and side-chain
// section are held back meanwhile, so a burst of control changes does not flip the panes back and
// forth.
bool GUIPage_Inputs::IsBulkChange() const
{
    DM_SharedConsole* console = PageConsole();
    return console != nullptr && console->mTransactionFlag.GetValue();
}

// inName serves only the assertion that reports a missing pane. After the report the call does
// nothing more, so a layout pass carries on with its other panes.
void GUIPage_Inputs::ShowPane(GUI_Pane* inPane, bool inShown, const char* inName)
{
    if (inPane == nullptr)
    {
        Cmn_Assert::FailedVerify(inName, __FILE__, __LINE__);
        return;
    }
    inPane->SetVisible(inShown, true);
}

void GUIPage_Inputs::Invalidate(GUI_Pane* inPane, const char* inName)
{
    if (inPane == nullptr)
    {
        Cmn_Assert::FailedVerify(inName, __FILE__, __LINE__);
        return;
    }
    inPane->Invalidate(false, true);
}

// ---- Graphs and side chains ----

void GUIPage_Inputs::ShowGraph(int32_t inGraph, bool inForced)
{
    // Unforced calls are dropped when the graph is already showing or a bulk change is running. A
    // forced call skips both tests, so forcing callers make the checks they need beforehand.
    if (!inForced && (inGraph == mGraphMode || IsBulkChange()))
        return;
    // This stamp starts the hold-off that FollowGraph measures, so every switch of graph, whatever
    // caused it, delays the next automatic one.
    mGraphTime = Now();
    ShowPane(mACSEQResponseGraph, inGraph == cEQGraph, "mACSEQResponseGraph");
    ShowPane(mACSDynResponseGraph, inGraph == cDynamicsGraph, "mACSDynResponseGraph");
    mGraphMode = inGraph;
}

// Lets the graph follow the control being moved, for a microphone/line channel only. More than
// cFollowInterval must have passed since the last switch, so working EQ and dynamics together does
// not make the graphs flicker.
void GUIPage_Inputs::FollowGraph(int32_t inGraph)
{
    if (GetTarget().GetType() != eStripType_Input_MicLine || inGraph == mGraphMode)
        return;
    if (Now() - mGraphTime <= cFollowInterval || IsBulkChange())
        return;
    // Forced because the two tests that ShowGraph would make have just been made here.
    ShowGraph(inGraph, true);
}

// Goes back from the dynamics graph to the EQ graph without waiting for the follow interval. Any
// other graph mode is left as it is.
void GUIPage_Inputs::ShowEQGraph()
{
    if (mGraphMode == cDynamicsGraph && !IsBulkChange())
        ShowGraph(cEQGraph, true);
}

// Writes only the shared setting; OnSideChainSetting reads it back and swaps the panes. inForced
// waives the waiting time, but not the bulk-change test or the test for an unchanged value.
void GUIPage_Inputs::ChooseSideChainSection(int32_t inSection, bool inForced)
{
    if (gGUIMixcore == nullptr || IsBulkChange() ||
        gGUIMixcore->mSideChainSection.Get() == inSection)
        return;
    if (!inForced && Now() - mSideChainTime <= cFollowInterval)
        return;
    gGUIMixcore->mSideChainSection.Set(inSection);
}

void GUIPage_Inputs::OnSideChainSetting()
{
    // Section 0 is the compressor/limiter and any other value the expander/gate. Without the
    // settings object the compressor is assumed, as EvaluateOverlays does with its default of 0.
    const bool compressor = gGUIMixcore == nullptr || gGUIMixcore->mSideChainSection.Get() == 0;
    if (mSideChainCompLimSectionPane == nullptr)
        return;
    ShowPane(mSideChainCompLimSectionPane, compressor, "mSideChainCompLimSectionPane");
    ShowPane(mSideChainExpGateSectionPane, !compressor, "mSideChainExpGateSectionPane");
    RefreshPane(mSideChainSelectCompressor);
    RefreshPane(mSideChainSelectExpander);
    // The root is redrawn because one of its overlays depends on the side-chain section as well as
    // on the control mode.
    Invalidate(mRoot, "mRoot");
    // Stamped when the panes change, so an unforced choice of section has to wait cFollowInterval
    // from here.
    mSideChainTime = Now();
}

// Modes 3, 4 and 5 select EQ, compressor/limiter and expander/gate. The matching graph comes up at
// once, without the follow interval, unless the section is mapped to a plug-in. Other modes leave
// the graph alone.
void GUIPage_Inputs::OnCoreControlMode(ECoreControlMode inMode)
{
    DM_Strip* target = GUI_ACSTarget(0);
    const bool channel = GetTarget().GetType() == eStripType_Input_MicLine;
    // Keeps the bulk-change and same-graph tests but leaves out the waiting time, since a change
    // of mode is a deliberate choice and not a passing control movement.
    const auto showIfDifferent = [&](int32_t inGraph)
    {
        if (inGraph != mGraphMode && !IsBulkChange())
            ShowGraph(inGraph, true);
    };
    switch (static_cast<int32_t>(inMode))
    {
    case 3:
        if (!StripSwitch(target, eBoolControlType_MapEQPlugIn))
            showIfDifferent(cEQGraph);
        break;
    case 4:
    case 5:
    {
        const bool compressor = static_cast<int32_t>(inMode) == 4;
        // Targets other than a microphone/line channel have no dynamics section on this page, as
        // LayoutForStrip hides it, so a dynamics mode shows them the EQ graph.
        if (!channel)
            showIfDifferent(cEQGraph);
        else if (!StripSwitch(target, compressor ? eBoolControlType_MapCompLimPlugIn
                                                 : eBoolControlType_MapExpGatePlugIn))
        {
            // Set directly and not through ChooseSideChainSection, so neither a bulk change nor
            // the waiting time holds the section back.
            if (gGUIMixcore != nullptr)
                gGUIMixcore->mSideChainSection.Set(compressor ? 0 : 1);
            showIfDifferent(cDynamicsGraph);
        }
        break;
    }
    default:
        break;
    }
    // Done for every mode, even those that change no graph, because the root's overlays are worked
    // out from the mode.
    Invalidate(mRoot, "mRoot");
}

// ---- Layout ----

void GUIPage_Inputs::LayoutForStrip()
{
    // The layout rests on three nested facts: the target is an input, that input is a
    // microphone/line channel, and the input is stereo. With no input strip the other two are
    // false, so the mono variants are the ones that apply.
    DM_InputStrip* strip = GetTargetInputStrip();
    const bool input = strip != nullptr;
    const bool channel = input && strip->GetStripType().GetType() == eStripType_Input_MicLine;
    const bool stereo = input && strip->mIsStereo.GetValue();
    for (GUI_Pane* pane : mInputOnlyPanes)
        ShowPane(pane, input, "input pane");
    ShowPane(mFilingButtons[0], input, "mFilingButtons[0]");
    // Binds the meters to the new target before the right-hand meter is shown or hidden below.
    RefreshMeters();
    ShowPane(mWideMeterBackground, stereo, "mWideMeterBackground");
    ShowPane(mNarrowMeterBackground, !stereo, "mNarrowMeterBackground");
    ShowPane(mInputSectionMeters[1], stereo, "mInputSectionRightMeter");
    LayoutOptions(strip);
    LayoutGain(stereo);
    // These sections belong to a full channel, so they disappear for other inputs as well as for
    // targets that are not inputs.
    for (GUI_Pane* pane : {mHPFPane, static_cast<GUI_Pane*>(mDynamicsSection), mACSBoolPanes[26],
                           static_cast<GUI_Pane*>(mOptionsLabel)})
        ShowPane(pane, channel, "channel pane");
    LayoutEQ();
    // Exactly one of the three pan labels is visible: the first without an input strip, the second
    // for a stereo input, the third for a mono one.
    ShowPane(mPanLabels[0], !input, "mPanLabels[0]");
    ShowPane(mPanLabels[1], stereo, "mPanLabels[1]");
    ShowPane(mPanLabels[2], input && !stereo, "mPanLabels[2]");
    // Control 2 is shown for stereo strips alone. OnInputTargetChanged moves control 1 sideways to
    // make room for it.
    ShowPane(mNumericTextEntryPanes[2], stereo, "mNumericTextEntryPanes[2]");
    ShowPane(mACSRotaryPanes[2], stereo, "mACSRotaryPanes[2]");
    LayoutBuses(input);
}

void GUIPage_Inputs::LayoutOptions(DM_InputStrip* inStrip)
{
    bool mic = false;
    bool digital = false;
    bool bothFormats = false;
    if (inStrip != nullptr)
    {
        // A stereo strip is judged by its second input and a mono strip by its first, so that one
        // patch decides the options for the whole strip.
        const DM_PatchBayIO input =
            inStrip->mInput[inStrip->mIsStereo.GetValue() ? 1 : 0].GetValue();
        mic = input.IsStageInput(cMicCapabilities);
        // Microphone wins over digital, so the two option panes are never shown together. The
        // format switch needs an input that is already digital. With no strip all three flags stay
        // false and everything here is hidden.
        digital = !mic && (input.IsStageInput(cDigitalA) || input.IsStageInput(cDigitalB));
        bothFormats = digital && input.IsStageInput(cBothFormats);
    }
    ShowPane(mMicOptionsPane, mic, "mMicOptionsPane");
    ShowPane(mDigitalOptionsPane, digital, "mDigitalOptionsPane");
    ShowPane(mDigitalModeADATNotAES, bothFormats, "mDigitalModeADATNotAES");
    ShowPane(mDigitalModeStateLabel, bothFormats, "mDigitalModeStateLabel");
}

void GUIPage_Inputs::LayoutGain(bool inStereo)
{
    ShowPane(mRightGainPane, inStereo, "mRightGainPane");
    if (mACSInputGainRotary == nullptr || mACSInputGainTextEntry == nullptr)
    {
        Cmn_Assert::FailedVerify("mACSInputGainRotary", __FILE__, __LINE__);
        return;
    }
    // The qualified call moves the rotary through the base pane's SetPosition and not through any
    // version of the rotary's own. In stereo the gain rotary and entry move to make room for the
    // right-hand gain pane.
    mACSInputGainRotary->GUI_Pane::SetPosition(inStereo ? Plt_Point{2, 16} : Plt_Point{46, 17},
                                               true);
    mACSInputGainTextEntry->SetPosition(inStereo ? Plt_Point{22, 16} : Plt_Point{2, 34}, true);
}

void GUIPage_Inputs::LayoutEQ()
{
    DM_InputStrip* strip = GetTargetInputStrip();
    // Without an input strip hiding the section is enough; the band panes inside keep their state
    // until the next strip arrives.
    ShowPane(mEQSection, strip != nullptr, "mEQSection");
    if (strip == nullptr)
        return;
    const bool analog = strip->mEQIsAnalog.GetValue();
    const bool full = strip->GetStripType().GetType() == eStripType_Input_MicLine;
    for (int32_t set = 0; set < 2; ++set)
    {
        // Set 0 belongs to the digital EQ and set 1 to the analog one, and exactly one is shown.
        // With analog false, set 0 gives false == false and is visible, while set 1 gives true ==
        // false and is hidden.
        const bool shown = (set == 1) == analog;
        for (GUI_Pane* pane : mEQOuterPanes[set])
            ShowPane(pane, shown, "EQ band pane");
        // The middle bands need a full channel; other inputs keep the outer bands alone.
        for (GUI_Pane* pane : mEQMiddlePanes[set])
            ShowPane(pane, shown && full, "EQ band pane");
    }
}

void GUIPage_Inputs::LayoutAuxSends()
{
    DM_SharedConsole* console = PageConsole();
    if (console == nullptr)
        return;
    const int32_t pairs = NumberOfBuses(*console) / 2;
    // The upper bank needs both the option and a complete set of pairs. Otherwise the first two
    // groups and their title are shown, even if the option is on.
    const bool upper = Aux17To24(*console) && pairs == cNumberAuxPairs;
    ShowPane(mAuxGroupPanes[0], !upper, "mAuxGroupPanes[0]");
    ShowPane(mAuxGroupPanes[1], !upper, "mAuxGroupPanes[1]");
    ShowPane(mAuxTitles[0], !upper, "mAuxTitles[0]");
    ShowPane(mAuxGroupPanes[2], upper, "mAuxGroupPanes[2]");
    ShowPane(mAuxTitles[1], upper, "mAuxTitles[1]");
    for (int32_t pair = 0; pair < cNumberAuxPairs; ++pair)
    {
        // With 16 buses there are 8 pairs, so pairs 0 to 7 are shown and every pane of a higher
        // pair is hidden.
        const bool exists = pair < pairs;
        const bool linked = console->mAuxBusPairLinks[0][pair].GetValue();
        // Zero-based index of the pair's first aux. For pair 3 it is 6, giving level controls 52
        // and 53, switches 49 and 50 of the first bank, and on switches 73 and 74.
        const int32_t odd = 2 * pair;
        // A linked pair shares one set of controls: the pair pane replaces the background, the
        // first aux's controls stay and the second's are hidden.
        ShowPane(mAuxPairs[pair].background, exists && !linked, "aux background");
        ShowPane(mAuxPairs[pair].pairPane, exists && linked, "aux pair pane");
        for (GUI_Pane* pane : {static_cast<GUI_Pane*>(mACSRotaryPanes[46 + odd]),
                               static_cast<GUI_Pane*>(mNumericTextEntryPanes[46 + odd]),
                               mACSBoolPanes[43 + odd], mACSBoolPanes[67 + odd]})
            ShowPane(pane, exists, "odd aux pane");
        for (GUI_Pane* pane : {static_cast<GUI_Pane*>(mACSRotaryPanes[47 + odd]),
                               static_cast<GUI_Pane*>(mNumericTextEntryPanes[47 + odd]),
                               mACSBoolPanes[44 + odd], mACSBoolPanes[68 + odd]})
            ShowPane(pane, exists && !linked, "even aux pane");
        // The one remaining switch of a linked pair shifts from 65 to 84, and back again when the
        // pair is unlinked.
        if (GUI_Pane* pre = mACSBoolPanes[43 + odd])
            pre->SetX(linked ? 84 : 65, true);
    }
    // The pair pans depend on the same links and bus count, so they have to be laid out again
    // here.
    LayoutAuxPans();
}

void GUIPage_Inputs::LayoutAuxPans()
{
    DM_SharedConsole* console = PageConsole();
    if (console == nullptr)
        return;
    const int32_t pairs = NumberOfBuses(*console) / 2;
    for (int32_t pair = 0; pair < cNumberAuxPairs; ++pair)
    {
        // Row 0 of the links says that a pair is linked; a set flag in row 1 hides its pan again.
        // Pan controls start at 70, one for each pair, directly after the aux levels at 46 to 69.
        const bool shown = pair < pairs && console->mAuxBusPairLinks[0][pair].GetValue() &&
                           !console->mAuxBusPairLinks[1][pair].GetValue();
        ShowPane(mACSRotaryPanes[70 + pair], shown, "pair pan rotary");
        ShowPane(mNumericTextEntryPanes[70 + pair], shown, "pair pan entry");
        ShowPane(mAuxPairs[pair].preLabel, shown, "pair pan label");
    }
}

void GUIPage_Inputs::ShowBusesOfConfiguration()
{
    DM_SharedConsole* console = PageConsole();
    // With 24 buses no group buses remain, so a label takes the place of their pane. This version
    // looks at the bus count alone, while LayoutBuses also asks for an input strip.
    const bool all24 = console != nullptr && NumberOfBuses(*console) == 24;
    ShowPane(mGroupBusPane, !all24, "mGroupBusPane");
    ShowPane(mNoGroupsLabel, all24, "mNoGroupsLabel");
}

void GUIPage_Inputs::LayoutBuses(bool inInput)
{
    DM_SharedConsole* console = PageConsole();
    const bool all24 = console != nullptr && NumberOfBuses(*console) == 24;
    ShowPane(mGroupBusPane, inInput && !all24, "mGroupBusPane");
    ShowPane(mNoGroupsLabel, inInput && all24, "mNoGroupsLabel");
    const bool surfaceTwo = console != nullptr && console->mConsoleType.GetValue().mCSType == 2;
    // On console type 2 buttons A and B exclude each other: B for an input with 24 buses, A for an
    // input with fewer. On other types A serves every input and B stays hidden.
    ShowPane(mBusButtonB, surfaceTwo && inInput && all24, "mBusButtonB");
    ShowPane(mBusButtonA, surfaceTwo ? inInput && !all24 : inInput, "mBusButtonA");
}

// ---- Refreshes ----

void GUIPage_Inputs::RefreshMeters()
{
    const DM_StripType target = GetTarget();
    for (int32_t side = 0; side < 2; ++side)
    {
        // Each source is bound to one side of the target before its meter receives it, so the
        // refresh that follows already reads the new strip.
        if (mInputMeterSources[side] != nullptr)
            mInputMeterSources[side]->Bind(target, side);
        if (mInputSectionMeters[side] != nullptr)
        {
            mInputSectionMeters[side]->SetSource(mInputMeterSources[side]);
            mInputSectionMeters[side]->Refresh(false);
        }
    }
}

void GUIPage_Inputs::RefreshOptions()
{
    for (GUI_Pane* pane :
         {static_cast<GUI_Pane*>(mPhantomPowerEnabled), static_cast<GUI_Pane*>(m20dBPadEnabled),
          static_cast<GUI_Pane*>(mDigitalSRCDefeated),
          static_cast<GUI_Pane*>(mDigitalModeADATNotAES), static_cast<GUI_Pane*>(mDigitalLock)})
        RefreshPane(pane);
}

void GUIPage_Inputs::RefreshGainPanes()
{
    for (GUI_Pane* pane : {static_cast<GUI_Pane*>(mACSInputGainTextEntry),
                           static_cast<GUI_Pane*>(mACSInputGainRotary),
                           static_cast<GUI_Pane*>(mACSInputGainRightTextEntry),
                           static_cast<GUI_Pane*>(mACSInputGainRightRotary)})
        RefreshPane(pane);
}

void GUIPage_Inputs::RefreshInserts()
{
    for (GUI_Pane* pane : mSoftwareInsertInButtons)
        RefreshPane(pane);
    for (GUI_Pane* pane : mSoftwareInsertAssignButtons)
        pane->Invalidate(false, true);
    for (GUI_Pane* pane : mSoftwareInsertDisplays)
        pane->Invalidate(false, true);
}

void GUIPage_Inputs::RefreshBusButtons()
{
    for (GUI_ActionButton* button : mGroupBusButtons)
        RefreshPane(button);
    RefreshPane(mBusButtonA);
}

// These two tables are indexed by the number of the switch, not by that of the rotary's own level
// control.
void GUIPage_Inputs::RefreshSwitched(int32_t inControl)
{
    RefreshPane(mSwitchedRotaryPanes[inControl]);
    RefreshPane(mSwitchedEntryPanes[inControl]);
}

// Editing and rotary interfaces are attached by control number, each with the pane of the same
// number. A null strip is passed on to them in the same way when the target is not an input.
void GUIPage_Inputs::RebindControls(DM_InputStrip* inStrip)
{
    for (int32_t control = 0; control < cNumberStripIntControlTypes; ++control)
    {
        if (mEditInterfaces[control] != nullptr)
            mEditInterfaces[control]->SetStrip(mNumericTextEntryPanes[control], inStrip);
        if (mRotaryInterfaces[control] != nullptr)
            mRotaryInterfaces[control]->SetStrip(mACSRotaryPanes[control], inStrip);
    }
    // The position buttons have no interface in these tables, so they are refreshed by hand; they
    // follow level control 3.
    for (GUI_RadioButton* button : mHWInsertPositionButtons)
        RefreshPane(button);
}

void GUIPage_Inputs::RefreshBoolControl(int32_t inControl)
{
    RefreshPane(mACSBoolPanes[inControl]);
    RefreshSwitched(inControl);
}

void GUIPage_Inputs::RefreshIntControl(int32_t inControl)
{
    RefreshPane(mACSRotaryPanes[inControl]);
    RefreshPane(mNumericTextEntryPanes[inControl]);
}

void GUIPage_Inputs::UpdateHardwareInsertRow(bool inShown)
{
    // The software insert panes move by a relative offset below, so a repeated call must stop
    // here. Showing the row twice would otherwise shift them by 16 and 30 instead of 8 and 15.
    if (inShown == mHardwareInsertRowShown)
        return;
    mHardwareInsertRowShown = inShown;
    for (GUI_Pane* pane : mHardwareInsertPanes)
        ShowPane(pane, inShown, "mHardwareInsertPanes");
    for (GUI_RadioButton* button : mHWInsertPositionButtons)
        ShowPane(button, inShown, "mHWInsertPositionButtons");
    const int32_t dx = inShown ? 8 : -8;
    const int32_t dy = inShown ? 15 : -15;
    for (auto* list :
         {&mSoftwareInsertInButtons, &mSoftwareInsertAssignButtons, &mSoftwareInsertDisplays})
        for (GUI_Pane* pane : *list)
            pane->MoveBy(dx, dy);
    Invalidate(mInsertsSectionPane, "mInsertsSectionPane");
}

// ---- Hooks ----

void GUIPage_Inputs::OnInputTargetChanged(DM_StripType inPrevious, DM_StripType inNext)
{
    // An open entry is discarded before anything is rebound, so text typed for the previous strip
    // is not applied to the next one.
    if (GUI_TextEditHost* editor = FindTextEditor(); editor != nullptr && editor->IsShowing())
    {
        editor->Discard();
        editor->EndEdit();
    }
    LayoutForStrip();
    Invalidate(mPatchbayInputButton, "mPatchbayInputButton");
    RefreshPane(mACSStripNamePane);
    Invalidate(mDirectOutPane, "mDirectOutPane");
    Invalidate(mACSEQResponseGraph, "mACSEQResponseGraph");
    Invalidate(mACSDynResponseGraph, "mACSDynResponseGraph");
    DM_InputStrip* strip = GetTargetInputStrip();
    const DM_StripType target = strip != nullptr ? strip->GetStripType() : DM_StripType();
    const bool channel = target.GetType() == eStripType_Input_MicLine;
    static constexpr int32_t cKinds[4] = {7, 2, 4, 5};
    // The third button gets a target only from a microphone/line channel. When there is no input
    // strip, target is already a default strip type and all the buttons receive that.
    for (int32_t i = 0; i < 4; ++i)
        if (mFilingButtons[i] != nullptr)
            mFilingButtons[i]->SetTarget(cKinds[i], i == 2 && !channel ? DM_StripType() : target);
    // A target that is not an input has its interfaces detached, and the rest is skipped because
    // it reads the strip.
    if (strip == nullptr)
    {
        RebindControls(nullptr);
        return;
    }
    RefreshOptions();
    RefreshGainPanes();
    for (int32_t i = 0; i < 2; ++i)
        if (mGainReductionSources[i] != nullptr)
        {
            // The sides are crossed on purpose of the indexing: source 0 is bound with 1 and
            // source 1 with 0. Keep this order if the meters are rearranged.
            mGainReductionSources[i]->Bind(target, i == 0 ? 1 : 0);
            mGainReductionMeters[i]->SetSource(mGainReductionSources[i]);
            mGainReductionMeters[i]->Refresh(false);
        }
    RebindControls(strip);
    for (int32_t control = 0; control < cNumberStripBoolControlTypes; ++control)
        RefreshPane(mACSBoolPanes[control]);
    RefreshBusButtons();
    for (GUI_Pane* pane : mHardwareInsertPanes)
        pane->Invalidate(false, true);
    RefreshPane(mInputSectionFader);
    for (GUI_ActionButton* button : mKeySourceButtons)
        RefreshPane(button);
    RefreshInserts();
    if (mStripsPane != nullptr)
    {
        // Both strips are redrawn, since the previous one loses its target marking and the next
        // one gains it.
        mStripsPane->RefreshStrip(inPrevious);
        mStripsPane->RefreshStrip(inNext);
    }
    const bool stereo = strip->mIsStereo.GetValue();
    if (mNumericTextEntryPanes[1] != nullptr && mACSRotaryPanes[1] != nullptr)
    {
        // For a stereo strip entry and rotary both move 24 to the left, from 25 to 1 and from 27
        // to 3, which frees the space for control 2.
        mNumericTextEntryPanes[1]->SetPosition(stereo ? Plt_Point{1, 44} : Plt_Point{25, 44}, true);
        mACSRotaryPanes[1]->GUI_Pane::SetPosition(stereo ? Plt_Point{3, 25} : Plt_Point{27, 25},
                                                  true);
    }
    LayoutAuxPans();
}

void GUIPage_Inputs::OnConsoleRefresh()
{
    const DM_StripType target = GetTarget();
    // Passing the same strip as previous and next reuses the whole change of target as a full
    // refresh. It also discards any text entry that is open.
    OnInputTargetChanged(target, target);
    if (mStripsPane != nullptr)
        mStripsPane->RefreshAll();
}

void GUIPage_Inputs::OnStripSwitchChanged(DM_StripType inStrip, int32_t inControl, uint8_t)
{
    // The strips pane hears changes of every strip. All that follows concerns the target, and the
    // range test guards the table lookups by control number.
    if (mStripsPane != nullptr)
        mStripsPane->OnStripBoolControlChanged(inStrip, inControl);
    if (!IsTarget(inStrip) || inControl < 0 || inControl >= cNumberStripBoolControlTypes)
        return;
    const int32_t b = inControl;
    // Switches 14 and 19 belong to the compressor and the expander as a whole, so the complete
    // dynamics section is redrawn and the side chain moves to section 0 or 1 without waiting.
    if (b == 14 || b == 19)
    {
        Invalidate(mDynamicsSection, "mDynamicsSection");
        RefreshBoolControl(b);
        FollowGraph(cDynamicsGraph);
        ChooseSideChainSection(b == 14 ? 0 : 1, true);
        // Tested after FollowGraph, which may just have brought the dynamics graph up.
        if (mGraphMode == cDynamicsGraph)
            Invalidate(mACSDynResponseGraph, "mACSDynResponseGraph");
        return;
    }
    if (b == 24)
    {
        Invalidate(mEQSection, "mEQSection");
        RefreshBoolControl(b);
        FollowGraph(cEQGraph);
        if (mGraphMode == cEQGraph)
            Invalidate(mACSEQResponseGraph, "mACSEQResponseGraph");
        return;
    }
    if (b >= 27 && b <= 34)
    {
        // Two runs of four band switches: 27 to 30 for the digital EQ, 31 to 34 for the analog
        // one. Switch 33 is analog band 2 and refreshes levels 18, 22 and 26; switch 28 is digital
        // band 1 and refreshes 5, 9 and 13.
        const bool analog = b >= 31;
        const int32_t band = b - (analog ? 31 : 27);
        RefreshPane(mACSBoolPanes[b]);
        for (int32_t control :
             {(analog ? 16 : 4) + band, (analog ? 20 : 8) + band, (analog ? 24 : 12) + band})
            RefreshIntControl(control);
        FollowGraph(cEQGraph);
    }
    else if (b >= cFirstAuxOn && b <= cLastAuxOn)
    {
        // Switch 71 is aux 4: it refreshes level entry 50 and, as the first of its pair, pan
        // control 72. Switch 72 is aux 5 and refreshes entry 51 alone.
        const int32_t aux = b - cFirstAuxOn;
        RefreshPane(mACSBoolPanes[b]);
        RefreshPane(mNumericTextEntryPanes[46 + aux]);
        if (aux % 2 == 0)
            RefreshIntControl(70 + aux / 2);
    }
    else
    {
        RefreshBoolControl(b);
        // Bus switches without a pane of their own are displayed by shared buttons. Numbers 93 to
        // 100 and 101 to 108 each map onto the same eight, while 109 to 112 cover two apiece: 110
        // refreshes buttons 2 and 3.
        if (mACSBoolPanes[b] == nullptr)
        {
            if (b >= 93 && b <= 100)
                RefreshPane(mGroupBusButtons[b - 93]);
            else if (b >= 101 && b <= 108)
                RefreshPane(mGroupBusButtons[b - 101]);
            else if (b >= 109 && b <= 112)
            {
                RefreshPane(mGroupBusButtons[2 * (b - 109)]);
                RefreshPane(mGroupBusButtons[2 * (b - 109) + 1]);
            }
            RefreshPane(mBusButtonA);
        }
    }
    // The band switches handled above reach this test too, so the EQ curve is redrawn for them if
    // FollowGraph has left the EQ graph showing.
    if ((b == 13 || (b >= 27 && b <= 42) || b == eBoolControlType_EQAnalog) &&
        mGraphMode == cEQGraph)
        Invalidate(mACSEQResponseGraph, "mACSEQResponseGraph");
    if (b == eBoolControlType_EQAnalog)
    {
        // Switching between analog and digital EQ swaps the whole set of band panes, so the layout
        // has to run again.
        LayoutEQ();
        return;
    }
    // Switches 15 to 18 belong to the compressor and 20 to 23 to the expander. The last of each
    // run changes the section at once; the others respect the waiting time.
    if (b >= 15 && b <= 18)
        ChooseSideChainSection(0, b == 18);
    else if (b >= 20 && b <= 23)
        ChooseSideChainSection(1, b == 23);
    if ((b >= 15 && b <= 18) || (b >= 20 && b <= 23))
        FollowGraph(cDynamicsGraph);
}

void GUIPage_Inputs::OnStripLevelChanged(DM_StripType inStrip, int32_t inControl)
{
    if (mStripsPane != nullptr)
        mStripsPane->OnStripIntControlChanged(inStrip, inControl);
    if (!IsTarget(inStrip) || inControl < 0 || inControl >= cNumberStripIntControlTypes)
        return;
    const int32_t q = inControl;
    if (q == 0)
        RefreshPane(mInputSectionFader);
    RefreshIntControl(q);
    // Levels 4 to 27 and 29 shape the EQ curve. If the curve is showing it is redrawn; if not, the
    // graph may follow to it.
    if ((q >= 4 && q <= 27) || q == 29)
    {
        if (mGraphMode == cEQGraph)
            Invalidate(mACSEQResponseGraph, "mACSEQResponseGraph");
        else
            FollowGraph(cEQGraph);
    }
    else if ((q >= 30 && q <= 35) || (q >= 38 && q <= 43))
    {
        if (mGraphMode == cDynamicsGraph)
            Invalidate(mACSDynResponseGraph, "mACSDynResponseGraph");
        else
            FollowGraph(cDynamicsGraph);
        // Levels 30 to 35 are the compressor's and 38 to 43 the expander's. Moving one of them
        // brings up its side-chain section without waiting.
        ChooseSideChainSection(q <= 35 ? 0 : 1, true);
    }
    else if (q >= 36 && q <= 45)
    {
        // Only 36, 37, 44 and 45 arrive here, because the branch above takes 38 to 43. They choose
        // their section subject to the waiting time and do not ask for the curve to be redrawn.
        ChooseSideChainSection(q <= 37 ? 0 : 1, false);
        FollowGraph(cDynamicsGraph);
    }
    else if (q == 3)
    {
        // Level 3 is the hardware insert position, which the radio buttons display as well as the
        // control's own panes.
        for (GUI_RadioButton* button : mHWInsertPositionButtons)
            RefreshPane(button);
    }
    else if (q >= 120 && q <= 122)
    {
        RefreshGainPanes();
        if (q == 120)
            Invalidate(mPatchbayInputButton, "mPatchbayInputButton");
    }
}

void GUIPage_Inputs::OnStripInsertChanged(DM_StripType inStrip, const int32_t*)
{
    if (IsTarget(inStrip))
        RefreshInserts();
}

void GUIPage_Inputs::OnStripNameChanged(DM_StripType inStrip)
{
    if (IsTarget(inStrip))
        RefreshPane(mACSStripNamePane);
}

void GUIPage_Inputs::OnStripAssignmentChanged(DM_StripType inStrip, int32_t, uint16_t)
{
    // The kind of input patched to the strip decides which options pane appears, so a new
    // assignment needs the layout and not just a redraw.
    if (IsTarget(inStrip))
        LayoutForStrip();
    // From here on the work is done for a notice about any strip, not just the target.
    Invalidate(mPatchbayInputButton, "mPatchbayInputButton");
    RefreshOptions();
    RefreshGainPanes();
}

void GUIPage_Inputs::OnStripExternalSourceChanged(DM_StripType, const DM_ExternalSource*)
{
    // The strip named in the notice is not compared with the target, so the key-source buttons are
    // redrawn for every change.
    for (GUI_ActionButton* button : mKeySourceButtons)
        if (button != nullptr)
            button->Invalidate(false, true);
}

void GUIPage_Inputs::OnOutputAssignmentsChanged(const DM_OutputAssignments*)
{
    Invalidate(mDirectOutPane, "mDirectOutPane");
}

void GUIPage_Inputs::OnStripRoutingChanged(DM_StripType, int32_t, uint16_t)
{
    for (GUI_Pane* pane : mHardwareInsertPanes)
        pane->Invalidate(false, true);
}

void GUIPage_Inputs::OnInputGainChanged(int32_t inSelector, int32_t)
{
    // Selector 0 is the one this page displays. Which input changed is not examined; the gain
    // panes are all refreshed for the target.
    if (inSelector == 0 && GetTargetInputStrip() != nullptr)
        RefreshGainPanes();
}

void GUIPage_Inputs::OnInputSwitchChanged(int32_t inKind, int32_t)
{
    // Kinds 0 to 3 concern the options of the target's input and mean nothing without one. Kinds 4
    // to 7 affect the strips and buses and are handled whatever the target is.
    if (inKind >= 0 && inKind <= 3 && GetTargetInputStrip() == nullptr)
        return;
    switch (inKind)
    {
    case 0:
        RefreshPane(mPhantomPowerEnabled);
        break;
    case 1:
        RefreshPane(m20dBPadEnabled);
        break;
    case 2:
        RefreshPane(mDigitalSRCDefeated);
        break;
    case 3:
        // A change of digital format refreshes the converter and lock displays along with the
        // format switch itself.
        RefreshPane(mDigitalModeADATNotAES);
        RefreshPane(mDigitalSRCDefeated);
        RefreshPane(mDigitalLock);
        break;
    case 4:
        if (mStripsPane != nullptr)
            mStripsPane->RefreshAll();
        break;
    case 5:
    case 6:
    case 7:
        Invalidate(mGroupBusPane, "mGroupBusPane");
        RefreshPane(mBusButtonA);
        break;
    default:
        break;
    }
}

void GUIPage_Inputs::OnRackSlotChanged(int32_t)
{
    // The slot number is ignored, so every insert display of the target is refreshed.
    RefreshInserts();
}

void GUIPage_Inputs::OnMuteGroupsChanged()
{
    // Switch 3 is refreshed along with the strips because its display depends on the mute groups
    // too.
    RefreshPane(mACSBoolPanes[3]);
    if (mStripsPane != nullptr)
        mStripsPane->RefreshMuteGroups();
}

void GUIPage_Inputs::RefreshStripPanes()
{
    if (mStripsPane != nullptr)
        mStripsPane->RefreshAll();
}

void GUIPage_Inputs::OnPageCommand(int32_t inCode)
{
    DM_SharedConsole* console = PageConsole();
    switch (inCode)
    {
    case cOptionMuteGroupLockout:
        RefreshStripPanes();
        OnMuteGroupsChanged();
        break;
    case cOptionSelectButtonMode:
        RefreshStripPanes();
        Invalidate(mBusAssignPane, "mBusAssignPane");
        Invalidate(mGroupBusPane, "mGroupBusPane");
        RefreshPane(mBusButtonA);
        break;
    case cOptionAux17To24:
        // The root carries overlays for the upper aux bank, so it is redrawn along with the new
        // layout of the sends.
        Invalidate(mRoot, "mRoot");
        LayoutAuxSends();
        if (mBusButtonB != nullptr && mBusButtonB->IsVisible(false))
            RefreshPane(mBusButtonB);
        break;
    case cOptionDelayUnits:
        Invalidate(mNumericTextEntryPanes[28], "mNumericTextEntryPanes[28]");
        break;
    case cOptionClockStatus:
        // The clock status appears on the digital options alone, so nothing is done while that
        // pane is hidden.
        if (mDigitalOptionsPane != nullptr && mDigitalOptionsPane->IsVisible(false))
        {
            RefreshPane(mDigitalSRCDefeated);
            RefreshPane(mDigitalLock);
        }
        break;
    case cOptionMainBusAssign:
    case cOptionMainCMBusAssign:
        Invalidate(mBusAssignPane, "mBusAssignPane");
        break;
    case cOptionDynamicsAccess:
        // An access value of 0 selects the compressor's side chain and any other value the
        // expander's. The section changes without waiting, while the graph still follows under its
        // usual conditions.
        if (console != nullptr)
            ChooseSideChainSection(console->mACSDynamicsAccess.GetValue() == 0 ? 0 : 1, true);
        FollowGraph(cDynamicsGraph);
        break;
    case cOptionAuxPairLinked:
        LayoutAuxSends();
        break;
    case cOptionSafeSwitchMode:
        if (mStripsPane != nullptr)
            mStripsPane->Invalidate(false, true);
        break;
    case cOptionPreviewMode:
        RefreshOptions();
        RefreshPane(mACSBoolPanes[12]);
        Invalidate(mStripOptionsImage, "mStripOptionsImage");
        break;
    default:
        break;
    }
}

void GUIPage_Inputs::OnHWEnvironmentChanged(const CME_HWEnvironment* inEnvironment)
{
    if (inEnvironment == nullptr)
        return;
    if (mInsertsSectionPane != nullptr)
        mInsertsSectionPane->UpdateFeatureImage(*inEnvironment);
    // May run on every notice about the environment, since UpdateHardwareInsertRow ignores a state
    // that has not changed.
    UpdateHardwareInsertRow(inEnvironment->FeatureIsSupported(cInsertFeatureA) ||
                            inEnvironment->FeatureIsSupported(cInsertFeatureB));
}

void GUIPage_Inputs::RefreshPanes()
{
    const DM_StripType target = GetTarget();
    // The page's own layout and binding come first, so the base class then refreshes panes that
    // already belong to the current target.
    OnInputTargetChanged(target, target);
    LayoutAuxSends();
    // A full refresh of the page also takes it back from the dynamics graph to the EQ graph.
    ShowEQGraph();
    CGUIPage::RefreshPanes();
    RefreshStripPanes();
    OnMuteGroupsChanged();
}

void GUIPage_Inputs::OnMeterData()
{
    if (mStripsPane != nullptr)
        mStripsPane->RefreshMeters();
    for (GUI_StripLEDMeter* meter : {mInputSectionMeters[0], mInputSectionMeters[1],
                                     mGainReductionMeters[0], mGainReductionMeters[1]})
        if (meter != nullptr)
            meter->Refresh(true);
}

// ---- Keys ----

bool GUIPage_Inputs::OnWheel(int32_t inScrollCode, bool inShift, bool inControl)
{
    // The base page has first call on the wheel. The target is stepped only if the base did not
    // use the movement and Control is up.
    const bool used = CGUIPage::OnWheel(inScrollCode, inShift, inControl);
    if (used || inControl)
        return used;
    if (inScrollCode != 0 && inScrollCode != 1)
        return false;
    // Shift on the keyboard and shift on the surface have the same effect.
    const bool add = inShift || GUI_Shell::Get().IsSurfaceShiftDown();
    StepTarget(inScrollCode == 1, add);
    return true;
}

void GUIPage_Inputs::StepTarget(bool inNext, bool inAdd)
{
    if (!Cmn_VERIFY(PageConsole()))
        return;
    // Sends a command through the shell and changes nothing here; the page updates when its target
    // hook is called. Command 0 steps forward and 2 back, and the last argument carries the add
    // flag.
    GUI_Shell::Get().SendCommand(cTargetDomain, inNext ? 0 : 2, inAdd ? 1 : 0);
}

int32_t GUIPage_Inputs::FindByNumber(const Cmn_String& inText, int32_t)
{
    DM_SharedConsole* console = PageConsole();
    if (console == nullptr)
        return 2;
    // Numbers start at 1 and run over channels and effects returns together. Anything outside that
    // range gives 2, the result for nothing found; 1 means the strip was found and its selection
    // requested.
    const int32_t number = inText.AsInt32();
    const int32_t count = console->GetNumberStrips(eStripType_Input_MicLine) +
                          console->GetNumberStrips(eStripType_Input_FXReturn);
    DM_InputStrip* strip =
        number >= 1 && number <= count ? console->mStrips.GetNthInputStrip(number) : nullptr;
    if (strip == nullptr)
        return 2;
    GUI_RequestSelection(*strip, true, false);
    return 1;
}

// Mode 1 looks for the next match, mode 2 for the previous one, and any other mode starts a new
// search at strip 1. The result is 1 for a match and 2 for none.
int32_t GUIPage_Inputs::FindByName(const Cmn_String& inText, int32_t inMode)
{
    DM_SharedConsole* console = PageConsole();
    if (console == nullptr)
        return 2;
    const int32_t count = console->GetNumberStrips(eStripType_Input_MicLine) +
                          console->GetNumberStrips(eStripType_Input_FXReturn);
    if (count < 1)
        return 2;
    const bool previous = inMode == 2;
    const int32_t step = previous ? -1 : 1;
    const auto wrap = [count](int32_t inNumber)
    {
        // Keeps strip numbers within 1 to count. With 10 strips, 11 becomes 1 and 0 becomes 10;
        // adding count first keeps the remainder from going negative.
        return (inNumber - 1 + count) % count + 1;
    };
    int32_t start = 1;
    DM_InputStrip* remembered = mFoundNumber >= 1 && mFoundNumber <= count
                                    ? console->mStrips.GetNthInputStrip(mFoundNumber)
                                    : nullptr;
    // The search resumes beside the last match only if that number still holds the same strip. If
    // the strips have been rearranged, it starts from strip 1 instead.
    if ((inMode == 1 || previous) && remembered != nullptr &&
        remembered->GetStripType() == mFoundStrip)
        start = wrap(mFoundNumber + step);
    else if (inMode != 1 && !previous)
        mFoundStrip = DM_StripType();
    int32_t number = start;
    // Visits each number once and ends on returning to the start. Resuming just past the last
    // match puts that match at the end, so a sole match is found again.
    do
    {
        DM_InputStrip* strip = console->mStrips.GetNthInputStrip(number);
        if (strip != nullptr && strip->GetDisplayName().BeginsWith(inText, false))
        {
            GUI_RequestSelection(*strip, true, false);
            mFoundNumber = number;
            mFoundStrip = strip->GetStripType();
            return 1;
        }
        number = wrap(number + step);
    } while (number != start);
    return 2;
}

// ---- The root's overlays ----

std::vector<GUI_InputsRootPane::Overlay> GUI_InputsRootPane::EvaluateOverlays() const
{
    // Worked out afresh from the console's state on each call. The order matters where images
    // overlap, because Draw paints them in sequence and later ones cover earlier ones.
    std::vector<Overlay> overlays;
    DM_SharedConsole* console = PageConsole();
    if (console == nullptr)
        return overlays;
    DM_Strip* target = GUI_ACSTarget(0);
    const EStripType kind = console->GetLastTarget(0).GetType();
    const bool channel = kind == eStripType_Input_MicLine;
    // A channel is marked when it is stereo; an effects return is marked regardless of its own
    // setting.
    const bool stereoMarked =
        (channel && target->mIsStereo.GetValue()) || kind == eStripType_Input_FXReturn;
    const int32_t mode = static_cast<int32_t>(console->mCoreControlMode.GetValue());
    const int32_t setting = gGUIMixcore != nullptr ? gGUIMixcore->mSideChainSection.Get() : 0;
    const int32_t buses = NumberOfBuses(*console);
    const bool upper = Aux17To24(*console);
    if (buses == 24 && upper)
        overlays.push_back({-920, {295, 4}});
    if (mode == 1)
    {
        // Mode 1 replaces the stereo marking with a variant of its own at the same place, and so
        // has an image for mono targets as well.
        overlays.push_back({stereoMarked ? -1154 : -1152, {101, 196}});
        if (channel)
            overlays.push_back({-1158, {102, 371}});
    }
    else if (stereoMarked)
        overlays.push_back({-1153, {101, 196}});
    switch (mode)
    {
    case 0:
    case 1:
    case 2:
        break;
    case 3:
        // A section mapped to a plug-in gets no overlay, which matches OnCoreControlMode leaving
        // the graph alone in that case.
        if (!StripSwitch(target, eBoolControlType_MapEQPlugIn))
            overlays.push_back({-1128, {498, 0}});
        break;
    case 4:
        if (!StripSwitch(target, eBoolControlType_MapCompLimPlugIn))
            overlays.push_back({-1132, {642, 217}});
        break;
    case 5:
        if (!StripSwitch(target, eBoolControlType_MapExpGatePlugIn))
            overlays.push_back({-1131, {642, 327}});
        break;
    case 6:
        overlays.push_back({-1129, {295, 4}});
        break;
    case 7:
        overlays.push_back({-1130, {295, 231}});
        break;
    default:
        // Modes 0 to 7 are known here; any other value is reported, and the remaining overlays are
        // still evaluated.
        Cmn_Assert::FailedVerify("false", __FILE__, __LINE__);
        break;
    }
    // The side-chain overlay appears only if the section on show belongs to the mode: setting 0
    // with mode 4, or setting 1 with mode 5.
    if (mode == 4 && !StripSwitch(target, eBoolControlType_MapCompLimPlugIn) && setting == 0)
        overlays.push_back({-1137, {931, 217}});
    else if (mode == 5 && !StripSwitch(target, eBoolControlType_MapExpGatePlugIn) && setting == 1)
        overlays.push_back({-1138, {931, 217}});
    // Drawn for 8 buses, or for 24 with the upper bank selected. With 16 buses, or 24 with the
    // lower bank, it is left out.
    if (buses == 8 || (buses == 24 && upper))
        overlays.push_back({-1156, {392, 231}});
    return overlays;
}

void GUI_InputsRootPane::Draw(const Plt_Rect& inRect, bool inNow)
{
    // The pane draws itself first so that the overlays land on top of it.
    GUI_Pane::Draw(inRect, inNow);
    Plt_DC* dc = GetDC();
    if (dc == nullptr || !IsVisible(true))
        return;
    // The intersection only decides whether there is anything to draw; the overlays are then
    // painted whole, without being cut to this area here.
    const Plt_Rect area = GetClipRect().Intersect(inRect);
    if (area.IsEmpty())
        return;
    // The origin is reset after the base class has drawn, so that the overlay positions count from
    // the origin of the device context.
    dc->SetViewportOrg(0, 0);
    for (const Overlay& overlay : EvaluateOverlays())
        if (GUI_Bitmap* image = gBitmapMap.GetBitmap(overlay.image))
            image->Draw(dc, overlay.at.x, overlay.at.y, -1, -1, 0, 0, nullptr, false, 255);
}
