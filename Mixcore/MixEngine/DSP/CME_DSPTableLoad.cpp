/*
 * Places host-computed tables either straight into DSP memory or into the DSP's image. One list of
 * parts drives both routes for the constant gain and pan table, so a part changed there changes in
 * both. The dither table is computed anew for each load, and its place decides how long it is,
 * where its start address comes from and where the seed goes.
 */
#include "Mixcore/MixEngine/DSP/CME_DSPTableLoad.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/MixEngine/DSP/CME_DSP.h"
#include "Mixcore/MixEngine/DSPNumbers/CME_DSPTables.h"
#include "Mixcore/MixEngine/HostPortProtocol/LST_Assert.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"

#include <vector>

namespace
{
constexpr uint32_t kSpaceX = 0;
constexpr uint32_t kSpaceY = 1;
constexpr uint32_t kImageTableWord = 9597;
constexpr uint32_t kFixedDitherBase = 0xFFEF;
constexpr uint32_t kFixedDitherSeed = 0xFFEE;

struct TablePart
{
    // Space and address serve the memory route; the image route places a part by mFirst alone.
    uint32_t mSpace;
    uint32_t mAddress;
    int32_t mFirst; // entry of the constant table
    int32_t mCount;
};

// The gain table, pan tables 0-2, 3-5 and 6-7.
constexpr TablePart kMemoryParts[] = {
    {kSpaceX, 0xF7EE, 0, kCME_GainTableSize},
    {kSpaceX, 0xF400, CME_PanTableStart(0), 3 * kCME_PanTableSize},
    {kSpaceX, 0xF000, CME_PanTableStart(3), 3 * kCME_PanTableSize},
    {kSpaceY, 0x13000, CME_PanTableStart(6), 2 * kCME_PanTableSize},
};

void WriteWord(CME_DSP& inDSP, uint32_t inAddress, int32_t inValue)
{
    const uint32_t word = static_cast<uint32_t>(inValue);
    inDSP.SetMem(kSpaceX, inAddress, 1, &word);
}
} // namespace

void CME_DSPTableLoad::LoadTablesByMemory(CME_DSP& inDSP)
{
    const int32_t* table = GetDSPTables();
    for (const TablePart& part : kMemoryParts)
        inDSP.SetMem(part.mSpace, part.mAddress, static_cast<uint32_t>(part.mCount),
                     reinterpret_cast<const uint32_t*>(table + part.mFirst));
}

void CME_DSPTableLoad::WriteTablesToImage(uint32_t inImageBase)
{
    const int32_t* table = GetDSPTables();
    // Entry n of the table lands in image word 9597 + n, whatever DSP address its part has. The
    // length is given in bits, 24 to a word.
    for (const TablePart& part : kMemoryParts)
        CME_ImageTypes::WriteImageBlock32(
            CME_ImageWordAddress(inImageBase, kImageTableWord + static_cast<uint32_t>(part.mFirst)),
            static_cast<uint32_t>(part.mCount) * 24, false,
            reinterpret_cast<const uint32_t*>(table + part.mFirst));
}

void CME_DSPTableLoad::LoadDitherTable(CME_DSP& inDSP, ECME_DitherPlace inPlace,
                                       uint32_t inAddressWord)
{
    const bool output =
        inPlace == eCME_DitherPlace_Output || inPlace == eCME_DitherPlace_OutputHelper;
    const bool strict = inPlace == eCME_DitherPlace_OutputHelper;
    const int32_t count = output ? kCME_DitherWordsOutput : kCME_DitherWords;
    std::vector<int32_t> words(static_cast<size_t>(count));
    int32_t seed = 0;
    // When the computation answers false nothing has been written yet, so the DSP and the image
    // keep what they held.
    if (!ComputeDitherTable(words.data(), count, output,
                            strict ? eCME_DitherFailure_Throw : eCME_DitherFailure_Verify, seed))
        return;

    uint32_t base = kFixedDitherBase;
    if (inPlace != eCME_DitherPlace_Fixed)
    {
        base = CME_ImageTypes::ReadImageField(
            CME_ImageWordAddress(inDSP.GetImageBase(), inAddressWord), 24, false, true);
        // Going on with zero would put the table at the bottom of X memory, so the helper throws
        // and the other kinds report it and leave with nothing written.
        if (base == 0)
        {
            if (strict)
            {
                LST_Assert("iDitherTableAddress != 0", __FILE__, __LINE__);
                throw CLSTException();
            }
            Cmn_Assert::FailedVerify("iDitherTableAddress != 0", __FILE__, __LINE__);
            return;
        }
    }
    // The output kinds keep the seed in front of their table.
    if (output)
    {
        // If the image word holds 0x1000, the seed goes to X:0x1000 and the first table word to
        // X:0x1001.
        WriteWord(inDSP, base, seed);
        ++base;
    }
    for (int32_t i = 0; i < count; ++i)
        WriteWord(inDSP, base + static_cast<uint32_t>(i), words[static_cast<size_t>(i)]);
    // For the image place the seed goes into the word before inAddressWord, so that argument must
    // be at least 1: 12583 puts the seed in word 12582.
    if (inPlace == eCME_DitherPlace_Fixed)
        WriteWord(inDSP, kFixedDitherSeed, seed);
    else if (inPlace == eCME_DitherPlace_Image)
        CME_ImageTypes::WriteImageField(
            CME_ImageWordAddress(inDSP.GetImageBase(), inAddressWord - 1), 24, false,
            static_cast<uint32_t>(seed));
}
