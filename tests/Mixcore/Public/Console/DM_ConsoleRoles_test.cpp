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
    std::string mRole;
    const DM_PropertyBase* mFirst;
    int32_t mCount;
};

std::vector<ConsoleRoleSpan> EveryConsoleRole(DM_SharedConsole& c)
{
    return {
        {"selected inputs", &DM_SelectedStripCounter(c, true), 1},
        {"selected outputs", &DM_SelectedStripCounter(c, false), 1},
        {"soloed inputs", &c.mConsoleCounters[cDM_SoloedInputsCounter], 1},
        {"second solo count", &c.mConsoleCounters[cDM_SecondSoloCounter], 1},
        {"soloed outputs", &c.mConsoleCounters[cDM_SoloedOutputsCounter], 1},
        {"soloed VCAs", &c.mConsoleCounters[cDM_SoloedVCAsCounter], 1},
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
        {"last selection change time", &DM_LastSelectionChangeTime(c), 1},
        {"input multi-selection alert", &DM_MultiSelectionAlert(c, true), 1},
        {"output multi-selection alert", &DM_MultiSelectionAlert(c, false), 1},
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
        {"bank-shown flags", &DM_BankShownFlag(c, 0), cDM_BankShownFlagCount},
        {"bottom-mode flags", &DM_BottomModeFlag(c, 0), cDM_BottomModeFlagCount},
        {"rack follows the targeted strip", &DM_RackFollowsTargetedStrip(c), 1},
        {"availability update pending", &DM_AvailabilityUpdatePending(c), 1},
        {"disabled-event alert", &DM_DisabledEventAlert(c), 1},
        {"events-disabled alert", &DM_EventsDisabledAlert(c), 1},
    };
}
} // namespace

// Property IDs are consecutive in member order, so a role's span is an ID range.
TEST(DM_ConsoleRoles, NoTwoRolesShareAConsoleMember)
{
    auto console = std::make_unique<DM_SharedConsole>(nullptr);
    const std::vector<ConsoleRoleSpan> roles = EveryConsoleRole(*console);
    for (size_t i = 0; i < roles.size(); ++i)
    {
        const uint32_t first = roles[i].mFirst->GetPropertyID();
        const uint32_t last = first + static_cast<uint32_t>(roles[i].mCount);
        for (size_t j = i + 1; j < roles.size(); ++j)
        {
            const uint32_t otherFirst = roles[j].mFirst->GetPropertyID();
            const uint32_t otherLast = otherFirst + static_cast<uint32_t>(roles[j].mCount);
            EXPECT_TRUE(last <= otherFirst || otherLast <= first)
                << roles[i].mRole << " and " << roles[j].mRole << " share a member";
        }
    }
}
