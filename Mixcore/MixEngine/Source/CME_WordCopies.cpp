/*
 * Reads a word from the master image and writes it at the same offset into other DSPs' images. The
 * fan-out goes through the single copy, which checks its arguments and, after reporting a bad one,
 * copies nothing.
 */
#include "Mixcore/MixEngine/Source/CME_WordCopies.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/MixEngine/Source/CME_ConfigInfo.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"

void DM_CopyMasterWordToSlave(uint32_t inMasterAddress, uint32_t inImageKind, uint32_t inSlaveIndex)
{
    if ((inMasterAddress >> 24) != eCME_Image_MasterMain)
    {
        Cmn_Assert::FailedVerify("(masterElemAddr >> 24) == eDSPImageUpperByte_Master", __FILE__,
                                 __LINE__);
        return;
    }
    // Kind and index are added, so the limit keeps an index inside its kind: 0x10 with 15 gives
    // 0x1F, and 16 would reach 0x20, the output kind.
    if (inSlaveIndex >= 16)
    {
        Cmn_Assert::FailedVerify("slaveIndex < 16", __FILE__, __LINE__);
        return;
    }
    const uint32_t word = CME_ImageTypes::ReadImageWord(inMasterAddress, true);
    CME_ImageTypes::WriteImageWord(
        CME_ImageAddress(inImageKind + inSlaveIndex, inMasterAddress & 0xFFFFFF), false, word);
}

void DM_CopyWordToAllDSPs(uint32_t inMasterAddress)
{
    // The counts come from the configuration actually built, so only its DSPs are addressed.
    const CME_ConfigDescriptor& built = CME_ConfigInfo::sActualConfiguration;
    for (int32_t i = 0; i < built.mNumChannels / cCME_ChannelsPerChannelDSP; ++i)
        DM_CopyMasterWordToSlave(inMasterAddress, eCME_Image_Channel, uint32_t(i));
    for (int32_t i = 0; i < built.mNumFXReturns / cCME_ReturnsPerEffectReturnDSP; ++i)
        DM_CopyMasterWordToSlave(inMasterAddress, eCME_Image_EffectReturn, uint32_t(i));
    DM_CopyMasterWordToSlave(inMasterAddress, eCME_Image_Output, 0);
}
