/*
 * Rewrites DSP coefficients and gain words when a setting of an EQ, filter, dynamics section,
 * direct out or graphic EQ changes. The behaviours mostly ignore the value they are handed and
 * read the whole section or strip again, because one coefficient set depends on several settings.
 * Channel and effect-return sections first map the strip's base address to its DSP blocks, where
 * address 0 means there is no block to write. Graphic EQ and direct out behaviours write straight
 * to the address they were given.
 */
#include "Mixcore/Link/DM_SectionInforms.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Link/CME_ImagePositions.h"
#include "Mixcore/Link/DM_LinkFlags.h"
#include "Mixcore/Link/DM_LinkHelpers.h"
#include "Mixcore/Link/DM_LinkToMixEngine.h"
#include "Mixcore/MixEngine/Source/CME_ConfigInfo.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"
#include "Mixcore/Public/Strips/DM_31BandEQ.h"
#include "Mixcore/Public/Strips/DM_InputStrips.h"

namespace
{
// The EQ's four bands follow the high-pass filter's two sections in a channel block.
constexpr uint32_t kEQOffset = 240;
// The two filter sections take 2 * 120 = 240 bits, which is the offset above; band 3 therefore
// starts at 240 + 3 * 120 = 600.
constexpr uint32_t kEQBandBits = 120;
constexpr int32_t kHighPass = 1;
// A graphic EQ's band records, then its output trim.
constexpr uint32_t kGEQBandBits = 288;
// Equals 31 * 288, so the trim lies directly after the last band record. A change of the record
// size has to change this too.
constexpr uint32_t kGEQTrimOffset = 8928;

void WriteEQ4Band(uint32_t inBase, bool inMode, int32_t inBand, const DM_InputStrip& inStrip)
{
    const CME_ChannelDSPBlocks blocks = GetChannelDSPBlocks(inBase);
    // A mono strip has a zero right block and is written once; a strip on no channel DSP has two
    // zeros and is not written.
    for (uint32_t block : {blocks.mLeft, blocks.mRight})
        if (block != 0)
            WriteEQ4BandSection(block + kEQOffset + kEQBandBits * uint32_t(inBand), inMode ? 1 : 0,
                                inBand, inStrip);
}

// An effect return's blocks in its effect-return DSP: the one of its DSP channel, and the next one
// too when it is stereo; none while it is on no channel of the effect-return DSPs.
constexpr uint32_t kReturnDSPBlockStart = 253368;
constexpr uint32_t kReturnDSPBlockBits = 480;
constexpr int32_t kReturnChannels = 32;

CME_ChannelDSPBlocks GetReturnDSPBlocks(uint32_t inBase)
{
    CME_ChannelDSPBlocks blocks;
    const int32_t index = CME_ReadPhysicalIndex(inBase);
    if (index < 0 || index >= kReturnChannels)
        return blocks;
    // The quotient of the index picks the DSP image and the remainder the block within it. A
    // remainder of 1 gives 253368 + 480 = 253848 as the block's start.
    const int32_t local = index % cCME_StripsPerEffectReturnDSP;
    blocks.mLeft =
        CME_ImageAddress(eCME_Image_EffectReturn + uint32_t(index / cCME_StripsPerEffectReturnDSP),
                         kReturnDSPBlockStart + kReturnDSPBlockBits * uint32_t(local));
    // Both channels of a stereo return must lie on the same DSP. If the left one has the last
    // block there, this is reported and the right block stays 0, so only the left is written.
    if (CME_ImageTypes::ReadImageField(inBase, 1, true, false) != 0 &&
        Cmn_VERIFY(local + 1 < cCME_StripsPerEffectReturnDSP))
        blocks.mRight = blocks.mLeft + kReturnDSPBlockBits;
    return blocks;
}

void WriteEQ2Band(uint32_t inBase, bool inMode, int32_t inBand, const DM_InputStrip& inStrip)
{
    const CME_ChannelDSPBlocks blocks = GetReturnDSPBlocks(inBase);
    // The block's start is passed without a band offset, unlike in the channel EQ, so the section
    // writer has to place the band from its number.
    for (uint32_t block : {blocks.mLeft, blocks.mRight})
        if (block != 0)
            WriteEQ2BandSection(block, inMode ? 1 : 0, inBand, inStrip);
}

// The dynamics of a stereo strip are worked out on its left channel.
uint32_t LeftBlock(uint32_t inBase)
{
    return GetChannelDSPBlocks(inBase).mLeft;
}
} // namespace

namespace
{
// The band's sections in the strip's blocks of its kind.
template <EDM_EQBlocks tBlocks>
void WriteEQBand(uint32_t inBase, bool inMode, int32_t inBand, const DM_InputStrip& inStrip)
{
    // Chosen at compile time, so each instantiation contains only the writer for its own kind of
    // block.
    if constexpr (tBlocks == eDM_EQBlocks_Channel)
        WriteEQ4Band(inBase, inMode, inBand, inStrip);
    else
        WriteEQ2Band(inBase, inMode, inBand, inStrip);
}
} // namespace

