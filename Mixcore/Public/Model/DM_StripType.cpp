/*
 * Gives strips their names, their display order and their place on the aux-send buses, and checks
 * stored words that name one side of a strip. What depends on the console is read through one
 * shared configuration pointer at the time of the call, so the same bus number can name another
 * strip after the bus mode changes. Without a configuration the code falls back to bus mode 0 and
 * a mono third side.
 */
#include "Mixcore/Public/Model/DM_StripType.h"

#include "LSCmn/Cmn_Assert.h"

#define ARRAY_SIZE(inArray) (static_cast<int32_t>(sizeof(inArray) / sizeof((inArray)[0])))

// Not owned here: an installed configuration must stay alive as long as strips are asked about.
DM_IF_StripConfiguration* DM_IF_StripConfiguration::sConfiguration = nullptr;

namespace
{
// Indexed by strip type code, as is the short list, so both must keep the order of EStripType.
constexpr const char* sLongNames[] = {"None",   "Channel", "FX Return", "Aux", "Group",
                                      "Matrix", "ZK",      "Mains",     "VCA"};
constexpr const char* sShortNames[] = {"None", "Ch", "FX", "Aux", "Grp", "Mtx", "ZK", "Mns", "VCA"};

} // namespace

int32_t DM_IF_StripConfiguration::CurrentBusConfigMode()
{
    return sConfiguration != nullptr ? sConfiguration->GetBusConfigMode() : 0;
}

bool DM_IsAuxLikeStripType(int32_t inType)
{
    if (inType == eStripType_Output_Aux)
        return true;
    return inType == eStripType_Output_Group &&
           DM_IF_StripConfiguration::CurrentBusConfigMode() == 2;
}

bool DM_StripType::IsAnAuxOrVarGroup() const
{
    return DM_IsAuxLikeStripType(GetType());
}

int32_t DM_StripType::ReportedLinearIndex() const
{
    // Reached from GetLinearIndex for None and for type codes 9-15; the index comes back with no
    // base added.
    Cmn_VERIFY(false);
    return GetIndex();
}

Cmn_String DM_StripType::GetTypeName(EStripType inType, bool inShort)
{
    if (inType < eStripType_None || inType > eStripType_VCA)
    {
        Cmn_VERIFY(false);
        return Cmn_String();
    }
    return Cmn_String(inShort ? sShortNames[inType] : sLongNames[inType]);
}

Cmn_String DM_StripType::GetSideName(ESide inSide)
{
    switch (inSide)
    {
    case eSide_Left:
        return Cmn_String("Left");
    case eSide_Right:
        return Cmn_String("Right");
    case eSide_Center:
    {
        const DM_IF_StripConfiguration* configuration = DM_IF_StripConfiguration::sConfiguration;
        const bool lcr = configuration != nullptr && configuration->IsLCRPanning();
        return Cmn_String(lcr ? "Center" : "Mono");
    }
    }
    Cmn_VERIFY(false);
    return Cmn_String();
}

Cmn_String DM_StripType::GetShortName() const
{
    if (GetType() == eStripType_Output_LCR)
        return GetSideName(static_cast<ESide>(GetIndex()));
    Cmn_String name = GetTypeName(GetType(), true);
    name.AppendPrintf(" %d", GetIndex() + 1);
    return name;
}

bool DM_StripType::SetToAuxOrVarGroup(int32_t inBus)
{
    const int32_t mode = DM_IF_StripConfiguration::CurrentBusConfigMode();
    // Modes 1 and 2 both have 16 auxes. In mode 2 the buses 16-23 continue as groups, so bus 17
    // becomes Group index 1, shown as "Grp 2".
    const int32_t auxes = mode == 0 ? 8 : 16;
    if (inBus >= 0 && inBus < auxes)
    {
        *this = DM_StripType(eStripType_Output_Aux, inBus);
        return true;
    }
    if (mode == 2 && inBus >= 16 && inBus < 24)
    {
        *this = DM_StripType(eStripType_Output_Group, inBus - 16);
        return true;
    }
    *this = DM_StripType();
    return false;
}

bool DM_StripType::SortsBefore(DM_StripType inLeft, DM_StripType inRight)
{
    // Rank by type code: ZK (6) ranks 4 and Group (4) ranks 6, which puts ZK before Matrix and
    // Group after it.
    static constexpr int32_t priority[] = {0, 1, 2, 3, 6, 5, 4, 8, 7};
    // Read as signed words, as the codes of stored lists may be.
    const int16_t left = static_cast<int16_t>(inLeft.mValue);
    const int16_t right = static_cast<int16_t>(inRight.mValue);
    // The mask removes bits 12-15 of the code together with the sign bits that the shift brings
    // in.
    const int32_t leftType = (left >> 8) & 0xF;
    const int32_t rightType = (right >> 8) & 0xF;
    const int32_t leftIndex = left & 0xFF;
    const int32_t rightIndex = right & 0xFF;

    // Codes 9-15 have no rank, so they are reported and compared by type code alone.
    if (!Cmn_VERIFY(leftType >= 0 && leftType < ARRAY_SIZE(priority) && rightType >= 0 &&
                    rightType < ARRAY_SIZE(priority)))
        return leftType < rightType;
    if (leftType == eStripType_Output_LCR && rightType == eStripType_Output_LCR)
    {
        // Left, centre, right: the two non-zero sides sort downwards.
        if (leftIndex != 0 && rightIndex != 0)
            return rightIndex < leftIndex;
        // Reached when at least one side is left (0), which the smaller index puts first.
        return leftIndex < rightIndex;
    }
    if (leftType == rightType)
        return leftIndex < rightIndex;
    return priority[leftType] < priority[rightType];
}

DM_StripType DM_StripTypeAndSide::GetStripType() const
{
    DM_StripType stripType;
    const uint16_t patch = mValue & 0x0FFF;
    // The call inside the check also fills stripType, with None if the 12 bits name no strip.
    Cmn_VERIFY(stripType.SetFrom12Bits(patch));
    return stripType;
}

bool DM_StripTypeAndSide::IsValid() const
{
    const DM_StripType stripType = GetStripType();
    return stripType.IsNone() || (stripType.IsAnAudioMaster() && stripType.IsValid());
}

bool DM_StripTypeAndSide::SetFromRaw(uint16_t inValue)
{
    // Stored first because IsValid reads the member. A refused word, such as 0x8100 for the left
    // side of the first channel, leaves None with the left flag, not the earlier value.
    mValue = inValue;
    if (!Cmn_VERIFY(this->IsValid()))
    {
        mValue = cLeftSide;
        return false;
    }
    return true;
}
