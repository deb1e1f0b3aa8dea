// The roles of console members that the console model keeps only in generic groups (counters,
// switch and option arrays, alert arrays). Every user takes a role from here, so a member is given
// its role once and never serves two.
#pragma once

#include "Mixcore/Public/Console/DM_SharedConsole.h"

#include <cstring>

// Places in the console counters: selected strips (channels and FX returns, then every other
// strip) and the solo counts (inputs, a second count the input strips also read, outputs, VCAs).
inline constexpr int32_t cDM_SelectedInputsCounter = 2;
inline constexpr int32_t cDM_SelectedOutputsCounter = 3;
inline constexpr int32_t cDM_SoloedInputsCounter = 4;
inline constexpr int32_t cDM_SecondSoloCounter = 5;
inline constexpr int32_t cDM_SoloedOutputsCounter = 6;
inline constexpr int32_t cDM_SoloedVCAsCounter = 7;

// Places in the state switches: fine adjust is on while any of three switches is (the GUI's and
// the surface's Control keys and a sixth switch), reset-to-default while either Alt key is.
inline constexpr int32_t cDM_FirstFineAdjustSwitch = 3;
inline constexpr int32_t cDM_FineAdjustSwitchCount = 3;
inline constexpr int32_t cDM_FirstResetToDefaultSwitch = 6;
inline constexpr int32_t cDM_ResetToDefaultSwitchCount = 2;

// ---- Selection and targeting ----

inline DM_Property<int32_t>& DM_SelectedStripCounter(DM_SharedConsole& inConsole, bool inInputs)
{
    return inConsole
        .mConsoleCounters[inInputs ? cDM_SelectedInputsCounter : cDM_SelectedOutputsCounter];
}
// The input target and the output target.
inline DM_Property<DM_StripType>& DM_StripTarget(DM_SharedConsole& inConsole, bool inInputs)
{
    return inInputs ? inConsole.mLastInputTarget : inConsole.mLastOutputTarget;
}
// True while the control surface works on the input target, which the bus multi-assign mode
// needs; the show keeps it as field 7 of its interaction options.
inline DM_Property<bool>& DM_CSTargetIsInput(DM_SharedConsole& inConsole)
{
    return inConsole.GetTargetSideSwitch();
}
// True only while a target changes; the notice is published at each change.
inline DM_Property<bool>& DM_TargetingInProgress(DM_SharedConsole& inConsole)
{
    return inConsole.mStripTargetSwitch;
}
inline DM_PropertyBase& DM_TargetChangeNotice(DM_SharedConsole& inConsole)
{
    return inConsole.mStripTarget;
}
// The GUI's page follows the selected strip (inputs page or outputs page): the user's option
// "targetingchangesviewmode" (110), kept in shows with the interaction options; on by default.
inline DM_Property<bool>& DM_PageFollowsSelection(DM_SharedConsole& inConsole)
{
    return inConsole.mStripTargetOptions[0];
}
// While on, the matrix user-assign panel closes when the output target changes kind.
inline DM_Property<bool>& DM_OutputTargetOption(DM_SharedConsole& inConsole)
{
    return inConsole.mStripTargetOptions[1];
}
// The GUI's matrix user-assign panel is open. Kept in the registry rather than the show, so not
// among the matrix options that a show saves. Provisional place: a spare unsaved switch beside the
// scope-editing flags until the member for it is known.
inline DM_Property<bool>& DM_MatrixUserAssignPanelOpen(DM_SharedConsole& inConsole)
{
    return inConsole.mScriptSwitches[2];
}
// The page the GUI shows, 0 Inputs and 1 Outputs: requesting it moves the GUI's focus between the
// input side and the output side.
inline DM_Property<int32_t>& DM_InputOrOutputFocus(DM_SharedConsole& inConsole)
{
    return inConsole.mGUIActivePage;
}
// Milliseconds of the common clock at the last change of any strip's selection.
inline DM_Property<uint64_t>& DM_LastSelectionChangeTime(DM_SharedConsole& inConsole)
{
    return inConsole.mConsoleWord;
}
// ---- Select-button modes ----

// The record of the bus multi-assign mode: the main L/R and main centre/mono buses chosen, and the
// console's own group-bus switches (the groups chosen, their stereo and their pair flags), which
// the strips' bus buttons show and switch in that mode.
inline DM_Property<bool>& DM_MultiAssignMainLR(DM_SharedConsole& inConsole)
{
    return inConsole.mGroupBusSwitches[0];
}
inline DM_Property<bool>& DM_MultiAssignMainCMono(DM_SharedConsole& inConsole)
{
    return inConsole.mGroupBusSwitches[1];
}
inline DM_BusAssigns& DM_MultiAssignGroups(DM_SharedConsole& inConsole)
{
    return inConsole.mGroupBusAssigns;
}
// While on (and the console's group-bus format switch off), a group-bus button switches the
// group's stereo or pair flag instead of its assignment. Cleared at every change of select-button
// mode.
inline DM_Property<bool>& DM_GroupBusModifier(DM_SharedConsole& inConsole)
{
    return inConsole.mRuntimeSwitches[0];
}
// The GUI's filing panel is open; the GUI sets it. Provisional place: a switch that nothing else
// uses, kept out of the show, until the member for it is known.
inline DM_Property<bool>& DM_FilingPanelOpen(DM_SharedConsole& inConsole)
{
    return inConsole.mModuleSwitch;
}

// Shown while two or more strips of the side are selected in the normal select-button mode.
inline DM_AlertControlProperty& DM_MultiSelectionAlert(DM_SharedConsole& inConsole, bool inInputs)
{
    return inConsole.mAlerts8[inInputs ? 0 : 1];
}

// ---- Bus pairs, solo and the encoders' aux spill ----

