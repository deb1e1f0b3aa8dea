#include "Mixcore/Public/DM_SnapshotScopes.h"

#include "LSCmn/Cmn_Assert.h"

#include <algorithm>

namespace
{
// The linear index of a strip that exists, else -1 (a bit index that every mask refuses).
int32_t ExistingLinearIndex(DM_StripType inStrip)
{
    return inStrip.IsNone() || !inStrip.IsValid() ? -1 : inStrip.GetLinearIndex();
}

// Per recall-safe scope 0-23, the strip types (bit = type code) it exists for in every bus mode,
// and the Group bit that depends on the bus mode.
constexpr uint32_t Types(std::initializer_list<int32_t> inTypes)
{
    uint32_t bits = 0;
    for (int32_t type : inTypes)
        bits |= 1u << type;
    return bits;
}
constexpr uint32_t cCh = 1u << eStripType_Input_MicLine;
constexpr uint32_t cFX = 1u << eStripType_Input_FXReturn;
constexpr uint32_t cAux = 1u << eStripType_Output_Aux;
constexpr uint32_t cGroup = 1u << eStripType_Output_Group;
constexpr uint32_t cMatrix = 1u << eStripType_Output_Matrix;
constexpr uint32_t cZK = 1u << eStripType_Output_ZK;
constexpr uint32_t cMains = 1u << eStripType_Output_LCR;
constexpr uint32_t cVCA = 1u << eStripType_VCA;
constexpr uint32_t cAudio = Types({1, 2, 3, 4, 5, 6, 7});
constexpr uint32_t cAllTypes = cAudio | cVCA;

enum EGroupRule
{
    eGroup_Fixed,       // the type bits alone decide
    eGroup_UnlessBus24, // Group too, except in bus mode 2
    eGroup_OnlyInBus24, // Group too, only in bus mode 2
};

struct ScopeTypes
{
    uint32_t mTypes;
    EGroupRule mGroupRule;
};

constexpr ScopeTypes sScopeTypes[eRecallSafeDataScope_LastDefined + 1] = {
    {cMatrix | cZK, eGroup_Fixed},                       // 0 input source
    {cCh | cFX, eGroup_Fixed},                           // 1 Pre
    {cAudio, eGroup_Fixed},                              // 2 EQIn
    {cAudio, eGroup_Fixed},                              // 3 EQ
    {cCh | cFX, eGroup_Fixed},                           // 4 AuxMon
    {cCh | cFX, eGroup_Fixed},                           // 5 AuxFX
    {cCh | cFX | cZK, eGroup_UnlessBus24},               // 6 Pan
    {cAllTypes, eGroup_Fixed},                           // 7 Fader
    {cAllTypes, eGroup_Fixed},                           // 8 Mute
    {cVCA, eGroup_Fixed},                                // 9 Members
    {cAllTypes, eGroup_Fixed},                           // 10 Name
    {cCh | cFX, eGroup_UnlessBus24},                     // 11 Bus
    {cCh | cFX, eGroup_Fixed},                           // 12 In
    {cAudio, eGroup_Fixed},                              // 13 Out
    {cAudio, eGroup_Fixed},                              // 14 HW
    {cMatrix | cZK, eGroup_Fixed},                       // 15 Mix
    {cCh, eGroup_Fixed},                                 // 16 HPF
    {cCh | cFX | cAux | cMatrix | cMains, eGroup_Fixed}, // 17 Delay
    {cCh, eGroup_Fixed},                                 // 18 GateIn
    {cCh, eGroup_Fixed},                                 // 19 Gate
    {cCh, eGroup_Fixed},                                 // 20 CompIn
    {cCh, eGroup_Fixed},                                 // 21 Comp
    {cAux, eGroup_OnlyInBus24},                          // 22 ChSends
    {cMatrix | cZK, eGroup_Fixed},                       // 23 global user sends
};
} // namespace

bool DM_SnapshotStripScope::IsStripInScope(DM_StripType inStrip) const
{
    return Get(static_cast<uint32_t>(ExistingLinearIndex(inStrip)));
}

