/*
 * Turns strips into bit numbers for the snapshot masks and decides which data scopes exist for
 * which strips. A strip becomes its linear index, and a (scope, strip) pair becomes one bit number
 * in the recall-safe grid; what has no place there becomes -1 and changes nothing. A toggle reads
 * the strip's own bit, asks DM_SnapshotLinkedStrips which strips follow it, and writes the same
 * new state to them. Whether a scope exists for a strip kind comes from a table, with the bus mode
 * deciding some cases for Group; the setters do not consult that table.
 */
#include "Mixcore/Public/Model/DM_SnapshotScopes.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Model/DM_StripTypeMask.h"

#include <algorithm>

namespace
{
// The linear index of a strip that exists, else -1 (a bit index that every mask refuses).
int32_t ExistingLinearIndex(DM_StripType inStrip)
{
    // None is tested first because IsValid accepts it, while GetLinearIndex would report it.
    return inStrip.IsNone() || !inStrip.IsValid() ? -1 : inStrip.GetLinearIndex();
}

using namespace DM_StripTypeMask;

enum EGroupRule
{
    eGroup_Fixed,       // the type bits alone decide
    eGroup_UnlessBus24, // Group too, except in bus mode 2
    eGroup_OnlyInBus24, // Group too, only in bus mode 2
};

struct ScopeTypes
{
    // For Group this mask counts only under eGroup_Fixed; the other two rules decide Group without
    // it.
    uint32_t mTypes;
    EGroupRule mGroupRule;
};

// Per recall-safe scope 0-23, the strip kinds it exists for in every bus mode, and the Group bit
// that depends on the bus mode.
constexpr ScopeTypes sScopeTypes[eRecallSafeDataScope_LastDefined + 1] = {
    {kMatrixZK, eGroup_Fixed},                         // 0 input source
    {kInputs, eGroup_Fixed},                           // 1 Pre
    {kAudio, eGroup_Fixed},                            // 2 EQIn
    {kAudio, eGroup_Fixed},                            // 3 EQ
    {kInputs, eGroup_Fixed},                           // 4 AuxMon
    {kInputs, eGroup_Fixed},                           // 5 AuxFX
    {kInputs | kZK, eGroup_UnlessBus24},               // 6 Pan
    {kEvery, eGroup_Fixed},                            // 7 Fader
    {kEvery, eGroup_Fixed},                            // 8 Mute
    {kVCA, eGroup_Fixed},                              // 9 Members
    {kEvery, eGroup_Fixed},                            // 10 Name
    {kInputs, eGroup_UnlessBus24},                     // 11 Bus
    {kInputs, eGroup_Fixed},                           // 12 In
    {kAudio, eGroup_Fixed},                            // 13 Out
    {kAudio, eGroup_Fixed},                            // 14 HW
    {kMatrixZK, eGroup_Fixed},                         // 15 Mix
    {kChannel, eGroup_Fixed},                          // 16 HPF
    {kInputs | kAux | kMatrix | kMains, eGroup_Fixed}, // 17 Delay
    {kChannel, eGroup_Fixed},                          // 18 GateIn
    {kChannel, eGroup_Fixed},                          // 19 Gate
    {kChannel, eGroup_Fixed},                          // 20 CompIn
    {kChannel, eGroup_Fixed},                          // 21 Comp
    {kAux, eGroup_OnlyInBus24},                        // 22 ChSends
    {kMatrixZK, eGroup_Fixed},                         // 23 global user sends
};
} // namespace

bool DM_SnapshotStripScope::IsStripInScope(DM_StripType inStrip) const
{
    // The cast turns -1 into 4294967295, far past the mask's 163 bits, so no separate test is
    // needed here.
    return Get(static_cast<uint32_t>(ExistingLinearIndex(inStrip)));
}

bool DM_SnapshotStripScope::SetStripInScope(DM_StripType inStrip, bool inInScope)
{
    return Set(static_cast<uint32_t>(ExistingLinearIndex(inStrip)), inInScope);
}