// Per aux bus (0-23): a monitor aux rather than an effects aux; the right aux of a pair being
// linked takes the left's.
inline DM_Property<bool>& DM_AuxIsMonitorNotFX(DM_SharedConsole& inConsole, int32_t inAux)
{
    return inConsole.mSnapshotDataTypeOptions[inAux];
}
// Soloing a strip of the side selects it (and so targets it) in the normal select-button mode.
inline DM_Property<bool>& DM_SelectOnSolo(DM_SharedConsole& inConsole, bool inInputs)
{
    return inConsole.mInteractionSwitches[inInputs ? 1 : 3];
}
// Soloing an aux (a variable group) spills its sends onto the input rotaries: on every row, or
// only on the first.
inline DM_Property<bool>& DM_AuxSpillOption(DM_SharedConsole& inConsole)
{
    return inConsole.mSurfaceOptions[0];
}
inline DM_Property<bool>& DM_SpillOnAllRows(DM_SharedConsole& inConsole)
{
    return inConsole.mSurfaceOptions[1];
}
// On while the rotaries show a spilled aux; switched off and on again at each new spill. A member
// of its own, kept out of the show and of its change count.
inline DM_Property<bool>& DM_SpillActive(DM_SharedConsole& inConsole)
{
    return inConsole.mSpillActive;
}

// The channels whose expander/gate takes its key from inside a strip rather than from an input:
// the mix engine has room for 31 such keys. Provisional place: the first console counter, which
// had no role.
inline constexpr int32_t cDM_InsideExpGateKeysCounter = 0;
inline constexpr int32_t cMaxNumberExpGateSpecialSidechainSources = 31;

// ---- Group panning ----

// Simple group panning: every input strip's groups are stereo and pair as the strip does. The
// bus queries read it as the console's second switch; on in a new console.
inline DM_Property<bool>& DM_SimpleGroupPanningMode(DM_SharedConsole& inConsole)
{
    return inConsole.mConsoleSwitches[1];
}
// While simple group panning is off, the group assign buttons set the groups' stereo (or pair
// link) switches instead of the assignments while this mode is on.
inline DM_Property<bool>& DM_GroupBusLinkMode(DM_SharedConsole& inConsole)
{
    return inConsole.mRuntimeSwitches[0];
}

// The input strips' sends picked off "by console setting" are pre-fader (the first of the "Misc
// Options" switches).
inline DM_Property<bool>& DM_InputFaderSendsArePreFader(DM_SharedConsole& inConsole)
{
    return inConsole.mConsoleSwitches[0];
}

// ---- Monitoring and the talkback and oscillator section ----

// Solo count 0 to 3: the soloed inputs, the second count the input strips also read, the soloed
// outputs and the soloed VCAs.
inline DM_Property<int32_t>& DM_SoloCount(DM_SharedConsole& inConsole, int32_t inWhich)
{
    return inConsole.mConsoleCounters[cDM_SoloedInputsCounter + inWhich];
}
// The "Monitor Options" switches after the solo operation: auto-cancel, input priority, the mix
// to the monitors and headphones.
inline DM_Property<bool>& DM_SoloInputPriority(DM_SharedConsole& inConsole)
{
    return inConsole.mMonitorSwitches[1];
}
inline DM_Property<bool>& DM_MixToHeadphones(DM_SharedConsole& inConsole)
{
    return inConsole.mMonitorSwitches[2];
}
// The monitor delay's in-circuit switch, the third of the options after the delay.
inline DM_Property<bool>& DM_MonitorDelayIsInCircuit(DM_SharedConsole& inConsole)
{
    return inConsole.mMonitorOptions[2];
}
// Auxes follow AFL, the first of the options after the delay, and its companion: AFL follows the
// auxes.
inline DM_Property<bool>& DM_AuxFollowsAFL(DM_SharedConsole& inConsole)
{
    return inConsole.mMonitorOptions[0];
}
inline DM_Property<bool>& DM_AFLFollowsAux(DM_SharedConsole& inConsole)
{
    return inConsole.mMonitorOptions[1];
}
// The mute the headphone and monitor levels share: the local outputs' muter holds it.
inline DM_Property<bool>& DM_MonitorMute(DM_SharedConsole& inConsole)
{
    return inConsole.mLocalOutputMute;
}
// The talkback and oscillator section's switches, in the image's order.
enum EDM_TalkbackOscSwitch : int32_t
{
    eDM_TalkbackOscSwitch_TalkbackToMasters,
    eDM_TalkbackOscSwitch_2TrackToMasters,
    eDM_TalkbackOscSwitch_OscillatorsToMasters,
    eDM_TalkbackOscSwitch_2TrackToHPMonitor,
    eDM_TalkbackOscSwitch_IntercomToHPMonitor,
    eDM_TalkbackOscSwitch_2TrackSourceIsAnalog,
};
inline DM_Property<bool>& DM_TalkbackOscSwitch(DM_SharedConsole& inConsole,
                                               EDM_TalkbackOscSwitch inSwitch)
{
    return inConsole.mTalkbackOscOptions[inSwitch];
}

// ---- Matrix and personal-monitor sources ----

// The matrix/personal-monitor options hold, in the image's order, the mains-sources-post-fader
// flags (matrix, personal monitor), the master-inserts-are-pre-fader flags of master kinds 0 to 4
// (1 groups, 2 matrices, 3 personal monitors, 4 mains), then the group- and aux-sources-post-fader
// flags (matrix, personal monitor each).
// Bus-source pick-off flag i, in the linker's order: 0-1 mains, 2-3 groups, 4-5 auxes, each the
// matrices' then the personal monitors'.
inline DM_Property<bool>& DM_BusSourcePostFader(DM_SharedConsole& inConsole, int32_t inFlag)
{
    constexpr int32_t kPlace[6] = {0, 1, 7, 8, 9, 10};
    const int32_t place = kPlace[inFlag];
    return place < 6 ? inConsole.mMatrixZKOptions[place] : inConsole.mMatrixZKSwitches[place - 6];
}
inline DM_Property<bool>& DM_MasterInsertsPreFader(DM_SharedConsole& inConsole, int32_t inKind)
{
    return inKind < 4 ? inConsole.mMatrixZKOptions[2 + inKind] : inConsole.mMatrixZKSwitches[0];
}

// ---- Control-surface indicators ----

