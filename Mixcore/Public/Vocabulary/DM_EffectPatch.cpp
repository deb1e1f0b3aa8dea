/*
 * Packs an effect's routing into one 32-bit word and judges whether it is complete, well formed
 * and suited to a plug-in. The top two bits hold the input type, bits 18 to 29 the input strip,
 * and the low bits an insert slot, an output strip, or a base output with its count. The Init
 * methods build the word and the SetFrom methods load it. Readers must look at the input type and
 * the output-strip flag first, because these decide what the low bits mean. The plug-in checks
 * also ask the installed console about strips and rack slots.
 */
#include "Mixcore/Public/Vocabulary/DM_EffectPatch.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Strips/DM_StripQueries.h"
#include "Mixcore/Public/Vocabulary/DM_OutputAssignments.h"

DM_IF_RackQueries* DM_IF_RackQueries::sRack = nullptr;

namespace
{
uint32_t InputStripField(DM_StripType inStrip)
{
    return static_cast<uint32_t>(inStrip.mValue & 0xFFF) << 18;
}

uint32_t BaseOutputField(DM_PatchBayIO inOutput, int32_t inCount)
{
    // The count takes bits 0 to 3 and the output the bits above it, cut off after bit 14 so that
    // it cannot reach the input strip.
    return ((static_cast<uint32_t>(inOutput.Get12Bits()) << 4) & 0x7FFF) |
           (static_cast<uint32_t>(inCount) & 0xF);
}
} // namespace

void DM_EffectPatch::InitAsInsert(DM_StripType inStrip, int32_t inSlot)
{
    // Unsuitable arguments are replaced without a report: a strip that is not audio by the default
    // strip, a slot outside 0..3 by cNoInsertSlot. The top two bits stay zero.
    const DM_StripType strip = inStrip.IsAnAudio() ? inStrip : DM_StripType();
    const int32_t slot = inSlot >= 0 && inSlot <= 3 ? inSlot : cNoInsertSlot;
    mValue = InputStripField(strip) | static_cast<uint32_t>(slot);
}

void DM_EffectPatch::SetFeed(DM_StripType inInputStrip, bool inStripFeed)
{
    const DM_StripType strip =
        inInputStrip.IsAnAudioMaster() || inStripFeed ? inInputStrip : DM_StripType();
    const uint32_t type =
        inStripFeed ? eEffectsPatchInput_StripFeed : eEffectsPatchInput_MasterFeed;
    // Overwrites the whole word, so the output must be ORed in afterwards, as both callers do.
    mValue = type << 30 | InputStripField(strip);
}

void DM_EffectPatch::InitAsStripOutput(DM_StripType inInputStrip, DM_StripType inOutputStrip,
                                       bool inStripFeed)
{
    SetFeed(inInputStrip, inStripFeed);
    mValue |= cOutputIsStrip | inOutputStrip.mValue;
}

void DM_EffectPatch::InitAsAToDOutput(DM_StripType inInputStrip, DM_PatchBayIO inBaseOutput,
                                      int32_t inOutputCount, bool inStripFeed)
{
    SetFeed(inInputStrip, inStripFeed);
    mValue |= BaseOutputField(inBaseOutput, inOutputCount);
}

void DM_EffectPatch::InitAsMonitor(DM_StripType inOutputStrip)
{
    // A monitor patch has no input strip, so those bits stay zero. Bit 17 marks a strip output;
    // the overload below leaves it clear.
    mValue = 0xC0020000u | inOutputStrip.mValue;
}

void DM_EffectPatch::InitAsMonitor(DM_PatchBayIO inBaseOutput, int32_t inOutputCount)
{
    mValue = 0xC0000000u | BaseOutputField(inBaseOutput, inOutputCount);
}

bool DM_EffectPatch::SetFromRaw(uint32_t inValue, bool inVerify)
{
    mValue = inValue;
    // Without inVerify even an invalid word is kept, and the result is true.
    if (inVerify && !Cmn_VERIFY(this->IsValid()))
    {
        mValue = cDefault;
        return false;
    }
    return true;
}

