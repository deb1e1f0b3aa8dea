// The console's group buses: how input strips (or the console's own switches) pair and assign
// them under each bus mode, the variable-groups mode, and the translation of bus numbers between
// the aux-send numbering and the numbering with variable groups. Every read goes through
// GetImageValue, so a client copy answers as the data model does.
#include "Mixcore/Public/Console/DM_SharedConsole.h"

namespace
{
constexpr int32_t kBusSarvelSurface = 2;

// The group-bus switches of an input strip, or the console's own for none; null for a strip of
// another kind.
DM_BusAssigns* BusAssignsOf(DM_SharedConsole& inConsole, DM_StripType inStrip)
{
    if (inStrip.IsNone())
        return &inConsole.mGroupBusAssigns;
    if (!inStrip.IsAnInput() || !inStrip.IsValid())
        return nullptr;
    return &static_cast<DM_InputStrip*>(inConsole.mStrips.GetStrip(inStrip))->mBusAssigns;
}

const DM_BusAssigns* BusAssignsOf(const DM_SharedConsole& inConsole, DM_StripType inStrip)
{
    return BusAssignsOf(const_cast<DM_SharedConsole&>(inConsole), inStrip);
}

// A bus (or bus pair) number of the aux sends into the numbering with variable groups. There are
// inCount of them; with variable groups on, the inGroups groups (or group pairs) come after twice
// as many auxes (or aux pairs).
bool TranslateForward(int32_t inBus, bool inVariableGroups, int32_t inCount, int32_t inGroups,
                      int32_t& outBus)
{
    if (inBus < 0 || inBus >= (inVariableGroups ? inGroups : inCount))
        return false;
    outBus = inVariableGroups ? inBus + 2 * inGroups : inBus;
    return true;
}

// And back: only the groups have a number here while variable groups are on.
bool TranslateReverse(int32_t inBus, bool inVariableGroups, int32_t inCount, int32_t inGroups,
                      int32_t& outBus)
{
    if (inBus < 0 || inBus >= inCount)
        return false;
    int32_t bus = inBus;
    if (inVariableGroups)
    {
        if (bus >= 2 * inGroups)
            bus -= 2 * inGroups;
        else if (bus < inGroups)
            return false;
    }
    if (bus >= 2 * inGroups)
        return false;
    outBus = bus;
    return true;
}
} // namespace

bool DM_SharedConsole::IsVariableGroupsModeActive() const
{
    return GetImageValue<bool>(mVariableGroupsEnabled) &&
           GetBusConfigMode() == eBusConfigMode_16AuxesAnd8VariableGroups;
}

// The console's second switch holds the group-bus format: while it is off, the stereo-groups
// switch (the first of the two after the blink phases) decides.
void DM_SharedConsole::SetGroupBusPairing(DM_StripType inStrip, bool inValue)
{
    DM_BusAssigns* assigns = BusAssignsOf(*this, inStrip);
    if (assigns == nullptr)
        return;
    const int32_t busConfigMode = GetBusConfigMode();
    if (busConfigMode == eBusConfigMode_16AuxesAnd8VariableGroups)
    {
        Cmn_Assert::FailedVerify("busConfigMode != eBusConfigMode_24AuxSends_VariableGroups",
                                 __FILE__, __LINE__);
        return;
    }
    if (!GetImageValue(mConsoleSwitches[1]))
        return;
    if (busConfigMode == eBusConfigMode_16AuxesAnd8MonoGroups)
    {
        for (DM_Property<bool>& linked : assigns->mIsLinked)
            linked.RequestSetValue(inValue);
        return;
    }
    // Eight stereo groups are stereo whatever was asked.
    for (DM_Property<bool>& stereo : assigns->mIsStereo)
        stereo.RequestSetValue(true);
}

bool DM_SharedConsole::IsGroupBusPairingOn(DM_StripType inStrip, bool inUseConsoleSwitch,
                                           bool inCheckExtra) const
{
    const int32_t busConfigMode = GetBusConfigMode();
    const bool blinkOn = GetImageValue(mBlinkPhases[0]);
    if (busConfigMode == eBusConfigMode_16AuxesAnd8VariableGroups)
        return GetImageValue<bool>(mVariableGroupsEnabled) && blinkOn &&
               GetImageValue(mConsoleType).mCSType != kBusSarvelSurface;
    const DM_BusAssigns* assigns = BusAssignsOf(*this, inStrip);
    if (assigns == nullptr)
        return false;
    if (inUseConsoleSwitch && !GetImageValue(mConsoleSwitches[1]))
        return GetImageValue(mRuntimeSwitches[0]) && (!inCheckExtra || blinkOn);
    if (busConfigMode == eBusConfigMode_16AuxesAnd8MonoGroups)
        return GetImageValue(assigns->mIsLinked[0]);
    return GetImageValue(assigns->mIsStereo[0]);
}

