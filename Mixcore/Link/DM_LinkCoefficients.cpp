/*
 * Turns the settings of EQs, dynamics, the limiter and the test generator into 24-bit words in the
 * DSP image. A writer reads the current property values, converts stored steps to dB or seconds,
 * computes coefficients, often through a model function, and scales them to fit a fraction. Filter
 * and curve words are first written locally and then sent as one block, while single words are
 * sent one by one. A section that is out is still written, with neutral values, so no old
 * coefficients stay behind.
 */
#include "Mixcore/Link/DM_LinkHelpers.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/MixEngine/DSPNumbers/CME_DSPNumbers.h"
#include "Mixcore/MixEngine/DSPNumbers/CME_DynamicsSegments.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Filters/CME_FilterModels.h"
#include "Mixcore/Public/Strips/DM_31BandEQ.h"
#include "Mixcore/Public/Strips/DM_InputStrips.h"
#include "Mixcore/Public/Strips/DM_StripSections.h"

#include <cmath>

namespace
{
constexpr uint32_t kWordBits = 24;
constexpr double kSampleRate = 48000.0;
// Dynamics levels travel in units of a factor of two, scaled down by 64 to fit a fraction.
const double kLog2Unit = 20.0 * std::log10(2.0);
// A level in dB divided by this becomes a fraction: 64 x 6.0206 = 385.3, so -38 dB is about
// -0.0986.
const double kLevelScale = 64.0 * kLog2Unit;

// The word stays in the local image; the caller has to send the range with WriteImageBlock
// afterwards.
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
// A band's five coefficients from its set's model; the gain is 0 unless the band and the strip's EQ
// are in.
struct CEQBandCoefficients
{
    double mGain = 0.0;
    double mB0 = 1.0, mB1 = 0.0, mB2 = 0.0, mA1 = 0.0, mA2 = 0.0;
};

CEQBandCoefficients ComputeBand(int32_t inEQSet, int32_t inBand, const DM_Strip& inStrip)
{
    // The defaults pass the signal unchanged (b0 is 1, the rest 0). A wrong strip kind, set or
    // band is reported and gets them, so the writers must test the band themselves before using it
    // as an index.
    CEQBandCoefficients c;
    const auto* strip = dynamic_cast<const DM_InputStrip*>(&inStrip);
    if (!Cmn_VERIFY(strip != nullptr) || !Cmn_VERIFY(inEQSet == 0 || inEQSet == 1) ||
        !Cmn_VERIFY(inBand >= 0 && inBand < eEQBand_TotalNumber))
        return c;
    const DM_EQBand& band = strip->mEQBands[inEQSet * eEQBand_TotalNumber + inBand];
    const bool bell = band.mIsBell.GetOnlineValue();
    // Gain is stored in tenths of a dB, 60 for 6 dB. A band that is out gets 0 dB instead of being
    // skipped, so its words are still rewritten.
    if (band.mIsIn.GetOnlineValue() && strip->mEQIsIn.GetOnlineValue())
        c.mGain = band.mGain.GetOnlineValue() / 10.0;
    const double q = band.mQ.GetOnlineValue() / 100.0;
    const double frequency = band.mFrequency.GetOnlineValue();
    if (inEQSet == 1)
    {
        // mIsBell does not enter here: in this set each band's kind is fixed.
        static constexpr int32_t kClassicKinds[] = {6, 8, 4, 5};
        ComputeClassicEQCoefficients(frequency, c.mGain, q, kClassicKinds[inBand], kSampleRate,
                                     c.mB0, c.mB1, c.mB2, c.mA1, c.mA2);
        return c;
    }
    const int32_t kind = inBand == 0 ? (bell ? 4 : 6) : inBand == 3 ? (bell ? 4 : 5) : 4;
    ComputeEQCoefficients(frequency, c.mGain, q, kind, kSampleRate, c.mB0, c.mB1, c.mB2, c.mA1,
                          c.mA2);
    return c;
}

// The first two values of a segment in the DSP's 2^7 scale, the constant in 2^13.
void WriteSegments(uint32_t inAddress, const CME_CurveSegment (&inSegments)[3])
{
    double triples[3][3];
    for (int i = 0; i < 3; ++i)
    {
        triples[i][0] = inSegments[i].mA / 128.0;
        triples[i][1] = inSegments[i].mB / 128.0;
        triples[i][2] = inSegments[i].mC / 8192.0;
    }
    WriteBiquad3x3(inAddress, triples);
}

// The one-pole coefficient that settles to 10 % in the given number of seconds.
double SettlingCoefficient(double inSeconds)
{
    // Zero seconds gives 1, an immediate step; 1 ms is 48 samples and gives 2.3026 / 50.3026 =
    // 0.0458.
    return std::log(0.1) / (std::log(0.1) - inSeconds * kSampleRate);
}
} // namespace