// The surface's indicators, one per strip group of the strips overview (the overview's group
// numbers are these indexes): fourteen bank-shown flags (0-5: the input banks from layout
// positions 1, 9 .. 41; 6: FX-return bank 1; 7-12: the input banks from positions 49 .. 89; 13:
// FX-return bank 2), then the six flags of the master strips' bottom mode (modes 0, 1, 2, 3, 5, 4
// in that order: auxes 1-8, auxes 9-16, personal-monitor mixes, matrixes, groups, VCAs), then the
// mains, which the surface always shows. By default the bottom mode is 5, so groups and mains are
// on.
inline constexpr int32_t cDM_BankShownFlagCount = 14;
inline constexpr int32_t cDM_BottomModeFlagCount = 6;
inline constexpr int32_t cDM_NumberGroupIndicators = 21;
inline DM_Property<bool>& DM_GroupIndicator(DM_SharedConsole& inConsole, int32_t inGroup)
{
    return inConsole.mOptionSwitches[inGroup];
}
inline DM_Property<bool>& DM_BankShownFlag(DM_SharedConsole& inConsole, int32_t inFlag)
{
    return DM_GroupIndicator(inConsole, inFlag);
}
inline DM_Property<bool>& DM_BottomModeFlag(DM_SharedConsole& inConsole, int32_t inFlag)
{
    return DM_GroupIndicator(inConsole, cDM_BankShownFlagCount + inFlag);
}

// ---- Surface units: banks and rotaries ----

// The main unit and the sidecars move together: their fader banks, and their encoders (rotary
// modes and flips). Both on in a new console.
inline DM_Property<bool>& DM_FaderBanksAreLinked(DM_SharedConsole& inConsole)
{
    return inConsole.mInteractionMoreSwitches[0];
}
inline DM_Property<bool>& DM_EncodersAreLinked(DM_SharedConsole& inConsole)
{
    return inConsole.mInteractionMoreSwitches[1];
}
// A unit's (0-6) top or bottom row of input-strip rotaries is flipped to its faders.
inline DM_Property<bool>& DM_RotaryIsFlipped(DM_SharedConsole& inConsole, bool inTop,
                                             int32_t inUnit)
{
    return inTop ? inConsole.mFOHUnitSwitchesA[inUnit] : inConsole.mFOHUnitSwitchesB[inUnit];
}

// ---- Effect rack ----

// The slot being displayed (the rack's edit target) holds an effect: the bool right after it.
inline DM_Property<bool>& DM_DisplayedEffectExists(DM_SharedConsole& inConsole)
{
    return inConsole.mStateSwitch;
}
// The rack's plug-in window is showing: the second bool after the slot being displayed.
inline DM_Property<bool>& DM_RackPlugInWindowIsShowing(DM_SharedConsole& inConsole)
{
    return inConsole.mStateMoreSwitch;
}
// The rack shows the plug-in of the targeted strip's last accessed insert, and the surface's
// plug-in mapping moves the rack's edit target.
// On by default; not kept in shows (the interaction options keep the page-follows option).
inline DM_Property<bool>& DM_RackFollowsTargetedStrip(DM_SharedConsole& inConsole)
{
    return inConsole.mInteractionSwitches[4];
}
// On while an update of the surface's channel plug-in mapping waits for the tick.
inline DM_Property<bool>& DM_AvailabilityUpdatePending(DM_SharedConsole& inConsole)
{
    return inConsole.mMiscOptions[0];
}
// The core control modes that choose the sections of the targeted strip the surface's channel
// encoders work on, and so which of its plug-ins the surface maps on hardware that has the
// assignable sections: 0 every section, 3 the EQ, 4 the compressor/limiter, 5 the expander/gate;
// any other mode maps none.
inline constexpr int32_t cDM_MapAllSections = 0;
inline constexpr int32_t cDM_MapEQSection = 3;
inline constexpr int32_t cDM_MapCompLimSection = 4;
inline constexpr int32_t cDM_MapExpGateSection = 5;
// The master strip's top mode in which its rotaries address the targeted strip's selected insert.
inline constexpr int32_t cDM_MasterTopModeInserts = 5;
// The rack slot each section of the surface addresses: (slot << 16) + 256, the insert section
// (slot << 16) + 0xFF00; slot 0 addresses nothing.
inline DM_Property<DM_TargetEffectPage>& DM_InsertSectionTarget(DM_SharedConsole& inConsole)
{
    return inConsole.mSurfaceMainPage.mTargetPage;
}
inline DM_Property<DM_TargetEffectPage>& DM_EQSectionTarget(DM_SharedConsole& inConsole)
{
    return inConsole.mSurfaceEQPage.mTargetPage;
}
inline DM_Property<DM_TargetEffectPage>& DM_CompLimSectionTarget(DM_SharedConsole& inConsole)
{
    return inConsole.mSurfaceCompPage.mTargetPage;
}
inline DM_Property<DM_TargetEffectPage>& DM_ExpGateSectionTarget(DM_SharedConsole& inConsole)
{
    return inConsole.mSurfaceGatePage.mTargetPage;
}
// Texts for the control surface's display (why a section has no plug-in to control).
inline DM_Messenger& DM_SurfaceMessage(DM_SharedConsole& inConsole)
{
    return inConsole.mMessengers[0];
}

// The plug-in racks are in use (switched off and on again, the plug-in host starts anew).
inline DM_Property<bool>& DM_PlugInRacksOn(DM_SharedConsole& inConsole)
{
    return inConsole.mEffectSwitch;
}
// The racks that cannot be initialised (the plug-in host was not brought back), and a plug-in
// that may cause it, with the rack effect (1 to 100; 0 none) the rack names.
inline DM_AlertControlProperty& DM_RacksCantInitialiseAlert(DM_SharedConsole& inConsole)
{
    return inConsole.mAlerts30[8];
}
inline DM_AlertControlProperty& DM_PlugInProblemAlert(DM_SharedConsole& inConsole)
{
    return inConsole.mAlerts30[9];
}
inline DM_Property<uint32_t>& DM_PlugInProblemEffect(DM_SharedConsole& inConsole)
{
    return inConsole.mRangeSetting;
}
// The plug-in host recovery's questions, 1 to 5: the racks ready again, the racks to be reset
// after a reconnection, the racks to be reset after the host died (these three in places of this
// system's own), the racks that cannot be initialised and the plug-in that may cause it (the two
// alerts above, which the GUI shows). The first alert-control property is the console's own
// alert, which the GUI closes (below).
inline DM_AlertControlProperty& DM_PlugInHostRecoveryAlert(DM_SharedConsole& inConsole,
                                                           int32_t inNth)
{
    if (inNth == 4)
        return DM_RacksCantInitialiseAlert(inConsole);
    if (inNth == 5)
        return DM_PlugInProblemAlert(inConsole);
    return inConsole.mAlerts30[22 + inNth];
}

