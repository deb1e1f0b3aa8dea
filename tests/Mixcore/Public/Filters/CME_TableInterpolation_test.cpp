// Multilinear interpolation: segment search at and beyond the breakpoints, and blends checked
// against a double-precision interpolation written out in the test.
#include "Mixcore/Public/Filters/CME_TableInterpolation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

TEST(CME_TableInterpolation, FindsTheSegmentAndItsUnclampedFraction)
{
    const float breakpoints[] = {0.0f, 10.0f, 20.0f};
    struct Case
    {
        float mX;
        int32_t mIndex;
        float mFraction;
    } const cases[] = {
        {15.0f, 1, 0.5f}, {25.0f, 1, 1.5f}, {-5.0f, 0, 0.0f}, {0.0f, 0, 0.0f},
        {10.0f, 1, 0.0f}, {20.0f, 1, 1.0f}, {2.5f, 0, 0.25f},
    };
    for (const Case& c : cases)
    {
        float fraction = -1.0f;
        int32_t index = -1;
        FindTableSegment(breakpoints, 3, c.mX, fraction, index);
        EXPECT_EQ(c.mIndex, index) << c.mX;
        EXPECT_FLOAT_EQ(c.mFraction, fraction) << c.mX;
    }
    // One breakpoint, or none: the first cell with weight 1.
    float fraction = -1.0f;
    int32_t index = -1;
    FindTableSegment(breakpoints, 1, 7.0f, fraction, index);
    EXPECT_EQ(0, index);
    EXPECT_EQ(0.0f, fraction);
    FindTableSegment(nullptr, 0, 7.0f, fraction, index);
    EXPECT_EQ(0, index);
    EXPECT_EQ(0.0f, fraction);
}

TEST(CME_TableInterpolation, BilinearMidpointIsTheMeanOfTheCorners)
{
    const float axis0[] = {1.0f, 3.0f};
    const float axis1[] = {100.0f, 200.0f};
    const float table[] = {1.0f, 2.0f, 5.0f, 10.0f}; // (0,0) (1,0) (0,1) (1,1)
    const float* tables[] = {table};
    const float* axes[] = {axis0, axis1};
    const int16_t sizes[] = {2, 2};
    const float inputs[] = {2.0f, 150.0f};
    float value = 0.0f;
    InterpolateTables(&value, tables, 1, 2, sizes, inputs, axes);
    EXPECT_FLOAT_EQ((1.0f + 2.0f + 5.0f + 10.0f) / 4.0f, value);
}

// A three-dimensional table of a smooth function with uneven grids: every output agrees with a
// trilinear interpolation computed here in double precision, inside the grid, below it (held at
// the first point) and above it (extrapolated from the last cell).
TEST(CME_TableInterpolation, TrilinearAgreesWithADoublePrecisionBlend)
{
    const std::vector<float> grids[3] = {
        {20.0f, 50.0f, 200.0f, 1000.0f, 5000.0f}, {0.0f, 2.0f, 4.0f}, {0.5f, 1.0f, 4.0f, 8.0f}};
    const int16_t sizes[] = {5, 3, 4};
    std::vector<float> tableA, tableB;
    for (float z : grids[2])
        for (float y : grids[1])
            for (float x : grids[0])
            {
                tableA.push_back(static_cast<float>(std::log(x) * (1.0 + y) - z));
                tableB.push_back(static_cast<float>(std::sin(x / 700.0) + y * z));
            }
    const float* tables[] = {tableA.data(), tableB.data()};
    const float* axes[] = {grids[0].data(), grids[1].data(), grids[2].data()};

    const auto expected = [&](const std::vector<float>& inTable, const float* inInputs)
    {
        int32_t index[3];
        double fraction[3];
        for (int d = 0; d < 3; ++d)
        {
            const std::vector<float>& g = grids[d];
            index[d] = 0;
            fraction[d] = 0.0;
            for (int i = static_cast<int>(g.size()) - 2; i >= 0; --i)
                if (g[i] <= inInputs[d])
                {
                    index[d] = i;
                    fraction[d] = (double(inInputs[d]) - g[i]) / (double(g[i + 1]) - g[i]);
                    break;
                }
        }
        double sum = 0.0;
        for (int corner = 0; corner < 8; ++corner)
        {
            double weight = 1.0;
            int32_t at[3];
            for (int d = 0; d < 3; ++d)
            {
                const bool up = (corner >> d) & 1;
                weight *= up ? fraction[d] : 1.0 - fraction[d];
                at[d] = index[d] + (up ? 1 : 0);
            }
            if (weight != 0.0)
                sum += weight * inTable[at[0] + 5 * (at[1] + 3 * at[2])];
        }
        return sum;
    };

    const float points[][3] = {{20.0f, 0.0f, 0.5f},   {5000.0f, 4.0f, 8.0f}, {730.0f, 1.3f, 2.2f},
                               {10.0f, -1.0f, 0.1f},  {7000.0f, 5.0f, 9.0f}, {200.0f, 2.0f, 4.0f},
                               {3000.0f, 3.9f, 0.7f}, {55.0f, 0.1f, 7.9f}};
    for (const auto& p : points)
    {
        float values[2];
        InterpolateTables(values, tables, 2, 3, sizes, p, axes);
        EXPECT_NEAR(expected(tableA, p), values[0], 1e-4 * (1.0 + std::fabs(values[0])))
            << p[0] << " " << p[1] << " " << p[2];
        EXPECT_NEAR(expected(tableB, p), values[1], 1e-4 * (1.0 + std::fabs(values[1])))
            << p[0] << " " << p[1] << " " << p[2];
    }
}

// A trailing axis of no points adds nothing and reads nothing past the table (the exact-size
// heap table lets the address sanitizer see a stray read).
TEST(CME_TableInterpolation, AnAxisWithoutPointsReadsOnlyItsFirstCell)
{
    const float axis0[] = {0.0f, 1.0f};
    const std::vector<float> table{4.0f, 8.0f};
    const float* tables[] = {table.data()};
    const float* axes[] = {axis0, nullptr};
    const int16_t sizes[] = {2, 0};
    const float inputs[] = {0.25f, 123.0f};
    float value = 0.0f;
    InterpolateTables(&value, tables, 1, 2, sizes, inputs, axes);
    EXPECT_FLOAT_EQ(5.0f, value);
}
