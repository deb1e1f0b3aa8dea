// The link helpers on simulated DSPs: TDM destinations and output routes as the master DSP holds
// them, routing runs, tap codes, the coefficient records' layout and the solo-type bit.
#include "Mixcore/Link/DM_LinkHelpers.h"

#include "Mixcore/Link/DM_LinkTables.h"
#include "Mixcore/MixEngine/DSPNumbers/CME_DSPNumbers.h"
#include "Mixcore/Public/Filters/CME_FilterModels.h"
#include "Mixcore/Public/Strips/DM_InputStrips.h"
#include "Mixcore/Public/Vocabulary/DM_OutputAssignments.h"

#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Mixcore/Link/Kt_InformImages.h"
#include "tests/Mixcore/Public/Kt_StripFakes.h"

#include <cmath>

namespace
{
// The tests call the link helpers and compare the places that hold a route: the output tables, the
// local image copy and the simulated DSP's own memory. A route to an output goes through its
// override in the table, from which the destination's code is then worked out, while other
// destinations are written directly. The tables are shared state, so SetUp unassigns all outputs
// first. Later tests write coefficient and monitor records at fixed words of the master image and
// read them back word by word, taking marks first where the number of writes matters.
class LinkHelpers : public Kt::InformImages
{
protected:
    void SetUp() override
    {
        Kt::InformImages::SetUp();
        for (int32_t n = 0; n < cMaxNumberOutputs; ++n)
            GetOutputAssignedSource(n) = GetOutputOverrideSource(n) = -1;
    }
    static uint32_t Destination(int32_t inDestination)
    {
        // Codes are 12 bits wide, two to a 24-bit word: destination 5 starts at bit 138480 + 60 =
        // 138540, which is 12 bits into word 5772.
        return CME_ImageAddress(kMaster, 138480 + 12 * uint32_t(inDestination));
    }
    // The destination's code as the DSP holds it, and as the local copy does.
    static int32_t OnDSP(int32_t inDestination)
    {
        // Read as signed, so a stored 0xFFF comes back as -1, the code for no source.
        return int32_t(CME_ImageTypes::ReadImageFieldFromDSP(Destination(inDestination), 12, true));
    }
    static int32_t Local(int32_t inDestination)
    {
        return int32_t(CME_ImageTypes::ReadImageField(Destination(inDestination), 12, true, true));
    }
};
} // namespace

TEST_F(LinkHelpers, AnOutputCarriesItsOverrideWhenNotNegativeElseItsSource)
{
    // An override of 0 is a real code and wins over source 37; a negative one gives way to the
    // source.
    const struct
    {
        int32_t mSource, mOverride, mCarried;
    } kCases[] = {{37, -1, 37}, {37, 0, 0}, {37, 12, 12}, {-1, -1, -1}};
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(std::to_string(c.mSource) + " " + std::to_string(c.mOverride));
        GetOutputAssignedSource(5) = c.mSource;
        GetOutputOverrideSource(5) = c.mOverride;
        WriteOutputDestination(5, false);
        EXPECT_EQ(c.mCarried, OnDSP(5));
    }
}

TEST_F(LinkHelpers, ARouteReplacesOnlyTheCodeItExpects)
{
    GetOutputAssignedSource(7) = 9;
    GetOutputOverrideSource(7) = 20;
    WriteOutputDestination(7, false);
    WriteTDMDestination(300, 50, false);
    // The steps build on each other. Output 7 carries 20, so expecting 21 changes nothing and
    // expecting 20 puts in 30; an expected code of -1 sets no condition, so 40 replaces 30.
    // Destination 300 goes from 50 to 60 in the same way, and is then cleared.
    const struct
    {
        int32_t mDestination, mNewCode, mExpected, mCarried;
    } kSteps[] = {
        {7, 30, 21, 20},   {7, 30, 20, 30},   {7, 40, -1, 40},   // an output: its override
        {300, 60, 51, 50}, {300, 60, 50, 60}, {300, -1, -1, -1}, // any other destination
    };
    for (const auto& s : kSteps)
    {
        SCOPED_TRACE(std::to_string(s.mDestination) + " " + std::to_string(s.mExpected));
        RouteTDMDestination(s.mDestination, s.mNewCode, s.mExpected);
        EXPECT_EQ(s.mCarried, OnDSP(s.mDestination));
    }
    // The route was stored as the override and left the assigned source 9 alone, which is why the
    // output can fall back to it below.
    EXPECT_EQ(40, GetOutputOverrideSource(7));
    // Taking the override away gives the output its own source back.
    RouteTDMDestination(7, -1, 40);
    EXPECT_EQ(9, OnDSP(7));
}