// Rounds the five values to words, lays them out as b2, b1, b0, a2, a1 and sends them as one
// 120-bit block. A nonzero inShift makes it ignore inA1 and inA2.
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
        // The shift runs on unsigned values since shifting a negative signed word left was
        // undefined before C++20. Copying the already rounded b words makes both sides of the
        // section agree exactly, which rounding a1 and a2 separately would not ensure.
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
    // Offsets by triple and value. The image holds the second values, then the third, then the
    // first, each group in triple order 0, 2, 1; the first value of triple 1 thus lands at 192.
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
        // A disabled filter is still written, as two pass-through sections, so the former
        // coefficients do not stay in force. Halving leaves room for feedback values up to 2 in
        // size.
        double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
        if (inEnabled)
            ComputeButterworthSection(inKind, section, 4, inFrequency, b0, b1, b2, a1, a2);
        WriteFilterCoefficients(inAddress + 120 * uint32_t(section - 1), b0 / 2, b1 / 2, b2 / 2,
                                a1 / 2, a2 / 2, 0);
    }
}

void WriteExpGateModeBit(uint32_t inAddress, const DM_ExpGateSection& inExpGate)
{
    // The ratio is in hundredths, so the bit needs 100:1 or more; 9999 still counts as an
    // expander.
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
    // The factor 1/64 leaves about 36 dB above unity: a trim of 0 dB goes out as 0.015625.
    WriteSentWord(inAddress, ToFraction24(std::pow(10.0, trim / 20.0) / 64.0));
}

uint32_t OutFilterImageOfIndex(int32_t inIndex)
{
    // A negative index turns into a large unsigned one, so one comparison catches both ends; index
    // 5 gives 0x35000000.
    const uint32_t index = static_cast<uint32_t>(inIndex);
    if (!Cmn_VERIFY(index < 16))
        return 0;
    return (0x30 + index) << 24;
}

void WriteEQ4BandSection(uint32_t inAddress, int32_t inEQSet, int32_t inBand,
                         const DM_Strip& inStrip)
{
    static constexpr double kHeadroom[] = {16.0, 16.0, 8.0, 4.0};
    // Each shift is the step between the two scales, headroom over 2: 16 / 2 = 8 is 3 bits, 4 / 2
    // = 2 is 1 bit.
    static constexpr int32_t kFlatShift[] = {3, 3, 2, 1};
    const CEQBandCoefficients c = ComputeBand(inEQSet, inBand, inStrip);
    // ComputeBand returns normally for a bad band, so the tables need this test.
    if (inBand < 0 || inBand >= eEQBand_TotalNumber)
        return;
    const double u = kHeadroom[inBand];
    WriteFilterCoefficients(inAddress, c.mB0 / u, c.mB1 / u, c.mB2 / u, c.mA1 / 2, c.mA2 / 2,
                            c.mGain != 0.0 ? 0 : kFlatShift[inBand]);
}

void WriteEQ2BandSection(uint32_t inAddress, int32_t inEQSet, int32_t inBand,
                         const DM_Strip& inStrip)
{
    const CEQBandCoefficients c = ComputeBand(inEQSet, inBand, inStrip);
    if (inBand < 0 || inBand >= eEQBand_TotalNumber)
        return;
    // inAddress is the first band's section here, and band 1 goes 120 bits further;
    // WriteEQ4BandSection expects the band's own address.
    WriteFilterCoefficients(inAddress + 120 * static_cast<uint32_t>(inBand), c.mB0 / 16, c.mB1 / 16,
                            c.mB2 / 16, c.mA1 / 2, c.mA2 / 2, 0);
}

