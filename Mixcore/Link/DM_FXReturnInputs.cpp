#include "Mixcore/Link/DM_FXReturnInputs.h"

#include "Mixcore/MixEngine/Source/CME_ConfigInfo.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"

namespace
{
constexpr uint32_t kFXReturnBlocks = 92640; // the returns' 960-bit blocks in the master image
constexpr uint32_t kStripBlockBits = 960;
constexpr uint32_t kReturnIndexOffset = 888;
constexpr int32_t kReturnChannelsPerDSP = 16;

uint32_t ReturnBlock(int32_t inFXReturn)
{
    return kFXReturnBlocks + kStripBlockBits * static_cast<uint32_t>(inFXReturn);
}
} // namespace

void AssignFXReturnDSPInput(int32_t inDSPChannel, int32_t inFXReturn, bool inSetIndex)
{
    const uint32_t block = ReturnBlock(inFXReturn);
    const uint32_t indexWord =
        CME_ImageAddress(eCME_Image_MasterMain, block + kReturnIndexOffset);
    if (inDSPChannel >= 0 && inDSPChannel < 2 * CME_ConfigInfo::sActualConfiguration.mNumFXReturns)
    {
        const auto local = static_cast<uint32_t>(inDSPChannel % kReturnChannelsPerDSP);
        const auto dsp = static_cast<uint32_t>(inDSPChannel / kReturnChannelsPerDSP);
        CME_ImageTypes::WriteImageField(CME_ImageAddress(eCME_Image_EffectReturn + dsp, 24 * local),
                                        24, false, static_cast<uint32_t>(inFXReturn));
        if (inSetIndex)
            CME_ImageTypes::WriteImageField(indexWord, 24, false,
                                            static_cast<uint32_t>(inDSPChannel));
        return;
    }
    CME_ImageTypes::WriteImageField(indexWord, 24, false, 0xFFFFFFFF);
    CME_ImageTypes::WriteImageField(CME_ImageAddress(eCME_Image_MasterMain, block), 1, false, 0);
}