TEST_F(LinkHelpers, DestinationsOutOfRangeAreReportedAndNothingIsWritten)
{
    const KtLog::Mark log;
    const std::vector<uint64_t> marks = Marks();
    WriteTDMDestination(549, 1, false);
    RouteTDMDestination(-1, 1, -1);
    WriteOutputDestination(160, false);
    // The first entry of a run supplies a code and is not itself a destination, so the refused 549
    // leaves nothing to write, not even to destination 0.
    RouteOutputRuns({{0, 1, true}, {549, 2, false}}, true);
    EXPECT_EQ(3u, KtLog::Count(log.Since(), "dest < eMI_NumTDMDestinations"));
    EXPECT_EQ(1u, KtLog::Count(log.Since(), "outputIndex < cMaxNumberOutputs"));
    EXPECT_EQ(std::vector<uint32_t>{}, OtherImagesWritten(marks, {}));
}

TEST_F(LinkHelpers, AReconnectCollectsDestinationsInTheLocalCopyOnly)
{
    WriteTDMDestination(200, 5, false);
    gResyncWithMixEngine = true;
    const std::vector<uint64_t> marks = Marks();
    // While the flag is up the DSP keeps 5 and the local copy alone takes 77. A different code at
    // each step shows which write arrived.
    WriteTDMDestination(200, 77, false);
    EXPECT_EQ(77, Local(200));
    EXPECT_EQ(5, OnDSP(200));
    EXPECT_EQ(Writes{}, WritesSince(marks, kMaster));
    gResyncWithMixEngine = false;
    // The last argument asks for the local copy alone, with the same effect on the DSP as a
    // reconnect, though the flag is down.
    WriteTDMDestination(200, 78, true);
    EXPECT_EQ(5, OnDSP(200)) << "asked local";
    WriteTDMDestination(200, 79, false);
    EXPECT_EQ(79, OnDSP(200));
}

TEST_F(LinkHelpers, ARunFeedsEachDestinationFromTheEntryBeforeItAndIsUndoneOnlyWhereItStill)
{
    GetOutputAssignedSource(8) = 3;
    // An entry is a destination, a source code and a start flag. Here 300 takes code 100 and
    // output 8 takes 101, each with 0x400 set: 100 becomes 1124 and 101 becomes 1125. The last
    // code, 102, feeds nothing.
    const CME_RoutingRun run = {{10, 100, true}, {300, 101, false}, {8, 102, false}};
    RouteOutputRuns(run, true);
    EXPECT_EQ(100 | 0x400, OnDSP(300));
    EXPECT_EQ(101 | 0x400, OnDSP(8));
    EXPECT_EQ(101 | 0x400, GetOutputOverrideSource(8));

    // Something else took destination 300 since: undoing the run leaves it.
    WriteTDMDestination(300, 44, false);
    // Undoing compares before it clears: 300 holds 44 and not 1124, so it stays, while output 8
    // still holds 1125, loses its override and returns to source 3.
    RouteOutputRuns(run, false);
    EXPECT_EQ(44, OnDSP(300));
    EXPECT_EQ(3, OnDSP(8)) << "the output's own source again";

    // Without a start flag on the first entry, the first pair is not routed.
    WriteTDMDestination(300, 44, false);
    RouteOutputRuns({{10, 100, false}, {300, 101, false}, {301, 102, false}}, true);
    EXPECT_EQ(44, OnDSP(300));
    // The missing start flag holds back the first pair alone; the second pair is still routed.
    EXPECT_EQ(101 | 0x400, OnDSP(301));

    // A run of one entry does nothing.
    const std::vector<uint64_t> marks = Marks();
    RouteOutputRuns({{302, 1, true}}, true);
    EXPECT_EQ(Writes{}, WritesSince(marks, kMaster));
}

