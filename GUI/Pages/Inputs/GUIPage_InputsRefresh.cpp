// The Inputs page following the console: the layout for the target strip's kind, the choice of
// graph and side-chain section, and the changes of controls, targets and options that its hooks
// hear, passed on to the sections that show them.
#include "GUI/Pages/Inputs/GUIPage_Inputs.h"

#include "GUI/Client/GUI_NumericTextEntry.h"
#include "GUI/Pages/Filing/GUI_FilingButton.h"
#include "GUI/Settings/GUI_Mixcore.h"
#include "GUI/Strips/ACS/GUI_ACSAuxSendsSection.h"
#include "GUI/Strips/ACS/GUI_ACSBusesSection.h"
#include "GUI/Strips/ACS/GUI_ACSDynamicsSection.h"
#include "GUI/Strips/ACS/GUI_ACSEQSection.h"
#include "GUI/Strips/ACS/GUI_ACSInputActions.h"
#include "GUI/Strips/ACS/GUI_ACSInputSection.h"
#include "GUI/Strips/ACS/GUI_ACSInsertsSection.h"
#include "GUI/Strips/GUI_ACSPanes.h"
#include "GUI/Strips/GUI_DynResponseGraph.h"
#include "GUI/Strips/GUI_EQResponseGraph.h"
#include "GUI/Strips/GUI_StripsPane.h"
#include "GUI/Toolkit/Panes/GUI_ImagePane.h"
#include "GUI/Toolkit/Text/GUI_TextEditHost.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Engine/CME_HWEnvironment.h"
#include "Mixcore/Public/Strips/DM_InputStrips.h"

#include <initializer_list>

namespace
{
// Must stay equal to cChannelFilingKind in GUIPage_Inputs.cpp, with which the filing button is
// built.
constexpr int32_t cChannelPresets = 7;
// The stage-input option that is the sample-rate conversion's defeat.
constexpr int32_t cSRCOption = 2;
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
} // namespace

// ---- State ----

DM_StripType GUIPage_Inputs::GetTarget() const
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    // Without a console the target is the none strip, which IsTarget never accepts.
    return console != nullptr ? console->GetLastTarget(0) : DM_StripType();
}

bool GUIPage_Inputs::IsTarget(DM_StripType inStrip) const
{
    // The first test matters when there is no target: two none strips could otherwise pass for a
    // match.
    return !inStrip.IsNone() && inStrip == GetTarget();
}

bool GUIPage_Inputs::IsBulkChange() const
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    // While the console's transaction flag is set, the unforced graph and side-chain changes below
    // hold still instead of flickering through each control's change.
    return console != nullptr && console->mTransactionFlag.GetValue();
}

// ---- Graphs and side chains ----

void GUIPage_Inputs::ShowGraph(int32_t inGraph, bool inForced)
{
    // Forcing skips both tests; callers that force have usually made their own.
    if (!inForced && (inGraph == mGraphMode || IsBulkChange()))
        return;
    // Stamped on every switch, whatever caused it, so FollowGraph counts its interval from the
    // latest one.
    mGraphTime = GUI_ACSNow();
    GUI_ACSShow(mACSEQResponseGraph, inGraph == cEQGraph, "mACSEQResponseGraph");
    GUI_ACSShow(mACSDynResponseGraph, inGraph == cDynamicsGraph, "mACSDynResponseGraph");
    mGraphMode = inGraph;
}

void GUIPage_Inputs::FollowGraph(int32_t inGraph)
{
    // Only a mic/line target lets the graph follow its controls, since the dynamics section is
    // hidden for other strips.
    if (GetTarget().GetType() != eStripType_Input_MicLine || inGraph == mGraphMode)
        return;
    // A control moved 200 after the last switch leaves the graph alone; one moved 251 after it may
    // switch.
    if (GUI_ACSNow() - mGraphTime <= cFollowInterval || IsBulkChange())
        return;
    ShowGraph(inGraph, true);
}

void GUIPage_Inputs::ShowEQGraph()
{
    // Neither the interval nor the strip's kind is asked here, unlike in FollowGraph.
    if (mGraphMode == cDynamicsGraph && !IsBulkChange())
        ShowGraph(cEQGraph, true);
}

