// The constant gain and pan tables, each word checked against its formula computed here in long
// double, the pan laws by position, and the dither tables' noise, seed and preference.
#include "Mixcore/MixEngine/DSPNumbers/CME_DSPTables.h"

#include "LSCmn/Cmn_Registry.h"
#include "Mixcore/MixEngine/DSPNumbers/CME_DSPNumbers.h"
#include "tests/LSCmn/Kt_LogSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace
{
constexpr int32_t kSilence = static_cast<int32_t>(0xFF800000);

long double QuarterSine(int32_t inStep)
{
    return std::sin(inStep / 200.0L * std::numbers::pi_v<long double> / 2.0L);
}

// Tenths of a decibel of a gain, truncated toward zero, in long double.
int32_t Tenths(long double inGain)
{
    const long double tenths = 200.0L * std::log10(inGain);
    return tenths > -1440.0L ? static_cast<int32_t>(tenths) : kSilence;
}

// The eight pan-law gains of position i for a pan centre percentage.
std::vector<long double> PanLaw(int32_t i, long double inPercent)
{
    const int32_t j = i + 100;
    const long double b = inPercent / 100.0L;
    const long double o = 1.0L - b;
    const long double e = std::pow(10.0L, -15.0L / 10.0L);
    const long double left = QuarterSine(200 - j);
    const long double right = QuarterSine(j);
    if (i == 0)
        return {left, right, 1.0L, o * left, o * right, b, 1.0L, 1.0L};
    if (i < 0)
        return {left,
                right,
                1.0L,
                o * left + b * QuarterSine(-2 * i),
                o * right,
                b * QuarterSine(2 * j),
                std::sqrt((100.0L - i) / 100.0L),
                std::sqrt(j * (1.0L - e) / 100.0L + e)};
    return {left,
            right,
            1.0L,
            o * left,
            o * right + b * QuarterSine(2 * i),
            b * QuarterSine(200 - 2 * i),
            std::sqrt((100.0L - i) * (1.0L - e) / 100.0L + e),
            std::sqrt(j / 100.0L)};
}

// The last digit of a truncation is only sure away from an integer.
bool NearInteger(long double inValue)
{
    return std::fabs(inValue - std::round(inValue)) < 1e-9L;
}

class CME_DSPTablesTest : public KtLog::ReportTest<>
{
protected:
    void SetUp() override
    {
        KtLog::ReportTest<>::SetUp();
        Cmn_Preferences::SetRoot("Software\\Halvorn\\Kestro");
        Cmn_Preferences::Delete("Disable Dither");
    }
    void TearDown() override
    {
        // Put the process-wide tables back as the first use built them.
        BuildPanTables(GetDSPTables(), 100.0);
        Cmn_Preferences::Delete("Disable Dither");
        KtLog::ReportTest<>::TearDown();
    }
};
} // namespace

TEST_F(CME_DSPTablesTest, GainTableWordsFollowTheirLevels)
{
    const int32_t* table = GetDSPTables();
    EXPECT_EQ(0, table[0]);
    EXPECT_EQ(0, table[1]);
    EXPECT_EQ(-524288, table[kCME_GainTableZeroDB]);
    for (int32_t i = 0; i < kCME_GainTableSize; ++i)
    {
        const long double exact =
            -(std::pow(10.0L, (i / 10.0L - 144.0L) / 20.0L) / 16.0L) * 8388608.0L;
        if (!NearInteger(exact))
        {
            EXPECT_EQ(static_cast<int32_t>(exact), table[i]) << i;
        }
    }
    // Above +24 dB the words pass -2^23 and are kept as computed.
    EXPECT_GE(table[1680], -8388608);
    EXPECT_LT(table[1681], -8388608);
    EXPECT_EQ(static_cast<int32_t>(-std::pow(10.0L, 24.9L / 20.0L) / 16.0L * 8388608.0L),
              table[1689]);
}

TEST_F(CME_DSPTablesTest, PanTablesAtTheirTellingPositions)
{
    const int32_t* table = GetDSPTables();
    const auto at = [&](int32_t inTable, int32_t inPosition)
    {
        return table[CME_PanTableStart(inTable) + inPosition + 100];
    };
    const int32_t centre[] = {-30, -30, 0, kSilence, kSilence, 0, 0, 0};
    for (int32_t t = 0; t < kCME_NumPanTables; ++t)
        EXPECT_EQ(centre[t], at(t, 0)) << "table " << t;
    EXPECT_EQ(30, at(6, -100));
    EXPECT_EQ(-150, at(7, -100));
    EXPECT_EQ(-150, at(6, 100));
    EXPECT_EQ(30, at(7, 100));
    EXPECT_EQ(0, at(0, -100));
    EXPECT_EQ(kSilence, at(1, -100));
    EXPECT_EQ(kSilence, at(0, 100));
    EXPECT_EQ(0, at(1, 100));
    EXPECT_EQ(3297, CME_PanTableStart(7) + 200);
}