// What each effect-settings clipboard holds, as the effect identity of its setting (all zero
// when empty), for the screens to show what a paste would bring: the plug-in settings' clipboard
// and those of the assignable channel strip's sections. A section's identity is the maker's tag
// and the section's tag twice.
enum EDM_SectionClipboard : int32_t
{
    eDM_SectionClipboard_EQ = 0,
    eDM_SectionClipboard_CompLim = 1,
    eDM_SectionClipboard_ExpGate = 2,
    eDM_SectionClipboard_GEQ = 3,
};
inline DM_Property<FX_EffectTypeID>& DM_PlugInClipboardContent(DM_SharedConsole& inConsole)
{
    return inConsole.mEffectTypeIDs[0];
}
inline DM_Property<FX_EffectTypeID>& DM_SectionClipboardHeader(DM_SharedConsole& inConsole,
                                                               EDM_SectionClipboard inSection)
{
    return inConsole.mEffectTypeIDs[1 + inSection];
}

// ---- Modes the events watch and set ----

inline DM_Property<bool>& DM_TalkbackSwitch(DM_SharedConsole& inConsole)
{
    return DM_TalkbackOscSwitch(inConsole, eDM_TalkbackOscSwitch_TalkbackToMasters);
}
inline DM_Property<bool>& DM_ConfigModeSwitch(DM_SharedConsole& inConsole)
{
    return inConsole.mRuntimeSwitch;
}
// Flip to faders of the surface's top row of rotaries, or of its bottom row.
inline DM_Property<bool>& DM_FlipToFaders(DM_SharedConsole& inConsole, bool inTopRow)
{
    return inTopRow ? inConsole.mSurfaceSwitch : inConsole.mRuntimeSwitches[1];
}

// The console's function switches 0-7, pressed or not; the events' function-switch triggers watch
// them.
inline DM_Property<bool>& DM_FunctionSwitch(DM_SharedConsole& inConsole, int32_t inIndex)
{
    return inConsole.mGPIMore[inIndex];
}
// The lamps of function switches 0-7 and of the user switch, which the events light: 0 off, 1
// flash, 2 light.
inline DM_Property<ESwitchLEDBehavior>& DM_FunctionSwitchLED(DM_SharedConsole& inConsole,
                                                             int32_t inIndex)
{
    return inConsole.mSwitchLEDBehaviors[inIndex];
}
inline DM_Property<ESwitchLEDBehavior>& DM_UserSwitchLED(DM_SharedConsole& inConsole)
{
    return inConsole.mSwitchLEDBehavior;
}
// Published (never changed) to make the surfaces flash their lights.
inline DM_PropertyBase& DM_FlashLightsNotice(DM_SharedConsole& inConsole)
{
    return inConsole.mSwitchTrigger;
}
// The step of a target move extends the selection while Shift is held on the GUI or the surface;
// a store needs no confirmation while Control is. 1 when held, else 0.
inline int32_t DM_TargetStepFlag(const DM_SharedConsole& inConsole)
{
    return inConsole.IsStateSwitch2Or3On() ? 1 : 0;
}
inline int32_t DM_StoreConfirmFlag(const DM_SharedConsole& inConsole)
{
    return inConsole.mStateSwitches[3].GetValue() || inConsole.mStateSwitches[4].GetValue() ? 1 : 0;
}

// ---- Modes and requests the GUI's alerts act on ----

inline constexpr int32_t cMaxNumberMuteGroups = 8;
// Mute groups disabled: the console's mute groups have no effect while it is on.
inline DM_Property<bool>& DM_MuteGroupsDisabled(DM_SharedConsole& inConsole)
{
    return inConsole.mMuteGroupOption;
}
// The mains fader controls the monitoring (cue) level.
inline DM_Property<bool>& DM_CueOnMainsFader(DM_SharedConsole& inConsole)
{
    return inConsole.mMonitorMoreSwitches[0];
}
// The monitor level may be set from the screens (else only from the control surface).
inline DM_Property<bool>& DM_MonitorLevelEnabled(DM_SharedConsole& inConsole)
{
    return inConsole.mMonitorMoreSwitches[1];
}
// What select-button mode 7 routes into the selected outputs: the talkback/oscillator section's
// view (0 talkback, 1 two-track, 2 the oscillator).
inline DM_TBOscSectionView& DM_RouteToSelectedSource(DM_SharedConsole& inConsole)
{
    return inConsole.mTBOscSectionView;
}
// The output strip's switch that injects the source of that view.
inline DM_Property<bool>& DM_RouteToSelectedInjection(DM_AudioMasterStrip& inStrip,
                                                      int32_t inSource)
{
    if (inSource == 0)
        return inStrip.mInjectTalkback;
    return inSource == 1 ? inStrip.mInject2Track : inStrip.mInjectOscillator;
}
// The strip latched to the flex channel (None: nothing latched).
inline DM_Property<DM_StripType>& DM_FlexChannelStrip(DM_SharedConsole& inConsole)
{
    return inConsole.mInteractionStrip;
}
// A snapshot or event operation waiting for the user's confirmation.
inline DM_Property<DM_ConfirmedCommand>& DM_OperationRequest(DM_SharedConsole& inConsole)
{
    return inConsole.mConfirmedCommand;
}
// Text messages to the data model that it adds to the console's change history as comments.
inline DM_Messenger_DM& DM_HistoryComment(DM_SharedConsole& inConsole)
{
    return inConsole.mDMMessenger;
}
// The effect pages' busy counter: the requests of the pages' observers that the plug-in host has
// not answered yet. A change of the rack's state clears it.
inline DM_Property<int32_t>& DM_EffectPagesBusy(DM_SharedConsole& inConsole)
{
    return inConsole.mEffectPagesBusy;
}
// A client's failure reports at the automation test level, to the data model, which passes them
// on to the automatic-test program.
inline DM_Messenger_DM& DM_AutomationTrace(DM_SharedConsole& inConsole)
{
    return inConsole.mDMMessenger3;
}
// A text to the data model on it marks the data model's log with a failure report.
inline DM_Messenger_DM& DM_ManualAssert(DM_SharedConsole& inConsole)
{
    return inConsole.mManualAssert;
}
// The requests to renew a program's console window: the data model's, the control-surface
// program's, the plug-in host's and the link program's terminal.
inline DM_TriggerProperty& DM_ResetDataModelConsoleTrigger(DM_SharedConsole& inConsole)
{
    return inConsole.mTriggers[1];
}
inline DM_TriggerProperty& DM_ResetSurfaceConsoleTrigger(DM_SharedConsole& inConsole)
{
    return inConsole.mCSConsoleTrigger;
}
inline DM_TriggerProperty& DM_ResetPlugInHostConsoleTrigger(DM_SharedConsole& inConsole)
{
    return inConsole.mTriggers[2];
}
inline DM_TriggerProperty& DM_ResetLinkTerminalConsoleTrigger(DM_SharedConsole& inConsole)
{
    return inConsole.mTriggers[3];
}

