/*
 * Packs and unpacks the one-word source. Bits 0-7 hold the pick-off point, bits 8-11 the side
 * (nonzero for left), bits 12-23 the patch or strip, and anything set in bits 28-31 marks a raw
 * input. The Init methods build a word, SetFromRaw takes a stored one, and the getters decode it
 * on each call; those that suit one kind of source test the mark first.
 */
#include "Mixcore/Public/Vocabulary/DM_ExternalSource.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Strips/DM_StripQueries.h"

DM_PatchBayIO DM_ExternalSource::GetRawInput() const
{
    DM_PatchBayIO rawInput;
    if (!Cmn_VERIFY(IsRawInputNotStrip()))
        return rawInput;
    const uint16_t patch = GetSourceField();
    Cmn_VERIFY(rawInput.SetFrom12Bits(patch, true));
    return rawInput;
}

DM_StripType DM_ExternalSource::GetStripType() const
{
    DM_StripType stripType;
    if (!Cmn_VERIFY(!IsRawInputNotStrip()))
        return stripType;
    const uint16_t patch = GetSourceField();
    Cmn_VERIFY(stripType.SetFrom12Bits(patch));
    return stripType;
}

bool DM_ExternalSource::IsLeftSide() const
{
    if (!Cmn_VERIFY(!IsRawInputNotStrip()))
        return true;
    return ((mValue >> 8) & 0xF) != 0;
}

int32_t DM_ExternalSource::GetPickOffPoint() const
{
    if (!Cmn_VERIFY(!IsRawInputNotStrip()))
        return 0;
    return static_cast<int32_t>(mValue & 0xFF);
}

bool DM_ExternalSource::IsValid() const
{
    const uint16_t source = GetSourceField();
    if (IsRawInputNotStrip())
        return DM_PatchBayIO::IsValid12Bits(source, true);
    DM_StripType strip;
    if (!strip.SetFrom12Bits(source))
        return false;
    if (strip.IsNone())
        return true;
    // A right side exists only on a stereo strip, so a mono strip passes only with the side bits
    // set.
    return ((mValue >> 8) & 0xF) != 0 || DM_IF_StripQueries::IsStereoStrip(strip);
}

bool DM_ExternalSource::IsNone() const
{
    const uint16_t source = GetSourceField();
    if (IsRawInputNotStrip())
        return DM_PatchBayIO::FromRaw(source).IsNone();
    return DM_StripType::Make(source >> 8, source).IsNone();
}

bool DM_ExternalSource::IsTappedInsideStrip() const
{
    if (IsNone() || IsRawInputNotStrip())
        return false;
    const int32_t point = GetPickOffPoint();
    // Only the type matters here, so the index is passed as 0. For inputs every point but 0 counts
    // as inside, even 5; for outputs every point but 5.
    switch (DM_StripType::Make(GetSourceField() >> 8, 0).GetType())
    {
    case eStripType_Input_MicLine:
    case eStripType_Input_FXReturn:
        return point != eExternalSourcePickOffPoint_FirstChoice;
    case eStripType_Output_Aux:
    case eStripType_Output_Group:
    case eStripType_Output_Matrix:
    case eStripType_Output_ZK:
    case eStripType_Output_LCR:
        return point != eExternalSourcePickOffPoint_LastChoice;
    default:
        return false;
    }
}

bool DM_ExternalSource::IsAvailable() const
{
    const uint16_t source = GetSourceField();
    if (IsRawInputNotStrip())
    {
        DM_PatchBayIO input;
        return input.SetFrom12Bits(source, true) && input.IsAvailable();
    }
    DM_StripType strip;
    if (!strip.SetFrom12Bits(source))
        return false;
    if (strip.IsNone() || ((mValue >> 8) & 0xF) != 0)
        return true;
    return DM_IF_StripQueries::IsStereoStrip(strip);
}

bool DM_ExternalSource::SetFromRaw(uint32_t inValue, bool inVerify)
{
    // Stored before the check because IsValid reads mValue; without inVerify any word is kept and
    // the result is true.
    mValue = inValue;
    if (inVerify && !Cmn_VERIFY(this->IsValid()))
    {
        mValue = cCleared;
        return false;
    }
    return true;
}

void DM_ExternalSource::InitFromRawInput(uint16_t inPatch)
{
    // The 0x10000 lands on bit 28 after the shift: patch 5 gives 0x10005000.
    mValue = ((static_cast<uint32_t>(inPatch) & 0x7FF) | 0x10000) << 12;
}

void DM_ExternalSource::InitFromStrip(uint16_t inStripType, bool inLeftSide, int32_t inPickOffPoint)
{
    // Strip 0x203, left side, point 4 gives 0x00203104. The strip's 16 bits end at bit 27, so they
    // cannot set the raw-input mark.
    mValue = (static_cast<uint32_t>(inPickOffPoint) & 0xFF) |
             ((inLeftSide ? 1u : 0u) | static_cast<uint32_t>(inStripType) << 4) << 8;
}
