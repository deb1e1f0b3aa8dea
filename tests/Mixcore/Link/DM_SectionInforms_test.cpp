// A channel's section behaviours on simulated DSPs: an EQ band, the high-pass filter and the
// dynamics rewrite their coefficient sections in the strip's channel DSP blocks (both of a stereo
// strip, the dynamics only the left one, none of an unmapped strip), each section one packet of
// the words the coefficient models give; a band of the EQ set not in use writes nothing; the
// direct out's on flag and level make one gain word; a graphic EQ's band is its record, and its
// in-circuit switch rewrites every band and the trim.
#include "Mixcore/Link/DM_SectionInforms.h"

#include "Mixcore/Link/CKeyInputHelper.h"
#include "Mixcore/Link/DM_SidechainInforms.h"

#include "Mixcore/Link/CME_ImagePositions.h"
#include "Mixcore/Link/DM_LinkFlags.h"
#include "Mixcore/Link/DM_LinkToMixEngine.h"
#include "Mixcore/MixEngine/DSPNumbers/CME_DSPNumbers.h"
#include "Mixcore/Public/Filters/CME_FilterModels.h"
#include "Mixcore/Public/Strips/DM_31BandEQ.h"
#include "Mixcore/Public/Strips/DM_InputStrips.h"

#include "tests/Mixcore/Link/Kt_InformImages.h"

#include <cmath>
#include <string>

namespace
{
// Channel 3's block in the master image; mapped to DSP input 13, its blocks are the sixth and
// seventh of the second channel DSP's image.
const uint32_t kBase = CME_ChannelBlockBase(2);
constexpr uint32_t kChannelImage = eCME_Image_Channel + 1;
constexpr uint32_t kLeftWord = (253368 + 5 * 2400) / 24;
constexpr uint32_t kRightWord = kLeftWord + 100;

class SectionInforms : public Kt::InformImages
{
protected:
    // Where the strip's DSP input is, and whether it is stereo (local words, as the mono/stereo
    // manager leaves them).
    static void Map(int32_t inPhysicalIndex, bool inStereo)
    {
        CME_ImageTypes::WriteImageField(CME_PhysicalIndexAddress(kBase), 24, true,
                                        uint32_t(inPhysicalIndex));
        CME_ImageTypes::WriteImageField(kBase, 1, true, inStereo ? 1 : 0);
    }
    static int32_t Signed(uint32_t inImage, uint32_t inWord)
    {
        return int32_t(DSPWord(inImage, inWord) << 8) >> 8;
    }
    // The five words of a section as the DSP holds them, in the order b0, b1, b2, a1, a2.
    static std::vector<int32_t> Section(uint32_t inWord)
    {
        return {Signed(kChannelImage, inWord + 2), Signed(kChannelImage, inWord + 1),
                Signed(kChannelImage, inWord), Signed(kChannelImage, inWord + 4),
                Signed(kChannelImage, inWord + 3)};
    }

    DM_MicLineInputStrip mStrip;
};

std::vector<int32_t> Scaled(double inB0, double inB1, double inB2, double inA1, double inA2,
                            double inFeedForward)
{
    return {ToFraction24(inB0 / inFeedForward), ToFraction24(inB1 / inFeedForward),
            ToFraction24(inB2 / inFeedForward), ToFraction24(inA1 / 2), ToFraction24(inA2 / 2)};
}
} // namespace

// The standard set's high-mid band (a bell) at +6 dB: the model's coefficients, feed-forward over
// 16 and feedback halved, into the band's section after the filter's; nothing for the set not in
// use or an unmapped strip; both blocks of a stereo strip.
TEST_F(SectionInforms, AnEQBandIsOneSectionPerBlockWhileItsSetIsInUse)
{
    DM_EQBand& band = mStrip.mEQBands[1];
    mStrip.mEQIsIn.SetValue(true);
    band.mIsIn.SetValue(true);
    band.mFrequency.SetValue(2500);
    band.mQ.SetValue(140);
    const uint32_t bandWord = kLeftWord + (240 + 120) / 24;
    const struct
    {
        const char* mName;
        bool mAnalogInUse;
        int32_t mPhysicalIndex;
        bool mStereo;
        Writes mWrites;
    } kCases[] = {
        {"mono", false, 13, false, {{int32_t(bandWord), 5}}},
        {"stereo", false, 13, true, {{int32_t(bandWord), 5}, {int32_t(bandWord + 100), 5}}},
        {"the other set in use", true, 13, false, {}},
        {"unmapped", false, -1, false, {}},
    };
    AttachInformBehavior(band.mGain, new EQ4BandValueInformMixEngine(kBase, false, 1, &mStrip));
    int32_t gain = 30;
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.mName);
        mStrip.mEQIsAnalog.SetValue(c.mAnalogInUse);
        Map(c.mPhysicalIndex, c.mStereo);
        const std::vector<uint64_t> marks = Marks();
        gain += 10;
        band.mGain.SetValue(gain);
        EXPECT_EQ(c.mWrites, WritesSince(marks, kChannelImage));
        EXPECT_EQ(std::vector<uint32_t>{}, OtherImagesWritten(marks, {kChannelImage}));
    }
    Map(13, false);
    const std::vector<uint64_t> marks = Marks();
    band.mGain.SetValue(60);
    double b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    ComputeEQCoefficients(2500, 6.0, 1.4, 4, 48000, b0, b1, b2, a1, a2);
    EXPECT_EQ(Scaled(b0, b1, b2, a1, a2, 16), Section(bandWord));
}