// In the old layout bit 31 marks an insert, bits 19 to 30 hold the input strip and bit 18 marks a
// strip output: 0x80280002 is an insert with strip bits 5 and slot bits 2. Whatever is not an
// insert becomes a master feed. Unreadable fields are reported even without inVerify, and the
// conversion goes on.
bool DM_EffectPatch::SetFromOldFormat(uint32_t inValue, bool inVerify)
{
    DM_StripType inputStripType;
    {
        const auto data = static_cast<uint16_t>((inValue >> 19) & 0xFFF);
        Cmn_VERIFY(inputStripType.SetFrom12Bits(data));
    }
    if (inValue & 0x80000000u)
    {
        // Insert slots keep their four bits as stored, "none" included.
        mValue = InputStripField(inputStripType) | (inValue & 0xF);
    }
    else if (inValue & 0x40000)
    {
        DM_StripType outputStripType;
        const auto data = static_cast<uint16_t>(inValue & 0xFFF);
        Cmn_VERIFY(outputStripType.SetFrom12Bits(data));
        mValue = static_cast<uint32_t>(eEffectsPatchInput_MasterFeed) << 30 |
                 InputStripField(inputStripType) | cOutputIsStrip | outputStripType.mValue;
    }
    else
    {
        DM_PatchBayIO aToD;
        const auto data = static_cast<uint16_t>((inValue >> 4) & 0xFFF);
        Cmn_VERIFY(aToD.SetFrom12Bits(data, false));
        mValue = static_cast<uint32_t>(eEffectsPatchInput_MasterFeed) << 30 |
                 InputStripField(inputStripType) |
                 BaseOutputField(aToD, static_cast<int32_t>(inValue & 0xF));
    }
    if (inVerify && !Cmn_VERIFY(this->IsValid()))
    {
        mValue = cDefault;
        return false;
    }
    return true;
}

DM_StripType DM_EffectPatch::GetInputStripType() const
{
    DM_StripType stripType;
    Cmn_VERIFY(stripType.SetFrom12Bits(GetRawInputStripType()));
    return stripType;
}

// Gives -1 when no slot is chosen. The 0 after a report is also a real slot number, so check the
// input type first.
int32_t DM_EffectPatch::GetInsertSlot() const
{
    if (!Cmn_VERIFY(GetInputType() == eEffectsPatchInput_Insert))
        return 0;
    const int32_t slot = static_cast<int32_t>(mValue & 0xF);
    return slot < 4 ? slot : -1;
}

DM_StripType DM_EffectPatch::GetOutputStripType() const
{
    DM_StripType stripType;
    if (!Cmn_VERIFY(this->IsStripNotAToDOutput()))
        return stripType;
    Cmn_VERIFY(stripType.SetFrom12Bits(GetRawOutputStripType()));
    return stripType;
}

DM_PatchBayIO DM_EffectPatch::GetAToDOutput() const
{
    DM_PatchBayIO aToD;
    if (!Cmn_VERIFY(!this->IsStripNotAToDOutput()))
        return aToD;
    Cmn_VERIFY(aToD.SetFrom12Bits(GetRawBaseOutput(), false));
    return aToD;
}

int32_t DM_EffectPatch::GetAToDOutputChannel() const
{
    if (!Cmn_VERIFY(!this->IsStripNotAToDOutput()))
        return 0;
    // This is the output count stored by InitAsAToDOutput, which PlugInIsCompatible compares with
    // the plug-in's outputs.
    return static_cast<int32_t>(mValue & 0xF);
}

bool DM_EffectPatch::IsInputDefined() const
{
    if (GetInputType() == eEffectsPatchInput_Monitor)
        return true;
    DM_StripType strip;
    return strip.SetFrom12Bits(GetRawInputStripType()) && strip.IsAnAudio();
}

// An output counts as defined only when the input is; an insert also needs a slot of 0 to 3.
bool DM_EffectPatch::IsOutputDefined() const
{
    if (!IsInputDefined())
        return false;
    if (GetInputType() == eEffectsPatchInput_Insert)
        return (mValue & 0xF) < 4;
    if (IsStripNotAToDOutput())
    {
        DM_StripType strip;
        return strip.SetFrom12Bits(GetRawOutputStripType()) && !strip.IsNone();
    }
    DM_PatchBayIO output;
    return output.SetFrom12Bits(GetRawBaseOutput(), false) && !output.IsNone();
}