void GUIPage_Inputs::ChooseSideChainSection(int32_t inSection, bool inForced)
{
    // These tests hold even for a forced choice; forcing skips the interval alone.
    if (gGUIMixcore == nullptr || IsBulkChange() ||
        gGUIMixcore->mSideChainSection.Get() == inSection)
        return;
    if (!inForced && GUI_ACSNow() - mSideChainTime <= cFollowInterval)
        return;
    // Nothing is redrawn here: the observer made in the constructor answers the new value through
    // OnSideChainSetting, which also stamps the time.
    gGUIMixcore->mSideChainSection.Set(inSection);
}

void GUIPage_Inputs::OnSideChainSetting()
{
    // Section 0 is the compressor's, and it is also the choice when there is no mixcore.
    const bool compressor = gGUIMixcore == nullptr || gGUIMixcore->mSideChainSection.Get() == 0;
    // The section is null until the window is created, though the observer already exists. When
    // ShowSideChain answers false, neither the repaint nor the time stamp follows.
    if (mDynamicsSection == nullptr || !mDynamicsSection->ShowSideChain(compressor))
        return;
    GUI_ACSInvalidate(mRoot, "mRoot");
    mSideChainTime = GUI_ACSNow();
}

void GUIPage_Inputs::OnCoreControlMode(ECoreControlMode inMode)
{
    DM_Strip* target = GUI_ACSTarget(0);
    const bool channel = GetTarget().GetType() == eStripType_Input_MicLine;
    // Follows the surface at once: a bulk change stops it, but the interval since the last switch
    // does not.
    const auto showIfDifferent = [&](int32_t inGraph)
    {
        if (inGraph != mGraphMode && !IsBulkChange())
            ShowGraph(inGraph, true);
    };
    switch (static_cast<int32_t>(inMode))
    {
    case 3:
        // With the strip's EQ mapped to a plug-in, the graph stays as it is.
        if (!GUI_ACSStripSwitch(target, eBoolControlType_MapEQPlugIn))
            showIfDifferent(cEQGraph);
        break;
    case 4:
    case 5:
    {
        // Mode 4 is the compressor and mode 5 the gate; each asks its own plug-in switch before
        // anything changes.
        const bool compressor = static_cast<int32_t>(inMode) == 4;
        // A target other than mic/line has no dynamics shown, so the EQ graph is used instead.
        if (!channel)
            showIfDifferent(cEQGraph);
        else if (!GUI_ACSStripSwitch(target, compressor ? eBoolControlType_MapCompLimPlugIn
                                                        : eBoolControlType_MapExpGatePlugIn))
        {
            // Set directly, so the interval of ChooseSideChainSection does not delay it.
            if (gGUIMixcore != nullptr)
                gGUIMixcore->mSideChainSection.Set(compressor ? 0 : 1);
            showIfDifferent(cDynamicsGraph);
        }
        break;
    }
    default:
        break;
    }
    // Runs for every mode, even one that changes no graph, because the root draws the marks of
    // what the surface works on.
    GUI_ACSInvalidate(mRoot, "mRoot");
}

// ---- Layout ----

void GUIPage_Inputs::LayoutForStrip()
{
    DM_InputStrip* strip = GUI_InputTarget();
    const bool input = strip != nullptr;
    // An FX return is an input but not a channel, so it gets the input panes without the dynamics.
    const bool channel = input && strip->GetStripType().GetType() == eStripType_Input_MicLine;
    const bool stereo = input && strip->mIsStereo.GetValue();
    for (GUI_Pane* pane : mInputOnlyPanes)
        GUI_ACSShow(pane, input, "input pane");
    GUI_ACSShow(mChannelFilingButton, input, "mChannelFilingButton");
    mInputSection->Layout(strip, GetTarget());
    // The casts give the list one element type; without them it could not be deduced.
    for (GUI_Pane* pane : {static_cast<GUI_Pane*>(mDynamicsSection), mControls.GetBoolPane(26),
                           static_cast<GUI_Pane*>(mOptionsLabel)})
        GUI_ACSShow(pane, channel, "channel pane");
    // The strip may be null here and in the input section's layout; both calls are made for any
    // target.
    mEQSection->Layout(strip);
    mBusesSection->Layout(input, stereo);
}

// ---- Hooks ----