// What converting the show loaded last changed (0: it needed no conversion): 0x02 or 0x04 some
// data or behaviour may be lost, then one bit per setting to check, 0x08 to 0x100.
inline DM_Property<int32_t>& DM_ShowFileConversionFlags(DM_SharedConsole& inConsole)
{
    return inConsole.mAlertValue;
}

// ---- Hardware the GUI reports ----

// The data model saw an error on a DSP.
inline DM_Property<bool>& DM_DSPErrorFlag(DM_SharedConsole& inConsole)
{
    return inConsole.mHWMonSwitch;
}
// The critical 3.3 V rail failed: the voltage alert asks for support at once.
inline DM_Property<bool>& DM_CriticalVoltageFlag(DM_SharedConsole& inConsole)
{
    return inConsole.mHWMonMoreSwitch;
}
// Fired when the data model lost contact with one or more DSPs (beside the DSP error flag).
inline DM_TriggerProperty& DM_DSPCommunicationFailure(DM_SharedConsole& inConsole)
{
    return inConsole.mHWMonTrigger;
}

// The kind of device whose fans the hardware monitor reports: the fans' alert shows its page.
inline DM_Property<int32_t>& DM_HardwareMonitorDeviceKind(DM_SharedConsole& inConsole)
{
    return inConsole.mHWMonitoringDeviceKind;
}

// The changes the control surfaces reported since monitoring began (below 0: not monitoring).
inline DM_Property<int32_t>& DM_SurfaceChangeCount(DM_SharedConsole& inConsole)
{
    return inConsole.mModuleValue;
}

// The hardware monitor's devices: four networks of ten slots, each with its state and its
// request property. A device is present when the first word of its state is 2 and the second
// 0x3FFF (every sensor answers).
inline constexpr int32_t cDM_DeviceSlotsPerRow = 10;
inline DM_ModuleStateInformationProperty& DM_DeviceStatus(DM_SharedConsole& inConsole,
                                                          int32_t inRow, int32_t inColumn)
{
    return inConsole.mModuleStates[inRow * cDM_DeviceSlotsPerRow + inColumn];
}
inline DM_ModuleControlProperty& DM_DeviceRequest(DM_SharedConsole& inConsole, int32_t inRow,
                                                  int32_t inColumn)
{
    return inConsole.mModuleControls[inRow * cDM_DeviceSlotsPerRow + inColumn];
}
inline constexpr int32_t cDM_DeviceRows = 4;
// Requests inValue of the devices of row inRow (0-3; below 0 every row) and slot inColumn (0-9;
// below 0 every slot), rows and slots in ascending order; positions outside the table are skipped.
inline void DM_RequestDeviceControls(DM_SharedConsole& inConsole, int32_t inRow, int32_t inColumn,
                                     EModuleControl inValue)
{
    const int32_t firstRow = inRow < 0 ? 0 : inRow;
    const int32_t lastRow = inRow < 0 ? cDM_DeviceRows - 1 : inRow;
    const int32_t firstColumn = inColumn < 0 ? 0 : inColumn;
    const int32_t lastColumn = inColumn < 0 ? cDM_DeviceSlotsPerRow - 1 : inColumn;
    for (int32_t row = firstRow; row <= lastRow; ++row)
        for (int32_t column = firstColumn; column <= lastColumn; ++column)
            if (row < cDM_DeviceRows && column < cDM_DeviceSlotsPerRow)
                DM_DeviceRequest(inConsole, row, column).RequestSetValue(inValue);
}
// The device's state word (2: communicating) and its sensor word (a bit per sensor that answers).
inline uint32_t DM_DeviceState(const SModuleStateInformation& inStatus, int32_t inWord = 0)
{
    uint32_t words[2];
    std::memcpy(words, &inStatus, sizeof words);
    return words[inWord];
}
inline bool DM_IsDevicePresent(const SModuleStateInformation& inStatus)
{
    return DM_DeviceState(inStatus) == 2 && DM_DeviceState(inStatus, 1) == 0x3FFF;
}

// ---- Stage racks and the I/O hub ----

// Which unit feeds each bank of card positions: the first 1 (stage rack 1) or 3 (the I/O hub), the
// second 2 while stage rack 2 feeds it.
inline DM_Property<EStageIOCardLocation>& DM_StageCardBankSelector(DM_SharedConsole& inConsole,
                                                                   int32_t inBank)
{
    return inConsole.mStageIOCardLocations[inBank];
}
// The I/O hub's card list: three input slots, then two output slots.
inline DM_Property<SStageCards<PBrel48Cards>>& DM_HubCards(DM_SharedConsole& inConsole)
{
    return inConsole.mMixRackStageCards[0];
}
// Per output card position (0-11): its A-Net test mode (a test tone in place of the program), its
// card link setting and the link settings of its four output pairs.
inline DM_Property<bool>& DM_ANetTestMode(DM_SharedConsole& inConsole, int32_t inCard)
{
    return inConsole.mStageCardSwitches[inCard];
}
inline DM_Property<bool>& DM_OutputCardLink(DM_SharedConsole& inConsole, int32_t inCard)
{
    return inConsole.mStageAviomAutoLink[inCard];
}
inline constexpr int32_t cDM_OutputPairsPerCard = 4;
inline DM_Property<bool>& DM_OutputPairLink(DM_SharedConsole& inConsole, int32_t inCard,
                                            int32_t inPair)
{
    return inConsole.mStageAviomLinkedPair[inCard * cDM_OutputPairsPerCard + inPair];
}
// The stage inputs' link settings: one per pair (0-47) and two per card of eight (0-11).
inline DM_Property<bool>& DM_StageInputPairLink(DM_SharedConsole& inConsole, int32_t inPair)
{
    return inConsole.mAESPairSRCDefeat[inPair];
}
inline DM_Property<bool>& DM_StageInputCardLink(DM_SharedConsole& inConsole, int32_t inCard,
                                                bool inSecond)
{
    return inSecond ? inConsole.mADATNotAESMode[inCard] : inConsole.mADATSRCDefeat[inCard];
}
// The status of stage rack 1 and of stage rack 2 on the monitored network (a device slot each).
inline DM_ModuleStateInformationProperty& DM_StageRackStatus(DM_SharedConsole& inConsole,
                                                             bool inRack1)
{
    return DM_DeviceStatus(inConsole, inRack1 ? 1 : 3, 0);
}
// The I/O hub's status: its first two words are its power supplies A and B (non-zero: working).
inline DM_Property<CME_Brel48Status>& DM_HubStatus(DM_SharedConsole& inConsole)
{
    return inConsole.mBrel48Status[0];
}

