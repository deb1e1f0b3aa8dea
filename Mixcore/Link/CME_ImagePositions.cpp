/*
 * Translates strips, patch-bay points and input blocks into the positions, TDM codes and bit
 * addresses the mix engine uses, and converts console values into field values. Most functions are
 * plain arithmetic on their arguments; the exceptions consult the configuration, the console or
 * the local image. An input strip is found in two steps: its index gives a master block, and the
 * physical index stored there selects the channel DSP and the block inside it.
 */
#include "Mixcore/Link/CME_ImagePositions.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/MixEngine/Source/CME_ConfigInfo.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"
#include "Mixcore/Public/Strips/DM_Strip.h"
#include "Mixcore/Public/Strips/DM_StripConsole.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr uint32_t cChannelBlockStart = 480;
// FX-return blocks follow the 96 channel blocks directly: 480 + 96 * 960 = 92640. A channel index
// of 96 would therefore address FX return 0.
constexpr uint32_t cFXReturnBlockStart = 92640;
constexpr uint32_t cInputBlockBits = 960;
constexpr uint32_t cPhysicalIndexOffset = 888;
constexpr uint32_t cChannelDSPBlockStart = 253368;
constexpr uint32_t cChannelDSPBlockBits = 2400;
constexpr int32_t NumChansPerDSP = 8;
using UInt32 = uint32_t;

uint32_t KindImage(uint32_t inKind, uint32_t index)
{
    // The kinds leave their low four bits clear for the index. An index of 16 would turn an
    // FX-return image (0x40) into an output-helper image (0x50).
    Cmn_ASSERT(index < 16);
    return CME_ImageAddress(inKind | index, 0);
}

// The option-card group's channel as its TDM slot, or -1.
int32_t RemapOptionCardChannel(int32_t inChannel, bool inRemap)
{
    if (!inRemap)
        return inChannel;
    // The remap only reorders 8 to 17: channels 8-15 move up to 10-17, and 16 and 17 take the
    // places 8 and 9, so no two channels share a slot.
    if (inChannel >= 8 && inChannel <= 15)
        return inChannel + 2;
    if (inChannel == 16)
        return 8;
    if (inChannel == 17)
        return 9;
    if (inChannel >= 0 && inChannel <= 31)
        return inChannel;
    return -1;
}

int32_t MiscellaneousSource(int32_t inIndex)
{
    // Indexes 4 to 7 follow index + 97, but 0 and 1 are crossed and 8 lies apart at 161. Indexes 2
    // and 3 have no source.
    switch (inIndex)
    {
    case 0:
        return 98;
    case 1:
        return 97;
    case 4:
        return 101;
    case 5:
        return 102;
    case 6:
        return 103;
    case 7:
        return 104;
    case 8:
        return 161;
    default:
        return -1;
    }
}
} // namespace

uint32_t CME_ChannelImage(uint32_t inIndex)
{
    return KindImage(eDSPImageUpperByte_Channel, inIndex);
}

uint32_t CME_OutputImage(uint32_t inIndex)
{
    return KindImage(eDSPImageUpperByte_Output, inIndex);
}

uint32_t CME_FXReturnImage(uint32_t inIndex)
{
    return KindImage(eDSPImageUpperByte_FXReturn, inIndex);
}

uint32_t CME_OutputHelperImage(uint32_t inIndex)
{
    return KindImage(eDSPImageUpperByte_OutputHelper, inIndex);
}

uint32_t CME_SlaveImageAddress(uint32_t masterElemAddr, uint32_t slaveIndex)
{
    Cmn_ASSERT(slaveIndex < 16);
    Cmn_ASSERT((masterElemAddr >> 24) == eDSPImageUpperByte_Master);
    // The master's image number is 0, so adding the slave's number to the top byte leaves the bit
    // offset unchanged; slave 2 gives image 0x62.
    return masterElemAddr + ((eDSPImageUpperByte_Slave | slaveIndex) << 24);
}

