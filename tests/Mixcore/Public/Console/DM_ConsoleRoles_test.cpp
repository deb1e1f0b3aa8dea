/*
 * Checks that no two roles of the console are kept in the same property, since writing one role
 * would then silently change the other. A table gives each role a name, its first property and the
 * number of properties it takes. The test builds one console, turns each row into a range of
 * property IDs and compares every pair of ranges. The rows point into that console, so it has to
 * outlive the table. A role is checked only once it has a row here, and a row with too small a
 * count hides an overlap in the part left out.
 */
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// A role and the console members it takes: inCount properties from inFirst on.
struct ConsoleRoleSpan
{
    // Used in the failure message alone, to tell which two roles collide.
    std::string mRole;
    // Points at a property inside the console and does not own it. The base class is enough,
    // because just the ID is read, and so roles of different value types fit in one table.
    const DM_PropertyBase* mFirst;
    // The number of consecutive properties, at least 1. For an array it is the number of elements
    // the role uses, which may be less than the whole array.
    int32_t mCount;
};

// Takes the console by non-const reference because it calls the same accessors that other code
// uses to change the roles. It reads no values: each accessor gives a reference to a property, and
// its address goes into the row.
std::vector<ConsoleRoleSpan> EveryConsoleRole(DM_SharedConsole& c)
{
    // Several roles may divide one array, which is where an overlap is easiest to make. The
    // post-fader sources start at index 0 with two properties and at index 2 with four, so they
    // take 0 to 1 and 2 to 5. The pre-fader inserts take 0 to 3 and then 4. The groups'
    // multi-assign row starts at the first element of mIsAssigned and runs over two properties per
    // group bus and one per pair, so its count must change along with that structure. Where an
    // accessor takes an index, the row gives the lowest one the role uses.
    return {
        {"selected inputs", &DM_SelectedStripCounter(c, true), 1},
        {"selected outputs", &DM_SelectedStripCounter(c, false), 1},
        {"soloed inputs", &c.mConsoleCounters[cDM_SoloedInputsCounter], 1},
        {"second solo count", &c.mConsoleCounters[cDM_SecondSoloCounter], 1},
        {"soloed outputs", &c.mConsoleCounters[cDM_SoloedOutputsCounter], 1},
        {"soloed VCAs", &c.mConsoleCounters[cDM_SoloedVCAsCounter], 1},
        {"fader-mix mode", &DM_FaderMixMode(c), 1},
        {"fine adjust", &c.mStateSwitches[cDM_FirstFineAdjustSwitch], cDM_FineAdjustSwitchCount},
        {"reset to default", &c.mStateSwitches[cDM_FirstResetToDefaultSwitch],
         cDM_ResetToDefaultSwitchCount},
        {"input target", &DM_StripTarget(c, true), 1},
        {"output target", &DM_StripTarget(c, false), 1},
        {"surface targets the input", &DM_CSTargetIsInput(c), 1},
        {"targeting in progress", &DM_TargetingInProgress(c), 1},
        {"target change notice", &DM_TargetChangeNotice(c), 1},
        {"page follows selection", &DM_PageFollowsSelection(c), 1},
        {"output target option", &DM_OutputTargetOption(c), 1},
        {"matrix user-assign panel open", &DM_MatrixUserAssignPanelOpen(c), 1},
        {"mains sources post-fader", &DM_BusSourcePostFader(c, 0), 2},
        {"group and aux sources post-fader", &DM_BusSourcePostFader(c, 2), 4},
        {"bus inserts pre-fader", &DM_MasterInsertsPreFader(c, 0), 4},
        {"mains inserts pre-fader", &DM_MasterInsertsPreFader(c, 4), 1},
        {"last selection change time", &DM_LastSelectionChangeTime(c), 1},
        {"multi-assign main L/R", &DM_MultiAssignMainLR(c), 1},
        {"multi-assign main centre/mono", &DM_MultiAssignMainCMono(c), 1},
        {"multi-assign groups", &DM_MultiAssignGroups(c).mIsAssigned[0],
         2 * cNumberGroupBuses + cNumberGroupBusPairs},
        {"group-bus modifier", &DM_GroupBusModifier(c), 1},
        {"filing panel open", &DM_FilingPanelOpen(c), 1},
        {"input multi-selection alert", &DM_MultiSelectionAlert(c, true), 1},
        {"output multi-selection alert", &DM_MultiSelectionAlert(c, false), 1},
        {"displayed effect exists", &DM_DisplayedEffectExists(c), 1},
        {"plug-in window showing", &DM_RackPlugInWindowIsShowing(c), 1},
        {"talkback", &DM_TalkbackSwitch(c), 1},
        {"config mode", &DM_ConfigModeSwitch(c), 1},
        {"flip to faders, top row", &DM_FlipToFaders(c, true), 1},
        {"flip to faders, bottom row", &DM_FlipToFaders(c, false), 1},
        {"monitor auxes", &DM_AuxIsMonitorNotFX(c, 0), 24},
        {"input select on solo", &DM_SelectOnSolo(c, true), 1},
        {"output select on solo", &DM_SelectOnSolo(c, false), 1},
        {"aux spill", &DM_AuxSpillOption(c), 1},
        {"spill on all rows", &DM_SpillOnAllRows(c), 1},
        {"spill active", &DM_SpillActive(c), 1},
        {"rack follows the targeted strip", &DM_RackFollowsTargetedStrip(c), 1},
        {"availability update pending", &DM_AvailabilityUpdatePending(c), 1},
        {"insert section target", &DM_InsertSectionTarget(c), 1},
        {"EQ section target", &DM_EQSectionTarget(c), 1},
        {"comp/lim section target", &DM_CompLimSectionTarget(c), 1},
        {"exp/gate section target", &DM_ExpGateSectionTarget(c), 1},
        {"surface message", &DM_SurfaceMessage(c), 1},
        {"fader banks are linked", &DM_FaderBanksAreLinked(c), 1},
        {"encoders are linked", &DM_EncodersAreLinked(c), 1},
        {"top rotaries flipped", &DM_RotaryIsFlipped(c, true, 0), 7},
        {"bottom rotaries flipped", &DM_RotaryIsFlipped(c, false, 0), 7},
        {"disabled-event alert", &DM_DisabledEventAlert(c), 1},
        {"events-disabled alert", &DM_EventsDisabledAlert(c), 1},
        {"mute groups disabled", &DM_MuteGroupsDisabled(c), 1},
        {"cue on mains fader", &DM_CueOnMainsFader(c), 1},
        {"route-to-selected source", &DM_RouteToSelectedSource(c), 1},
        {"flex channel strip", &DM_FlexChannelStrip(c), 1},
        {"operation request", &DM_OperationRequest(c), 1},
        {"history comment", &DM_HistoryComment(c), 1},
        {"DSP error", &DM_DSPErrorFlag(c), 1},
        {"critical voltage", &DM_CriticalVoltageFlag(c), 1},
        {"DSP communication failure", &DM_DSPCommunicationFailure(c), 1},
        {"plug-in racks on", &DM_PlugInRacksOn(c), 1},
        {"plug-in problem effect", &DM_PlugInProblemEffect(c), 1},
        {"show-file conversion flags", &DM_ShowFileConversionFlags(c), 1},
        {"racks can't initialise alert", &DM_RacksCantInitialiseAlert(c), 1},
        {"plug-in problem alert", &DM_PlugInProblemAlert(c), 1},
        {"show-file conversion alert", &DM_ShowFileConversionAlert(c), 1},
        {"unsupported I/O alert", &DM_UnsupportedIOAlert(c), 1},
        {"auto-save failed alert", &DM_AutoSaveFailedAlert(c), 1},
        {"show file alerts", &DM_FileAlert(c, false, eDM_FileAlert_SaveFailed),
         eDM_FileAlert_Count},
        {"preset file alerts", &DM_FileAlert(c, true, eDM_FileAlert_SaveFailed),
         eDM_FileAlert_Count},
        {"console alert", &DM_ConsoleAlert(c), 1},
        {"plug-in host recovery alerts 1 to 3", &DM_PlugInHostRecoveryAlert(c, 1), 3},
        {"file error alert", &DM_FileErrorAlert(c), 1},
        {"personal-monitor attention alerts", &DM_ZKAttentionAlert(c, 0),
         cDM_NumberZKAttentionAlerts},
        {"spill alert", &DM_SpillAlert(c), 1},
        {"spill target", &DM_SpillTarget(c), 1},
        {"surface change count", &DM_SurfaceChangeCount(c), 1},
        {"hardware-monitor device kind", &DM_HardwareMonitorDeviceKind(c), 1},
        {"config-mode blockers", &DM_ConfigModeBlockerAlert(c, 0), 3},
        {"cue-on-mains alert", &DM_CueOnMainsAlert(c), 1},
        {"solo-in-place alert", &DM_SoloInPlaceAlert(c), 1},
        {"input-card alert", &DM_InputCardChangedAlert(c), 1},
        {"flip-to-faders alert", &DM_FlipToFadersAlert(c), 1},
        {"mute-groups-disabled alert", &DM_MuteGroupsDisabledAlert(c), 1},
        {"select-button-mode alert", &DM_SelectButtonModeAlert(c), 1},
        {"flex-channel alert", &DM_FlexChannelAlert(c), 1},
        {"clear channel-control alert", &DM_ClearChannelControlAlert(c), 1},
        {"channel-control user-assignment alert", &DM_ChannelControlUserAssignAlert(c), 1},
        {"first option-card alert", &DM_OptionCardModeAlert(c, false), 1},
        {"second option-card alert", &DM_OptionCardModeAlert(c, true), 1},
        {"temperature alert", &DM_TemperatureAlert(c), 1},
        {"voltage alert", &DM_VoltageAlert(c), 1},
        {"hardware monitor window", &DM_HardwareMonitorAlert(c), 1},
        {"device states", &DM_DeviceStatus(c, 0, 0), 40},
        {"device requests", &DM_DeviceRequest(c, 0, 0), 40},
        {"input or output focus", &DM_InputOrOutputFocus(c), 1},
        {"time-code rate detected", &DM_MTCRateDetected(c), 1},
        {"chasing time code", &DM_IsChasingTimeCode(c), 1},
        {"recording MIDI", &DM_IsRecordingMIDI(c), 1},
        {"online-recall notice", &DM_OnlineRecallNotice(c), 1},
        {"safe-button mode", &DM_SafeButtonMode(c), 1},
        {"group indicators", &DM_GroupIndicator(c, 0), cDM_NumberGroupIndicators},
        {"temporary propagate", &DM_TemporaryPropagate(c), 1},
        {"scope selection", &DM_ScopeSelection(c), 1},
        {"GUI commander", &DM_GUICommander(c), 1},
        {"touching input faders selects", &DM_TouchingFadersSelects(c, true), 1},
        {"touching output faders selects", &DM_TouchingFadersSelects(c, false), 1},
        {"show VCA contribution", &DM_ShowVCAContribution(c), 1},
        {"tap tempo enabled", &DM_TapTempoEnabled(c), 1},
        {"cross-fade tick", &DM_CrossFadeTick(c), 1},
        {"cross-fade finished", &DM_CrossFadeFinished(c), 1},
        {"snapshot applying", &DM_SnapshotApplying(c), 1},
    };
}
} // namespace

