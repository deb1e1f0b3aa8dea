#include "Platform/Plt_CodePage.h"

#include <gtest/gtest.h>

#include <string>

using namespace Plt_CodePage;

TEST(Plt_CodePage, CaseMapsTheAccentedLettersButNotTheSigns)
{
    struct Case
    {
        unsigned char upper, lower;
    };
    for (Case c : {Case{'A', 'a'}, Case{'Z', 'z'}, Case{0xC0, 0xE0}, Case{0xDE, 0xFE},
                   Case{0x8A, 0x9A}, Case{0x8C, 0x9C}, Case{0x8E, 0x9E}, Case{0x9F, 0xFF}})
    {
        EXPECT_EQ(ToLower(char(c.upper)), char(c.lower)) << int(c.upper);
        EXPECT_EQ(ToUpper(char(c.lower)), char(c.upper)) << int(c.lower);
        EXPECT_TRUE(IsUpper(char(c.upper)));
        EXPECT_TRUE(IsLower(char(c.lower)));
    }
    // Multiplication and division signs, sharp s and the digits keep their case.
    for (int c : {0xD7, 0xF7, 0xDF, int('5'), int('@'), int('['), 0x80})
    {
        EXPECT_EQ(ToUpper(char(c)), char(c)) << int(c);
        EXPECT_EQ(ToLower(char(c)), char(c)) << int(c);
    }
    EXPECT_TRUE(IsLower(char(0xDF)));
    EXPECT_FALSE(IsAlnum(char(0xD7)));
    EXPECT_TRUE(IsAlnum(char(0xE9)));
    EXPECT_FALSE(IsDigit(char(0xB2))); // superscript two is not a digit
    EXPECT_EQ(AsciiToLower(char(0xC9)), char(0xC9));
}

TEST(Plt_CodePage, ComparesAsUnsignedBytes)
{
    EXPECT_LT(Compare("a", "\xE9"), 0);
    EXPECT_LT(Compare("ab", "abc"), 0);
    EXPECT_EQ(Compare("abc", "abc"), 0);
    EXPECT_EQ(CompareNoCase("\xC9t\xC9", "\xE9T\xE9"), 0);
    EXPECT_LT(CompareNoCase("_", "A"), 0); // lower-cased before comparing
    EXPECT_EQ(CompareN("abcX", "abcY", 3), 0);
    EXPECT_NE(CompareNoCaseN("abc", "ABD", 3), 0);
}

TEST(Plt_CodePage, ConvertsToAndFromUTF8)
{
    const std::string text = "Caf\xE9 \x80 \x85 \x9F \x81";
    const std::string utf8 = ToUTF8(text.data(), text.size());
    EXPECT_EQ(utf8, "Caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\xA6 \xC5\xB8 \xC2\x81");
    EXPECT_EQ(FromUTF8(utf8.data(), utf8.size()), text);
}

TEST(Plt_CodePage, UnmappableAndMalformedUTF8BecomeQuestionMarks)
{
    struct Case
    {
        std::string in, out;
    };
    for (const Case& c : {
             Case{"\xE2\x82", "?"},           // truncated sequence
             Case{"\xC0\xAF", "??"},          // overlong slash
             Case{"\xED\xA0\x80", "???"},     // surrogate
             Case{"\xF0\x9F\x8E\xB9!", "?!"}, // outside the code page
             Case{"\xC4\x80", "?"},           // A macron
             Case{"a\xFF"
                  "b",
                  "a?b"}, // invalid lead byte
         })
        EXPECT_EQ(FromUTF8(c.in.data(), c.in.size()), c.out) << c.in;
}