int32_t CME_GetNumberSides(DM_StripType inStrip)
{
    if (inStrip.GetType() == eStripType_Output_LCR)
        return 1;
    // Without a console, or when it returns no strip, the count falls back to 1.
    const DM_Strip* strip = DM_IF_StripConsole::sConsole != nullptr
                                ? DM_IF_StripConsole::sConsole->GetStrip(inStrip)
                                : nullptr;
    return strip != nullptr && strip->mIsStereo.GetOnlineValue() ? 2 : 1;
}

int32_t CME_GetNumberGroupPositions(int32_t inBusConfigMode)
{
    // Groups and auxes make 24 positions in either mode; with the 3 mains before them they fill
    // the 27 summing buses.
    return inBusConfigMode == 0 ? 16 : 8;
}

int32_t CME_GetNumberAuxPositions(int32_t inBusConfigMode)
{
    return inBusConfigMode == 0 ? 8 : 16;
}

CME_StripPosition CME_GetStripPosition(DM_StripType inStrip, int32_t inNumberSides,
                                       int32_t inBusConfigMode)
{
    const int32_t index = inStrip.GetIndex();
    const int32_t groupCount = CME_GetNumberGroupPositions(inBusConfigMode);
    const int32_t auxCount = CME_GetNumberAuxPositions(inBusConfigMode);
    const int32_t sides = inNumberSides;
    CME_StripPosition position;
    // The DSP-kind flag is set even when the index fails its check, so a caller must test
    // mPosition for -1 and not rely on the flag.
    switch (inStrip.GetType())
    {
    case eStripType_Input_MicLine:
        if (Cmn_VERIFY(index < CME_ConfigInfo::sActualConfiguration.mNumChannels) &&
            Cmn_VERIFY(index < eMI_MaxNumChannels))
            position.mPosition = index;
        position.mIsOnChannelDSP = true;
        break;
    case eStripType_Input_FXReturn:
        // Each configured FX return counts for two strip indexes: 4 returns accept 0 to 7.
        if (Cmn_VERIFY(index < 2 * CME_ConfigInfo::sActualConfiguration.mNumFXReturns))
            position.mPosition = index;
        position.mIsOnFXReturnDSP = true;
        break;
    case eStripType_Output_Aux:
        // Auxes start after the mains and all group positions: aux 2 in mode 0 is 16 + 2 + 3 = 21.
        if (Cmn_VERIFY(index < auxCount))
            position.mPosition = groupCount + index + 3;
        position.mIsSummingMaster = true;
        break;
    case eStripType_Output_Group:
        // The result is the strip's first position. Group 3 is at 9 with two sides and at 6 with
        // one.
        if (Cmn_VERIFY(sides * index < groupCount))
            position.mPosition = sides * index + 3;
        position.mIsSummingMaster = true;
        break;
    case eStripType_Output_Matrix:
        if (Cmn_VERIFY(index < eMI_NumMatrixOuts))
            position.mPosition = index;
        position.mIsMtxPQMaster = true;
        break;
    case eStripType_Output_ZK:
        // ZK positions follow the 8 matrix positions, so ZK 7 with two sides starts at 22 of 0 to
        // 23.
        if (Cmn_VERIFY(sides * index < eMI_NumZKOuts))
            position.mPosition = sides * index + 8;
        position.mIsMtxPQMaster = true;
        break;
    case eStripType_Output_LCR:
        if (Cmn_VERIFY(index < eMI_MaxNumberMainsBuses))
            position.mPosition = index;
        position.mIsSummingMaster = true;
        break;
    default:
        Cmn_VERIFY(false);
        break;
    }
    return position;
}

int32_t GetMasterOutputCode(DM_StripType inStrip, int32_t inSide)
{
    return GetMasterOutputCode(inStrip, inSide, DM_IF_StripConfiguration::CurrentBusConfigMode());
}

