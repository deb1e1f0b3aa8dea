#include "Platform/DSPSim/Plt_DSPSimPrograms.h"

#include "Platform/DSPSim/Plt_DSPSimBlock.h"
#include "Platform/Plt_DSPCode.h"

#include <cstdio>

namespace
{
struct Plt_StandIn
{
    const char* mName;
    uint32_t mDitherAddressWord; // the image word that holds the dither table's address; 0: none
    bool mHasTDMCounters;        // its image keeps the TDM counters (all but the master's)
};

// The master program starts with every channel and effect-return strip on no DSP input channel
// (-1 in its physical-index word) and every TDM destination on no source (-1 in each of its
// 12-bit source fields): the data model maps and routes them when it links. Its image names where
// its taper tables lie.
constexpr int32_t kMasterCode = 5;
constexpr uint32_t kFirstChannelIndexBit = 1368, kFirstFXReturnIndexBit = 93528;
constexpr uint32_t kStripBlockBits = 960, kChannelStrips = 96, kFXReturnStrips = 16;
constexpr uint32_t kTDMDestinationsBit = 138480, kTDMDestinationsBits = 6600;
constexpr uint32_t kUnmapped = 0xFFFFFF;

void SilenceMeters(Plt_DSPSimDSP& ioDSP)
{
    const uint32_t floor = Plt_DSPSimPrograms::MeterPair(Plt_DSPSimPrograms::kMeterFloor,
                                                         Plt_DSPSimPrograms::kMeterFloor, false);
    for (uint32_t i = 0; i < Plt_DSPSimPrograms::kMeterAreaWords; ++i)
        ioDSP.mImage[0][Plt_DSPSimPrograms::kMeterAreaWord + i] = floor;
}

void MarkStripsUnmappedAndUnrouted(Plt_DSPSimDSP& ioDSP)
{
    for (uint32_t i = 0; i < kChannelStrips; ++i)
        ioDSP.mImage[0][(kFirstChannelIndexBit + kStripBlockBits * i) / 24] = kUnmapped;
    for (uint32_t i = 0; i < kFXReturnStrips; ++i)
        ioDSP.mImage[0][(kFirstFXReturnIndexBit + kStripBlockBits * i) / 24] = kUnmapped;
    for (uint32_t bit = kTDMDestinationsBit; bit < kTDMDestinationsBit + kTDMDestinationsBits;
         bit += 24)
        ioDSP.mImage[0][bit / 24] = kUnmapped;
}

// Where the programs publish the positions of their copy of the parameter image in X memory (and
// of their smoothing areas): the master the image's size, its offset and its own position, the
// channel, effect-return and output programs their position and their unsmoothed and smoothed
// areas with the areas' length, the output helper its position. The values are those of the
// programs' memory maps.
struct Plt_PublishedWord
{
    int32_t mCodeId;
    uint32_t mWord;
    uint32_t mValue;
};
constexpr Plt_PublishedWord kPublishedWords[] = {
    {5, 15351, 0x1774}, {5, 15352, 0x14},   {5, 15350, 0xA5},  {4, 12057, 0xD8},
    {4, 12058, 0x3ED0}, {4, 12059, 0x3800}, {4, 12060, 0x168}, {8, 10877, 0xE2},
    {8, 10878, 0x4426}, {8, 10879, 0x3800}, {8, 10880, 0x213}, {6, 12923, 0x75B},
    {6, 12924, 0x939},  {6, 12925, 0x177},  {6, 12926, 0x19D}, {9, 12928, 0x239},
};

// By code id, 4 to 12.
constexpr Plt_StandIn kStandIns[] = {
    {"Channel DSP", 0, true},          {"Master Mix Engine DSP", 0, false},
    {"Output DSP", 12895, true},       {"Graphic EQ DSP", 12583, true},
    {"FX Return DSP", 0, true},        {"Output Helper DSP", 12903, true},
    {"Slave Mix Engine DSP", 0, true}, {"Reserved", 9598, true},
    {"Reserved", 9598, true},
};
static_assert(sizeof(kStandIns) / sizeof(kStandIns[0]) == kPlt_LastDSPCode - kPlt_FirstDSPCode + 1);
} // namespace

int32_t Plt_DSPSimPrograms::Recognise(const uint32_t* inCode)
{
    if (!inCode || inCode[0] < 3 || inCode[1] != kPlt_DSPCodeStandIn)
        return 0;
    const int32_t id = static_cast<int32_t>(inCode[2]);
    return id >= kPlt_FirstDSPCode && id <= kPlt_LastDSPCode ? id : 0;
}

const char* Plt_DSPSimPrograms::Name(int32_t inCodeId)
{
    if (inCodeId < kPlt_FirstDSPCode || inCodeId > kPlt_LastDSPCode)
        return "";
    return kStandIns[inCodeId - kPlt_FirstDSPCode].mName;
}

uint32_t Plt_DSPSimPrograms::MeterPair(int32_t inLevel16ths, int32_t inPeak16ths, bool inClip)
{
    const auto field = [](int32_t inValue)
    {
        return static_cast<uint32_t>(inValue) & 0xFFF;
    };
    return field(inLevel16ths) | ((field(inPeak16ths) & 0xFFE) | (inClip ? 1 : 0)) << 12;
}

void Plt_DSPSimPrograms::Load(const Plt_DSPSimBlock& inBlock, uint32_t inDSP, int32_t inCodeId,
                              uint32_t inCodeWords, int32_t inOMR)
{
    Plt_DSPSimDSP& dsp = inBlock.DSP(inDSP);
    Plt_DSPSimProgram& program = dsp.mProgram;
    program = Plt_DSPSimProgram{};
    program.mShell = ePlt_DSPSimShell_Custom;
    program.mCodeId = inCodeId;
    program.mCodeWords = inCodeWords;
    program.mOMR = inOMR;
    std::snprintf(program.mName, sizeof program.mName, "%s", Name(inCodeId));
    dsp.mParser = Plt_DSPSimParser{};

    const Plt_StandIn& standIn = kStandIns[inCodeId - kPlt_FirstDSPCode];
    if (standIn.mHasTDMCounters)
        dsp.mImage[0][kTDMRAMFreeWord] = kTDMRAMFree;
    if (standIn.mDitherAddressWord != 0)
        dsp.mImage[0][standIn.mDitherAddressWord] = kDitherTable;
    for (const Plt_PublishedWord& published : kPublishedWords)
        if (published.mCodeId == inCodeId)
            dsp.mImage[0][published.mWord] = published.mValue;
    if (inCodeId == kMasterCode)
    {
        MarkStripsUnmappedAndUnrouted(dsp);
        SilenceMeters(dsp);
        for (uint32_t table = 0; table < 3; ++table)
            dsp.mImage[0][kTaperAddressWord + table] = kTaperTables[table];
    }
    inBlock.Log(dsp, ePlt_DSPSimEvent_ShellLoaded,
                {inCodeId, static_cast<int32_t>(inCodeWords), inOMR});
}