TEST(LinkRuns, EntriesWithoutAStartTakeTheCodeOfTheLastStart)
{
    // Entry 1 comes before any start and takes the 70 passed in. Entry 2 starts with 6, which
    // entry 3 copies, and entry 4 starts with 8, which entry 5 copies.
    CME_RoutingRun run = {{1, 5, false}, {2, 6, true}, {3, 7, false}, {4, 8, true}, {5, 9, false}};
    PropagateFirstOfRun(run, 70);
    std::vector<int32_t> codes;
    for (const CME_InsertPoint& entry : run)
        codes.push_back(entry.mSource);
    EXPECT_EQ((std::vector<int32_t>{70, 6, 6, 8, 8}), codes);
}

TEST(LinkTapCodes, MonitorBusAndBadUsersGiveTheirCodes)
{
    DM_OutputUser left, right, none;
    ASSERT_TRUE(left.InitAsMonitorBus(eSide_Left));
    ASSERT_TRUE(right.InitAsMonitorBus(eSide_Right));
    // A raw value of 0 is accepted by the user object and yet has no tap, so the code is -1.
    ASSERT_TRUE(none.SetFromRaw(0, false));
    EXPECT_EQ(587, GetOutputTapCode(left));
    EXPECT_EQ(588, GetOutputTapCode(right));
    EXPECT_EQ(-1, GetOutputTapCode(none));

    const KtLog::Mark log;
    // With 3 as the second argument even a VCA gets 588, the code of the right monitor bus above;
    // the two calls after it find no tap.
    EXPECT_EQ(588, GetStripOutputTapCode(DM_StripType(eStripType_VCA, 0), 3, 1));
    EXPECT_EQ(-1, GetStripOutputTapCode(DM_StripType(eStripType_VCA, 0), 2, 0));
    EXPECT_EQ(-1, GetStripOutputTapCode(DM_StripType(eStripType_Input_MicLine, 0), 1, 0));
    EXPECT_EQ(1u, KtLog::Count(log.Since(), "inStrip.IsAnAudio()"));
    // Without a console there is no strip to ask.
    EXPECT_EQ(-1, GetMasterChannelIndex(DM_StripType(eStripType_Output_Aux, 0)));
    EXPECT_EQ(1u, KtLog::Count(log.Since(), "strip != nullptr"));
}

TEST_F(LinkHelpers, AnInputStripHasNoMasterChannelAndIsReportedWithoutAThrow)
{
    Kt::Kt_FakeStripConsole console;
    // Three strips make index 1 a valid one, so what is reported is the strip's type and not a
    // missing strip.
    console.mNumberStrips[eStripType_Input_MicLine] = 3;
    const KtLog::Mark log;
    EXPECT_EQ(-1, GetMasterChannelIndex(DM_StripType(eStripType_Input_MicLine, 1)));
    EXPECT_EQ(1u, KtLog::Count(log.Since(), "inStrip.IsAnAudioMaster()"));
}

