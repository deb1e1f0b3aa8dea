#include "Mixcore/ScriptEngine/Commands/Rack/SE_RackCommand.h"

#include "LSCmn/Cmn_Assert.h"

#include <array>

namespace
{
constexpr std::array<const char*, 12> cEffectStateNames = {"Ready",
                                                           "User",
                                                           "LastSavedAs",
                                                           "PlugInNotPresent",
                                                           "InsufficientDSP",
                                                           "InsufficientTDMSlots",
                                                           "MiscError",
                                                           "RackCondition",
                                                           "Constructing",
                                                           "Destructing",
                                                           "DestructingPrevious",
                                                           "Waiting"};
} // namespace

FX_IF_Mgr* SE_GetEffectManager()
{
    return gFXMgr;
}

FX_Rack* SE_GetRack()
{
    return dynamic_cast<FX_Rack*>(gFXRack);
}

FX_IF_EffectPageObserver* SE_GetEffectPageObserver()
{
    // Kept with the rack it came from: a test or a restart may give the process another rack.
    static FX_Rack* sRack = nullptr;
    static FX_IF_EffectPageObserver* sObserver = nullptr;
    FX_Rack* rack = SE_GetRack();
    if (!rack)
    {
        Cmn_Assert::FailedVerify("gFXRack != 0", __FILE__, __LINE__);
        return nullptr;
    }
    if (rack != sRack || !sObserver)
    {
        sRack = rack;
        sObserver = rack->FindEffectPageObserver(SE_ScriptEffectPageSpec);
    }
    return sObserver;
}

const char* SE_GetEffectStateName(int32_t inState)
{
    if (inState < 0 || inState >= static_cast<int32_t>(cEffectStateNames.size()))
        return nullptr;
    return cEffectStateNames[static_cast<size_t>(inState)];
}

void SE_WarnRackNumber(ESE_RackNumberWarning inWarning, int32_t inNumber)
{
    switch (inWarning)
    {
    case eSE_RackNumberWarning_Setter:
        return gSE_ScriptEngine.ScriptWarning("Invalid rack position: %d\n", inNumber);
    case eSE_RackNumberWarning_Query:
        return gSE_ScriptEngine.ScriptWarning("Effect position %d is not valid.\n", inNumber);
    case eSE_RackNumberWarning_Source:
        return gSE_ScriptEngine.ScriptWarning("Invalid source rack position: %d\n", inNumber);
    case eSE_RackNumberWarning_Destination:
        return gSE_ScriptEngine.ScriptWarning("Invalid destination rack position: %d\n", inNumber);
    }
}

int32_t SE_RackCommand::Slot(uint32_t inIndex, ESE_RackNumberWarning inWarning) const
{
    const int32_t number = Integer(inIndex);
    int32_t slot = number;
    if (SE_RackNumberToSlot(slot))
        return slot;
    SE_WarnRackNumber(inWarning, number);
    return 0;
}