// ---- Console state ----

// The tempo of the tap tempo is given to the plug-ins only while this is on (the Options' misc
// settings: the switch right after the tempo's format, which the pages hear as option 132).
inline DM_Property<bool>& DM_TapTempoEnabled(DM_SharedConsole& inConsole)
{
    return inConsole.mMiscSettings[0];
}
// Requested true at every change of a modifier key the GUI or the surface holds (always
// published, so every request reaches the clients).
inline DM_Property<bool>& DM_ModifierChange(DM_SharedConsole& inConsole)
{
    return inConsole.mStateSwitches[0];
}
// The console's first bulk-change flag: held true while one operation changes many settings.
inline DM_SyncFlag& DM_BulkChange(DM_SharedConsole& inConsole)
{
    return inConsole.mSyncFlags[0];
}

// ---- Snapshot recall ----

// Toggled every third cross-fade step and when the glides end, so that clients re-read the values
// that glide; toggled once more when the last glide ends; on while a snapshot is being applied.
inline DM_Property<bool>& DM_CrossFadeTick(DM_SharedConsole& inConsole)
{
    return inConsole.mMiscSwitches[0];
}
inline DM_Property<bool>& DM_CrossFadeFinished(DM_SharedConsole& inConsole)
{
    return inConsole.mMiscSwitches[1];
}
inline DM_Property<bool>& DM_SnapshotApplying(DM_SharedConsole& inConsole)
{
    return inConsole.mMiscSwitches[2];
}

// ---- MIDI time code ----

// Set once the data model has taken over the frame rate of the incoming time code; cleared when
// reading begins.
inline DM_Property<bool>& DM_MTCRateDetected(DM_SharedConsole& inConsole)
{
    return inConsole.mMTCSwitches[0];
}
// Set while incoming time code is locked (read mode): cleared when reading begins and 500 ms after
// the last complete quarter-frame sequence or full frame. The flag beside the generate state.
inline DM_Property<bool>& DM_MTCPresent(DM_SharedConsole& inConsole)
{
    return inConsole.mMTCGenerateSwitch;
}
// Snapshots follow the time code; saved with the time-code options, kept out of the save counts.
inline DM_Property<bool>& DM_IsChasingTimeCode(DM_SharedConsole& inConsole)
{
    return inConsole.mMTCSwitches[1];
}

// ---- MIDI ----

// While on, the MIDI recorder adds each incoming message (other than the program changes and bank
// selects that recall snapshots) to the snapshot being recorded. A switch of the running console:
// not saved with the show and kept out of the save counts.
inline DM_Property<bool>& DM_IsRecordingMIDI(DM_SharedConsole& inConsole)
{
    return inConsole.mIsRecordingMIDI;
}

// ---- Messages and notices for the GUI's footer ----

// Texts shown in the GUI's footer at priority 0, 1 or 2 (the first messenger is the control
// surface's), and the change messages (the new value of a setting, at priority 3).
inline DM_Messenger& DM_FooterMessage(DM_SharedConsole& inConsole, int32_t inPriority)
{
    return inConsole.mMessengers[1 + inPriority];
}
inline constexpr int32_t cDM_FooterMessagePriorities = 3;
inline DM_Messenger& DM_ChangeMessage(DM_SharedConsole& inConsole)
{
    return inConsole.mMessengers[4];
}
// Set while the data model makes bulk changes: clients show no change messages meanwhile.
inline DM_Property<bool>& DM_SuppressChangeMessages(DM_SharedConsole& inConsole)
{
    return inConsole.mSyncFlags[0];
}
// Fired when a request was refused because a preview is on, or because the feature needs config
// mode.
inline DM_TriggerProperty& DM_PreviewRefusalNotice(DM_SharedConsole& inConsole)
{
    return inConsole.mAlertTriggers[0];
}
inline DM_TriggerProperty& DM_ConfigModeNeededNotice(DM_SharedConsole& inConsole)
{
    return inConsole.mAlertTriggers[1];
}
// Fired when the last recalled snapshot changed during online edits of a preview (a recall that
// reached the live console while the preview is shown).
inline DM_TriggerProperty& DM_OnlineRecallNotice(DM_SharedConsole& inConsole)
{
    return inConsole.mTriggers[0];
}

// ---- Alerts ----