template <class T, EDM_EQBlocks tBlocks>
void EQBandInformMixEngine<T, tBlocks>::OnValueChanged(DM_Property<T>*, const T*)
{
    // A change to the set not in use is not lost: its properties keep the value, and the all-bands
    // behaviour writes that set when the mode switches to it.
    if (mStrip->mEQIsAnalog.GetValue() == mMode)
        WriteEQBand<tBlocks>(mBase, mMode, mBand, *mStrip);
}
// The template bodies are visible only here, so a new combination of value type and block kind
// needs its own instantiation or it will not link.
template class EQBandInformMixEngine<int32_t, eDM_EQBlocks_Channel>;
template class EQBandInformMixEngine<bool, eDM_EQBlocks_Channel>;
template class EQBandInformMixEngine<int32_t, eDM_EQBlocks_EffectReturn>;
template class EQBandInformMixEngine<bool, eDM_EQBlocks_EffectReturn>;

template <EDM_EQBlocks tBlocks>
void EQAllBandsInformMixEngine<tBlocks>::OnValueChanged(DM_Property<bool>*, const bool*)
{
    // Read from the property and not from the argument, because this behaviour serves both the EQ
    // in switch and the mode switch, and the argument may be either.
    const bool mode = mStrip->mEQIsAnalog.GetValue();
    for (int32_t band = 0; band < eEQBand_TotalNumber; ++band)
        WriteEQBand<tBlocks>(mBase, mode, band, *mStrip);
}
template class EQAllBandsInformMixEngine<eDM_EQBlocks_Channel>;
template class EQAllBandsInformMixEngine<eDM_EQBlocks_EffectReturn>;

template <class T> void HPFInformMixEngine<T>::OnValueChanged(DM_Property<T>*, const T*)
{
    const CME_ChannelDSPBlocks blocks = GetChannelDSPBlocks(mBase);
    for (uint32_t block : {blocks.mLeft, blocks.mRight})
        if (block != 0)
            WriteSideChainFilterPair(block, mSection->mFrequency.GetValue(),
                                     mSection->mIsIn.GetValue(), kHighPass);
}
template class HPFInformMixEngine<int32_t>;
template class HPFInformMixEngine<bool>;

void InstallHPFInforms(DM_HPFSection& ioSection, uint32_t inBase)
{
    // Both behaviours keep a pointer to the section, so it has to outlive them.
    AttachInformBehavior(ioSection.mFrequency, new HPFValueInformMixEngine(inBase, &ioSection));
    AttachInformBehavior(ioSection.mIsIn, new HPFBoolInformMixEngine(inBase, &ioSection));
}

template <class T> void CompLimInformMixEngine<T>::OnValueChanged(DM_Property<T>*, const T*)
{
    // Block 0 means the strip is on no channel DSP, and nothing is written.
    if (const uint32_t block = LeftBlock(mBase))
        WriteCompLimCoefficients(block, *mSection);
}
template class CompLimInformMixEngine<bool>;
template class CompLimInformMixEngine<int32_t>;

template <class T> void ExpGateInformMixEngine<T>::OnValueChanged(DM_Property<T>*, const T*)
{
    // The mode bit is addressed from the strip's base, so it is written even when the strip has no
    // DSP block and the coefficients below are skipped.
    if (WritesModeBit())
        WriteExpGateModeBit(mBase, *mSection);
    if (const uint32_t block = LeftBlock(mBase))
        WriteExpGateCoefficients(block, *mSection);
}
template class ExpGateInformMixEngine<bool>;
template class ExpGateInformMixEngine<int32_t>;

template <class T> void DirectOutInformMixEngine<T>::OnValueChanged(DM_Property<T>*, const T*)
{
    // Flag and level are both read whichever of them changed, so moving the level while the direct
    // out is off still writes a gain of 0.
    CME_Conversions::WriteDirectOutGain(mAddress, mStrip->mDirectOutIsOn.GetOnlineValue(),
                                        mStrip->mDirectOutLevel.GetOnlineValue());
}
template class DirectOutInformMixEngine<bool>;
template class DirectOutInformMixEngine<int32_t>;

void EQ31BandValueInformMixEngine::OnValueChanged(DM_Property<int32_t>*, const int32_t*)
{
    // The address here is already that of the band's own record, so no band offset is added.
    WriteGEQBandCoefficients(mAddress, *mEQ, mBand);
}

void EQ31BandInCircuitInformMixEngine::OnValueChanged(DM_Property<bool>*, const bool*)
{
    // Here the address is the start of the whole graphic EQ record, and each band is reached from
    // it: band 2 lies at 2 * 288 = 576.
    for (int32_t band = 0; band < cNumberBandsIn31BandEQ; ++band)
        WriteGEQBandCoefficients(mAddress + kGEQBandBits * uint32_t(band), *mEQ, band);
    WriteGEQGainTrim(mAddress + kGEQTrimOffset, *mEQ);
    // Raised only by this switch; band gains and the trim leave the latencies as they are.
    gStripLatencyDirty = true;
}

void EQ31BandGainTrimInformMixEngine::OnValueChanged(DM_Property<int32_t>*, const int32_t*)
{
    WriteGEQGainTrim(mAddress, *mEQ);
}
