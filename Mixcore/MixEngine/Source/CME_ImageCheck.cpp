// The consistency check of the master image: the words that matter most to the sound (faders,
// pans, delays, routing) as the host holds them against what the master DSP holds.
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/MixEngine/Source/CME_ConfigInfo.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"
#include "Mixcore/MixEngine/Source/CME_Manager.h"
#include "Mixcore/Public/Engine/CME_ConfigDescriptor.h"

namespace
{
// The offsets and spacings below are all multiples of 24, so each field read is exactly one DSP
// word.
constexpr uint32_t kDSPWordBits = 24;

// The eight words of a strip, at these bit offsets from the strip's start.
struct StripWord
{
    const char* mLabel;
    uint32_t mOffset;
};
constexpr StripWord kStripWords[] = {
    {"Strip fader", 552},
    {"Strip pan", 576},
    {"Strip width", 600},
    {"Strip delay", 1176},
    {"Strip Channel to LCR delay comp time", 1248},
    {"Strip direct out gain", 1320},
    {"Strip direct out pickoff", 1344},
    {"Strip physical index", 1368},
};
constexpr StripWord kFXReturnStripWords[] = {
    {"FX Return Strip fader", 552},
    {"FX Return Strip pan", 576},
    {"FX Return Strip width", 600},
    {"FX Return Strip delay", 1176},
    {"FX Return Strip Channel to LCR delay comp time", 1248},
    {"FX Return Strip direct out gain", 1320},
    {"FX Return Strip direct out pickoff", 1344},
    {"FX Return Strip physical index", 1368},
};
// 40 words. The offsets above span 552 to 1368, less than one strip's spacing, so the words of
// neighbouring strips never coincide.
constexpr uint32_t kStripBits = 960;
// 96 strips of 960 bits: the FX return strips follow the room for 96 channel strips.
constexpr uint32_t kFXReturnStrips = 92160;

// A row of like words: inCount of them, inSpacing bits apart from inFirst on.
struct WordRow
{
    const char* mLabel;
    uint32_t mFirst;
    uint32_t mSpacing;
};
// The three faders lie at 110568, 110784 and 111000; one more step would reach 111216, the first
// group fader.
constexpr WordRow kLRMFaders{"LRM fader", 110568, 216};
constexpr WordRow kGroupFaders{"Group fader", 111216, 264};
constexpr WordRow kAuxFaders{"Aux fader", 113328, 216};
constexpr WordRow kMatrixFaders{"Matrix fader", 116784, 192};
constexpr WordRow kZKFaders{"ZK fader", 118320, 192};
constexpr int32_t kLRMCount = 3;
constexpr int32_t kMatrixCount = 8;
constexpr int32_t kZKCount = 8;
constexpr int32_t kBusCount = 24; // groups and aux sends share the bus slots

// These offsets count from the start of the image, not of a strip.
constexpr StripWord kSingleWords[] = {
    {"Monitor HP source selector", 138360},
    {"Solo bus output gain", 138384},
    {"Monitor HP delay", 138408},
    {"TDM Srv Desired State", 145080},
};

uint32_t MasterAddress(uint32_t inBitOffset)
{
    return CME_ImageAddress(eCME_Image_MasterMain, inBitOffset);
}

int32_t CheckStrips(const StripWord (&inWords)[8], uint32_t inStart, int32_t inCount)
{
    int32_t repaired = 0;
    for (int32_t strip = 0; strip < inCount; ++strip)
        for (const StripWord& word : inWords)
            repaired += CME_ImageTypes::CheckImageWord(
                MasterAddress(inStart + kStripBits * strip + word.mOffset), word.mLabel, strip);
    return repaired;
}

int32_t CheckRow(const WordRow& inRow, int32_t inCount)
{
    int32_t repaired = 0;
    for (int32_t i = 0; i < inCount; ++i)
        repaired += CME_ImageTypes::CheckImageWord(MasterAddress(inRow.mFirst + inRow.mSpacing * i),
                                                   inRow.mLabel, i);
    return repaired;
}
} // namespace

int32_t CME_ImageTypes::CheckImageWord(uint32_t inAddress, const char* inLabel, int32_t inIndex)
{
    // Both sides must be read with the same sign extension. If only one were extended, a word with
    // bit 23 set, such as 0x800000, would differ from itself and be written again at each check.
    const uint32_t local = ReadImageField(inAddress, kDSPWordBits, true, true);
    const uint32_t dsp = ReadImageFieldFromDSP(inAddress, kDSPWordBits, true);
    if (local == dsp)
        return 0;
    // The host's copy wins: its value goes to the DSP, and the DSP's differing value survives only
    // in the warning below.
    WriteImageField(inAddress, kDSPWordBits, false, local);
    if (inIndex >= 0)
        Cmn_Warning("%s %d - local: 0x%06X DSP: 0x%06X.", inLabel, inIndex, local, dsp);
    else
        Cmn_Warning("%s - local: 0x%06X DSP: 0x%06X.", inLabel, local, dsp);
    return 1;
}

int32_t CME_ImageTypes::CheckImages(const CME_ConfigDescriptor* inRunningConfiguration)
{
    if (!inRunningConfiguration)
        return 0;
    // The aux sends in use decide how the 24 bus slots are split: with 16 of them, 8 group faders
    // are checked.
    const int32_t auxes = inRunningConfiguration->GetNumberAuxSendsInUse();
    int32_t repaired = CheckStrips(kStripWords, 0, inRunningConfiguration->mNumChannels);
    repaired +=
        CheckStrips(kFXReturnStripWords, kFXReturnStrips, inRunningConfiguration->mNumFXReturns);
    repaired += CheckRow(kLRMFaders, kLRMCount);
    repaired += CheckRow(kGroupFaders, kBusCount - auxes);
    repaired += CheckRow(kAuxFaders, auxes);
    repaired += CheckRow(kMatrixFaders, kMatrixCount);
    repaired += CheckRow(kZKFaders, kZKCount);
    for (const StripWord& word : kSingleWords)
        repaired += CheckImageWord(MasterAddress(word.mOffset), word.mLabel);
    return repaired;
}

int32_t CME_CheckMasterImage()
{
    // Without a manager the check ends here, before any image is read. The actual configuration is
    // passed, not the desired one, because the strips and buses to check are those the engine was
    // laid out for.
    return CME_Manager::GetInstanceIfMade()
               ? CME_ImageTypes::CheckImages(&CME_ConfigInfo::sActualConfiguration)
               : 0;
}