void GUIPage_Inputs::OnTargetChanged(DM_StripType inPrevious, DM_StripType inNext)
{
    if (GUI_TextEditHost* editor = FindTextEditor(); editor != nullptr && editor->IsShowing())
    {
        // Text being typed belongs to the previous strip, so it is discarded before the edit ends
        // and the panes move to the new one.
        editor->Discard();
        editor->EndEdit();
    }
    LayoutForStrip();
    GUI_ACSInvalidate(mPatchbayInputButton, "mPatchbayInputButton");
    GUI_ACSRefresh(mACSStripNamePane);
    mBusesSection->InvalidateDirectOut();
    GUI_ACSInvalidate(mACSEQResponseGraph, "mACSEQResponseGraph");
    GUI_ACSInvalidate(mACSDynResponseGraph, "mACSDynResponseGraph");
    DM_InputStrip* strip = GUI_InputTarget();
    // A missing input target becomes the none strip, so the presets, the EQ and the dynamics are
    // still retargeted.
    const DM_StripType target = strip != nullptr ? strip->GetStripType() : DM_StripType();
    const bool channel = target.GetType() == eStripType_Input_MicLine;
    mChannelFilingButton->SetTarget(cChannelPresets, target.mValue);
    mEQSection->Retarget(target);
    mDynamicsSection->RetargetPresets(channel ? target : DM_StripType(), target);
    if (strip == nullptr)
    {
        // Unbinds the controls and stops: the steps below work on a strip, and the last ones read
        // its stereo flag.
        mControls.Rebind(nullptr);
        mInsertsSectionPane->RefreshPositions();
        return;
    }
    mInputSection->RefreshOptions();
    mInputSection->RefreshGainPanes();
    mDynamicsSection->RetargetMeters(target);
    // Must come before the control refreshes below, so that they read the new strip and not the
    // old one.
    mControls.Rebind(strip);
    mInsertsSectionPane->RefreshPositions();
    mControls.RefreshAllBoolControls();
    mBusesSection->RefreshBusButtons();
    mInsertsSectionPane->RefreshHardware();
    mInputSection->RefreshFader();
    mDynamicsSection->RefreshKeySources(false);
    mInsertsSectionPane->RefreshPlugIns();
    if (mStripsPane != nullptr)
    {
        // Both strips are redrawn because one stops being the target and the other becomes it.
        mStripsPane->RefreshStrip(inPrevious);
        mStripsPane->RefreshStrip(inNext);
    }
    mBusesSection->PlaceBalance(strip->mIsStereo.GetValue());
    mAuxSendsPane->LayoutPans();
}

void GUIPage_Inputs::OnConsoleRefresh()
{
    const DM_StripType target = GetTarget();
    // Passing the target as both old and new runs the whole retargeting without a real change of
    // strip.
    OnInputTargetChanged(target, target);
    if (mStripsPane != nullptr)
        mStripsPane->RefreshAll();
}

void GUIPage_Inputs::RefreshBandControls(int32_t inBandIn)
{
    const bool analog = inBandIn >= 31;
    // Switches 27..30 and 31..34 each cover bands 0..3. Switch 28 is band 1 and refreshes controls
    // 5, 9 and 13; switch 32 is analog band 1 and refreshes 17, 21 and 25.
    const int32_t band = inBandIn - (analog ? 31 : 27);
    GUI_ACSRefresh(mControls.GetBoolPane(inBandIn));
    for (int32_t control :
         {(analog ? 16 : 4) + band, (analog ? 20 : 8) + band, (analog ? 24 : 12) + band})
        mControls.RefreshIntControl(control);
}

