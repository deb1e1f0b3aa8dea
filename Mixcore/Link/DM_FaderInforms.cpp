/*
 * Carries changes of gains, the smoothing switch and the pan laws to the DSPs. A gain is written
 * to its master-image field first and the word then copied from there to the DSPs that use it, so
 * the two steps cannot change places. During a resync the direction turns: the field's value goes
 * into the property, whose change comes back through the same behaviour as a write. The smoothing
 * switch and the pan laws have no such read-back.
 */
#include "Mixcore/Link/DM_FaderInforms.h"

#include "Mixcore/Link/CME_ImagePositions.h"
#include "Mixcore/Link/DM_LinkToMixEngine.h"
#include "Mixcore/MixEngine/DSP/CME_ChannelDSP.h"
#include "Mixcore/MixEngine/DSP/CME_DSPTableLoad.h"
#include "Mixcore/MixEngine/DSPNumbers/CME_DSPTables.h"
#include "Mixcore/MixEngine/Source/CME_ConfigInfo.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"
#include "Mixcore/MixEngine/Source/CME_Manager.h"

namespace
{
constexpr uint32_t kChannelDSPChannels = 96;
constexpr uint32_t kReturnDSPChannels = 32;
constexpr uint32_t kSuspendSmoothingBit = 108977;

// Runs a resync-capable change: the write, or during a resync the master field read back (24
// bits, sign-extended) into the property, whose chains then write it again nested.
template <class TWrite>
void RunResyncableLong(DM_Property<int32_t>* inProperty, const int32_t* inValue, uint32_t inAddress,
                       TWrite inWrite)
{
    // Has to stay alive while SetValue runs: the change raised there is then nested in this scope
    // and takes the write branch instead of reading back again.
    DM_InformScope scope;
    if (!scope.ShouldReadBack())
    {
        inWrite(*inValue);
        return;
    }
    // Sign extension keeps negative gains: a field of 0xFFFFF6 arrives as -10.
    const auto value =
        static_cast<int32_t>(CME_ImageTypes::ReadImageField(inAddress, 24, true, true));
    inProperty->SetValue(value);
}
} // namespace

void SInt32InformChannelResyncLowLatency::Write(int32_t inValue) const
{
    CME_ImageTypes::WriteImageField(mAddress, 24, false, static_cast<uint32_t>(inValue));
    // Taken unsigned, an unmapped strip's -1 fails both range tests.
    const auto index = static_cast<uint32_t>(CME_ReadPhysicalIndex(mStripBase));
    // The index counts over all DSPs of a kind, so dividing it by the strips per DSP gives the one
    // to copy to. A strip out of range gets its value in the master image only.
    if (mIsEffectReturn)
    {
        if (index < kReturnDSPChannels)
            DM_CopyMasterWordToSlave(mAddress, eCME_Image_EffectReturn,
                                     index / cCME_StripsPerEffectReturnDSP);
    }
    else if (index < kChannelDSPChannels)
        DM_CopyMasterWordToSlave(mAddress, eCME_Image_Channel, index / cCME_ChannelsPerChannelDSP);
}

void SInt32InformChannelResyncLowLatency::OnValueChanged(DM_Property<int32_t>* inProperty,
                                                         const int32_t* inValue)
{
    RunResyncableLong(inProperty, inValue, mAddress, [this](int32_t v) { Write(v); });
}

void SInt32InformOutputDSPResyncLowLatency::OnValueChanged(DM_Property<int32_t>* inProperty,
                                                           const int32_t* inValue)
{
    RunResyncableLong(inProperty, inValue, mAddress,
                      [this](int32_t v)
                      {
                          CME_ImageTypes::WriteImageField(mAddress, 24, false,
                                                          static_cast<uint32_t>(v));
                          DM_CopyMasterWordToSlave(mAddress, eCME_Image_Output, 0);
                      });
}

void SInt32InformVCAGain::OnValueChanged(DM_Property<int32_t>* inProperty, const int32_t* inValue)
{
    RunResyncableLong(inProperty, inValue, mAddress,
                      [this](int32_t v)
                      {
                          CME_ImageTypes::WriteImageField(mAddress, 24, false,
                                                          static_cast<uint32_t>(v));
                          DM_CopyWordToAllDSPs(mAddress);
                      });
}

void SuspendSmoothingInformMixEngine::OnValueChanged(DM_Property<bool>*, const bool* inValue)
{
    const uint32_t bit = CME_ImageAddress(eCME_Image_MasterMain, kSuspendSmoothingBit);
    CME_ImageTypes::WriteImageField(bit, 1, false, *inValue ? 1 : 0);
    // Turning the switch off ends here, with the master field written and no copies made.
    if (!*inValue)
        return;
    // The result is not used; the read has to come before the copy, which sends the whole word,
    // neighbouring bits included.
    CME_ImageTypes::ReadImageField(bit, 1, false, false);
    DM_CopyWordToAllDSPs(bit);
}

void PanCenterPercentInformMixEngine::OnValueChanged(DM_Property<int32_t>*, const int32_t* inValue)
{
    // Comes before the manager test, so the tables follow the property even while no mix engine
    // exists.
    BuildPanTables(GetDSPTables(), *inValue);
    const CME_Manager* manager = CME_Manager::GetInstanceIfMade();
    if (manager == nullptr)
        return;
    // Only DSPs that the built configuration fills are reached, and a null entry is skipped.
    const int32_t channelDSPs =
        CME_ConfigInfo::sActualConfiguration.mNumChannels / cCME_ChannelsPerChannelDSP;
    for (int32_t i = 0; i < channelDSPs; ++i)
        if (auto* dsp = static_cast<CME_ChannelDSP*>(manager->GetChannelDSP(int16_t(i))))
            dsp->LoadTables();
    CME_DSPTableLoad::WriteTablesToImage(CME_ImageAddress(eCME_Image_Output, 0));
}
