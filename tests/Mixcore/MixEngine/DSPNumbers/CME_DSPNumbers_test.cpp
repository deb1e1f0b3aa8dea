// The DSP number formats at their edges and rounding boundaries, the random generator against
// its 64-bit formula, and the dynamics segments joining without a step.
#include "Mixcore/MixEngine/DSPNumbers/CME_DSPNumbers.h"
#include "Mixcore/MixEngine/DSPNumbers/CME_DynamicsSegments.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

namespace
{
constexpr double kStep24 = 1.0 / 8388608.0;         // 2^-23
constexpr double kStep48 = 1.0 / 140737488355328.0; // 2^-47
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

double Evaluate(const CME_CurveSegment& inS, double inU)
{
    return inS.mA * inU * inU + inS.mB * inU + inS.mC;
}
} // namespace

TEST(CME_DSPNumbers, Fraction24RoundsTiesToEvenAndSaturates)
{
    struct Case
    {
        double mX;
        int32_t mWord;
    } const cases[] = {
        {0.5, 0x400000},
        {1.0, 0x7FFFFF},
        {1.0 - kStep24, 0x7FFFFF},
        {1.0 - 2 * kStep24, 0x7FFFFE},
        {1.0 - 1.5 * kStep24, 0x7FFFFE}, // a tie, to even
        {37.0, 0x7FFFFF},
        {kInf, 0x7FFFFF},
        {-1.0, static_cast<int32_t>(0xFF800000)},
        {-1.5, static_cast<int32_t>(0xFF800000)},
        {-1.0 - kStep24 / 4, static_cast<int32_t>(0xFF800000)},
        {-kInf, static_cast<int32_t>(0xFF800000)},
        {-1.0 + 0.5 * kStep24, -8388608}, // a tie between -2^23 and -2^23 + 1
        {0.5 * kStep24, 0},
        {1.5 * kStep24, 2},
        {2.5 * kStep24, 2},
        {-0.5 * kStep24, 0},
        {-2.5 * kStep24, -2},
        {0.49 * kStep24, 0},
        {0.51 * kStep24, 1},
        {-0.25, -0x200000},
        {kNaN, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.mWord, ToFraction24(c.mX)) << c.mX;
    EXPECT_EQ(kCME_Fraction24Max, 0x7FFFFF);
    EXPECT_EQ(static_cast<uint32_t>(kCME_Fraction24Min), 0xFF800000u);
}

TEST(CME_DSPNumbers, Fraction48LowIsTheLowWordOfTheTruncatedFraction)
{
    struct Case
    {
        double mX;
        int32_t mWord;
    } const cases[] = {
        {-2.0, 0},
        {-1.0, 0}, // -2^47: low 24 bits 0
        {1.0, 0xFFFFFF},
        {(140737488355328.0 - 1.0) * kStep48, 0xFFFFFF},
        {0.5, 0},
        {5 * kStep48, 5},
        {5.9 * kStep48, 5},         // truncated
        {-1 * kStep48, 0xFFFFFF},   // -1 in two's complement
        {-5.9 * kStep48, 0xFFFFFB}, // toward zero: -5
        {kStep24 + 3 * kStep48, 3}, // the high word's bits do not show
        {0.25 + 0x123456 * kStep48, 0x123456},
        {kNaN, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.mWord, ToFraction48Low(c.mX)) << c.mX;
}

TEST(CME_DSPNumbers, DecibelsAndTenths)
{
    EXPECT_DOUBLE_EQ(10.0, DBToLinear(20.0));
    EXPECT_DOUBLE_EQ(1.0, DBToLinear(0.0));
    EXPECT_NEAR(0.5, DBToLinear(-6.0206), 1e-5);
    struct Case
    {
        double mLinear;
        int32_t mTenths;
    } const cases[] = {
        {1.0, 0},
        {0.5, -60}, // -60.2 toward zero
        {2.0, 60},  // +60.2 toward zero
        {10.0, 200},
        {std::pow(10.0, -143.95 / 20.0), -1439},
        {std::pow(10.0, -150.0 / 20.0), static_cast<int32_t>(0xFF800000)},
        {0.0, static_cast<int32_t>(0xFF800000)},
        {-0.5, static_cast<int32_t>(0xFF800000)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.mTenths, LinearToTenthDB(c.mLinear)) << c.mLinear;
}

// The wrap-around step equals 16807 (x mod 127773) - 2836 (x div 127773) + 7395, brought into
// [0, 2^31 - 1) when negative, for any 32-bit state.
TEST(CME_DSPNumbers, RandomStepMatchesItsWideFormula)
{
    const int32_t states[] = {0,       1,       -1,         127772,    127773,    127774,
                              INT_MAX, INT_MIN, 7395,       -127773,   123456789, -987654321,
                              2836,    16807,   0x7FFF0000, 1043618065};
    for (const int32_t x : states)
    {
        int64_t expected = 16807LL * (x % 127773) - 2836LL * (x / 127773) + 7395;
        if (expected < 0)
            expected += 0x7FFFFFFF;
        // The wide value can pass 2^31 - 1 by at most 7395; it then wraps as the 32-bit sum does.
        if (expected > INT_MAX)
            expected = expected - 0x100000000LL + 0x7FFFFFFF;
        int32_t state = x;
        EXPECT_EQ(expected, NextRandomState(state)) << x;
        EXPECT_EQ(expected, state) << x;
        EXPECT_GE(state, 0) << x;
    }
}

TEST(CME_DSPNumbers, ShuffleKeepsTheEntriesAndCarriesTheState)
{
    std::vector<float> table(1000);
    std::iota(table.begin(), table.end(), 0.0f);
    int32_t state = 42;
    ShuffleTable(table.data(), static_cast<int32_t>(table.size()), state);
    std::vector<float> sorted = table;
    std::sort(sorted.begin(), sorted.end());
    std::vector<float> identity(1000);
    std::iota(identity.begin(), identity.end(), 0.0f);
    EXPECT_EQ(identity, sorted);
    const auto moved = std::inner_product(table.begin(), table.end(), identity.begin(), 0,
                                          std::plus<>(), std::not_equal_to<>());
    EXPECT_GT(moved, 900);

    // 2 x count swaps of two steps each.
    int32_t stepped = 42;
    for (int i = 0; i < 4 * 1000; ++i)
        NextRandomState(stepped);
    EXPECT_EQ(stepped, state);

    int32_t untouched = 42;
    ShuffleTable(table.data(), 0, untouched);
    ShuffleTable(table.data(), -5, untouched);
    EXPECT_EQ(42, untouched);
}

// With the input measured from the knee's top, the three segments meet without a step.
TEST(CME_DynamicsSegments, CompressorSegmentsJoinAtTheKnee)
{
    struct Case
    {
        double mRatio;
        double mThreshold;
        double mKnee;
    } const cases[] = {{4.0, -2.0, 1.0}, {2.0, -0.5, 0.3}, {20.0, -4.0, 2.5}, {1.5, 0.0, 0.05}};
    for (const Case& c : cases)
    {
        CME_CurveSegment s[3];
        ComputeCompressorSegments(false, c.mRatio, c.mThreshold, c.mKnee, s);
        const double slope = 1.0 / c.mRatio - 1.0;
        EXPECT_EQ(0.0, Evaluate(s[0], -c.mKnee));
        EXPECT_NEAR(0.0, Evaluate(s[1], -c.mKnee), 1e-12) << c.mRatio;
        EXPECT_NEAR(slope * c.mKnee / 2.0, Evaluate(s[1], 0.0), 1e-12) << c.mRatio;
        EXPECT_NEAR(slope * c.mKnee / 2.0, Evaluate(s[2], 0.0), 1e-12) << c.mRatio;
        EXPECT_DOUBLE_EQ(slope, s[2].mB);
        // The knee's slope runs from 0 to the upper segment's.
        EXPECT_NEAR(0.0, 2 * s[1].mA * -c.mKnee + s[1].mB, 1e-12);
        EXPECT_NEAR(slope, s[1].mB, 1e-12);
    }
}

TEST(CME_DynamicsSegments, HardKneeAndBypass)
{
    CME_CurveSegment s[3];
    ComputeCompressorSegments(false, 4.0, -2.0, 0.0, s);
    for (const double coefficient :
         {s[0].mA, s[0].mB, s[0].mC, s[1].mA, s[1].mB, s[1].mC, s[2].mA, s[2].mC})
        EXPECT_EQ(0.0, coefficient);
    EXPECT_EQ(-0.75, s[2].mB);

    for (const bool compressor : {true, false})
    {
        CME_CurveSegment b[3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
        if (compressor)
            ComputeCompressorSegments(true, 4.0, -2.0, 1.0, b);
        else
            ComputeExpanderSegments(true, 4.0, -2.0, 3.0, b);
        for (const CME_CurveSegment& segment : b)
        {
            EXPECT_EQ(0.0, segment.mA);
            EXPECT_EQ(0.0, segment.mB);
            EXPECT_EQ(0.0, segment.mC);
        }
    }
}

// Measured from the threshold: the expanding segment is 0 there and reaches the range D at
// D / (R - 1) below it, where the floor segment takes over.
TEST(CME_DynamicsSegments, ExpanderSegmentsJoinAtThresholdAndRange)
{
    for (const auto& [ratio, range] : {std::pair{2.0, 3.0}, {4.0, 10.0}, {1.25, 0.5}})
    {
        CME_CurveSegment s[3];
        ComputeExpanderSegments(false, ratio, -3.0, range, s);
        EXPECT_EQ(0.0, Evaluate(s[1], 0.0));
        EXPECT_NEAR(-range, Evaluate(s[1], -range / (ratio - 1.0)), 1e-12);
        EXPECT_EQ(-range, Evaluate(s[0], -range / (ratio - 1.0)));
        EXPECT_EQ(0.0, Evaluate(s[2], 1.0));
    }
}