// Mains, group and aux codes equal the summing positions, but here an index too high gives -1
// without a report, and the width of a group comes from the bus mode instead of the side count.
int32_t GetMasterOutputCode(DM_StripType inStrip, int32_t inSide, int32_t inBusConfigMode)
{
    const int32_t i = inStrip.GetIndex();
    const int32_t groupCount = CME_GetNumberGroupPositions(inBusConfigMode);
    switch (inStrip.GetType())
    {
    case eStripType_Output_Aux:
        return i < CME_GetNumberAuxPositions(inBusConfigMode) ? groupCount + i + 3 : -1;
    case eStripType_Output_Group:
    {
        // In mode 0, group 3 side 1 is 6 + 1 + 3 = 10 and group 8 is refused. In other modes a
        // group has a single code, so inSide should be 0.
        const int32_t first = inBusConfigMode == 0 ? 2 * i : i;
        return first < groupCount ? first + inSide + 3 : -1;
    }
    case eStripType_Output_Matrix:
        return i <= 7 ? i + 513 : -1;
    case eStripType_Output_ZK:
        return 2 * i <= 15 ? 2 * i + inSide + 521 : -1;
    case eStripType_Output_LCR:
        return i <= 2 ? i : -1;
    default:
        return -1;
    }
}

// Source codes are one above the destination codes of the same point, except for the miscellaneous
// points of type 4, which have their own table.
int32_t GetPatchBaySourceCode(DM_PatchBayIO inPoint, int32_t inDefault, bool inOptionCardRemap)
{
    const int32_t m = inPoint.GetIndex();
    switch (inPoint.GetType())
    {
    case 0:
        return inDefault;
    case 1:
        return m + 1;
    case 2:
        return m + 49;
    case 3:
        return m + 105;
    case 4:
        return MiscellaneousSource(m);
    case 5:
    {
        // With the remap, channel 8 becomes slot 10 and code 139; without it the code is 137.
        const int32_t slot = RemapOptionCardChannel(m, inOptionCardRemap);
        return slot < 0 ? -1 : slot + 129;
    }
    default:
        return -1;
    }
}

int32_t GetPatchBayDestinationCode(DM_PatchBayIO inPoint, bool inOptionCardRemap)
{
    const int32_t m = inPoint.GetIndex();
    switch (inPoint.GetType())
    {
    case 1:
        return m;
    case 2:
        return m + 48;
    case 3:
        return m + 104;
    case 4:
        return m <= 7 ? m + 96 : cMI_NoTDMDestination;
    case 5:
    {
        const int32_t slot = RemapOptionCardChannel(m, inOptionCardRemap);
        return slot < 0 ? cMI_NoTDMDestination : slot + 128;
    }
    default:
        return cMI_NoTDMDestination;
    }
}

int32_t GetInputGainSlot(int32_t inNthInput, bool inOptionCardRemap)
{
    DM_PatchBayIO input;
    input.SetFromNthInput(inNthInput);
    if (input.IsNone())
        return -1;
    // The missing point is already handled, so a negative code here means a point with no source.
    // Codes start at 1 and slots at 0, hence the subtraction.
    const int32_t code = GetPatchBaySourceCode(input, -1, inOptionCardRemap);
    return code < 0 ? -1 : code - 1;
}

uint32_t CME_ChannelBlockBase(int32_t inChannel)
{
    return cChannelBlockStart + cInputBlockBits * static_cast<uint32_t>(inChannel);
}

uint32_t CME_FXReturnBlockBase(int32_t inFXReturn)
{
    return cFXReturnBlockStart + cInputBlockBits * static_cast<uint32_t>(inFXReturn);
}

uint32_t CME_InputBlockBase(DM_StripType inStrip)
{
    return inStrip.GetType() == eStripType_Input_FXReturn
               ? CME_FXReturnBlockBase(inStrip.GetIndex())
               : CME_ChannelBlockBase(inStrip.GetIndex());
}

uint32_t CME_PhysicalIndexAddress(uint32_t inBlockBase)
{
    return CME_ImageAddress(eCME_Image_MasterMain, inBlockBase + cPhysicalIndexOffset);
}

int32_t CME_ReadPhysicalIndex(uint32_t inBlockBase)
{
    return static_cast<int32_t>(
        CME_ImageTypes::ReadImageField(CME_PhysicalIndexAddress(inBlockBase), 24, true, true));
}

