#include "Mixcore/Link/DM_LinkHelpers.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/MixEngine/DSPNumbers/CME_DSPNumbers.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"
#include "Mixcore/Public/Filters/CME_FilterModels.h"
#include "Mixcore/Public/Strips/DM_31BandEQ.h"
#include "Mixcore/Public/Strips/DM_StripSections.h"

#include <cmath>

namespace
{
constexpr uint32_t kWordBits = 24;

void WriteLocalWord(uint32_t inAddress, int32_t inWord)
{
    CME_ImageTypes::WriteImageField(inAddress, kWordBits, true, static_cast<uint32_t>(inWord));
}

void WriteSentWord(uint32_t inAddress, int32_t inWord)
{
    CME_ImageTypes::WriteImageField(inAddress, kWordBits, false, static_cast<uint32_t>(inWord));
}

// The fraction left of a value after its high word: the low 24 bits of value x 2^47.
void WriteDoubleLocal(uint32_t inHigh, uint32_t inLow, double inValue)
{
    WriteLocalWord(inHigh, ToFraction24(inValue));
    WriteLocalWord(inLow, ToFraction48Low(inValue));
}
} // namespace

void WriteFilterCoefficients(uint32_t inAddress, double inB0, double inB1, double inB2, double inA1,
                             double inA2, int32_t inShift)
{
    const int32_t b0 = ToFraction24(inB0);
    const int32_t b1 = ToFraction24(inB1);
    const int32_t b2 = ToFraction24(inB2);
    int32_t a1 = ToFraction24(inA1);
    int32_t a2 = ToFraction24(inA2);
    if (inShift != 0)
    {
        // A flat section: the feedback words mirror the feed-forward ones, scaled up.
        a1 = static_cast<int32_t>(static_cast<uint32_t>(b1) << inShift);
        a2 = static_cast<int32_t>(static_cast<uint32_t>(b2) << inShift);
    }
    WriteLocalWord(inAddress + 0, b2);
    WriteLocalWord(inAddress + 24, b1);
    WriteLocalWord(inAddress + 48, b0);
    WriteLocalWord(inAddress + 72, a2);
    WriteLocalWord(inAddress + 96, a1);
    CME_ImageTypes::WriteImageBlock(inAddress, 120);
}

void WriteBiquad3x3(uint32_t inAddress, const double inTriples[3][3])
{
    static constexpr uint32_t kOffsets[3][3] = {{144, 0, 72}, {192, 48, 120}, {168, 24, 96}};
    for (int t = 0; t < 3; ++t)
        for (int v = 0; v < 3; ++v)
            WriteLocalWord(inAddress + kOffsets[t][v], ToFraction24(inTriples[t][v]));
    CME_ImageTypes::WriteImageBlock(inAddress, 216);
}

void WriteGEQBandRecord(uint32_t inAddress, const double inCoefficients[5], double inGain)
{
    for (uint32_t k = 0; k < 5; ++k)
        WriteDoubleLocal(inAddress + 24 * k, inAddress + 168 + 24 * k, inCoefficients[k]);
    WriteLocalWord(inAddress + 120, 1);
    WriteLocalWord(inAddress + 144, ToFraction24(inGain));
    CME_ImageTypes::WriteImageBlock(inAddress, 288);
}

void WriteSideChainFilterPair(uint32_t inAddress, double inFrequency, bool inEnabled,
                              int32_t inKind)
{
    for (int32_t section = 1; section <= 2; ++section)
    {
        double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
        if (inEnabled)
            ComputeButterworthSection(inKind, section, 4, inFrequency, b0, b1, b2, a1, a2);
        WriteFilterCoefficients(inAddress + 120 * uint32_t(section - 1), b0 / 2, b1 / 2, b2 / 2,
                                a1 / 2, a2 / 2, 0);
    }
}

void WriteExpGateModeBit(uint32_t inAddress, const DM_ExpGateSection& inExpGate)
{
    const bool gate = inExpGate.mIsIn.GetOnlineValue() && inExpGate.mRatio.GetOnlineValue() > 9999;
    CME_ImageTypes::WriteImageField(inAddress + 15, 1, false, gate ? 1 : 0);
}

void WriteGEQBandCoefficients(uint32_t inAddress, const DM_31BandEQ& inEQ, int32_t inBand)
{
    if (!Cmn_VERIFY(inBand >= 0 && inBand < cNumberBandsIn31BandEQ))
        return;
    const double gain =
        inEQ.mInCircuit.GetOnlineValue() ? inEQ.mBandGains[inBand].GetOnlineValue() / 10.0 : 0.0;
    double c[5];
    double extra = 0.0;
    ComputeGraphicEQBand(inBand, gain, c[0], c[1], c[2], c[3], c[4], extra);
    WriteGEQBandRecord(inAddress, c, extra);
}

void WriteGEQGainTrim(uint32_t inAddress, const DM_31BandEQ& inEQ)
{
    const double trim =
        inEQ.mInCircuit.GetOnlineValue() ? inEQ.mOutputTrim.GetOnlineValue() / 10.0 : 0.0;
    WriteSentWord(inAddress, ToFraction24(std::pow(10.0, trim / 20.0) / 64.0));
}

uint32_t OutFilterImageOfIndex(int32_t inIndex)
{
    const uint32_t index = static_cast<uint32_t>(inIndex);
    if (!Cmn_VERIFY(index < 16))
        return 0;
    return (0x30 + index) << 24;
}
