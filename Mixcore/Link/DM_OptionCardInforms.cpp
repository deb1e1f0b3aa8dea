/*
 * Carries the option cards' settings between properties and the master image. Outward, each
 * behaviour writes its slot's field when its property changes; inward, ReadBackLurrenSettings
 * reads the same modes and sources from the image and sets the properties. Both directions use the
 * offsets below, so a moved field has to change only here.
 */
#include "Mixcore/Link/DM_OptionCardInforms.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Link/DM_LinkHelpers.h"
#include "Mixcore/MixEngine/Source/CME_ConfigInfo.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"
#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"

namespace
{
constexpr uint32_t kSelfTestBits = 368496;
constexpr uint32_t kOutputModeBits = 368520;
constexpr uint32_t kInputSources = 368544;
constexpr uint32_t kStatusWords = 368688;
constexpr int32_t kSlots = 2;

// One bit per slot; a slot beyond the two cards is refused.
void WriteSlotBit(uint32_t inFirstBit, int32_t inSlot, uint32_t inValue)
{
    // Without this test slot 2 would set the bit after the second card's, in the same 24-bit word.
    if (inSlot < 0 || inSlot >= kSlots)
    {
        Cmn_Assert::FailedVerify("pos < size", __FILE__, __LINE__);
        return;
    }
    CME_ImageTypes::WriteImageField(MasterAddress(inFirstBit + uint32_t(inSlot)), 1, false,
                                    inValue);
}

uint32_t ReadLocal(uint32_t inAddress, uint32_t inWidth)
{
    return CME_ImageTypes::ReadImageField(inAddress, inWidth, true, false);
}
} // namespace

void DM_LurrenInputSourceChanged::OnValueChanged(DM_Property<ELurrenInputSource>*,
                                                 const ELurrenInputSource* inValue)
{
    // The sources are a byte per slot, not a bit: slot 1's starts at 368552.
    CME_ImageTypes::WriteImageField(MasterAddress(kInputSources + 8 * uint32_t(mSlot)), 8, false,
                                    static_cast<uint32_t>(*inValue));
}

void DM_LurrenOutputModeChanged::OnValueChanged(DM_Property<ELurrenChannelFormat>*,
                                                const ELurrenChannelFormat* inValue)
{
    WriteSlotBit(kOutputModeBits, mSlot, static_cast<uint32_t>(*inValue));
}

void DM_LurrenSelfTestChanged::OnValueChanged(DM_Property<bool>*, const bool* inValue)
{
    WriteSlotBit(kSelfTestBits, mSlot, *inValue ? 1 : 0);
}

void ReadBackLurrenSettings(uint32_t inBase, const DM_OptionCardProperties& inProperties)
{
    const uint32_t base = MasterAddress(inBase);
    auto mode = [&](uint32_t inSlot)
    {
        return static_cast<ELurrenChannelFormat>(ReadLocal(base + kOutputModeBits + inSlot, 1));
    };
    auto source = [&](uint32_t inSlot)
    {
        return static_cast<ELurrenInputSource>(ReadLocal(base + kInputSources + 8 * inSlot, 8));
    };
    inProperties.mOutputMode1.SetValue(mode(0));
    inProperties.mInputSource1.SetValue(source(0));
    inProperties.mOutputMode2.SetValue(mode(1));
    inProperties.mInputSource2.SetValue(source(1));
    for (int32_t card = 1; card <= kSlots; ++card)
    {
        // Cards count from 1 here while the slots above count from 0, so card 1 has the word at
        // kStatusWords and card 2 the one 24 bits on. A status ending in 0x25 gives
        // SetLurrenRevision the numbers 2 and 5.
        const uint32_t status = ReadLocal(base + kStatusWords + 24 * uint32_t(card - 1), 24);
        CME_ConfigInfo::SetLurrenRevision(card, int32_t((status >> 4) & 0xF),
                                          int32_t(status & 0xF));
    }
}