CME_ChannelDSPBlocks GetChannelDSPBlocks(uint32_t inBlockBase)
{
    CME_ChannelDSPBlocks blocks;
    const int32_t j = CME_ReadPhysicalIndex(inBlockBase);
    // Catches the unmapped value -1 before the shift and mask below would turn it into a false
    // address.
    if (j < 0 || j >= eMI_MaxNumChannels)
        return blocks;
    // Eight inputs share a DSP. Physical index 13 gives DSP 1, image 0x11, and block 5 at bit
    // 253368 + 5 * 2400 = 265368.
    const uint32_t image = eDSPImageUpperByte_Channel | static_cast<uint32_t>(j >> 3);
    const int32_t localIndex = (j & 7) + 1;
    blocks.mLeft = CME_ImageAddress(image, cChannelDSPBlockStart +
                                               static_cast<uint32_t>(j & 7) * cChannelDSPBlockBits);
    // The block's first bit asks for a right side, which takes the next block of the same DSP. At
    // local index 8 there is none: this is reported and mRight stays 0.
    if (CME_ImageTypes::ReadImageField(inBlockBase, 1, true, false) != 0 &&
        Cmn_VERIFY(localIndex < NumChansPerDSP))
        blocks.mRight = blocks.mLeft + cChannelDSPBlockBits;
    return blocks;
}

namespace CME_Conversions
{
int32_t DBToLinear(double inAttenuation)
{
    // 0 dB gives 8388607, the highest signed 24-bit value, and 20 dB gives 838860. A negative
    // attenuation would exceed the field.
    return static_cast<int32_t>(std::pow(10.0, -inAttenuation / 20.0) * 8388607.0);
}

int32_t Times70(int32_t inValue)
{
    return inValue * 70;
}

int32_t DecayCoefficient(double inValue)
{
    // Zero is taken as 0.5, so the coefficient is 936 and not 0; an input of 70 gives 131072.
    const double x = inValue == 0 ? 0.5 : inValue;
    return static_cast<int32_t>(x / 70.0 / 64.0 * 8388608.0);
}

int32_t DirectOutGain(bool inDirectOutOn, int32_t inLevel)
{
    if (!inDirectOutOn)
        return 0;
    // The cap keeps the result within 24 signed bits: with the 0.25 scale, level 120 gives about
    // 0.995 of full scale, while 121 would pass 1.0. Level 0 gives 2097152.
    const double level = std::min(inLevel, 120);
    return static_cast<int32_t>(std::pow(10.0, level / 200.0) * 0.25 * 8388608.0);
}

void WriteDirectOutGain(uint32_t inAddress, bool inDirectOutOn, int32_t inLevel)
{
    CME_ImageTypes::WriteImageField(inAddress, 24, false,
                                    static_cast<uint32_t>(DirectOutGain(inDirectOutOn, inLevel)));
}

bool IsMasterInsertDefault(int32_t inCode)
{
    // The range holds 51 codes, the same number as eMI_NumMstrChans.
    return inCode == -1 || (inCode >= 372 && inCode <= 422);
}

int32_t ChannelValue(const int32_t* inValues, int32_t inStripIndex)
{
    const auto stripIndex = static_cast<uint32_t>(inStripIndex);
    if (!Cmn_VERIFY(stripIndex < eMI_MaxNumChannels))
        return 0;
    // Only the index is checked, against 96, so the caller's array must hold at least 96 values.
    return inValues[stripIndex];
}

int32_t KeySourceStripIndex(DM_StripType inStrip)
{
    const DM_StripType stripType = inStrip;
    const auto stripIndex = static_cast<uint32_t>(inStrip.GetIndex());
    Cmn_ASSERT(stripType.GetType() == eStripType_Input_MicLine);
    Cmn_ASSERT(stripIndex < (UInt32)CME_ConfigInfo::sActualConfiguration.mNumChannels);
    Cmn_ASSERT(stripIndex < eMI_MaxNumChannels);
    // Unlike ChannelValue, there is no fallback result: the index is returned as given.
    return static_cast<int32_t>(stripIndex);
}
} // namespace CME_Conversions