bool DM_SnapshotStripScope::SetStripInScope(DM_StripType inStrip, bool inInScope)
{
    return Set(static_cast<uint32_t>(ExistingLinearIndex(inStrip)), inInScope);
}

namespace
{
int32_t RecallSafeIndex(int32_t inScope, DM_StripType inStrip)
{
    const int32_t linear = ExistingLinearIndex(inStrip);
    if (linear < 0 || inScope < 0 || inScope >= eRecallSafeDataScope_TotalNumber)
        return -1;
    return inScope * cMaxNumberStrips + linear;
}
} // namespace

bool DM_SnapshotRecallSafe::IsSafe(int32_t inScope, DM_StripType inStrip) const
{
    const int32_t index = RecallSafeIndex(inScope, inStrip);
    if (!Cmn_VERIFY(index >= 0 && index < (cMaxNumberStrips * eRecallSafeDataScope_TotalNumber)))
        return false;
    return Get(static_cast<uint32_t>(index));
}

bool DM_SnapshotRecallSafe::SetSafe(int32_t inScope, DM_StripType inStrip, bool inSafe)
{
    const int32_t index = RecallSafeIndex(inScope, inStrip);
    if (!Cmn_VERIFY(index >= 0 && index < (cMaxNumberStrips * eRecallSafeDataScope_TotalNumber)))
        return false;
    return Set(static_cast<uint32_t>(index), inSafe);
}

void DM_SnapshotRecallSafe::CopyStrip(const DM_SnapshotRecallSafe& inSource,
                                      DM_StripType inSourceStrip, DM_StripType inTargetStrip)
{
    for (int32_t scope = 0; scope < eRecallSafeDataScope_TotalNumber; ++scope)
        SetSafe(scope, inTargetStrip, inSource.IsSafe(scope, inSourceStrip));
}

bool DM_SnapshotRecallSafe::ToggleSafe(int32_t inScope, DM_StripType inStrip,
                                       DM_StripType inLinkedPartner)
{
    const bool safe = !IsSafe(inScope, inStrip);
    DM_StripType strips[cMaxSnapshotLinkedStrips];
    const int32_t count = DM_SnapshotLinkedStrips(inScope, inStrip, inLinkedPartner, strips);
    const bool changed = SetSafe(inScope, strips[0], safe);
    for (int32_t i = 1; i < count; ++i)
        SetSafe(inScope, strips[i], safe);
    return changed;
}

bool DM_SnapshotDataTypeAppliesToStrip(int32_t inScope, int32_t inStripType)
{
    if (inStripType == eStripType_None)
        return false;
    if (inScope < 0 || inScope > eRecallSafeDataScope_LastDefined)
        return Cmn_VERIFY(false);
    if (inStripType < 0 || inStripType > eStripType_VCA)
        return false;
    const ScopeTypes& scope = sScopeTypes[inScope];
    if (inStripType == eStripType_Output_Group && scope.mGroupRule != eGroup_Fixed)
    {
        const bool bus24 = DM_IF_StripConfiguration::CurrentBusConfigMode() == 2;
        return scope.mGroupRule == eGroup_OnlyInBus24 ? bus24 : !bus24;
    }
    return (scope.mTypes >> inStripType) & 1;
}

int32_t DM_SnapshotLinkedStrips(int32_t inScope, DM_StripType inStrip, DM_StripType inLinkedPartner,
                                DM_StripType* outStrips)
{
    int32_t count = 0;
    auto add = [&](DM_StripType inOther)
    {
        if (std::find(outStrips, outStrips + count, inOther) == outStrips + count)
            outStrips[count++] = inOther;
    };
    add(inStrip);
    const bool mains = inStrip.GetType() == eStripType_Output_LCR ||
                       inLinkedPartner.GetType() == eStripType_Output_LCR;
    if (!inLinkedPartner.IsNone() && !mains)
        add(inLinkedPartner);
    const EStripType type = inStrip.GetType();
    if (inScope == eRecallSafeDataScope_UserSends &&
        (type == eStripType_Output_Matrix || type == eStripType_Output_ZK))
        for (int32_t i = 0; i < cMaxNumberMatrixOutputStrips; ++i)
            add(DM_StripType(type, i));
    return count;
}