int32_t DM_SharedConsole::GetGroupBusAssignState(DM_StripType inStrip, int32_t inGroupBus,
                                                 bool inUseStereo, bool inBlink) const
{
    const int32_t busConfigMode = GetBusConfigMode();
    const DM_BusAssigns* assigns = BusAssignsOf(*this, inStrip);
    if (busConfigMode == eBusConfigMode_16AuxesAnd8VariableGroups || assigns == nullptr ||
        !Cmn_VERIFY(inGroupBus >= 0 && inGroupBus < cNumberGroupBuses))
        return 0;
    const bool stereoMode =
        GetImageValue(mRuntimeSwitches[0]) && !GetImageValue(mConsoleSwitches[1]);
    if (!inUseStereo || !stereoMode)
    {
        if (!GetImageValue(assigns->mIsAssigned[inGroupBus]))
            return 0;
    }
    else if (inBlink && !GetImageValue(mBlinkPhases[0]))
        return 0;
    const bool paired = busConfigMode == eBusConfigMode_16AuxesAnd8MonoGroups
                            ? GetImageValue(assigns->mIsLinked[inGroupBus / 2])
                            : GetImageValue(assigns->mIsStereo[inGroupBus]);
    return paired ? 2 : 1;
}

void DM_SharedConsole::SetGroupBusAssign(DM_StripType inStrip, int32_t inGroupBus, bool inOn)
{
    const int32_t busConfigMode = GetBusConfigMode();
    DM_BusAssigns* assigns = BusAssignsOf(*this, inStrip);
    if (assigns == nullptr || busConfigMode == eBusConfigMode_16AuxesAnd8VariableGroups ||
        !Cmn_VERIFY(inGroupBus >= 0 && inGroupBus < cNumberGroupBuses))
        return;
    const bool monoGroups = busConfigMode == eBusConfigMode_16AuxesAnd8MonoGroups;
    const bool stereoMode =
        GetImageValue(mRuntimeSwitches[0]) && !GetImageValue(mConsoleSwitches[1]);
    if (stereoMode)
    {
        if (monoGroups)
            assigns->mIsLinked[inGroupBus / 2].RequestSetValue(inOn);
        else
            assigns->mIsStereo[inGroupBus].RequestSetValue(inOn);
        RestartBlink();
        return;
    }
    assigns->mIsAssigned[inGroupBus].RequestSetValue(inOn);
    // A linked pair of mono groups is assigned together.
    if (monoGroups && inOn && GetImageValue(assigns->mIsLinked[inGroupBus / 2]))
        assigns->mIsAssigned[inGroupBus ^ 1].RequestSetValue(true);
}

// Aux-send bus numbers count the auxes (inBuses of them) or their pairs; with variable groups on,
// the eight groups follow as buses 16-23 (pairs 8-11).
bool DM_SharedConsole::TranslateBusPairForward(int32_t inBus, int32_t& outBus) const
{
    return TranslateForward(inBus, IsVariableGroupsModeActive(),
                            GetImageValue(mConfiguration).GetNumberBuses() / 2, 4, outBus);
}

bool DM_SharedConsole::TranslateBusForward(int32_t inBus, int32_t& outBus) const
{
    return TranslateForward(inBus, IsVariableGroupsModeActive(),
                            GetImageValue(mConfiguration).GetNumberBuses(), 8, outBus);
}

bool DM_SharedConsole::TranslateBusPairReverse(int32_t inBus, int32_t& outBus) const
{
    return TranslateReverse(inBus, IsVariableGroupsModeActive(),
                            GetImageValue(mConfiguration).GetNumberBuses() / 2, 4, outBus);
}

bool DM_SharedConsole::TranslateBusReverse(int32_t inBus, int32_t& outBus) const
{
    return TranslateReverse(inBus, IsVariableGroupsModeActive(),
                            GetImageValue(mConfiguration).GetNumberBuses(), 8, outBus);
}

DM_Strip* DM_SharedConsole::GetPairOwnerStrip(DM_StripType inStrip)
{
    DM_StripType partner;
    bool isFirstSide = true;
    if (GetLinkedPartnerStrip(inStrip, partner, isFirstSide) && !isFirstSide)
        return mStrips.GetStrip(partner);
    return const_cast<DM_Strip*>(FindStrip(inStrip));
}