void WriteCompLimCoefficients(uint32_t inAddress, const DM_CompLimSection& inCompLim)
{
    const bool in = inCompLim.mIsIn.GetOnlineValue();
    const double ratio = inCompLim.mRatio.GetOnlineValue() / 100.0;
    // Stored in tenths of a dB, with 0 at -38 dB: 180 means -20 dB.
    const double threshold = inCompLim.mThreshold.GetOnlineValue() / 10.0 - 38.0;
    const double knee = inCompLim.mKneeWidth.GetOnlineValue() * 0.3;
    const double makeup = inCompLim.mMakeupGain.GetOnlineValue() / 10.0;
    const double attack = inCompLim.mAttackTime.GetOnlineValue() / 1e6;
    const double release = inCompLim.mReleaseTime.GetOnlineValue() / 1e3;

    WriteSentWord(inAddress + 1944, in ? ToFraction24(makeup / kLevelScale) : 0);
    CME_CurveSegment segments[3];
    ComputeCompressorSegments(!in, ratio, threshold / kLog2Unit, knee / kLog2Unit, segments);
    WriteSegments(inAddress + 2184, segments);
    const double kneeStart = threshold - knee / 2;
    WriteSentWord(inAddress + 1896, ToFraction24(kneeStart / kLevelScale));
    // This word holds the width of the knee, not its end: threshold -20 and knee 6 give a start of
    // -23 above and 6 here.
    WriteSentWord(inAddress + 1920,
                  ToFraction24(((threshold + knee / 2) - kneeStart) / kLevelScale));
    WriteSentWord(inAddress + 1848, ToFraction24(SettlingCoefficient(attack)));
    WriteSentWord(inAddress + 1872, ToFraction24(in ? SettlingCoefficient(release) : 1.0));
}

void WriteExpGateCoefficients(uint32_t inAddress, const DM_ExpGateSection& inExpGate)
{
    const bool in = inExpGate.mIsIn.GetOnlineValue();
    const int32_t ratioValue = inExpGate.mRatio.GetOnlineValue();
    const double ratio = ratioValue / 100.0;
    const double threshold = inExpGate.mThreshold.GetOnlineValue() / 10.0 - 38.0;
    const double range = -inExpGate.mRange.GetOnlineValue() / 10.0;
    const double attack = inExpGate.mAttackTime.GetOnlineValue() / 1e6;
    const double release = inExpGate.mReleaseTime.GetOnlineValue() / 1e3;
    const double hold = inExpGate.mHoldTime.GetOnlineValue() / 1e3;

    CME_CurveSegment segments[3];
    ComputeExpanderSegments(!in, ratio, threshold / kLog2Unit, range / kLog2Unit, segments);
    WriteSentWord(inAddress + 1776, ToFraction24(segments[0].mC * -0.9 / 64.0));
    WriteSegments(inAddress + 1968, segments);
    // Where the curve meets the floor of the range.
    const double floor = threshold - range / (ratio - 1.0);
    // With threshold -20, range 40 and ratio 3 the floor is -20 - 40 / 2 = -40; the next word then
    // holds the 20 dB between.
    WriteSentWord(inAddress + 1800, in ? ToFraction24(floor / kLevelScale) : 0);
    WriteSentWord(inAddress + 1824, in ? ToFraction24((threshold - floor) / kLevelScale) : 0);
    int32_t holdSamples = static_cast<int32_t>(hold * kSampleRate);
    // A hold shorter than one sample is raised to one, except at a ratio of exactly 100:1, where 0
    // stays. The word is a plain sample count: 10 ms is 480.
    if (holdSamples == 0 && ratioValue != 10000)
        holdSamples = 1;
    WriteSentWord(inAddress + 1728, holdSamples);
    WriteSentWord(inAddress + 1680, ToFraction24(in ? SettlingCoefficient(attack) : 1.0));
    // Release as a slope per sample: a range of 40 over 0.5 s is 80 dB a second, or about 0.00167
    // dB a sample, before scaling.
    WriteSentWord(inAddress + 1704,
                  in ? ToFraction24(-(range / release) / (kLevelScale * kSampleRate)) : 0);
}