// The EQ mode switch rewrites the four bands of the set it selects, each at its own section; the
// analog set's treble band comes from the classic model.
TEST_F(SectionInforms, SwitchingTheEQSetRewritesItsFourBands)
{
    Map(13, false);
    DM_EQBand& treble = mStrip.mEQBands[4];
    mStrip.mEQIsIn.SetValue(true);
    treble.mIsIn.SetValue(true);
    treble.mGain.SetValue(-45);
    treble.mFrequency.SetValue(8000);
    treble.mQ.SetValue(100);
    AttachInformBehavior(mStrip.mEQIsAnalog, new EQAll4BandsInformMixEngine(kBase, &mStrip));
    const std::vector<uint64_t> marks = Marks();
    mStrip.mEQIsAnalog.SetValue(true);
    const int32_t first = int32_t(kLeftWord + 240 / 24);
    EXPECT_EQ((Writes{{first, 5}, {first + 5, 5}, {first + 10, 5}, {first + 15, 5}}),
              WritesSince(marks, kChannelImage));
    double b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    ComputeClassicEQCoefficients(8000, -4.5, 1.0, 6, 48000, b0, b1, b2, a1, a2);
    EXPECT_EQ(Scaled(b0, b1, b2, a1, a2, 16), Section(uint32_t(first)));
}

// An effect return's EQ band lands in its DSP channel's 480-bit block of the effect-return DSP
// (DSP channel 18: the second DSP's third block; a stereo return the next block too), four
// sections of 120 bits from the block's start, feed-forward over 16 in every band; an unmapped
// return writes nothing.
TEST_F(SectionInforms, AnEffectReturnsEQBandIsASectionOfItsEffectReturnDSPBlock)
{
    DM_FXReturnInputStrip fxReturn;
    const uint32_t base = CME_FXReturnBlockBase(1);
    constexpr uint32_t kReturnImage = eCME_Image_EffectReturn + 1;
    const uint32_t bandWord = (253368 + 2 * 480 + 2 * 120) / 24;
    DM_EQBand& band = fxReturn.mEQBands[2];
    fxReturn.mEQIsIn.SetValue(true);
    band.mIsIn.SetValue(true);
    band.mFrequency.SetValue(900);
    band.mQ.SetValue(200);
    AttachInformBehavior(band.mGain, new EQ2BandValueInformMixEngine(base, false, 2, &fxReturn));
    const struct
    {
        const char* mName;
        int32_t mPhysicalIndex;
        bool mStereo;
        Writes mWrites;
    } kCases[] = {
        {"mono", 18, false, {{int32_t(bandWord), 5}}},
        {"stereo", 18, true, {{int32_t(bandWord), 5}, {int32_t(bandWord + 20), 5}}},
        {"unmapped", -1, false, {}},
    };
    int32_t gain = -20;
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.mName);
        CME_ImageTypes::WriteImageField(CME_PhysicalIndexAddress(base), 24, true,
                                        uint32_t(c.mPhysicalIndex));
        CME_ImageTypes::WriteImageField(base, 1, true, c.mStereo ? 1 : 0);
        const std::vector<uint64_t> marks = Marks();
        gain -= 10;
        band.mGain.SetValue(gain);
        EXPECT_EQ(c.mWrites, WritesSince(marks, kReturnImage));
        EXPECT_EQ(std::vector<uint32_t>{}, OtherImagesWritten(marks, {kReturnImage}));
    }
    CME_ImageTypes::WriteImageField(CME_PhysicalIndexAddress(base), 24, true, 18);
    band.mGain.SetValue(-75);
    double b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    ComputeEQCoefficients(900, -7.5, 2.0, 4, 48000, b0, b1, b2, a1, a2);
    const auto word = [](uint32_t inWord)
    {
        return Signed(kReturnImage, inWord);
    };
    EXPECT_EQ(Scaled(b0, b1, b2, a1, a2, 16),
              (std::vector<int32_t>{word(bandWord + 2), word(bandWord + 1), word(bandWord),
                                    word(bandWord + 4), word(bandWord + 3)}));
}

