// Where console objects live in the mix engine: image numbers of the DSP kinds, the master
// positions and TDM codes of strips and patch-bay points, the channel-DSP blocks of an input strip,
// and the value conversions the inform behaviours write into the images.
#pragma once

#include "Mixcore/MixEngine/Source/CME_RoutingImage.h"
#include "Mixcore/Public/Model/DM_StripType.h"
#include "Mixcore/Public/Vocabulary/DM_PatchBayIO.h"

#include <cstdint>

enum EMI_ImagePositionLimits : int32_t
{
    eMI_MaxNumChannels = 96,
    eMI_NumMatrixOuts = 8,
    eMI_NumZKOuts = 16,
    eMI_MaxNumberMainsBuses = 3,
    eMI_NumMasterSummingBuses = 27,
    eMI_NumMasterMtxPQBuses = 24,
    eMI_NumMstrChans = 51,
    eMI_NumMasterDirectOuts = 32,
    eMI_NumberEffectsInRack = 100,
    eMI_MaxPortsPerFX = 8,
    eMI_NumFXSends = 155,
    eMI_OutputDSPType = 3,
    eMI_OutputHelperDSPType = 4,
};

enum EDSPImageUpperByte : uint32_t
{
    eDSPImageUpperByte_Master = 0x00,
    eDSPImageUpperByte_Channel = 0x10,
    eDSPImageUpperByte_Output = 0x20,
    eDSPImageUpperByte_FXReturn = 0x40,
    eDSPImageUpperByte_OutputHelper = 0x50,
    eDSPImageUpperByte_Slave = 0x60,
};

// TDM codes with a fixed meaning.
inline constexpr int32_t cMI_NoTDMDestination = eMI_NumTDMDestinations;
inline constexpr int32_t cMI_MonitorBusLeftCode = 587;
inline constexpr int32_t cMI_MonitorBusRightCode = 588;

// Image addresses: image number in the top 8 bits, bit offset in the low 24.
uint32_t CME_ChannelImage(uint32_t inIndex);      // asserts "index < 16"
uint32_t CME_OutputImage(uint32_t inIndex);       // asserts "index < 16"
uint32_t CME_FXReturnImage(uint32_t inIndex);     // asserts "index < 16"
uint32_t CME_OutputHelperImage(uint32_t inIndex); // asserts "index < 16"
// The slave image's address of a master field; kind | slave index is the slave's image number.
uint32_t CME_SlaveImageAddress(uint32_t inMasterElemAddr, uint32_t inSlaveIndex);

// Where a strip is processed: its position and which kind of DSP processes it.
struct CME_StripPosition
{
    int32_t mPosition = -1;
    bool mIsOnChannelDSP = false;
    bool mIsOnFXReturnDSP = false;
    bool mIsSummingMaster = false;
    bool mIsMtxPQMaster = false;
};
// From the strip, its side count and the bus mode (0: 16 group positions and 8 aux, else 8 and
// 16). An index out of its bound, or a strip that is not an audio strip, asserts and gives -1.
CME_StripPosition CME_GetStripPosition(DM_StripType inStrip, int32_t inNumberSides,
                                       int32_t inBusConfigMode);
// 1 for mains, else 2 while the console's strip is stereo (online value), else 1.
int32_t CME_GetNumberSides(DM_StripType inStrip);
// Group positions and aux count of a bus mode.
int32_t CME_GetNumberGroupPositions(int32_t inBusConfigMode);
int32_t CME_GetNumberAuxPositions(int32_t inBusConfigMode);

// The TDM source code an output strip's side drives, or -1; the console's bus mode.
int32_t GetMasterOutputCode(DM_StripType inStrip, int32_t inSide);
int32_t GetMasterOutputCode(DM_StripType inStrip, int32_t inSide, int32_t inBusConfigMode);

// Patch-bay points as TDM codes: a source code (inDefault for no point) or -1, and a
// destination code or 549 (none). inOptionCardRemap: the option-card group's channels 8-17 are
// moved as the configuration's option-card remap says.
int32_t GetPatchBaySourceCode(DM_PatchBayIO inPoint, int32_t inDefault, bool inOptionCardRemap);
int32_t GetPatchBayDestinationCode(DM_PatchBayIO inPoint, bool inOptionCardRemap);
// The input-gain slot of stage input n (source code - 1), or -1.
int32_t GetInputGainSlot(int32_t inNthInput, bool inOptionCardRemap);

// Input strip blocks of the master image.
uint32_t CME_ChannelBlockBase(int32_t inChannel);
uint32_t CME_FXReturnBlockBase(int32_t inFXReturn);
// The block of a channel or FX-return strip (any other type is taken as a channel).
uint32_t CME_InputBlockBase(DM_StripType inStrip);
// The master address of a block's physical index: the DSP input the strip is mapped to (24 bits).
uint32_t CME_PhysicalIndexAddress(uint32_t inBlockBase);
// The block's physical index from the local image, sign-extended: -1 while the strip is unmapped.
int32_t CME_ReadPhysicalIndex(uint32_t inBlockBase);
// The strip's left and right blocks in its channel DSP's image, from its master block base; 0
// for a block it has not.
struct CME_ChannelDSPBlocks
{
    uint32_t mLeft = 0;
    uint32_t mRight = 0;
};
CME_ChannelDSPBlocks GetChannelDSPBlocks(uint32_t inBlockBase);

// Conversions for the inform behaviours.
namespace CME_Conversions
{
// An attenuation in dB as a linear 1.23 value.
int32_t DBToLinear(double inAttenuation);
int32_t Times70(int32_t inValue);
int32_t DecayCoefficient(double inValue);
// The direct-out gain field's value: 0 while the direct out is off; level in 0.1 dB.
int32_t DirectOutGain(bool inDirectOutOn, int32_t inLevel);
// Writes the direct-out gain into its 24-bit field (sent).
void WriteDirectOutGain(uint32_t inAddress, bool inDirectOutOn, int32_t inLevel);
// A return code that means a master's default return: -1 and 372 to 422.
bool IsMasterInsertDefault(int32_t inCode);
// values[strip index] for a channel below 96, else 0 (reported).
int32_t ChannelValue(const int32_t* inValues, int32_t inStripIndex);
// The strip index of a mic/line channel (asserted).
int32_t KeySourceStripIndex(DM_StripType inStrip);
} // namespace CME_Conversions