void GUIPage_Inputs::OnBoolControlChanged(DM_StripType inStrip, int32_t inControl, uint8_t)
{
    // The overview shows other strips too, so it hears of the change before the target test drops
    // the rest.
    if (mStripsPane != nullptr)
        mStripsPane->OnStripBoolControlChanged(inStrip, inControl);
    if (!IsTarget(inStrip) || inControl < 0 || inControl >= cNumberBoolControls)
        return;
    const int32_t b = inControl;
    if (b == 14 || b == 19)
    {
        GUI_ACSInvalidate(mDynamicsSection, "mDynamicsSection");
        mControls.RefreshBoolControl(b);
        // Must precede the mGraphMode test below, since it may have just switched to the dynamics
        // graph.
        FollowGraph(cDynamicsGraph);
        // Switch 14 brings up section 0 and switch 19 section 1, without waiting for the interval.
        ChooseSideChainSection(b == 14 ? 0 : 1, true);
        if (mGraphMode == cDynamicsGraph)
            GUI_ACSInvalidate(mACSDynResponseGraph, "mACSDynResponseGraph");
        return;
    }
    if (b == 24)
    {
        GUI_ACSInvalidate(mEQSection, "mEQSection");
        mControls.RefreshBoolControl(b);
        // Switch 24 does for the EQ what 14 and 19 do for the dynamics, but has no side chain to
        // choose.
        FollowGraph(cEQGraph);
        if (mGraphMode == cEQGraph)
            GUI_ACSInvalidate(mACSEQResponseGraph, "mACSEQResponseGraph");
        return;
    }
    if (b >= 27 && b <= 34)
    {
        RefreshBandControls(b);
        FollowGraph(cEQGraph);
    }
    else if (b >= eBoolControlType_FirstAuxOn && b <= eBoolControlType_LastAuxOn)
    {
        const int32_t aux = b - eBoolControlType_FirstAuxOn;
        GUI_ACSRefresh(mControls.GetBoolPane(b));
        GUI_ACSRefresh(mControls.GetEntry(eExtIntControlType_FirstAuxLevel + aux));
        // Two auxes share one pan, refreshed with the even one: aux 6 refreshes pair pan 3, aux 7
        // none.
        if (aux % 2 == 0)
            mControls.RefreshIntControl(eExtIntControlType_FirstAuxPairPan + aux / 2);
    }
    else
    {
        mControls.RefreshBoolControl(b);
        // A switch without a pane in mControls may be a group bus, which the buses section looks
        // after.
        if (mControls.GetBoolPane(b) == nullptr)
            mBusesSection->RefreshGroupBusControl(b);
    }
    // Tested after FollowGraph, so a graph that has just come up is redrawn as well.
    if ((b == 13 || (b >= 27 && b <= 42) || b == eBoolControlType_EQAnalog) &&
        mGraphMode == cEQGraph)
        GUI_ACSInvalidate(mACSEQResponseGraph, "mACSEQResponseGraph");
    if (b == eBoolControlType_EQAnalog)
    {
        // The EQ section is laid out anew for the analog choice, not just repainted.
        mEQSection->Layout(GUI_InputTarget());
        return;
    }
    // Switches 18 and 23 change the side chain at once; their neighbours wait for the interval.
    if (b >= 15 && b <= 18)
        ChooseSideChainSection(0, b == 18);
    else if (b >= 20 && b <= 23)
        ChooseSideChainSection(1, b == 23);
    if ((b >= 15 && b <= 18) || (b >= 20 && b <= 23))
        FollowGraph(cDynamicsGraph);
}

void GUIPage_Inputs::OnIntControlChanged(DM_StripType inStrip, int32_t inControl)
{
    if (mStripsPane != nullptr)
        mStripsPane->OnStripIntControlChanged(inStrip, inControl);
    if (!IsTarget(inStrip) || inControl < 0 || inControl >= cNumberIntControls)
        return;
    const int32_t q = inControl;
    // The fader is refreshed in addition to the control's own panes, so there is no return here.
    if (q == 0)
        mInputSection->RefreshFader();
    mControls.RefreshIntControl(q);
    if ((q >= 4 && q <= 27) || q == 29)
    {
        // Controls 4..27 are the band values that RefreshBandControls also reaches. A graph
        // already showing is repainted; otherwise FollowGraph may bring it up.
        if (mGraphMode == cEQGraph)
            GUI_ACSInvalidate(mACSEQResponseGraph, "mACSEQResponseGraph");
        else
            FollowGraph(cEQGraph);
    }
    else if ((q >= 30 && q <= 35) || (q >= 38 && q <= 43))
    {
        if (mGraphMode == cDynamicsGraph)
            GUI_ACSInvalidate(mACSDynResponseGraph, "mACSDynResponseGraph");
        else
            FollowGraph(cDynamicsGraph);
        // Of the controls in this branch, 30..35 belong to section 0 and 38..43 to section 1.
        ChooseSideChainSection(q <= 35 ? 0 : 1, true);
    }
    else if (q >= 36 && q <= 45)
    {
        // The branch above has taken 38..43, so 36 and 37 arrive here for section 0, and 44 and 45
        // for section 1. They wait for the interval and repaint no graph.
        ChooseSideChainSection(q <= 37 ? 0 : 1, false);
        FollowGraph(cDynamicsGraph);
    }
    else if (q == 3)
        mInsertsSectionPane->RefreshPositions();
    else if (q >= 120 && q <= 122)
    {
        // Controls 120..122 all affect the gain panes; 120 also changes the patchbay button.
        mInputSection->RefreshGainPanes();
        if (q == 120)
            GUI_ACSInvalidate(mPatchbayInputButton, "mPatchbayInputButton");
    }
}

