// The aux spill: soloing an aux (a variable group) puts its sends on the surface's rows of input
// rotaries, and the kind the rotaries show (auxes or variable groups) swaps the rows' modes with
// the ones kept from before.
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"

#include <utility>

namespace
{
constexpr int32_t kFirstAuxMode = 4;
constexpr int32_t kFirstVarGroupPair = 8;
constexpr int32_t kSpillRows = 7;

// A spilled bus that is half of a linked pair whose pan does not follow the channel: the smaller
// surfaces show the pair on its first bus, the full surface shows the bus itself.
bool FoldsSpilledPair(const DM_ServerConsole& inConsole)
{
    return inConsole.mConsoleType.GetValue().mCSType != eControlSurfaceType_Kestro;
}
} // namespace

void DM_ServerConsole::SpillAuxOrVarGroup(DM_StripType inStrip)
{
    if (!DM_AuxSpillOption(*this).GetValue())
        return;
    if (!Cmn_VERIFY(inStrip.IsAnAuxOrVarGroup()))
        return;
    DM_Property<bool>& active = DM_SpillActive(*this);
    if (!active.GetValue())
        SaveCSRotaryModes();
    active.RequestSetValue(false);

    const bool varGroups = inStrip.GetType() == eStripType_Output_Group;
    // Stored directly: a request would exchange the rows' modes with the kept ones.
    mVariableGroupsEnabled.SetValue(varGroups);
    // With variable groups on the rotaries, modes 4-11 send to groups 1-8.
    const int32_t bus = inStrip.GetIndex();
    int32_t mode = kFirstAuxMode + bus;
    const int32_t pair = bus / 2 + (varGroups ? kFirstVarGroupPair : 0);
    if (bus % 2 == 1 && mAuxBusPairLinks[0][pair].GetValue() &&
        !mAuxBusPairLinks[1][pair].GetValue() && FoldsSpilledPair(*this))
        --mode;
    const int32_t rows = DM_SpillOnAllRows(*this).GetValue() ? kSpillRows : 1;
    for (int32_t row = 0; row < rows; ++row)
        SetCSBottomRotaryMode(mode, row);
    active.RequestSetValue(true);
}

bool DM_ServerConsole::SetSpillKind(bool inVarGroups)
{
    const bool varGroups =
        inVarGroups && GetBusConfigMode() == eBusConfigMode_24AuxSends_VariableGroups;
    if (!mVariableGroupsEnabled.SetValue(varGroups))
        return false;
    for (int32_t row = 0; row < kSpillRows; ++row)
    {
        const int32_t top = mInputStripTopRotaryModes[row].GetValue();
        const int32_t bottom = mInputStripBottomRotaryModes[row].GetValue();
        mInputStripTopRotaryModes[row].SetValue(std::exchange(mSavedRotaryModes.mTop[row], top));
        mInputStripBottomRotaryModes[row].SetValue(
            std::exchange(mSavedRotaryModes.mBottom[row], bottom));
    }
    // The clients read the kind again even when its change is still waiting for them.
    if (DM_MsgSender* sender = DM_PropertyBase::GetMsgSender())
    {
        const uint32_t id = mVariableGroupsEnabled.GetPropertyID();
        sender->SendForced(&id, sizeof(id));
    }
    RestartBlink();
    // A spill of the other kind would take the kind back at once.
    if (DM_SpillActive(*this).GetValue() && !mSpilledStrip.IsNone() &&
        (mSpilledStrip.GetType() == eStripType_Output_Group) == varGroups)
        SpillAuxOrVarGroup(mSpilledStrip);
    return true;
}
