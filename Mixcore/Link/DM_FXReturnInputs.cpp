/*
 * Ties an input channel of the effect-return DSPs to a return by writing the return's number into
 * that DSP's image and, on request, the channel's number into the return's block of the master
 * image.
 */
#include "Mixcore/Link/DM_FXReturnInputs.h"

#include "Mixcore/Link/CME_ImagePositions.h"
#include "Mixcore/MixEngine/Source/CME_ConfigInfo.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"

namespace
{
} // namespace

void AssignFXReturnDSPInput(int32_t inDSPChannel, int32_t inFXReturn, bool inSetIndex)
{
    const uint32_t block = CME_FXReturnBlockBase(inFXReturn);
    const uint32_t indexWord = CME_PhysicalIndexAddress(block);
    if (inDSPChannel >= 0 && inDSPChannel < 2 * CME_ConfigInfo::sActualConfiguration.mNumFXReturns)
    {
        // The quotient picks the DSP's image and the remainder the strip in it: local 3 starts at
        // bit 72.
        const auto local = static_cast<uint32_t>(inDSPChannel % cCME_StripsPerEffectReturnDSP);
        const auto dsp = static_cast<uint32_t>(inDSPChannel / cCME_StripsPerEffectReturnDSP);
        CME_ImageTypes::WriteImageField(CME_ImageAddress(eCME_Image_EffectReturn + dsp, 24 * local),
                                        24, false, static_cast<uint32_t>(inFXReturn));
        if (inSetIndex)
            CME_ImageTypes::WriteImageField(indexWord, 24, false,
                                            static_cast<uint32_t>(inDSPChannel));
        return;
    }
    // All ones is -1, the index of an unmapped strip. This happens whatever inSetIndex says.
    CME_ImageTypes::WriteImageField(indexWord, 24, false, 0xFFFFFFFF);
    CME_ImageTypes::WriteImageField(CME_ImageAddress(eCME_Image_MasterMain, block), 1, false, 0);
}