void GUIPage_Inputs::OnStripInsertChanged(DM_StripType inStrip, const int32_t*)
{
    if (IsTarget(inStrip))
        mInsertsSectionPane->RefreshPlugIns();
}

void GUIPage_Inputs::OnStripNameChanged(DM_StripType inStrip)
{
    if (IsTarget(inStrip))
        GUI_ACSRefresh(mACSStripNamePane);
}

void GUIPage_Inputs::OnStripAssignmentChanged(DM_StripType inStrip, int32_t, uint16_t)
{
    // The layout matters for the target alone, while the refreshes below run whichever strip was
    // assigned.
    if (IsTarget(inStrip))
        LayoutForStrip();
    GUI_ACSInvalidate(mPatchbayInputButton, "mPatchbayInputButton");
    mInputSection->RefreshOptions();
    mInputSection->RefreshGainPanes();
}

void GUIPage_Inputs::OnStripExternalSourceChanged(DM_StripType, const DM_ExternalSource*)
{
    // Not limited to the target: a change of any strip's external source refreshes the key
    // sources.
    mDynamicsSection->RefreshKeySources(true);
}

void GUIPage_Inputs::OnOutputAssignmentsChanged(const DM_OutputAssignments*)
{
    mBusesSection->InvalidateDirectOut();
}

void GUIPage_Inputs::OnStripRoutingChanged(DM_StripType, int32_t, uint16_t)
{
    mInsertsSectionPane->RefreshHardware();
}

void GUIPage_Inputs::OnInputGainChanged(int32_t inSelector, int32_t)
{
    // Selectors other than 0 change nothing on this page.
    if (inSelector == 0 && GUI_InputTarget() != nullptr)
        mInputSection->RefreshGainPanes();
}

void GUIPage_Inputs::OnInputSwitchChanged(int32_t inKind, int32_t)
{
    if (inKind >= 0 && inKind <= 3)
    {
        // Kinds 0..3 are used directly as option numbers, so kind 2 is cSRCOption.
        if (GUI_InputTarget() != nullptr)
            mInputSection->RefreshOption(inKind);
        return;
    }
    switch (inKind)
    {
    case 4:
        if (mStripsPane != nullptr)
            mStripsPane->RefreshAll();
        break;
    case 5:
    case 6:
    case 7:
        // Kinds 5, 6 and 7 share this answer: the group buses and their button are redrawn
        // together.
        mBusesSection->InvalidateGroupBuses();
        mBusesSection->RefreshBusButtonA();
        break;
    default:
        break;
    }
}

void GUIPage_Inputs::OnRackSlotChanged(int32_t)
{
    mInsertsSectionPane->RefreshPlugIns();
}

void GUIPage_Inputs::OnMuteGroupsChanged()
{
    // The target's control 3 and the overview both depend on the mute groups, so both are
    // refreshed.
    GUI_ACSRefresh(mControls.GetBoolPane(3));
    if (mStripsPane != nullptr)
        mStripsPane->RefreshMuteGroups();
}

