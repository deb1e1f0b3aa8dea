#include "LSCmn/Cmn_Printf.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
// Formats through a format string that the compiler does not see, as texts from files are.
int32_t FormatOutside(char* outBuffer, size_t inSize, const char* inFormat, ...)
{
    va_list args;
    va_start(args, inFormat);
    const int32_t count = Cmn_Printf::VSNPrintf(outBuffer, inSize, inFormat, args);
    va_end(args);
    return count;
}
} // namespace

TEST(Cmn_Printf, TextThatFitsIsTerminated)
{
    char buffer[8];
    std::memset(buffer, '#', sizeof(buffer));
    EXPECT_EQ(5, Cmn_Printf::SNPrintf(buffer, sizeof(buffer), "%d-%s", 12, "ab"));
    EXPECT_STREQ("12-ab", buffer);
}

TEST(Cmn_Printf, TextThatFillsTheBufferIsNotTerminated)
{
    char buffer[8];
    std::memset(buffer, '#', sizeof(buffer));
    EXPECT_EQ(5, Cmn_Printf::SNPrintf(buffer, 5, "%s", "abcde"));
    EXPECT_EQ(0, std::memcmp(buffer, "abcde##", 7));
}

TEST(Cmn_Printf, TextThatDoesNotFitGivesMinusOneAndItsFirstCharacters)
{
    char buffer[8];
    std::memset(buffer, '#', sizeof(buffer));
    EXPECT_EQ(-1, Cmn_Printf::SNPrintf(buffer, 4, "%s", "abcdef"));
    EXPECT_EQ(0, std::memcmp(buffer, "abcd####", 8));
}

TEST(Cmn_Printf, WindowsLengthModifiers)
{
    char buffer[64];
    const int64_t big = -1234567890123LL;
    EXPECT_EQ(14, FormatOutside(buffer, sizeof(buffer), "%I64d", big));
    EXPECT_STREQ("-1234567890123", buffer);
    FormatOutside(buffer, sizeof(buffer), "[%-8I64u|%I32d|%Iu|%5I64X]", uint64_t{42}, int32_t{-7},
                  size_t{9}, uint64_t{0xABCDEF});
    EXPECT_STREQ("[42      |-7|9|ABCDEF]", buffer);
    // "Input" holds an I outside any conversion; "%%I64d" is no conversion.
    FormatOutside(buffer, sizeof(buffer), "Input %d %%I64d", 3);
    EXPECT_STREQ("Input 3 %I64d", buffer);
}

TEST(Cmn_Printf, GCvtWritesTheWindowsForms)
{
    struct Case
    {
        double mValue;
        const char* mExpected;
    };
    const Case cases[] = {
        {5, "5."},
        {-5, "-5."},
        {0, "0."},
        {0.5, "0.5"},
        {0.1, "0.1"},
        {123.456, "123.456"},
        {1.0 / 3, "0.333333333333"},
        {static_cast<double>(0.1f), "0.10000000149"},
        // At the edge of 12 digits: the point stays, and rounding up to 13 digits takes the
        // exponent form (in both directions of the fixed range).
        {123456789012.0, "123456789012."},
        {999999999999.4, "999999999999."},
        {999999999999.5, "1.e+012"},
        {-999999999999.5, "-1.e+012"},
        {0.0999999999999996, "0.1"},
        {1234567890123.0, "1.23456789012e+012"},
        {1e15, "1.e+015"},
        {0.05, "5.e-002"},
        {-1.5e-10, "-1.5e-010"},
        {1e300, "1.e+300"},
    };
    for (const Case& c : cases)
    {
        char buffer[Cmn_Printf::cGCvtBufferSize];
        EXPECT_STREQ(c.mExpected, Cmn_Printf::GCvt(c.mValue, 12, buffer)) << c.mValue;
    }
}