// The artist on personal-monitor mix j (0 to 7) asks for the engineer's attention.
inline constexpr int32_t cDM_NumberZKAttentionAlerts = 8;
inline DM_AlertControlProperty& DM_ZKAttentionAlert(DM_SharedConsole& inConsole, int32_t inMix)
{
    return inConsole.mAlerts30[12 + inMix];
}
// The three reminders that config mode is not available: 0 while previewing, 1 while editing a
// snapshot, 2 while propagating.
inline constexpr int32_t cDM_BlockedByPreview = 0;
inline constexpr int32_t cDM_BlockedBySnapshotEdit = 1;
inline constexpr int32_t cDM_BlockedByPropagate = 2;
inline constexpr int32_t cDM_ConfigModeBlockerCount = 3;
inline DM_AlertControlProperty& DM_ConfigModeBlockerAlert(DM_SharedConsole& inConsole,
                                                          int32_t inWhich)
{
    return inConsole.mAlerts8[2 + inWhich];
}
// The data model's alert to the user, the console's first alert-control property: the GUI closes
// it when the targets or the console's flags change.
inline DM_AlertControlProperty& DM_ConsoleAlert(DM_SharedConsole& inConsole)
{
    return inConsole.mAlerts5[0];
}
inline DM_AlertControlProperty& DM_CueOnMainsAlert(DM_SharedConsole& inConsole)
{
    return inConsole.mAlerts8[5];
}
inline DM_AlertControlProperty& DM_SoloInPlaceAlert(DM_SharedConsole& inConsole)
{
    return inConsole.mAlerts8[6];
}
// A stage rack's input cards changed (another card in a slot that held one).
inline DM_AlertControlProperty& DM_InputCardChangedAlert(DM_SharedConsole& inConsole)
{
    return inConsole.mAlerts8[7];
}
// Shown while a surface unit's rotaries are flipped to its faders.
inline DM_AlertControlProperty& DM_FlipToFadersAlert(DM_SharedConsole& inConsole)
{
    return inConsole.mAlerts30[0];
}
inline DM_AlertControlProperty& DM_MuteGroupsDisabledAlert(DM_SharedConsole& inConsole)
{
    return inConsole.mAlerts30[1];
}
inline DM_AlertControlProperty& DM_SelectButtonModeAlert(DM_SharedConsole& inConsole)
{
    return inConsole.mAlerts30[2];
}
inline DM_AlertControlProperty& DM_FlexChannelAlert(DM_SharedConsole& inConsole)
{
    return inConsole.mAlerts30[3];
}
inline DM_AlertControlProperty& DM_ClearChannelControlAlert(DM_SharedConsole& inConsole)
{
    return inConsole.mAlerts30[4];
}
inline DM_AlertControlProperty& DM_ChannelControlUserAssignAlert(DM_SharedConsole& inConsole)
{
    return inConsole.mAlerts30[5];
}
// A request of 1 asks to clear every Channel Control assignment.
inline DM_Property<int32_t>& DM_ClearAllChannelControlCommand(DM_SharedConsole& inConsole)
{
    return inConsole.mChannelControlClearAll;
}
// Asks whether to keep or clear what a converted show could not bring over.
inline DM_AlertControlProperty& DM_ShowFileConversionAlert(DM_SharedConsole& inConsole)
{
    return inConsole.mAlerts30[10];
}
// The alerts from 20 on serve no role of the console's image: places for the alerts this system
// adds, clear of the attention alerts of the personal-monitor mixes (12 to 19).
// A show file could not be loaded (its load threw): opened with eAlertControl_Open.
inline DM_AlertControlProperty& DM_FileErrorAlert(DM_SharedConsole& inConsole)
{
    return inConsole.mAlerts30[20];
}
// The auto-saver could not save the console.
inline DM_AlertControlProperty& DM_AutoSaveFailedAlert(DM_SharedConsole& inConsole)
{
    return inConsole.mAlerts30[21];
}
// What went wrong with a show file or a preset file: its save failed; its load failed; it could not
// be read properly; its version is not supported.
enum EDM_FileAlert : int32_t
{
    eDM_FileAlert_SaveFailed = 0,
    eDM_FileAlert_LoadFailed = 1,
    eDM_FileAlert_Unreadable = 2,
    eDM_FileAlert_Version = 3,
    eDM_FileAlert_Count = 4,
};
// The file alert of the shows (inPresets false) or of the presets.
inline DM_AlertControlProperty& DM_FileAlert(DM_SharedConsole& inConsole, bool inPresets,
                                             EDM_FileAlert inAlert)
{
    return inConsole.mFileAlerts[(inPresets ? eDM_FileAlert_Count : 0) + inAlert];
}
// Shown while a group's or VCA's members are spilled onto the faders (the spill target).
inline DM_AlertControlProperty& DM_SpillAlert(DM_SharedConsole& inConsole)
{
    return inConsole.mAlerts30[22];
}
inline DM_Property<DM_StripType>& DM_SpillTarget(DM_SharedConsole& inConsole)
{
    return inConsole.mSpillTarget;
}
// Which mix the surface's faders show: 2 a group's, 3 an aux's, 4 a VCA's members, else 0 (the
// strips). Provisional place: the second console counter, which had no role.
inline constexpr int32_t cDM_FaderMixModeCounter = 1;
inline DM_Property<int32_t>& DM_FaderMixMode(DM_SharedConsole& inConsole)
{
    return inConsole.mConsoleCounters[cDM_FaderMixModeCounter];
}
// Asks whether to keep or clear the patches and plug-in slots of a loaded show that this hardware
// does not offer.
inline DM_AlertControlProperty& DM_UnsupportedIOAlert(DM_SharedConsole& inConsole)
{
    return inConsole.mAlerts30[11];
}
// The mode-change confirmation of the first (false) or second (true) option card.
inline DM_AlertControlProperty& DM_OptionCardModeAlert(DM_SharedConsole& inConsole, bool inSecond)
{
    return inConsole.mAlerts30[inSecond ? 7 : 6];
}
// Temperature and voltage out of specification, reported by the hardware monitor.
inline DM_AlertControlProperty& DM_TemperatureAlert(DM_SharedConsole& inConsole)
{
    return inConsole.mHWMonAlerts[0];
}
inline DM_AlertControlProperty& DM_VoltageAlert(DM_SharedConsole& inConsole)
{
    return inConsole.mHWMonAlerts[1];
}
// The hardware monitor's window: the data model opens it while a device page is asked for and
// writes the device's readings into its text.
inline DM_AlertControlProperty& DM_HardwareMonitorAlert(DM_SharedConsole& inConsole)
{
    return inConsole.mFanAlert;
}

// Lists the events that were disabled automatically (their trigger queue overflowed); clearing it
// empties that list.
inline DM_AlertControlProperty& DM_DisabledEventAlert(DM_SharedConsole& inConsole)
{
    return inConsole.mEventAlerts[0];
}
// Every event was disabled (the task queue panicked).
inline DM_AlertControlProperty& DM_EventsDisabledAlert(DM_SharedConsole& inConsole)
{
    return inConsole.mEventAlerts[1];
}

// ---- The strips overview ----