// A dynamics side chain's filters: each two halved Butterworth sections in every block of the
// strip (the compressor's high-pass at +1,440, the gate's low-pass at +720), on only while the key
// is in and the filter switched in; the key-in switch writes its bit and both filters again.
TEST_F(SectionInforms, ASidechainFilterIsOnOnlyWithTheKeyInAndReachesEveryBlock)
{
    Map(13, true);
    DM_SidechainFilters& comp = mStrip.mCompLim.mSidechain;
    DM_SidechainFilters& gate = mStrip.mExpGate.mSidechain;
    comp.mHPFFrequency.SetValue(120);
    gate.mLPFFrequency.SetValue(6000);
    InstallCompLimKeyInforms(comp, kBase, kBase + 11);
    InstallExpGateKeyInforms(gate, kBase, kBase + 13);
    const auto section = [](uint32_t inBlockWord, uint32_t inOffset)
    {
        return Section(inBlockWord + inOffset / 24);
    };
    const auto butterworth = [](int32_t inKind, double inFrequency)
    {
        double b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
        ComputeButterworthSection(inKind, 1, 4, inFrequency, b0, b1, b2, a1, a2);
        return Scaled(b0, b1, b2, a1, a2, 2);
    };
    const std::vector<int32_t> identity = Scaled(1, 0, 0, 0, 0, 2);

    comp.mHPFIsIn.SetValue(true);
    EXPECT_EQ(identity, section(kLeftWord, 1440)) << "the key is out";
    const std::vector<uint64_t> marks = Marks();
    comp.mKeyIsIn.SetValue(true);
    EXPECT_EQ(1u, (DSPWord(kMaster, kBase / 24) >> 11) & 1) << "the key bit";
    EXPECT_EQ(8u, WritesSince(marks, kChannelImage).size()) << "both filters, both blocks";
    for (uint32_t block : {kLeftWord, kRightWord})
        EXPECT_EQ(butterworth(1, 120), section(block, 1440)) << block;
    EXPECT_EQ(identity, section(kLeftWord, 1200)) << "its low-pass stays out";

    gate.mKeyIsIn.SetValue(true);
    gate.mLPFIsIn.SetValue(true);
    EXPECT_EQ(butterworth(0, 6000), section(kRightWord, 720));
    EXPECT_EQ(identity, section(kLeftWord, 960)) << "the gate's high-pass stays out";
    comp.mKeyIsIn.SetValue(false);
    EXPECT_EQ(identity, section(kRightWord, 1440));
}

// A channel's gate key from an input: the channel takes a key-input slot k, the TDM destination
// k + 315 carries the input's code and the channel's key field reads k + 317; with no key source
// the field holds none, the destination is freed and the slot goes back to the pool.
TEST_F(SectionInforms, AGateKeyTakesAKeyInputSlotWhileItNamesASource)
{
    DM_Property<DM_ExternalSource> keySource;
    AttachInformBehavior(keySource, new KeySignalInformMixEngine(keySource, 2));
    const uint32_t keyField = 960 * 2 + 1296;
    const auto field = [](uint32_t inBit)
    {
        return CME_ImageTypes::ReadImageFieldFromDSP(CME_ImageAddress(kMaster, inBit), 12, false);
    };
    const auto destination = [&](int32_t inSlot)
    {
        return field(138480 + 12 * uint32_t(inSlot + 315));
    };
    EXPECT_EQ(0xFFFu, field(keyField)) << "no source at first";
    EXPECT_EQ(-1, GetKeyInputHelper().GetKeyInputSlot(2));

    DM_ExternalSource input;
    input.InitFromRawInput(1 << 8 | 4); // stage input 5
    keySource.SetValue(input);
    const int32_t slot = GetKeyInputHelper().GetKeyInputSlot(2);
    ASSERT_GE(slot, 0);
    EXPECT_EQ(5u, destination(slot));
    EXPECT_EQ(uint32_t(slot + 317), field(keyField));

    const size_t free = GetKeyInputHelper().GetPool().size();
    keySource.SetValue(DM_ExternalSource());
    EXPECT_EQ(0xFFFu, field(keyField));
    EXPECT_EQ(0xFFFu, destination(slot));
    EXPECT_EQ(-1, GetKeyInputHelper().GetKeyInputSlot(2));
    EXPECT_EQ(free + 1, GetKeyInputHelper().GetPool().size());
    EXPECT_EQ(slot, GetKeyInputHelper().GetPool().back());
}