void WriteZKLimiterCoefficients(uint32_t inAddress, const DM_ZKLimiter& inLimiter)
{
    const bool in = inLimiter.mIsIn.GetOnlineValue();
    // A limiter that is out is written with a threshold of 0 dB; when in, a stored 150 means -5 dB
    // and the detector sits 4 dB lower, at -9.
    const double threshold = in ? inLimiter.mLevel.GetOnlineValue() / 10.0 - 20.0 : 0.0;
    const double detector = in ? threshold - 4.0 : threshold;
    WriteSentWord(inAddress, ToFraction24(kCME_RunTimeScale / 16.0));
    WriteSentWord(inAddress + 24, ToFraction24(-1.0));
    WriteSentWord(inAddress + 48, ToFraction24(0.671573));
    WriteSentWord(inAddress + 72, ToFraction24(-0.171573));
    WriteSentWord(inAddress + 96, 0x800000);
    WriteSentWord(inAddress + 120,
                  ToFraction24(std::pow(10.0, -(detector + 63.5) / 20.0) * 31.99998 / 32.0));
    WriteSentWord(inAddress + 144, ToFraction24(-2.66 / 32.0 / 128.0));
    WriteSentWord(inAddress + 168, ToFraction24(0.03125));
    // At 48 kHz, 14400 samples is a time constant of 0.3 s, and the 192 in the next word one of 4
    // ms.
    WriteSentWord(inAddress + 192, ToFraction24(std::exp(-1.0 / 14400.0)));
    WriteSentWord(inAddress + 216,
                  ToFraction24((std::exp(-1.0 / 14400.0) - std::exp(-1.0 / 192.0)) * 32.0));
    WriteSentWord(inAddress + 240, ToFraction24(-std::pow(10.0, threshold / 20.0)));
}

namespace
{
// The generator's signal types: three fixed tones, the variable sine and two noises.
constexpr int32_t kPinkNoise = 4, kWhiteNoise = 5;
constexpr double kFixedTones[] = {100.0, 1000.0, 10000.0};
constexpr double kNoiseTone = 22000.0;
} // namespace

void WriteGeneratorCoefficients(uint32_t inAddress)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (!Cmn_VERIFY(console != nullptr))
        return;
    const int32_t type = console->mTestSignalType.GetValue();
    const double level =
        std::pow(10.0, (console->mTestSignalLevel.GetValue() / 10.0 - 20.0) / 20.0);
    const bool on =
        DM_TalkbackOscSwitch(*console, eDM_TalkbackOscSwitch_OscillatorsToMasters).GetValue();
    const bool noise = type == kPinkNoise || type == kWhiteNoise;
    double tone = kNoiseTone;
    if (type >= 0 && type < 3)
        tone = kFixedTones[type];
    else if (type == 3)
        tone = console->mVariableTestTone.GetValue();
    // A tone gets a time constant of 240 samples, 5 ms at 48 kHz; noise gets 0, which makes the 1
    // - decay word 1.
    const double decay = noise ? 0.0 : std::exp(-1.0 / 240.0);
    // At most one of the three levels below differs from 0, and none does while the switch is off.
    const double onLevel = on ? -level : 0.0;
    const double toneLevel = noise ? 0.0 : onLevel;
    const double pinkLevel = type == kPinkNoise ? onLevel : 0.0;
    const double whiteLevel = type == kWhiteNoise ? onLevel : 0.0;
    for (int32_t i = 0; i < 3; ++i) // the filter's values from the last one back
        WriteSentWord(inAddress + 24 * uint32_t(i + 1),
                      ToFraction24(kCME_PinkNoiseFilter[2 - i] * 0.125));
    WriteSentWord(inAddress + 96, ToFraction24(0.40035081757852));
    WriteSentWord(inAddress + 120, ToFraction24(-0.89963645861119));
    WriteSentWord(inAddress + 168, kCME_Fraction24Max);
    WriteSentWord(inAddress + 192, ToFraction24(std::cos(tone / kSampleRate * 6.28)));
    WriteSentWord(inAddress + 216, ToFraction24(decay));
    WriteSentWord(inAddress + 240, ToFraction24(1.0 - decay));
    // The levels go out last, after the words for the filter and the tone.
    WriteSentWord(inAddress + 264, ToFraction24(toneLevel));
    WriteSentWord(inAddress + 144, ToFraction24(pinkLevel));
    WriteSentWord(inAddress, ToFraction24(whiteLevel));
}