TEST_F(LinkHelpers, AFilterSectionIsOneBlockAndAFlatOneMirrorsItsFeedForwardWords)
{
    constexpr uint32_t kWord = 5000;
    const uint32_t address = CME_ImageAddress(kMaster, 24 * kWord);
    // Extends the sign of a 24-bit word: the shift left puts bit 23 into the int32_t's sign bit
    // and the shift right copies it down, so 0xFFFC18 reads as -1000.
    const auto word = [](uint32_t inWord)
    {
        return int32_t(DSPWord(kMaster, inWord) << 8) >> 8;
    };

    const std::vector<uint64_t> marks = Marks();
    WriteFilterCoefficients(address, 0.5, 0.25, -0.125, -0.75, 0.375, 0);
    EXPECT_EQ((Writes{{int32_t(kWord), 5}}), WritesSince(marks, kMaster));
    // The words are in reverse order within each group: the third, second and first arguments,
    // then the fifth and the fourth.
    EXPECT_EQ((std::vector<int32_t>{ToFraction24(-0.125), ToFraction24(0.25), ToFraction24(0.5),
                                    ToFraction24(0.375), ToFraction24(-0.75)}),
              (std::vector<int32_t>{word(kWord), word(kWord + 1), word(kWord + 2), word(kWord + 3),
                                    word(kWord + 4)}));

    // Band 3 of a flat 4-band EQ: b1/4 and b2/4 shifted left by one bit as the feedback words.
    WriteFilterCoefficients(address, 0.25, -0.2, 0.1, 0.9, 0.9, 1);
    // The converted integer is doubled, not the fraction: converting 0.2 directly could differ in
    // the last bit. Both 0.9 arguments are ignored here.
    EXPECT_EQ(ToFraction24(0.1) * 2, word(kWord + 3));
    EXPECT_EQ(ToFraction24(-0.2) * 2, word(kWord + 4));
}

TEST_F(LinkHelpers, CurveAndGraphicEQRecordsLandWhereTheDSPReadsThem)
{
    constexpr uint32_t kWord = 6000;
    const uint32_t address = CME_ImageAddress(kMaster, 24 * kWord);
    const auto word = [](uint32_t inWord)
    {
        return int32_t(DSPWord(kMaster, inWord) << 8) >> 8;
    };

    const double triples[3][3] = {{0.1, 0.2, 0.3}, {0.4, 0.5, 0.6}, {0.7, 0.8, 0.9}};
    std::vector<uint64_t> marks = Marks();
    WriteBiquad3x3(address, triples);
    EXPECT_EQ((Writes{{int32_t(kWord), 9}}), WritesSince(marks, kMaster));
    // A value's place in its triple picks the group of three words, and within a group the triples
    // come in the order 0, 2, 1. The words from 6000 on therefore hold 0.2, 0.8, 0.5, then 0.3,
    // 0.9, 0.6, then 0.1, 0.7, 0.4.
    const uint32_t kSlots[3][3] = {{6, 0, 3}, {8, 2, 5}, {7, 1, 4}};
    for (int t = 0; t < 3; ++t)
        for (int v = 0; v < 3; ++v)
            EXPECT_EQ(ToFraction24(triples[t][v]), word(kWord + kSlots[t][v])) << t << v;

    const double c[5] = {0.1, -0.2, 0.3, -0.4, 0.123456789};
    marks = Marks();
    // The record is one block of 12 words: five high halves, a word holding 1, the extra value
    // 0.75, then the five low halves in the same order.
    WriteGEQBandRecord(address, c, 0.75);
    EXPECT_EQ((Writes{{int32_t(kWord), 12}}), WritesSince(marks, kMaster));
    for (uint32_t k = 0; k < 5; ++k)
    {
        EXPECT_EQ(ToFraction24(c[k]), word(kWord + k)) << k;
        // The low half has no sign of its own, so it is compared as a bare 24-bit pattern and not
        // through word().
        EXPECT_EQ(uint32_t(ToFraction48Low(c[k])) & 0xFFFFFF, DSPWord(kMaster, kWord + 7 + k));
    }
    EXPECT_EQ(1, word(kWord + 5));
    EXPECT_EQ(ToFraction24(0.75), word(kWord + 6));
}

TEST_F(LinkHelpers, TheSoloTypeBitIsSentOnlyWhenItChanges)
{
    Kt::Kt_FakeStripConsole console;
    const uint32_t bit = CME_ImageAddress(kMaster, 108969);
    const struct
    {
        ESoloOperationType mType;
        uint32_t mBit;
        // AFL and solo-in-place both give 0, so going from one to the other sends nothing, just
        // like the repeated PFL. The first step counts on the bit being 0 at the start.
        size_t mWrites;
    } kSteps[] = {
        {eSoloOperationType_PFL, 1, 1}, {eSoloOperationType_PFL, 1, 0},
        {eSoloOperationType_AFL, 0, 1}, {eSoloOperationType_SoloInPlace, 0, 0},
        {eSoloOperationType_PFL, 1, 1},
    };
    for (const auto& s : kSteps)
    {
        SCOPED_TRACE(int(s.mType));
        console.mSoloType = s.mType;
        const std::vector<uint64_t> marks = Marks();
        WriteSoloTypeBit();
        EXPECT_EQ(s.mWrites, WritesSince(marks, kMaster).size());
        EXPECT_EQ(s.mBit, CME_ImageTypes::ReadImageFieldFromDSP(bit, 1, false));
    }
}