// What the safe buttons of input strips show and switch: 0 automation safe, 1 solo safe, 2 bank
// safe (output strips always show automation safe).
inline DM_Property<int32_t>& DM_SafeButtonMode(DM_SharedConsole& inConsole)
{
    return inConsole.mInteractionValue;
}
// Snapshot scope editing: a click on a strip toggles its temporary propagate scope; and the flag
// that selection requests carry as their second byte while the select buttons edit scope.
// The snapshot group's three switches are the cross-fade's and the apply's (below), so these two
// take the unused switch group after the script engine's state.
inline DM_Property<bool>& DM_TemporaryPropagate(DM_SharedConsole& inConsole)
{
    return inConsole.mScriptSwitches[0];
}
inline DM_Property<bool>& DM_ScopeSelection(DM_SharedConsole& inConsole)
{
    return inConsole.mScriptSwitches[1];
}
// The second command property: records that the GUI itself carries out.
inline DM_Commander& DM_GUICommander(DM_SharedConsole& inConsole)
{
    return inConsole.mCommanders[1];
}
// The mains output (left, right, centre or mono) follows the Master Fader.
inline DM_Property<bool>& DM_MasterFaderControls(DM_LCRMasterStrip& inMains)
{
    return inMains.mMasterSwitches[0];
}
inline constexpr int32_t cDM_FlexChannelFeatureRow = 21;
// "Change Target By:" touching an input strip's fader (channels and FX returns), or an output
// strip's, also selects the strip. Off in a new console; each sits before its side's
// select-on-solo switch, as the interaction options are saved.
inline DM_Property<bool>& DM_TouchingFadersSelects(DM_SharedConsole& inConsole, bool inInputs)
{
    return inConsole.mInteractionSwitches[inInputs ? 0 : 2];
}
// The GUI option "GUI Show VCA Contribution": strip faders show where their VCAs take the level.
inline DM_Property<bool>& DM_ShowVCAContribution(DM_SharedConsole& inConsole)
{
    return inConsole.mMiscSettings[1];
}

// ---- Settings the show keeps ----

// The send levels of the input strips follow the fader's pre-fader point; group panning is the
// simple mode (not the expert one).
inline DM_Property<bool>& DM_InputFaderSendsPreFader(DM_SharedConsole& inConsole)
{
    return inConsole.mConsoleSwitches[0];
}
inline DM_Property<bool>& DM_SimpleGroupPanMode(DM_SharedConsole& inConsole)
{
    return inConsole.mConsoleSwitches[1];
}
// The rack's plug-in window follows the console (on by default).
inline DM_Property<bool>& DM_PlugInWindowLinkedToConsole(DM_SharedConsole& inConsole)
{
    return inConsole.mMiscOptions[1];
}
// Matrix pair inPair (0-3: matrices 2p and 2p + 1) is linked.
inline DM_Property<bool>& DM_MatrixPairLinked(DM_SharedConsole& inConsole, int32_t inPair)
{
    return inConsole.mAuxBusOptions[inPair];
}
// The unnamed interaction options of the show, in their order there (fields 12, 13 and 18): the
// first on by default.
inline constexpr int32_t cDM_InteractionOptionCount = 3;
inline DM_Property<bool>& DM_InteractionOption(DM_SharedConsole& inConsole, int32_t inOption)
{
    return inOption < 2 ? inConsole.mInteractionLastSwitches[inOption]
                        : inConsole.mShowKeptSwitches[0];
}
// The monitor switches in their order: solo auto cancel, input priority, mix to the headphones;
// and the monitor options: auxes follow AFL, an unnamed flag (on by default), the monitor delay
// in circuit, a second unnamed flag.
inline DM_Property<bool>& DM_MonitorSwitch(DM_SharedConsole& inConsole, int32_t inSwitch)
{
    return inConsole.mMonitorSwitches[inSwitch];
}
inline DM_Property<bool>& DM_MonitorOption(DM_SharedConsole& inConsole, int32_t inOption)
{
    return inConsole.mMonitorOptions[inOption];
}
// Talkback, 2-track and oscillator switches in their order: talkback, 2-track and oscillator to
// the masters, 2-track and intercom to the headphones, the 2-track source is the analog input.
inline DM_Property<bool>& DM_TalkbackOscSwitch(DM_SharedConsole& inConsole, int32_t inSwitch)
{
    return inConsole.mTalkbackOscOptions[inSwitch];
}
// What a snapshot recall restores of the input strips: gain, pad and phase; phantom power;
// delay; high-pass filter.
inline DM_Property<bool>& DM_SnapshotRecallsInput(DM_SharedConsole& inConsole, int32_t inPart)
{
    return inConsole.mSnapshotOptions[inPart];
}
// The snapshot list's optional columns: the tempo or the time code of each snapshot (one at a
// time), its marker flag and whether it holds MIDI messages.
enum ESnapshotListColumn : int32_t
{
    eSnapshotListColumn_Tempo,
    eSnapshotListColumn_TimeCode,
    eSnapshotListColumn_Markers,
    eSnapshotListColumn_MIDIStatus,
};
inline DM_Property<bool>& DM_SnapshotListColumn(DM_SharedConsole& inConsole,
                                                ESnapshotListColumn inColumn)
{
    return inConsole.mSnapshotListColumns[inColumn];
}
// The snapshot list's pivot row: the row of its view at which the current snapshot is held, -1
// none (by default). The show keeps -1 or 7, the row that centres the current snapshot.
inline DM_Property<int32_t>& DM_SnapshotSetting(DM_SharedConsole& inConsole)
{
    return inConsole.mSnapshotOption;
}
// Pans cross-fade with snapshot recalls (the console services read the same switch).
inline DM_Property<bool>& DM_PanFollowsSnapshots(DM_SharedConsole& inConsole)
{
    return inConsole.mSnapshotMoreOptions[0];
}
// The five unnamed miscellaneous settings of the show, in their order there: the first is the
// tap tempo's switch, the second the GUI's show-VCA-contribution option.
inline constexpr int32_t cDM_MiscSettingCount = 5;
inline DM_Property<bool>& DM_MiscSetting(DM_SharedConsole& inConsole, int32_t inSetting)
{
    return inSetting < 2 ? inConsole.mMiscSettings[inSetting]
                         : inConsole.mShowKeptSwitches[inSetting - 1];
}

// ---- Script engine ----

// The script engine's options, in the order its settings list them.
enum EDM_ScriptOption : int32_t
{
    eDM_ScriptOption_TraceProgress = 0,
    eDM_ScriptOption_TraceExecution = 1,
    eDM_ScriptOption_StopOnFailure = 2,
    eDM_ScriptOption_Count = 3,
};
inline DM_Property<bool>& DM_ScriptOption(DM_SharedConsole& inConsole, EDM_ScriptOption inOption)
{
    return inConsole.mScriptOptions[inOption];
}
// The engine's messages (0) and its errors (1), sent to the GUI in test mode.
inline DM_Messenger& DM_ScriptReport(DM_SharedConsole& inConsole, int32_t inReport)
{
    return inConsole.mScriptReports[inReport];
}