// The high-pass filter: two Butterworth sections per block, halved; out of circuit both pass the
// signal (b0 one half, the rest 0).
TEST_F(SectionInforms, TheHighPassFilterIsTwoSectionsPerBlockAndFlatWhenOut)
{
    Map(13, true);
    mStrip.mHPF.mIsIn.SetValue(true);
    mStrip.mHPF.mFrequency.SetValue(80);
    InstallHPFInforms(mStrip.mHPF, kBase);
    const std::vector<uint64_t> marks = Marks();
    mStrip.mHPF.mFrequency.SetValue(100);
    EXPECT_EQ((Writes{{int32_t(kLeftWord), 5},
                      {int32_t(kLeftWord + 5), 5},
                      {int32_t(kRightWord), 5},
                      {int32_t(kRightWord + 5), 5}}),
              WritesSince(marks, kChannelImage));
    for (int32_t section = 1; section <= 2; ++section)
    {
        double b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
        ComputeButterworthSection(1, section, 4, 100, b0, b1, b2, a1, a2);
        EXPECT_EQ(Scaled(b0, b1, b2, a1, a2, 2), Section(kRightWord + 5 * uint32_t(section - 1)))
            << section;
    }
    mStrip.mHPF.mIsIn.SetValue(false);
    const std::vector<int32_t> flat = {0x400000, 0, 0, 0, 0};
    EXPECT_EQ(flat, Section(kLeftWord));
    EXPECT_EQ(flat, Section(kLeftWord + 5));
}

// The dynamics are worked out on the left block alone; the gate's in-circuit and ratio changes
// first set the gate-mode bit of the master block (gate: in circuit with a ratio of 100.00 or
// more), its other settings leave it.
TEST_F(SectionInforms, DynamicsWriteTheLeftBlockAndTheGateModeBitOnlyWhereItCanChange)
{
    Map(13, true);
    const auto rightWritten = [](const std::vector<uint64_t>& inMarks)
    {
        for (const auto& [word, count] : WritesSince(inMarks, kChannelImage))
            if (word >= int32_t(kRightWord))
                return true;
        return false;
    };
    AttachInformBehavior(mStrip.mCompLim.mThreshold,
                         new CompLimValueInformMixEngine(kBase, &mStrip.mCompLim));
    std::vector<uint64_t> marks = Marks();
    mStrip.mCompLim.mThreshold.SetValue(mStrip.mCompLim.mThreshold.GetValue() + 10);
    EXPECT_FALSE(WritesSince(marks, kChannelImage).empty());
    EXPECT_FALSE(rightWritten(marks));
    EXPECT_EQ(Writes{}, WritesSince(marks, kMaster));

    mStrip.mExpGate.mIsIn.SetValue(true);
    mStrip.mExpGate.mRatio.SetValue(200);
    AttachInformBehavior(mStrip.mExpGate.mRatio,
                         new ExpGateRatioInformMixEngine(kBase, &mStrip.mExpGate));
    AttachInformBehavior(mStrip.mExpGate.mThreshold,
                         new ExpGateValueInformMixEngine(kBase, &mStrip.mExpGate));
    const uint32_t modeWord = (kBase + 15) / 24;
    const struct
    {
        const char* mName;
        DM_Property<int32_t>* mProperty;
        int32_t mValue;
        bool mModeWritten;
        uint32_t mModeBit;
    } kCases[] = {
        {"ratio to a gate", &mStrip.mExpGate.mRatio, 10000, true, 1},
        {"threshold", &mStrip.mExpGate.mThreshold, -200, false, 1},
        {"ratio to an expander", &mStrip.mExpGate.mRatio, 300, true, 0},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.mName);
        marks = Marks();
        c.mProperty->SetValue(c.mValue);
        const Writes mode = c.mModeWritten ? Writes{{int32_t(modeWord), 1}} : Writes{};
        EXPECT_EQ(mode, WritesSince(marks, kMaster));
        EXPECT_EQ(c.mModeBit, (DSPWord(kMaster, modeWord) >> ((kBase + 15) % 24)) & 1);
        EXPECT_FALSE(WritesSince(marks, kChannelImage).empty());
        EXPECT_FALSE(rightWritten(marks));
    }
}