TEST(LinkImages, OutputFilterImagesBelowSixteen)
{
    // The index is added to 0x30 in the address's top byte, so 15 gives 0x3F; 16 is reported and
    // gives 0.
    EXPECT_EQ(0x30000000u, OutFilterImageOfIndex(0));
    EXPECT_EQ(0x3F000000u, OutFilterImageOfIndex(15));
    const KtLog::Mark log;
    EXPECT_EQ(0u, OutFilterImageOfIndex(16));
    EXPECT_EQ(1u, KtLog::Count(log.Since(), "index < 16"));
}

TEST_F(LinkHelpers, AFlatEQBandMirrorsItsScaledFeedForwardWordsAndABoostedOneDoesNot)
{
    constexpr uint32_t kWord = 7000;
    const uint32_t address = CME_ImageAddress(kMaster, 24 * kWord);
    const auto word = [](uint32_t inWord)
    {
        return int32_t(DSPWord(kMaster, inWord) << 8) >> 8;
    };
    DM_MicLineInputStrip strip;
    DM_EQBand& low = strip.mEQBands[3]; // the standard set's low band: a shelf
    strip.mEQIsIn.SetValue(true);
    low.mIsIn.SetValue(true);
    low.mIsBell.SetValue(false);
    low.mFrequency.SetValue(120);
    low.mQ.SetValue(70);

    // A band counts as flat for either of two reasons, a gain of 0 or the strip's EQ being out,
    // even though its gain of 60 is still set.
    const struct
    {
        int32_t mGain;
        bool mStripEQIn;
        bool mFlat;
    } kCases[] = {{0, true, true}, {60, false, true}, {60, true, false}};
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(std::to_string(c.mGain) + (c.mStripEQIn ? " in" : " out"));
        low.mGain.SetValue(c.mGain);
        strip.mEQIsIn.SetValue(c.mStripEQIn);
        double b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
        // The strip's values are whole numbers in finer units: a gain of 60 is 6.0 here and a Q of
        // 70 is 0.7.
        ComputeEQCoefficients(120, c.mFlat ? 0.0 : 6.0, 0.7, 5, 48000, b0, b1, b2, a1, a2);
        const std::vector<uint64_t> marks = Marks();
        WriteEQ4BandSection(address, 0, 3, strip);
        EXPECT_EQ((Writes{{int32_t(kWord), 5}}), WritesSince(marks, kMaster));
        EXPECT_EQ(ToFraction24(b0 / 4), word(kWord + 2));
        // Feed-forward words are stored as b/4 and feedback words as a/2, so doubling b/4 gives
        // the feedback scale. With equal numerator and denominator terms the band cancels out and
        // passes the signal unchanged.
        EXPECT_EQ(c.mFlat ? ToFraction24(b2 / 4) * 2 : ToFraction24(a2 / 2), word(kWord + 3));
        EXPECT_EQ(c.mFlat ? ToFraction24(b1 / 4) * 2 : ToFraction24(a1 / 2), word(kWord + 4));
    }
}