void GUIPage_Inputs::OnSlowBlink(bool)
{
    if (mStripsPane != nullptr)
        mStripsPane->RefreshButtons();
    // These controls may show a blinking state, so they are refreshed on each phase; the phase
    // itself is not passed on.
    for (int32_t control :
         {eBoolControlType_Mute, eBoolControlType_Solo, eBoolControlType_InputDirect,
          eBoolControlType_CompLimSidechainListen, eBoolControlType_ExpGateSidechainListen})
        GUI_ACSRefresh(mControls.GetBoolPane(control));
    mBusesSection->RedrawBlinkingBuses();
    mInputSection->RefreshOption(cSRCOption);
    GUI_ACSRefresh(mControls.GetBoolPane(eBoolControlType_GuessGain));
    GUI_ACSInvalidate(mAuxSendsPane, "mAuxSendsPane");
}

void GUIPage_Inputs::OnFastBlink(bool)
{
    // The fast blink reaches the overview alone; the strip editor's panes follow the slow one.
    if (mStripsPane != nullptr)
        mStripsPane->RefreshButtons();
}

void GUIPage_Inputs::RefreshStripPanes()
{
    if (mStripsPane == nullptr)
        return;
    // The overview's input banks show what the layout puts in each place now.
    mStripsPane->ApplyInputStripLayout();
    mStripsPane->RefreshAll();
}

void GUIPage_Inputs::OnPageCommand(int32_t inCode)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    switch (inCode)
    {
    case cOptionMuteGroupLockout:
        // The overview is laid out and refreshed first, then the mute groups on top of it.
        RefreshStripPanes();
        OnMuteGroupsChanged();
        break;
    case cOptionSelectButtonMode:
        RefreshStripPanes();
        mBusesSection->InvalidateBusAssign();
        mBusesSection->InvalidateGroupBuses();
        mBusesSection->RefreshBusButtonA();
        break;
    case cOptionAux17To24:
        // The aux layout changes which panes cover the root, so the whole root is repainted as
        // well.
        GUI_ACSInvalidate(mRoot, "mRoot");
        mAuxSendsPane->Layout();
        mBusesSection->RefreshBusButtonB();
        break;
    case cOptionDelayUnits:
        GUI_ACSInvalidate(mControls.GetEntry(28), "mNumericTextEntryPanes[28]");
        break;
    case cOptionClockStatus:
        mInputSection->RefreshClockStatus();
        break;
    case cOptionMainBusAssign:
    case cOptionMainCMBusAssign:
        mBusesSection->InvalidateBusAssign();
        break;
    case cOptionDynamicsAccess:
        // Access 0 chooses section 0 and any other value section 1. Without a console the section
        // stays, but the graph may still follow.
        if (console != nullptr)
            ChooseSideChainSection(console->mACSDynamicsAccess.GetValue() == 0 ? 0 : 1, true);
        FollowGraph(cDynamicsGraph);
        break;
    case cOptionAuxPairLinked:
        mAuxSendsPane->Layout();
        break;
    case cOptionSafeSwitchMode:
        if (mStripsPane != nullptr)
            mStripsPane->Invalidate(false, true);
        break;
    case cOptionPreviewMode:
        // The preview mode touches the input options, control 12 and the strip options image, so
        // all three are brought up to date.
        mInputSection->RefreshOptions();
        GUI_ACSRefresh(mControls.GetBoolPane(12));
        GUI_ACSInvalidate(mStripOptionsImage, "mStripOptionsImage");
        break;
    default:
        break;
    }
}

void GUIPage_Inputs::OnHWEnvironmentChanged(const CME_HWEnvironment* inEnvironment)
{
    // A null environment is ignored and the inserts section keeps what it shows.
    if (inEnvironment != nullptr)
        mInsertsSectionPane->OnHWEnvironmentChanged(*inEnvironment);
}

void GUIPage_Inputs::RefreshPanes()
{
    const DM_StripType target = GetTarget();
    // Retargeting comes first, so the layouts and refreshes after it work on panes already bound
    // to the current strip.
    OnInputTargetChanged(target, target);
    mAuxSendsPane->Layout();
    // A full refresh returns the page to the EQ graph, unless a bulk change is under way.
    ShowEQGraph();
    CGUIPage::RefreshPanes();
    RefreshStripPanes();
    OnMuteGroupsChanged();
}

void GUIPage_Inputs::OnMeterData()
{
    if (mStripsPane != nullptr)
        mStripsPane->RefreshMeters();
    // The sections are not tested for null, unlike the overview, so meter data must not arrive
    // before OnCreate has built them.
    mInputSection->DrawMeters();
    mDynamicsSection->DrawMeters();
}