// Every word of every pan table, for the first-use percentage and two others.
TEST_F(CME_DSPTablesTest, PanTablesFollowTheirLawsForAnyCentrePercentage)
{
    int32_t* table = GetDSPTables();
    for (const long double percent : {100.0L, 50.0L, 0.0L, 73.0L})
    {
        BuildPanTables(table, static_cast<double>(percent));
        for (int32_t i = -100; i <= 100; ++i)
        {
            const std::vector<long double> law = PanLaw(i, percent);
            for (int32_t t = 0; t < kCME_NumPanTables; ++t)
            {
                const long double tenths = 200.0L * std::log10(law[t]);
                if (law[t] > 0.0L && NearInteger(tenths))
                    continue;
                EXPECT_EQ(Tenths(law[t]), table[CME_PanTableStart(t) + i + 100])
                    << "percent " << static_cast<double>(percent) << " table " << t << " position "
                    << i;
            }
            const CME_PanGains& gains = GetPanGains(i);
            for (int32_t t = 0; t < 6; ++t)
                EXPECT_NEAR(static_cast<double>(law[t]), gains.mGains[t], 1e-12) << i;
            EXPECT_NEAR(static_cast<double>(law[6]), GetBoostPanPair(i).mLeft, 1e-12) << i;
            EXPECT_NEAR(static_cast<double>(law[7]), GetBoostPanPair(i).mRight, 1e-12) << i;
        }
    }
    // Rebuilding leaves the gain table alone.
    EXPECT_EQ(-524288, table[kCME_GainTableZeroDB]);
}

TEST_F(CME_DSPTablesTest, APanPositionOutsideIsReportedAndHeld)
{
    EXPECT_EQ(&GetPanGains(100), &GetPanGains(250));
    EXPECT_EQ(&GetBoostPanPair(-100), &GetBoostPanPair(-101));
    EXPECT_NE(std::string::npos, mMark.Since().find("inPosition >= -kPanCentre"));
}

// The noise of two shuffled ramps summed: every word a 24-bit fraction, the two ramps' sums
// giving exactly -1 in all, a triangular spread, and a new table for every DSP.
TEST_F(CME_DSPTablesTest, DitherTablesAreTriangularNoise)
{
    std::vector<int32_t> first(kCME_DitherWords);
    std::vector<int32_t> second(kCME_DitherWords);
    int32_t seed1 = 0;
    int32_t seed2 = 0;
    ASSERT_TRUE(ComputeDitherTable(first.data(), kCME_DitherWords, false, eCME_DitherFailure_Verify,
                                   seed1));
    ASSERT_TRUE(ComputeDitherTable(second.data(), kCME_DitherWords, false,
                                   eCME_DitherFailure_Verify, seed2));
    EXPECT_NE(first, second);
    EXPECT_NE(seed1, seed2);
    EXPECT_EQ(0, seed1 % 2); // 2 x state - 2^31
    int64_t sum = 0;
    int32_t wide = 0;
    for (const int32_t word : first)
    {
        ASSERT_GE(word, -8388608);
        ASSERT_LT(word, 8388608);
        ASSERT_EQ(0, word % 512); // multiples of 2^23 / 16384
        sum += word;
        wide += std::abs(word) > 4194304 ? 1 : 0;
    }
    EXPECT_EQ(-8388608, sum);
    // A triangular spread over (-1, 1) lies beyond +-0.5 a quarter of the time; a uniform one half.
    EXPECT_NEAR(0.25, double(wide) / kCME_DitherWords, 0.03);

    // Output DSPs: 8,328 words at half the amplitude.
    std::vector<int32_t> halved(kCME_DitherWordsOutput);
    ASSERT_TRUE(ComputeDitherTable(halved.data(), kCME_DitherWordsOutput, true,
                                   eCME_DitherFailure_Throw, seed1));
    int64_t halvedSum = 0;
    for (const int32_t word : halved)
    {
        ASSERT_GE(word, -4194304);
        ASSERT_LE(word, 4194304);
        halvedSum += word;
    }
    EXPECT_NEAR(-4194304.0, double(halvedSum), kCME_DitherWordsOutput);
}

TEST_F(CME_DSPTablesTest, DisabledDitherIsSilentButSeeded)
{
    ASSERT_TRUE(Cmn_Preferences::Registry.Write("Disable Dither", uint32_t(1)));
    EXPECT_TRUE(DitherIsDisabled());
    std::vector<int32_t> words(kCME_DitherWords, 77);
    int32_t seed = 0;
    ASSERT_TRUE(
        ComputeDitherTable(words.data(), kCME_DitherWords, false, eCME_DitherFailure_Verify, seed));
    EXPECT_EQ(std::vector<int32_t>(kCME_DitherWords, 0), words);
    int32_t nextSeed = 0;
    ComputeDitherTable(words.data(), kCME_DitherWords, false, eCME_DitherFailure_Verify, nextSeed);
    EXPECT_NE(seed, nextSeed);

    ASSERT_TRUE(Cmn_Preferences::Registry.Write("Disable Dither", uint32_t(0)));
    EXPECT_FALSE(DitherIsDisabled());
}
