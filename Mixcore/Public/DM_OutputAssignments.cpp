#include "Mixcore/Public/DM_OutputAssignments.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/DM_StripQueries.h"

#include <algorithm>

DM_IF_StripQueries* DM_IF_StripQueries::sQueries = nullptr;

bool DM_OutputUser::Init(EOutputUserType inType, DM_StripType inStrip, bool inLeftSide,
                         int32_t inRackSlot, int32_t inOutputNumber)
{
    mValue = static_cast<uint32_t>(inType) | static_cast<uint32_t>(inStrip.mValue & 0xFFF) << 3 |
             (inLeftSide ? cLeftSide : 0) | (static_cast<uint32_t>(inRackSlot) & 0xFF) << 16 |
             (static_cast<uint32_t>(inOutputNumber) & 0xFF) << 24;
    if (!Cmn_VERIFY(IsValid()))
    {
        mValue = cDefault;
        return false;
    }
    return true;
}

bool DM_OutputUser::InitAsStripOutput(DM_StripType inStrip, ESide inSide, bool inDirectOut)
{
    return Init(inDirectOut ? eOutputUserType_DirectOutput : eOutputUserType_StripOutput, inStrip,
                inSide == eSide_Left, 0, 1);
}

bool DM_OutputUser::InitAsHWInsert(DM_StripType inStrip, ESide inSide)
{
    return Init(eOutputUserType_HWInsert, inStrip, inSide == eSide_Left, 0, 1);
}

bool DM_OutputUser::InitAsPlugInOutput(int32_t inRackSlot, int32_t inOutputNumber)
{
    return Init(eOutputUserType_PlugInOutput, DM_StripType(), true, inRackSlot, inOutputNumber);
}

bool DM_OutputUser::InitAsMonitorBus(ESide inSide)
{
    return Init(eOutputUserType_MonitorBus, DM_StripType(), inSide == eSide_Left, 0, 1);
}

bool DM_OutputUser::SetFromRaw(uint32_t inValue, bool inVerify)
{
    mValue = inValue;
    if (inVerify && !Cmn_VERIFY(this->IsValid()))
    {
        mValue = cDefault;
        return false;
    }
    return true;
}

DM_StripType DM_OutputUser::GetStripType() const
{
    DM_StripType stripType;
    const auto stripTypeData = static_cast<uint16_t>((mValue >> 3) & 0xFFF);
    if (!stripType.SetFrom12Bits(stripTypeData))
        Cmn_VERIFY(stripType.SetFrom12Bits(stripTypeData));
    return stripType;
}

bool DM_OutputUser::IsValid() const
{
    switch (GetUserType())
    {
    case eOutputUserType_None:
    case eOutputUserType_MonitorBus:
        return true;
    case eOutputUserType_PlugInOutput:
        return GetPlugInRackPos() >= 1 && GetPlugInRackPos() <= cMaxNumberRackEffects &&
               GetPlugInOutput() >= 1 && GetPlugInOutput() <= cMaxNumberPlugInOutputs;
    case eOutputUserType_StripOutput:
    case eOutputUserType_DirectOutput:
    case eOutputUserType_HWInsert:
    {
        DM_StripType strip;
        if (!strip.SetFrom12Bits(static_cast<uint16_t>((mValue >> 3) & 0xFFF)) || strip.IsNone() ||
            !DM_IF_StripQueries::IsAvailable(strip))
            return false;
        if (!IsLeftSide() && !DM_IF_StripQueries::IsStereoStrip(strip))
            return false;
        return GetUserType() == eOutputUserType_StripOutput ? strip.IsAnAudioMaster()
                                                            : strip.IsAnAudio();
    }
    default:
        return false;
    }
}

bool DM_OutputAssignments::GetAssignment(DM_PatchBayIO inOutput, DM_OutputUser& outUser) const
{
    Cmn_VERIFY(inOutput.IsOutput());
    if (!inOutput.IsRealOutput())
    {
        outUser.SetFromRaw(0, false);
        return false;
    }
    outUser = mUsers[static_cast<size_t>(inOutput.GetNthOutput() - 1)];
    return outUser.GetUserType() != eOutputUserType_None;
}

void DM_OutputAssignments::SetAssignment(DM_PatchBayIO inOutput, DM_OutputUser inUser)
{
    if (inOutput.IsRealOutput())
        mUsers[static_cast<size_t>(inOutput.GetNthOutput() - 1)] = inUser;
}

DM_OutputUser DM_OutputAssignments::GetNthAssignment(int32_t inNthAssignment) const
{
    if (!Cmn_VERIFY(inNthAssignment >= 1 && inNthAssignment <= cMaxNumberOutputs))
        return DM_OutputUser();
    return mUsers[static_cast<size_t>(inNthAssignment - 1)];
}

void DM_OutputAssignments::SetNthAssignment(int32_t inNthAssignment, DM_OutputUser inUser)
{
    if (Cmn_VERIFY(inNthAssignment >= 1 && inNthAssignment <= cMaxNumberOutputs))
        mUsers[static_cast<size_t>(inNthAssignment - 1)] = inUser;
}

bool DM_OutputAssignments::FindFirstOutput(DM_OutputUser inUser, DM_PatchBayIO& outOutput) const
{
    int32_t cursor = 0;
    return GetNextOutput(cursor, inUser, outOutput);
}

int32_t DM_OutputAssignments::CountOutputs(DM_OutputUser inUser, DM_PatchBayIO& outFirst) const
{
    int32_t count = 0;
    int32_t cursor = 0;
    DM_PatchBayIO output;
    outFirst = DM_PatchBayIO();
    while (GetNextOutput(cursor, inUser, output))
    {
        if (count++ == 0)
            outFirst = output;
    }
    return count;
}

bool DM_OutputAssignments::GetNextOutput(int32_t& inOutCursor, DM_OutputUser inUser,
                                         DM_PatchBayIO& outOutput) const
{
    for (int32_t i = std::max(inOutCursor, 0); i < cMaxNumberOutputs; ++i)
    {
        if (mUsers[static_cast<size_t>(i)] == inUser)
        {
            outOutput.SetFromNthOutput(i + 1);
            inOutCursor = i + 1;
            return true;
        }
    }
    inOutCursor = cMaxNumberOutputs;
    outOutput = DM_PatchBayIO();
    return false;
}

bool DM_OutputAssignments::HasUserOfType(EOutputUserType inType) const
{
    for (const DM_OutputUser& user : mUsers)
        if (user.GetUserType() == inType)
            return true;
    return false;
}

bool DM_OutputAssignments::HasAnyAssignment() const
{
    return std::any_of(mUsers.begin(), mUsers.end(),
                       [](const DM_OutputUser& inUser)
                       { return inUser.GetUserType() != eOutputUserType_None; });
}