TEST_F(LinkHelpers, DynamicsOutOfCircuitHoldNoMakeUpAndReleaseAtOnce)
{
    constexpr uint32_t kBase = 24 * 8000;
    // Takes a bit offset within the record, not a word number: 1944 is word 8000 + 81.
    const auto word = [](uint32_t inBit)
    {
        return int32_t(DSPWord(kMaster, (kBase + inBit) / 24) << 8) >> 8;
    };
    DM_MicLineInputStrip strip;
    DM_CompLimSection& comp = strip.mCompLim;
    // The make-up gain stays at 60 throughout, so the 0 written first comes from the section being
    // out and not from its setting.
    comp.mMakeupGain.SetValue(60);
    comp.mIsIn.SetValue(false);
    WriteCompLimCoefficients(CME_ImageAddress(kMaster, kBase), comp);
    EXPECT_EQ(0, word(1944));
    EXPECT_EQ(0x7FFFFF, word(1872));
    comp.mIsIn.SetValue(true);
    WriteCompLimCoefficients(CME_ImageAddress(kMaster, kBase), comp);
    // 60 is 6.0 dB, and a doubling is 20 * log10(2), about 6.02 dB, so the gain is 0.9966
    // doublings; divided by 64, that is about 0.01557.
    EXPECT_EQ(ToFraction24(6.0 / (64 * 20 * std::log10(2.0))), word(1944));
    EXPECT_LT(word(1872), 0x7FFFFF);

    DM_ExpGateSection& gate = strip.mExpGate;
    gate.mIsIn.SetValue(false);
    WriteExpGateCoefficients(CME_ImageAddress(kMaster, kBase), gate);
    // 0x7FFFFF is the largest positive 24-bit value, the same as the compressor's release word
    // gets when it is out.
    EXPECT_EQ(0x7FFFFF, word(1680));
    EXPECT_EQ((std::vector<int32_t>{0, 0, 0}),
              (std::vector<int32_t>{word(1704), word(1800), word(1824)}));
}

TEST_F(LinkHelpers, AMonitorSourceIsItsCodeWithItsStereoAndChannelFlags)
{
    Kt::Kt_FakeStripConsole console;
    console.mNumberStrips[eStripType_Input_MicLine] = 3;
    console.mNumberStrips[eStripType_Input_FXReturn] = 2;
    const auto map = [](DM_StripType inStrip, int32_t inPhysical)
    {
        CME_ImageTypes::WriteImageField(CME_PhysicalIndexAddress(CME_InputBlockBase(inStrip)), 24,
                                        true, uint32_t(inPhysical));
    };
    map(DM_StripType(eStripType_Input_MicLine, 1), 13);
    map(DM_StripType(eStripType_Input_MicLine, 2), -1);
    map(DM_StripType(eStripType_Input_FXReturn, 1), 5);

    constexpr uint32_t kWord = 9000;
    const uint32_t code = CME_ImageAddress(kMaster, 24 * kWord);
    // The two flags are neighbouring bits of the word after the code: stereo first, channel
    // second.
    const uint32_t flags = CME_ImageAddress(kMaster, 24 * (kWord + 1));
    const struct
    {
        DM_StripType mStrip;
        int32_t mCode;
        uint32_t mStereo, mChannel;
    } kCases[] = {
        {DM_StripType(eStripType_None, 0), 323, 1, 0},
        {DM_StripType(eStripType_Input_MicLine, 1), 13, 0, 1},
        {DM_StripType(eStripType_Input_MicLine, 2), -1, 0, 0}, // not mapped
        {DM_StripType(eStripType_Input_MicLine, 3), -1, 0, 0}, // beyond the channel count
        {DM_StripType(eStripType_Input_FXReturn, 1), 293, 1, 0},
        {DM_StripType(eStripType_Output_LCR, 2), 322, 0, 0},
        {DM_StripType(eStripType_Output_Matrix, 7), 356, 0, 0},
        {DM_StripType(eStripType_Output_ZK, 2), 361, 1, 0},
        {DM_StripType(eStripType_Output_ZK, 8), -1, 0, 0},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(int(c.mStrip.GetType()) * 100 + c.mStrip.GetIndex());
        WriteMonitorSourceSelection(c.mStrip, code, flags, flags + 1);
        EXPECT_EQ(c.mCode, int32_t(CME_ImageTypes::ReadImageFieldFromDSP(code, 24, true)));
        EXPECT_EQ(c.mStereo, CME_ImageTypes::ReadImageFieldFromDSP(flags, 1, false));
        EXPECT_EQ(c.mChannel, CME_ImageTypes::ReadImageFieldFromDSP(flags + 1, 1, false));
    }
}