namespace
{
// The grid index of (scope, strip); outside the grid a report and -1.
int32_t RecallSafeIndex(int32_t inScope, DM_StripType inStrip)
{
    const int32_t linear = ExistingLinearIndex(inStrip);
    // Each scope takes a row of 163 bits: scope 7 for Aux index 2 is 7 x 163 + 114 = 1255. A
    // linear index of -1 must be caught before the sum, since scope 1 would turn it into 162, the
    // last VCA's bit in scope 0.
    const int32_t index = linear < 0 || inScope < 0 || inScope >= eRecallSafeDataScope_TotalNumber
                              ? -1
                              : inScope * cMaxNumberStrips + linear;
    if (!Cmn_VERIFY(index >= 0 && index < (cMaxNumberStrips * eRecallSafeDataScope_TotalNumber)))
        return -1;
    return index;
}
} // namespace

bool DM_SnapshotRecallSafe::IsSafe(int32_t inScope, DM_StripType inStrip) const
{
    const int32_t index = RecallSafeIndex(inScope, inStrip);
    return index >= 0 && Get(static_cast<uint32_t>(index));
}

bool DM_SnapshotRecallSafe::SetSafe(int32_t inScope, DM_StripType inStrip, bool inSafe)
{
    const int32_t index = RecallSafeIndex(inScope, inStrip);
    return index >= 0 && Set(static_cast<uint32_t>(index), inSafe);
}

void DM_SnapshotRecallSafe::CopyStrip(const DM_SnapshotRecallSafe& inSource,
                                      DM_StripType inSourceStrip, DM_StripType inTargetStrip)
{
    // Runs over the reserved scopes too, so their bits travel along. A source strip that does not
    // exist reads as not safe and therefore clears the target's bits.
    for (int32_t scope = 0; scope < eRecallSafeDataScope_TotalNumber; ++scope)
        SetSafe(scope, inTargetStrip, inSource.IsSafe(scope, inSourceStrip));
}

bool DM_SnapshotRecallSafe::ToggleSafe(int32_t inScope, DM_StripType inStrip,
                                       DM_StripType inLinkedPartner)
{
    // The new state comes from this strip alone; the followers are set to it, not flipped one by
    // one, so strips that differed before end up alike.
    const bool safe = !IsSafe(inScope, inStrip);
    DM_StripType strips[cMaxSnapshotLinkedStrips];
    const int32_t count = DM_SnapshotLinkedStrips(inScope, inStrip, inLinkedPartner, strips);
    // DM_SnapshotLinkedStrips puts inStrip first, so this result speaks for the strip itself.
    const bool changed = SetSafe(inScope, strips[0], safe);
    for (int32_t i = 1; i < count; ++i)
        SetSafe(inScope, strips[i], safe);
    return changed;
}

bool DM_SnapshotDataTypeAppliesToStrip(int32_t inScope, int32_t inStripType)
{
    if (inStripType == eStripType_None)
        return false;
    // Scopes 24-62 have room in the grid but no table entry, so they are reported here as well.
    if (inScope < 0 || inScope > eRecallSafeDataScope_LastDefined)
        return Cmn_VERIFY(false);
    const ScopeTypes& scope = sScopeTypes[inScope];
    // Pan (6) and Bus (11) exist for groups in modes 0 and 1, ChSends (22) in mode 2.
    if (inStripType == eStripType_Output_Group && scope.mGroupRule != eGroup_Fixed)
    {
        const bool bus24 = DM_IF_StripConfiguration::CurrentBusConfigMode() == 2;
        return scope.mGroupRule == eGroup_OnlyInBus24 ? bus24 : !bus24;
    }
    return Holds(scope.mTypes, inStripType);
}

int32_t DM_SnapshotLinkedStrips(int32_t inScope, DM_StripType inStrip, DM_StripType inLinkedPartner,
                                DM_StripType* outStrips)
{
    int32_t count = 0;
    // Skips strips already listed, such as a matrix partner that the loop over the eight would add
    // again. Strip, partner and eight of a kind make at most 10, the room the caller provides.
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
    // Matrix index 2 linked to 3 gives the order 2, 3, 0, 1, 4, 5, 6, 7. The Matrix bound serves
    // ZK too, as both kinds have eight strips.
    if (inScope == eRecallSafeDataScope_UserSends &&
        (type == eStripType_Output_Matrix || type == eStripType_Output_ZK))
        for (int32_t i = 0; i < cMaxNumberMatrixOutputStrips; ++i)
            add(DM_StripType(type, i));
    return count;
}
