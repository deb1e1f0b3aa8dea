// Rescaling, control taper tables and the formula tapers, against the worked values of their laws
// and golden tables that pin every entry.
#include "Mixcore/Public/Model/DM_ControlTaper.h"
#include "Mixcore/Public/Model/DM_LinearRescale.h"
#include "Mixcore/Public/Model/DM_Taper.h"

#include "tests/LSCmn/Kt_LogSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

using testing::HasSubstr;
namespace TT = DM_TableTaperMapping;

namespace
{
TEST(DM_LinearRescaleTest, RoundsHalvesUpAndSpansTheWhole64BitRange)
{
    struct Case
    {
        int64_t mInLow, mInHigh, mX, mOutLow, mOutHigh, mResult;
    };
    // The result is mOutLow + (mX - mInLow) * (mOutHigh - mOutLow) / (mInHigh - mInLow), with
    // halves going up, towards plus infinity. That is why -2.5 gives -2 and -0.5 gives 0. An empty
    // input range would divide by zero and gives mOutLow instead. In the rows with INT64 limits
    // the output span itself is too large for a signed 64-bit number, so plain int64_t arithmetic
    // would overflow.
    const Case cases[] = {
        {0, 2, 1, 0, 5, 3},     // 2.5
        {0, 2, 1, -5, 0, -2},   // -2.5
        {0, 3, 1, 0, 2, 1},     // 0.67
        {0, 3, 1, 0, -2, -1},   // -0.67
        {0, 4, 1, 0, -2, 0},    // -0.5
        {7, 7, 100, -3, 9, -3}, // empty input range
        {-1440, 120, -1440, INT32_MIN, INT32_MAX, INT32_MIN},
        {-1440, 120, 120, INT32_MIN, INT32_MAX, INT32_MAX},
        {0, 3, 1, INT32_MIN, INT32_MAX, -715827883},
        {INT32_MIN, INT32_MAX, INT32_MAX, 0, 3, 3},
        {INT32_MIN, INT32_MAX, -715827883, 0, 3, 1},
        {INT64_MIN / 2, INT64_MAX / 2, INT64_MAX / 2, INT64_MIN, INT64_MAX, INT64_MAX},
        {0, 3, 2, 0, INT64_MAX, 6148914691236517205},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DM_LinearRescale(c.mInLow, c.mInHigh, c.mX, c.mOutLow, c.mOutHigh), c.mResult)
            << c.mInLow << " " << c.mInHigh << " " << c.mX << " " << c.mOutLow << " " << c.mOutHigh;

    EXPECT_EQ(DM_RoundHalfUp(2.5), 3);
    // Halves go up for negative numbers as well; just beyond the half, -2.51 goes down to -3.
    EXPECT_EQ(DM_RoundHalfUp(-2.5), -2);
    EXPECT_EQ(DM_RoundHalfUp(-2.51), -3);
    EXPECT_EQ(DM_RoundHalfUp(631.9), 632);
}

TEST(DM_ControlTaperTest, AnchorsMapExactlyAndTheLineBetweenRoundsHalfUp)
{
    // The arguments are two anchors, each a position followed by its value: (0, 0) and (10, 5).
    DM_ControlTaper line(0, 0, 10, 5);
    line.Complete();
    const int32_t values[] = {0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5}; // 0.5 → 1, 1.5 → 2 ...
    for (int32_t p = 0; p <= 10; ++p)
        EXPECT_EQ(line.ToDisplayValue(p), values[p]) << p;
    // Positions 1 and 2 both show value 1, but the way back gives only one of them. It follows its
    // own line, two positions to a value, so 1 leads to 2.
    const int32_t positions[] = {0, 2, 4, 6, 8, 10};
    for (int32_t v = 0; v <= 5; ++v)
        EXPECT_EQ(line.FromDisplayValue(v), positions[v]);

    // Swapped ends give the same ranges; the table runs downwards.
    DM_ControlTaper down(1023, 10, 0, 1000);
    // Further anchors go in between construction and Complete, which ends the setup before the
    // tables are read.
    down.AddPoint(512, 100);
    down.Complete();
    EXPECT_EQ(down.GetFirstPosition(), 0);
    EXPECT_EQ(down.GetLastPosition(), 1023);
    // The range getters give the lowest and highest value, not the values at the ends of travel:
    // position 0 holds 1000 here, yet the first value is 10.
    EXPECT_EQ(down.GetFirstValue(), 10);
    EXPECT_EQ(down.GetLastValue(), 1000);
    EXPECT_EQ(down.ToDisplayValue(0), 1000);
    EXPECT_EQ(down.ToDisplayValue(512), 100);
    EXPECT_EQ(down.ToDisplayValue(1023), 10);
    EXPECT_EQ(down.FromDisplayValue(100), 512);
    EXPECT_EQ(down.FromDisplayValue(1000), 0);

    // Offset ranges: entries are offsets from the first position and value.
    DM_ControlTaper shifted(-5, -20, 5, 20);
    shifted.Complete();
    EXPECT_EQ(shifted.ToDisplayValue(-5), -20);
    EXPECT_EQ(shifted.ToDisplayValue(0), 0);
    // 40 units of value over 10 positions make 4 per position, so one step up from -20 is -16.
    EXPECT_EQ(shifted.ToDisplayValue(-4), -16);
    // -18 is 2 above the first value, and 2 * 10 / 40 = 0.5 of a position.
    EXPECT_EQ(shifted.FromDisplayValue(-18), -4); // offset 0.5 rounds up
}

// A table taper with its name and its limits.
struct TableLaw
{
    const char* mName;
    // Owns the taper; the builders return plain pointers that nothing else here deletes.
    std::unique_ptr<DM_ControlTaper> mTaper;
    uint64_t mGolden; // hash of both tables
};

// Folds both tables, first positions to values and then values to positions, into one 64-bit
// FNV-1a hash. A changed entry, or a change in the order of reading, gives a different number.
uint64_t HashTables(const DM_ControlTaper& inTaper)
{
    uint64_t hash = 14695981039346656037ull;
    auto add = [&](int32_t inNumber)
    {
        // Bytes are taken by shifting, lowest first, so the hash does not depend on the byte order
        // of the machine. The cast to unsigned gives negative values a fixed bit pattern.
        for (int shift = 0; shift < 32; shift += 8)
            hash = (hash ^ ((static_cast<uint32_t>(inNumber) >> shift) & 0xFF)) * 1099511628211ull;
    };
    for (int32_t p = 0; p < TT::cNumberPositions; ++p)
        add(inTaper.ToDisplayValue(p));
    // The last value belongs to the range, hence <= where the position loop has <.
    for (int32_t v = inTaper.GetFirstValue(); v <= inTaper.GetLastValue(); ++v)
        add(inTaper.FromDisplayValue(v));
    return hash;
}

std::vector<TableLaw> AllTableLaws()
{
    std::vector<TableLaw> laws;
    // Takes over the pointer at once, so the vector frees the tapers when it goes out of scope.
    auto add = [&](const char* inName, DM_ControlTaper* inTaper, uint64_t inGolden)
    {
        laws.push_back({inName, std::unique_ptr<DM_ControlTaper>(inTaper), inGolden});
    };
    add("fader", TT::BuildFaderLaw(-1440, 120), 15896244298367847638ull);
    // The golden number belongs to these exact limits and to the builder's anchors; an intended
    // change to either needs a new number.
    add("0 dB", TT::Build0dBLaw(-1440, 0), 16227495169875743983ull);
    add("ratio", TT::BuildRatioLaw(125, 10000), 3233942283930228538ull);
    // The EQ Q laws are chosen by number and bring their own limits, so the loops in this test
    // read the range from the taper.
    add("EQ Q 0", TT::BuildEQQLaw(0), 17665718468536925579ull);
    add("EQ Q 1", TT::BuildEQQLaw(1), 6994434859438330203ull);
    add("EQ Q 2", TT::BuildEQQLaw(2), 15564801587556785235ull);
    add("31-band gain", TT::BuildLinearLaw(-120, 120), 16779418685463768512ull);
    add("EQ gain 18", TT::BuildLinearLaw(-180, 180), 1218054113134798159ull);
    add("EQ gain 15", TT::BuildLinearLaw(-150, 150), 816743219053972252ull);
    add("mic pre", TT::BuildLinearLaw(100, 600), 4122264259755580352ull);
    add("non mic pre", TT::BuildLinearLaw(-200, 180), 1514732503458669231ull);
    add("trim", TT::BuildLinearLaw(-200, 200), 7003549794773701848ull);
    add("talkback", TT::BuildLinearLaw(-200, 600), 12986567571587800608ull);
    add("talkback dim", TT::BuildLinearLaw(-600, 0), 12439447696096768687ull);
    add("2-track trim", TT::BuildLinearLaw(-600, 200), 18014740749732144932ull);
    add("makeup", TT::BuildLinearLaw(-400, 200), 13485587694635327555ull);
    add("gate range", TT::BuildLinearLaw(-800, 0), 9977343387124559915ull);
    return laws;
}

TEST(DM_ControlTaperTest, EveryTableRoundTripsThroughEveryPosition)
{
    for (const TableLaw& law : AllTableLaws())
    {
        const DM_ControlTaper& taper = *law.mTaper;
        for (int32_t p = 0; p < TT::cNumberPositions; ++p)
        {
            const int32_t extInt = TT::PositionToExtInt(p);
            // A position must survive the trip through the 32-bit form exactly, for the whole
            // travel including the last position, which is stored as INT32_MAX.
            ASSERT_EQ(TT::ExtIntToPosition(extInt), p) << law.mName;
            const int32_t value = TT::ExtIntToValue(taper, extInt);
            ASSERT_EQ(value, taper.ToDisplayValue(p)) << law.mName << " " << p;
            // The value's own position holds the same value.
            const int32_t back = taper.FromDisplayValue(value);
            // Compares values and not positions, because several positions can share a value: the
            // 31-band gain has 241 values on 1024 positions, so back may differ from p.
            ASSERT_EQ(taper.ToDisplayValue(back), value) << law.mName << " " << p;
            // The same trip made with the 32-bit form in place of the position.
            ASSERT_EQ(TT::ExtIntToValue(taper, TT::ValueToExtInt(taper, value)), value)
                << law.mName << " " << p;
        }
        // With more values than positions some values cannot come back: the fader has 1561 values
        // for 1024 positions. So this direction checks only that the position is within the table.
        for (int32_t v = taper.GetFirstValue(); v <= taper.GetLastValue(); ++v)
        {
            const int32_t p = taper.FromDisplayValue(v);
            ASSERT_GE(p, 0) << law.mName;
            ASSERT_LT(p, TT::cNumberPositions) << law.mName;
        }
        // The checks above would accept a smooth but different curve; the hash pins the curve
        // itself.
        EXPECT_EQ(HashTables(taper), law.mGolden) << law.mName;
    }
}

TEST(DM_ControlTaperTest, LawsHitTheirAnchorValues)
{
    std::unique_ptr<DM_ControlTaper> zeroDB(TT::Build0dBLaw(-1440, 0));
    // The result fits a line from (51, -800) to (100, -700): 14 of 49 steps add 28.6, which gives
    // -771.4 and rounds to -771. The fader law reaches -700 at position 65, so the two laws are
    // not interchangeable.
    EXPECT_EQ(zeroDB->ToDisplayValue(65), -771); // (65, -700) is not an anchor
    EXPECT_EQ(zeroDB->ToDisplayValue(100), -700);
    EXPECT_EQ(zeroDB->ToDisplayValue(500), -300);
    EXPECT_EQ(zeroDB->FromDisplayValue(-700), 100);

    std::unique_ptr<DM_ControlTaper> fader(TT::BuildFaderLaw(-1440, 120));
    // Pairs of position and value in tenths of a dB. The travel is spent near the top: 10 dB from
    // 522 to 772 take 250 positions, while the lowest 34 dB take 8.
    const int32_t anchors[][2] = {{0, -1440},  {8, -1100},  {51, -800},  {65, -700},  {84, -600},
                                  {110, -500}, {143, -400}, {195, -300}, {287, -200}, {399, -150},
                                  {522, -100}, {772, 0},    {901, 60},   {1023, 120}};
    for (const auto& anchor : anchors)
    {
        EXPECT_EQ(fader->ToDisplayValue(anchor[0]), anchor[1]);
        // Exact in both directions, so a fader set to an anchor value does not drift when its
        // position is read back.
        EXPECT_EQ(fader->FromDisplayValue(anchor[1]), anchor[0]);
    }
    // A position is 4194304 (2 to the 22nd) wide in the 32-bit form, and position 512 lies at 0.
    // Value 0 is at position 772, hence 260 steps above the middle.
    EXPECT_EQ(TT::ValueToExtInt(*fader, 0), (772 - 512) * 4194304);

    std::unique_ptr<DM_ControlTaper> ratio(TT::BuildRatioLaw(125, 10000));
    EXPECT_EQ(ratio->ToDisplayValue(40), 150);
    EXPECT_EQ(ratio->ToDisplayValue(1000), 4000);
    // Position 20 is halfway between 125 at position 0 and 150 at position 40.
    EXPECT_EQ(ratio->ToDisplayValue(20), 138); // 137.5 rounds up

    // Ends of travel, and the first step above the bottom.
    EXPECT_EQ(TT::ValueToExtInt(*fader, -1440), INT32_MIN);
    EXPECT_EQ(TT::ValueToExtInt(*fader, 120), INT32_MAX);
    // By the step width alone position 1023 would be 511 * 4194304 = 2143289344. The last position
    // is set to INT32_MAX instead, so that the top of travel is really reached.
    EXPECT_EQ(TT::PositionToExtInt(1023), INT32_MAX);
    // One step above the bottom: -2147483648 + 4194304.
    EXPECT_EQ(TT::PositionToExtInt(1), -2143289344);
    std::unique_ptr<DM_ControlTaper> q(TT::BuildEQQLaw(1));
    // The Q law runs downwards: its largest value, 1000, is at the bottom of travel and its
    // smallest, 10, at the top.
    EXPECT_EQ(TT::ValueToExtInt(*q, 1000), INT32_MIN);
    EXPECT_EQ(TT::ValueToExtInt(*q, 10), INT32_MAX);
}

TEST(DM_TaperTest, FormulaTapersMapTheirEndsAndAnchors)
{
    // These tapers compute from a formula and have no position table. Values are whole numbers in
    // the unit of the law: Hz for frequencies, tenths of a dB for thresholds, microseconds for
    // attack times and milliseconds for release and hold.
    const DM_FreqTaperIF eqFrequency(20, 20000);
    const DM_FreqTaperIF hpf(20, 500);
    const DM_SidechainFreqTaper sidechain(10, 20000, 450);
    const DM_2AnchorPointdBTaper compThreshold(-400, 200, cTaperAnchorP1, -200, cTaperAnchorP2, 0);
    const DM_2AnchorPointdBTaper gateThreshold(-600, 200, cTaperAnchorP1, -200, cTaperAnchorP2, 0);
    const DM_DynAttackTimeTaper compAttack(100, 200000);
    const DM_DynAttackTimeTaper gateAttack(20, 500000);
    const DM_DynReleaseTimeTaper release(10, 4000);
    const DM_LogTimeTaper hold(10, 4000, true);

    struct Ends
    {
        const DM_TaperIF* mTaper;
        int32_t mMinimum;
        int32_t mMaximum;
    };
    // Both ends must be exact in both directions for each law. A logarithm that came out a hair
    // short would otherwise make the limits unreachable.
    const Ends ends[] = {{&eqFrequency, 20, 20000},
                         {&hpf, 20, 500},
                         {&sidechain, 10, 20000},
                         {&compThreshold, -400, 200},
                         {&gateThreshold, -600, 200},
                         {&compAttack, 100, 200000},
                         {&gateAttack, 20, 500000},
                         {&release, 10, 4000},
                         {&hold, 10, 4000}};
    for (const Ends& e : ends)
    {
        EXPECT_EQ(e.mTaper->ValueToExtInt(e.mMinimum), INT32_MIN) << e.mMinimum;
        EXPECT_EQ(e.mTaper->ValueToExtInt(e.mMaximum), INT32_MAX) << e.mMaximum;
        EXPECT_EQ(e.mTaper->ExtIntToValue(INT32_MIN), e.mMinimum);
        EXPECT_EQ(e.mTaper->ExtIntToValue(INT32_MAX), e.mMaximum);
    }

    // The middle of a logarithmic law is the geometric mean: the square root of 20 * 20000 is
    // 632.5, and the result is 632.
    EXPECT_EQ(eqFrequency.ExtIntToValue(0), 632);
    EXPECT_EQ(compThreshold.ValueToExtInt(-200), cTaperAnchorP1);
    EXPECT_EQ(compThreshold.ValueToExtInt(0), cTaperAnchorP2);
    // Between the two anchors the threshold is a straight line, so the middle of travel is halfway
    // from -200 to 0.
    EXPECT_EQ(compThreshold.ExtIntToValue(0), -100);
    EXPECT_EQ(compAttack.ValueToExtInt(10000), cTaperAnchorP1);
    EXPECT_EQ(compAttack.ValueToExtInt(100000), cTaperAnchorP2);
    // Between its anchors the attack law is logarithmic: the square root of 10000 * 100000 is
    // 31622.8, which rounds to 31623.
    EXPECT_EQ(compAttack.ExtIntToValue(0), 31623);
    EXPECT_EQ(release.ValueToExtInt(100), cTaperAnchorP1);
    EXPECT_EQ(release.ValueToExtInt(1000), cTaperAnchorP2);
    // The sidechain law is pinned to 450 in the middle. A single logarithmic curve from 10 to
    // 20000 would give 447 there.
    EXPECT_EQ(sidechain.ValueToExtInt(450), 0);
    EXPECT_EQ(sidechain.ExtIntToValue(0), 450);

    // The delay law takes its range as arguments and puts 480 at the first anchor, so a small part
    // of the range of 36000 gets a large part of the travel.
    EXPECT_EQ(DM_DelayMapping::ValueToExtInt(0, 36000, 480), cTaperAnchorP1);
    EXPECT_EQ(DM_DelayMapping::ValueToExtInt(0, 36000, 36000), INT32_MAX);
    EXPECT_EQ(DM_DelayMapping::ValueToExtInt(0, 36000, 0), INT32_MIN);
    EXPECT_EQ(DM_DelayMapping::ExtIntToValue(0, 36000, INT32_MAX), 36000);
    EXPECT_EQ(DM_DelayMapping::ExtIntToValue(0, 36000, cTaperAnchorP1), 480);
    EXPECT_EQ(DM_DelayMapping::ExtIntToValue(0, 36000, INT32_MIN), 0);
}

// Interior points of every formula law, both ways: pins the arithmetic on every machine.
TEST(DM_TaperTest, FormulaTapersMatchTheirGoldenTables)
{
    const DM_FreqTaperIF eqFrequency(20, 20000);
    const DM_SidechainFreqTaper sidechain(10, 20000, 450);
    const DM_2AnchorPointdBTaper threshold(-400, 200, cTaperAnchorP1, -200, cTaperAnchorP2, 0);
    const DM_DynAttackTimeTaper attack(100, 200000);
    const DM_DynReleaseTimeTaper release(10, 4000);
    const DM_LogTimeTaper hold(10, 4000, true);
    struct Row
    {
        const char* mName;
        const DM_TaperIF* mTaper;
        int32_t mValue;
        int32_t mExtInt;        // ValueToExtInt(mValue)
        int32_t mValueOfExtInt; // ExtIntToValue(1,000,000,000)
    };
    // The threshold row can be followed by hand: -301 is 99 of the 200 units from -400 up to -200,
    // so it lies 99/200 of the way from INT32_MIN to the first anchor. For the eq row, log(1000 /
    // 20) / log(20000 / 20) = 0.5663 of the whole travel gives 284856553.
    const Row rows[] = {
        {"eq", &eqFrequency, 1000, 284856553, 3159},
        {"sidechain", &sidechain, 100, -848507484, 2634},
        {"threshold", &threshold, -301, -1540052559, 13},
        {"attack", &attack, 50000, 366244140, 104602},
        {"release", &release, 2000, 1533916890, 1094},
        {"hold", &hold, 37, -1209608337, 807},
    };
    for (const Row& r : rows)
    {
        EXPECT_EQ(r.mTaper->ValueToExtInt(r.mValue), r.mExtInt) << r.mName;
        // One fixed point of travel for all laws, well above the middle and far from either end.
        EXPECT_EQ(r.mTaper->ExtIntToValue(1000000000), r.mValueOfExtInt) << r.mName;
    }
    // The delay law truncates both ways, so a value between two steps of travel comes back one
    // sample lower.
    const int32_t delayRows[][3] = {{1, -2144927119, 1},
                                    {479, -922906663, 479},
                                    {481, -920263765, 481},
                                    {12345, 104420355, 12344}};
    for (const auto& row : delayRows)
    {
        EXPECT_EQ(DM_DelayMapping::ValueToExtInt(0, 36000, row[0]), row[1]);
        EXPECT_EQ(DM_DelayMapping::ExtIntToValue(0, 36000, row[1]), row[2]);
    }
}

TEST(DM_TaperTest, TextsOfTheFormulaTapers)
{
    const DM_FreqTaperIF frequency(20, 20000);
    // The last argument picks the unit of the stored value: true for milliseconds, false for
    // microseconds. The same 10 therefore reads "10.0 ms" in one and "10.0 us" in the other.
    const DM_LogTimeTaper milliseconds(10, 4000, true);
    const DM_LogTimeTaper microseconds(10, 4000000, false);
    const DM_DynAttackTimeTaper attack(20, 500000);
    const DM_DynReleaseTimeTaper release(10, 4000);
    const DM_2AnchorPointdBTaper threshold(-400, 200, cTaperAnchorP1, -200, cTaperAnchorP2, 0);
    struct Case
    {
        const DM_TaperIF* mTaper;
        int32_t mValue;
        const char* mText;
    };
    // The unit changes at 1000, so 999 Hz is followed by 1.00 kHz. Times keep three digits, as in
    // 10.0, 100 and 1.50. Kilohertz have two decimals and round, so 12345 becomes 12.35. Positive
    // decibels carry a plus sign, but zero has none.
    const Case cases[] = {
        {&frequency, 999, "999 Hz"},      {&frequency, 1000, "1.00 kHz"},
        {&frequency, 12345, "12.35 kHz"}, {&frequency, 20, "20 Hz"},
        {&milliseconds, 10, "10.0 ms"},   {&milliseconds, 100, "100 ms"},
        {&milliseconds, 4000, "4.00 s"},  {&milliseconds, 1500, "1.50 s"},
        {&microseconds, 10, "10.0 us"},   {&microseconds, 999, "999 us"},
        {&microseconds, 2500, "2.50 ms"}, {&attack, 20, "20.0 us"},
        {&attack, 10000, "10.0 ms"},      {&attack, 500000, "500 ms"},
        {&release, 250, "250 ms"},        {&release, 4000, "4.00 s"},
        {&threshold, 0, "0.0 dB"},        {&threshold, -200, "-20.0 dB"},
        {&threshold, 125, "+12.5 dB"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.mTaper->GetValueText(c.mValue).c_str(), c.mText) << c.mValue;

    // From 100 dB up, with either sign, the decimal is dropped; -999 is just below that limit and
    // keeps it.
    EXPECT_STREQ(DM_DecibelText(-1440).c_str(), "-144 dB");
    EXPECT_STREQ(DM_DecibelText(1000).c_str(), "+100 dB");
    EXPECT_STREQ(DM_DecibelText(-999).c_str(), "-99.9 dB");
    // The dropped digit is cut off and not rounded: -143.9 reads -143.
    EXPECT_STREQ(DM_DecibelText(-1439).c_str(), "-143 dB");
}

using DM_TaperReportTest = KtLog::ReportTest<>;

TEST_F(DM_TaperReportTest, ALogLawWithoutAPositiveMinimumStartsAtOne)
{
    // The minimum of 0 is reported and replaced by 1, because a logarithmic law cannot start at
    // zero. The taper is built inside the test so that its report comes after mMark.
    const DM_FreqTaperIF frequency(0, 1000);
    EXPECT_THAT(mMark.Since(), HasSubstr("'inMinValue > 0' failed"));
    // The bottom of travel belongs to the replaced minimum in both directions, so the law stays
    // usable after the report.
    EXPECT_EQ(frequency.ValueToExtInt(1), INT32_MIN);
    EXPECT_EQ(frequency.ExtIntToValue(INT32_MIN), 1);
}
} // namespace