// Property IDs are consecutive in member order, so a role's span is an ID range.
TEST(DM_ConsoleRoles, NoTwoRolesShareAConsoleMember)
{
    // One console serves the whole test, since IDs can be compared only among properties that
    // exist together. It is declared before the table and so is destroyed after it.
    auto console = std::make_unique<DM_SharedConsole>(nullptr);
    // The table is built once; the loops below only read IDs through its pointers.
    const std::vector<ConsoleRoleSpan> roles = EveryConsoleRole(*console);
    for (size_t i = 0; i < roles.size(); ++i)
    {
        // The ID of the first property stands for the role's place among the console's members, so
        // no addresses or member sizes are needed.
        const uint32_t first = roles[i].mFirst->GetPropertyID();
        // One past the role's last ID: a first ID of 10 with three properties gives 13, and the
        // role takes 10, 11 and 12.
        const uint32_t last = first + static_cast<uint32_t>(roles[i].mCount);
        // Starts after i, so each pair is compared once and no role is compared with itself.
        for (size_t j = i + 1; j < roles.size(); ++j)
        {
            const uint32_t otherFirst = roles[j].mFirst->GetPropertyID();
            const uint32_t otherLast = otherFirst + static_cast<uint32_t>(roles[j].mCount);
            // Two ranges are apart when one ends at or before the start of the other. With 10 to
            // 13 for the first, a role starting at 13 merely adjoins it and passes, while one
            // starting at 12 fails both comparisons. The order of the rows does not matter, as
            // both directions are tested. A failure does not end the loops, so one run names every
            // colliding pair.
            EXPECT_TRUE(last <= otherFirst || otherLast <= first)
                << roles[i].mRole << " and " << roles[j].mRole << " share a member";
        }
    }
}
