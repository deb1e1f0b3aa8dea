#include "Mixcore/Link/DM_StripMuteWrites.h"

#include "Mixcore/Link/DM_FaderInforms.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Strips/DM_Strip.h"
#include "Mixcore/Public/Strips/DM_StripConsole.h"

namespace
{
constexpr uint32_t kStripBlockBits = 960;
constexpr uint32_t kFirstReturnBlock = 92640;
constexpr uint32_t kPhysicalIndexOffset = 888;
constexpr uint32_t kMuteBitOffset = 5;

uint32_t InputBlock(const DM_StripType& inStrip)
{
    const uint32_t first = inStrip.GetType() == eStripType_Input_FXReturn ? kFirstReturnBlock : 0;
    return first + kStripBlockBits * uint32_t(inStrip.GetIndex());
}

// The DSP input the input strip is mapped to; -1 (taken unsigned: out of every range) when none.
uint32_t PhysicalIndex(const DM_StripType& inStrip)
{
    return CME_ImageTypes::ReadImageField(
        CME_ImageAddress(eCME_Image_MasterMain, InputBlock(inStrip) + kPhysicalIndexOffset), 24,
        true, true);
}

void CopyToProcessingDSP(const DM_StripType& inStrip, uint32_t inAddress)
{
    switch (inStrip.GetType())
    {
    case eStripType_Input_MicLine:
        if (const uint32_t p = PhysicalIndex(inStrip); p < 96)
            DM_CopyMasterWordToSlave(inAddress, eCME_Image_Channel, p / 8);
        break;
    case eStripType_Input_FXReturn:
        if (const uint32_t p = PhysicalIndex(inStrip); p < 32)
            DM_CopyMasterWordToSlave(inAddress, eCME_Image_EffectReturn, p / 16);
        break;
    case eStripType_VCA:
        DM_CopyWordToAllDSPs(inAddress);
        break;
    case eStripType_None:
        break;
    default:
        DM_CopyMasterWordToSlave(inAddress, eCME_Image_Output, 0);
        break;
    }
}
} // namespace

void WriteStripMute(const DM_Strip& inStrip, uint32_t inAddress)
{
    // The strip's own query already answers false outside solo in place.
    const bool muted = inStrip.mIsMuted.GetOnlineValue() || inStrip.IsMutedBySoloInPlace();
    CME_ImageTypes::WriteImageField(inAddress, 1, false, muted ? 1 : 0);
    CopyToProcessingDSP(inStrip.mStripType, inAddress);
}

void WriteAllInputMuteBits()
{
    DM_IF_StripConsole* console = DM_IF_StripConsole::sConsole;
    if (console == nullptr)
        return;
    for (const EStripType type : {eStripType_Input_MicLine, eStripType_Input_FXReturn})
        for (int32_t i = 0; i < console->GetNumberStrips(type); ++i)
        {
            const DM_StripType stripType(type, i);
            if (const DM_Strip* strip = console->GetStrip(stripType))
                WriteStripMute(*strip, CME_ImageAddress(eCME_Image_MasterMain,
                                                        InputBlock(stripType) + kMuteBitOffset));
        }
}

void WriteSoloBit(const DM_Strip& inStrip, uint32_t inAddress)
{
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    const bool keyListen = console != nullptr && console->mKeyListenIsSolod.GetOnlineValue();
    const bool soloed = !keyListen && (inStrip.IsSoloed() || inStrip.IsSoloedImplicitly());
    CME_ImageTypes::WriteImageField(inAddress, 1, false, soloed ? 1 : 0);
}
