// The server console's bookkeeping of the strip selection: the last selected strip of each side,
// the selection counts and the multi-selection alerts, and the operations that selecting and
// targeting hand on to the parts of the console built later.
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"

namespace
{
constexpr int32_t kMultiSelectionThreshold = 2;
} // namespace

DM_Strip* DM_ServerConsole::GetLastSelectedStrip(bool inInputSide) const
{
    return inInputSide ? mLastSelectedInputStrip : mLastSelectedOutputStrip;
}

void DM_ServerConsole::SetLastSelectedStrip(bool inInputSide, DM_Strip* inStrip)
{
    (inInputSide ? mLastSelectedInputStrip : mLastSelectedOutputStrip) = inStrip;
}

int32_t DM_ServerConsole::GetSelectedStripCount(bool inInputSide) const
{
    return DM_SelectedStripCounter(const_cast<DM_ServerConsole&>(*this), inInputSide).GetValue();
}

DM_Property<int32_t>& DM_ServerConsole::GetSelectedStripCounter(bool inInputSide)
{
    return DM_SelectedStripCounter(*this, inInputSide);
}

void DM_ServerConsole::UpdateMultiSelectionAlert(bool inInputSide)
{
    const bool several = GetSelectedStripCount(inInputSide) >= kMultiSelectionThreshold &&
                         static_cast<int32_t>(mSelectButtonMode.GetValue()) == 0;
    DM_MultiSelectionAlert(*this, inInputSide)
        .RequestSetValue(several ? eAlertControl_MinimizeUnlessOpen : eAlertControl_Close);
}

ESelectButtonMode DM_ServerConsole::SetSelectButtonMode(ESelectButtonMode inMode, bool, bool)
{
    const ESelectButtonMode current = mSelectButtonMode.GetValue();
    Cmn_Trace("Switching the select-button mode is not built yet: mode %d stays, mode %d was not "
              "entered.\n",
              static_cast<int32_t>(current), static_cast<int32_t>(inMode));
    return current;
}

void DM_ServerConsole::RequestAvailabilityUpdateAll(int32_t inReasonMask)
{
    Cmn_Trace("Updating the availability of strips and plug-ins is not built yet (reasons 0x%x).\n",
              static_cast<uint32_t>(inReasonMask));
}

void DM_ServerConsole::ShowTargetedStripEffect()
{
    Cmn_Trace("Showing the targeted strip's plug-in in the rack is not built yet.\n");
}