// The direct out's gain word: 0 while off, else 10^(level / 200) quarters of full scale with the
// level in 0.1 dB and held at +12 dB; unity is 0x200000.
TEST_F(SectionInforms, TheDirectOutGainIsZeroWhileOffAndItsLevelAboveUnityCapped)
{
    constexpr uint32_t kGainWord = 5000;
    const uint32_t address = CME_ImageAddress(kMaster, 24 * kGainWord);
    AttachInformBehavior(mStrip.mDirectOutIsOn, new DirectOutIsOnInformMixEngine(&mStrip, address));
    AttachInformBehavior(mStrip.mDirectOutLevel,
                         new DirectOutLevelInformMixEngine(&mStrip, address));
    const int32_t kAtPlus12 = int32_t(std::pow(10.0, 0.6) * 0.25 * 8388608.0);
    const struct
    {
        bool mOn;
        int32_t mLevel;
        uint32_t mWord;
    } kCases[] = {{true, 0, 0x200000},
                  {true, 120, uint32_t(kAtPlus12)},
                  {false, 120, 0},
                  {true, -60, uint32_t(std::pow(10.0, -0.3) * 0.25 * 8388608.0)}};
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(std::to_string(c.mLevel) + (c.mOn ? " on" : " off"));
        mStrip.mDirectOutLevel.SetValue(c.mLevel);
        mStrip.mDirectOutIsOn.SetValue(c.mOn);
        EXPECT_EQ(c.mWord, DSPWord(kMaster, kGainWord));
    }
    const std::vector<uint64_t> marks = Marks();
    mStrip.mDirectOutLevel.SetValue(-100);
    EXPECT_EQ((Writes{{int32_t(kGainWord), 1}}), WritesSince(marks, kMaster)) << "one packet";
}

// A graphic EQ's band: its record of five coefficients from the band's model, the gain 0 while
// the EQ is out. The in-circuit switch rewrites all 31 records, then the trim word (the trim as
// a gain over 64, unity while out), and has the strips' latencies worked out again.
TEST_F(SectionInforms, AGraphicEQBandIsItsRecordAndItsSwitchRewritesEveryBandAndTheTrim)
{
    constexpr uint32_t kWord = 1000; // the record of band 0
    const uint32_t address = CME_ImageAddress(kMaster, 24 * kWord);
    DM_31BandEQ eq;
    eq.mOutputTrim.SetValue(-60);
    eq.mBandGains[5].SetValue(-45);
    AttachInformBehavior(eq.mBandGains[5],
                         new EQ31BandValueInformMixEngine(address + 288 * 5, &eq, 5));
    AttachInformBehavior(eq.mInCircuit, new EQ31BandInCircuitInformMixEngine(address, &eq));
    const auto signedWord = [](uint32_t inWord)
    {
        return int32_t(DSPWord(kMaster, inWord) << 8) >> 8;
    };
    const auto bandB0 = [](double inGain)
    {
        double b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0, extra = 0;
        ComputeGraphicEQBand(5, inGain, b0, b1, b2, a1, a2, extra);
        return ToFraction24(b0);
    };
    for (bool in : {true, false})
    {
        SCOPED_TRACE(in ? "in" : "out");
        gStripLatencyDirty = false;
        std::vector<uint64_t> marks = Marks();
        eq.mInCircuit.SetValue(in);
        Writes expected;
        for (int32_t band = 0; band < 31; ++band)
            expected.emplace_back(int32_t(kWord) + 12 * band, 12);
        expected.emplace_back(int32_t(kWord) + 372, 1);
        EXPECT_EQ(expected, WritesSince(marks, kMaster));
        EXPECT_TRUE(gStripLatencyDirty);
        EXPECT_EQ(ToFraction24(std::pow(10.0, in ? -0.3 : 0.0) / 64), signedWord(kWord + 372));
        EXPECT_EQ(bandB0(in ? -4.5 : 0.0), signedWord(kWord + 60));

        marks = Marks();
        eq.mBandGains[5].SetValue(in ? -30 : -45);
        EXPECT_EQ((Writes{{int32_t(kWord) + 60, 12}}), WritesSince(marks, kMaster));
        EXPECT_EQ(bandB0(in ? -3.0 : 0.0), signedWord(kWord + 60));
    }
}