bool DM_EffectPatch::IsValid() const
{
    const bool outputStripValid = DM_StripType::IsValid12Bits(GetRawOutputStripType());
    const bool baseOutputValid = DM_PatchBayIO::IsValid12Bits(GetRawBaseOutput(), false);
    switch (GetInputType())
    {
    case eEffectsPatchInput_Insert:
        return DM_StripType::IsValid12Bits(GetRawInputStripType());
    case eEffectsPatchInput_MasterFeed:
    case eEffectsPatchInput_StripFeed:
        if (!DM_StripType::IsValid12Bits(GetRawInputStripType()))
            return false;
        if (IsStripNotAToDOutput())
            return outputStripValid;
        // The count limit of 8 applies only once input and output are both defined; until then a
        // readable base output passes with any count.
        return baseOutputValid && (!IsOutputDefined() || (mValue & 0xF) < 9);
    default:
        return IsStripNotAToDOutput() ? outputStripValid : baseOutputValid;
    }
}

bool DM_EffectPatch::PlugInIsCompatible(int32_t inInputChannels, int32_t inOutputChannels) const
{
    if (!IsInputDefined())
        return true;
    // A monitor, a stereo strip or one side of a linked pair offers two channels, any other strip
    // one, and the plug-in's inputs must match exactly. An insert on an unlinked mono strip thus
    // takes a 1-in, 1-out plug-in and refuses a 1-in, 2-out one.
    int32_t offeredChannels = 2;
    if (GetInputType() != eEffectsPatchInput_Monitor)
    {
        const DM_StripType inputStrip = GetInputStripType();
        if (!DM_IF_StripQueries::IsStereoStrip(inputStrip) &&
            !DM_IF_StripQueries::IsLinkedToPartner(inputStrip))
            offeredChannels = 1;
    }
    if (inInputChannels != offeredChannels)
        return false;
    if (GetInputType() == eEffectsPatchInput_Insert)
        return inInputChannels == inOutputChannels;
    if (!IsOutputDefined())
        return true;
    if (!IsStripNotAToDOutput())
        return GetAToDOutputChannel() == inOutputChannels;
    if (inOutputChannels != 1 && inOutputChannels != 2)
        return false;
    const DM_StripType typeOfStripBeingFedByPlugIn = GetOutputStripType();
    if (!Cmn_VERIFY(!typeOfStripBeingFedByPlugIn.IsNone()) ||
        !Cmn_VERIFY(typeOfStripBeingFedByPlugIn.IsAnInput()))
        return false;
    // One output fits any input strip; two need a stereo strip, and a linked partner does not
    // count here.
    return inOutputChannels == 1 || DM_IF_StripQueries::IsStereoStrip(typeOfStripBeingFedByPlugIn);
}

bool DM_EffectPatch::IsValidForRackPos(int32_t inRackPos) const
{
    if (!Cmn_VERIFY(inRackPos >= 1 && inRackPos <= cMaxNumberRackEffects))
        return false;
    DM_RackPlugIn plugIn;
    // With an undefined input or an empty slot there is nothing to compare, so the patch is
    // accepted.
    if (!IsInputDefined() || !DM_IF_RackQueries::GetPlugInOf(inRackPos, plugIn))
        return true;
    return PlugInIsCompatible(plugIn.mInputChannels, plugIn.mOutputChannels);
}

bool DM_EffectPatch::DependsOnUnavailableStrip() const
{
    // A strip field that cannot be read counts as unavailable.
    const auto unavailable = [](uint16_t inStripField)
    {
        DM_StripType strip;
        return !strip.SetFrom12Bits(inStripField) || !DM_IF_StripQueries::IsAvailable(strip);
    };
    if (GetInputType() != eEffectsPatchInput_Monitor && unavailable(GetRawInputStripType()))
        return true;
    if (GetInputType() == eEffectsPatchInput_Insert)
        return false;
    if (IsStripNotAToDOutput())
        return unavailable(GetRawOutputStripType());
    if (!DM_PatchBayIO::IsValid12Bits(GetRawBaseOutput(), false))
        return true;
    return IsOutputDefined() && GetAToDOutputChannel() > cMaxNumberPlugInOutputs;
}
