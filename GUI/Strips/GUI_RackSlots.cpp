/*
 * Answers what a rack slot holds and whether it can be used, and opens a slot on the Plug-ins
 * page. Slot numbers count from 1 while the console's array counts from 0, so the range check
 * comes before any indexing. A slot counts as available by number alone, even when it is empty.
 */
#include "GUI/Strips/GUI_RackSlots.h"

#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Engine/CME_HWEnvironment.h"
#include "Shared/LS_Startel.h"

namespace
{
// The rack's states in which a slot's plug-in cannot run: its plug-in is missing, the DSPs or the
// TDM slots do not suffice, an error, or the rack's own condition.
constexpr int32_t cFirstCannotRunState = 3;
constexpr int32_t cLastCannotRunState = 7;

bool IsSlotNumber(int32_t inSlot)
{
    return inSlot >= 1 && inSlot <= cMaxNumberRackEffects;
}
} // namespace

Cmn_String GUI_RackSlotLabel(int32_t inSlot)
{
    return DM_SharedConsole::GetRackSlotLabel(inSlot);
}

bool GUI_IsRackSlotAvailable(DM_SharedConsole& inConsole, int32_t inSlot)
{
    return IsSlotNumber(inSlot) &&
           inSlot <= inConsole.mCurrentHWEnvironment.GetValue().GetNumberRackSlots();
}

const DM_SharedEffectType* GUI_RackSlotType(DM_SharedConsole& inConsole, int32_t inSlot)
{
    // Rejecting a bad slot here also protects callers that index mRackSlots after a non-null
    // answer.
    if (!IsSlotNumber(inSlot))
        return nullptr;
    const int32_t type = inConsole.mRackSlots[inSlot - 1].mEffectType.GetValue();
    // Stored types count from 1, so type 5 is record 4; 0 or a number past the list gives null.
    if (type < 1 || type > inConsole.GetNumberEffectTypes())
        return nullptr;
    return inConsole.GetNthEffectTypeRecord(type - 1);
}

Cmn_String GUI_PlugInTypeName(const DM_SharedEffectType& inType)
{
    return inType.GetName();
}

bool GUI_IsRackSlotPlugInUnavailable(DM_SharedConsole& inConsole, int32_t inSlot)
{
    // Stand-alone, the plug-in's type and running state are ignored and the slot number decides.
    if (LS_Startel::IsStandAlone())
        return !GUI_IsRackSlotAvailable(inConsole, inSlot);
    const DM_SharedEffectType* type = GUI_RackSlotType(inConsole, inSlot);
    if (type == nullptr || type->mAvailable == 0)
        return true;
    const auto state =
        static_cast<int32_t>(inConsole.mRackSlots[inSlot - 1].mActiveState.GetValue());
    return state >= cFirstCannotRunState && state <= cLastCannotRunState;
}

void GUI_OpenRackSlot(DM_SharedConsole& inConsole, int32_t inSlot, bool inClearWhenUnavailable)
{
    GUI_Shell::Get().RequestActivePage(cGUI_PlugInsPage);
    const bool available = GUI_IsRackSlotAvailable(inConsole, inSlot);
    // An unavailable slot stays selected unless the caller asks to clear it, in which case 0 is
    // requested. Its window is hidden either way.
    inConsole.mSelectedRackSlot.RequestValue(available || !inClearWhenUnavailable ? inSlot : 0);
    DM_RackPlugInWindowIsShowing(inConsole).RequestValue(available);
    // Slot 0 or below stands for no slot, so it brings up no message.
    if (!available && inSlot >= 1)
        inConsole.SendTextToGUI(cGUI_UnavailableSlotText);
}
