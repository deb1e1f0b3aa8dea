#include "LSCmn/Cmn_String.h"

#include "LSCmn/Cmn_Handle.h"
#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace
{
// The text with its length, so that a NUL inside shows.
std::string Text(const Cmn_String& inString)
{
    return std::string(inString.c_str(), static_cast<size_t>(inString.GetLength()));
}

Cmn_String Edited(const char* inText, const std::function<void(Cmn_String&)>& inEdit)
{
    Cmn_String text(inText);
    inEdit(text);
    return text;
}

std::string TestFile(const char* inName)
{
    return Kt::HomeFolder() + "/" + inName;
}

std::string FileBytes(const std::string& inPath)
{
    Cmn_String text;
    EXPECT_TRUE(text.ReadFile(inPath.c_str(), 1 << 20));
    return Text(text);
}
} // namespace

TEST(Cmn_String, EmptyAndNullTextsLeaveNoBlock)
{
    Cmn_String text("abc");
    text = "";
    EXPECT_EQ(0, text.GetLength());
    EXPECT_EQ(0, text.GetMaxLength());
    EXPECT_STREQ("", text.c_str());

    text = "abc";
    const KtLog::Mark mark;
    text = static_cast<const char*>(nullptr); // reported, then taken as the empty text
    EXPECT_EQ(0, text.GetMaxLength());
    EXPECT_STREQ("", static_cast<const char*>(text));
    const Cmn_String left("left");
    EXPECT_EQ(left.c_str(), (left + static_cast<const char*>(nullptr)).c_str());
    // The source file is named as the compiler was given it.
    const std::string reports = mark.Since();
    EXPECT_NE(std::string::npos, reports.find("'inString != 0' failed in "));
    EXPECT_NE(std::string::npos, reports.find("'inRHS != 0' failed in "));
    EXPECT_NE(std::string::npos, reports.find("LSCmn/Cmn_String.cpp("));
    EXPECT_TRUE(kEmptyString.IsEmpty());
    EXPECT_EQ(0, kEmptyString.GetRefCount());
}

TEST(Cmn_String, CopiesShareUntilOneChanges)
{
    Cmn_String first("abc");
    Cmn_String copy(first);
    EXPECT_EQ(2, first.GetRefCount());
    EXPECT_EQ(first.c_str(), copy.c_str());

    copy += "d";
    EXPECT_EQ("abcd", Text(copy));
    EXPECT_EQ("abc", Text(first));
    EXPECT_EQ(1, first.GetRefCount());
    EXPECT_EQ(1, copy.GetRefCount());

    Cmn_String empty;
    empty += first; // appending to an empty string shares
    EXPECT_EQ(first.c_str(), empty.c_str());
}

TEST(Cmn_String, ReserveSizesBlocksToWhatIsAsked)
{
    struct Case
    {
        int32_t mRequest;
        int32_t mCapacity;
    };
    for (const Case& c : {Case{0, 0}, Case{1, 3}, Case{3, 3}, Case{4, 11}, Case{10, 11}})
    {
        Cmn_String text;
        text.Reserve(c.mRequest);
        EXPECT_EQ(c.mCapacity, text.GetMaxLength()) << c.mRequest;
    }
    EXPECT_EQ(11, Cmn_String("", 5).GetMaxLength());
    EXPECT_EQ(3, Cmn_String("abc").GetMaxLength());

    // A private block that is large enough is kept.
    Cmn_String text("abc");
    text.Reserve(20);
    const char* block = text.c_str();
    text += "defgh";
    EXPECT_EQ(block, text.c_str());
}

TEST(Cmn_String, ValuesBecomeTexts)
{
    Cmn_String nul('\0');
    EXPECT_EQ(1, nul.GetLength());
    EXPECT_TRUE(nul.IsEmpty());

    struct Case
    {
        Cmn_String mText;
        const char* mExpected;
    };
    const Case cases[] = {
        {Cmn_String(true), "1"},
        {Cmn_String(int16_t{-5}), "-5"},
        {Cmn_String(uint16_t{65535}), "65535"},
        {Cmn_String(INT32_MIN), "-2147483648"},
        {Cmn_String(UINT32_MAX), "4294967295"},
        {Cmn_String(INT64_MIN), "-9223372036854775808"},
        {Cmn_String(UINT64_MAX), "18446744073709551615"},
        {Cmn_String(0.5f), "0.5"},
        {Cmn_String(5.0), "5."},
        {Cmn_String(1e15), "1.e+015"},
        {Cmn_String("x") += int32_t{7}, "x7"},
        {Cmn_String("x") + "y", "xy"},
        {Cmn_String("x") + Cmn_String("z"), "xz"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.mExpected, Text(c.mText));

    Cmn_String number;
    number = int64_t{-12};
    EXPECT_EQ("-12", Text(number));
    number = 'q';
    EXPECT_EQ("q", Text(number));
}

TEST(Cmn_String, ComparisonsUseCodePageBytes)
{
    const Cmn_String text("Caf\xE9");
    EXPECT_TRUE(text == "Caf\xE9");
    EXPECT_TRUE(text != "caf\xC9");
    EXPECT_EQ(0, text.Compare("cAF\xC9", false));
    EXPECT_LT(0, text.Compare("Cafe", true)); // 0xE9 sorts after every ASCII letter
    EXPECT_TRUE(Cmn_String("a") < Cmn_String("\xE9"));
    EXPECT_TRUE(text.Equal(Cmn_String("CAF\xC9"), false));
    EXPECT_FALSE(text.Equal(Cmn_String("CAF\xC9"), true));
    EXPECT_TRUE(Cmn_String().Equal("", true));
    EXPECT_FALSE(Cmn_String().Equal("a", false));

    struct Case
    {
        bool mResult;
        bool mExpected;
        const char* mName;
    };
    const Cmn_String name("Output.KRO");
    const Case cases[] = {
        {name.BeginsWith("out", false), true, "begins, no case"},
        {name.BeginsWith("out", true), false, "begins, case"},
        {name.BeginsWith("", true), true, "empty prefix"},
        {name.EndsWith(".kro", false), true, "ends, no case"},
        {name.EndsWith("Output.KRO!", false), false, "longer suffix"},
        {Cmn_String("ab").BeginsWith(nullptr, true), true, "null prefix acts as empty"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.mExpected, c.mResult) << c.mName;

    EXPECT_EQ(3, name.GetEqualLength("OUTx", false));
    EXPECT_EQ(1, name.GetEqualLength("OUTx", true));
    EXPECT_EQ(2, Cmn_String("abc").GetEqualLength("ab", true));
    EXPECT_EQ(0, Cmn_String().GetEqualLength("ab", true));
}

TEST(Cmn_String, SearchStartsAndClipping)
{
    const Cmn_String ten("0123456789");
    const Cmn_String path("C:\\a\\b\\c");
    struct Case
    {
        int32_t mResult;
        int32_t mExpected;
        const char* mName;
    };
    const Case cases[] = {
        {ten.Find("", 5), 5, "empty sub found at the start"},
        {ten.Find("", 11), -1, "empty sub beyond the end"},
        {ten.Find('0', -1), -1, "character with a negative start"},
        {ten.Find("0", -1), 0, "text with a negative start searches from 0"},
        {ten.Find("89", 8), 8, "sub at the last position"},
        {ten.Find("9", 10), -1, "start at the end"},
        {ten.Find('9', 10), -1, "character start at the end"},
        {Cmn_String("xya").Findi('A'), 2, "last position examined"},
        {Cmn_String("xYa").Findi("ya"), 1, "case-insensitive text"},
        {path.RevFind('\\'), 6, "last backslash"},
        {path.RevFind('\\', 5), 4, "backslash before position 6"},
        {path.RevFind('\\', 100), 6, "start beyond the end"},
        {path.RevFind("\\b"), 4, "text from the end"},
        {path.RevFindi("\\B", -7), 4, "any negative start means the end"},
        {path.RevFind(""), 8, "empty sub at the end"},
        {Cmn_String().RevFind('a'), -1, "empty string"},
        {ten.FindInSet("57"), 5, "in set"},
        {ten.FindInSet("57", 6), 7, "in set from start"},
        {ten.FindInSet("", 0), -1, "empty set"},
        {ten.FindInSet("5", -1), -1, "negative start"},
        {ten.FindNotInSet("012"), 3, "not in set"},
        {ten.RevFindInSet("", 7), 7, "empty set returns start"},
        {ten.RevFindInSet(nullptr, 7), 7, "null set returns start"},
        {ten.RevFindInSet("13", 20), 3, "start beyond the end"},
        {ten.RevFindNotInSet("89"), 7, "not in set from the end"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.mExpected, c.mResult) << c.mName;
}

TEST(Cmn_String, EditingClipsPositionsAndCounts)
{
    struct Case
    {
        Cmn_String mResult;
        const char* mExpected;
        const char* mName;
    };
    const Case cases[] = {
        {Edited("abcdef", [](Cmn_String& s) { s.Trim(-1, 3); }), "cdef", "trim negative start"},
        {Edited("abcdef", [](Cmn_String& s) { s.Trim(2, 100); }), "ab", "trim to the end"},
        {Edited("abcdef", [](Cmn_String& s) { s.Trim(6, 1); }), "abcdef", "trim at the length"},
        {Edited("abcdef", [](Cmn_String& s) { s.Trim(1, 0); }), "abcdef", "trim nothing"},
        {Edited("abcdef", [](Cmn_String& s) { s.TrimBegin(2); }), "cdef", "trim begin"},
        {Edited("abcdef", [](Cmn_String& s) { s.TrimEnd(9); }), "", "trim end, all"},
        {Edited("abcdef", [](Cmn_String& s) { s.Set('x', -2, 4); }), "xxcdef", "set negative"},
        {Edited("abcdef", [](Cmn_String& s) { s.Set('x', 4, 9); }), "abcdxx", "set clipped"},
        {Edited("abc", [](Cmn_String& s) { s.Insert(9, "XY"); }), "abcXY", "insert clipped"},
        {Edited("abc", [](Cmn_String& s) { s.Insert(-3, '-', 2); }), "--abc", "insert chars"},
        {Edited("abc", [](Cmn_String& s) { s.ReplaceAt(1, "XYZW"); }), "aXY", "replace at"},
        {Edited("abc", [](Cmn_String& s) { s.ReplaceAt(3, "X"); }), "abc", "replace at end"},
        {Edited("abc", [](Cmn_String& s) { s.ReplaceEnd(1, "XYZ"); }), "aXYZ", "replace end"},
        {Edited("abc", [](Cmn_String& s) { s.ReplaceEnd(-4, ""); }), "", "replace end empty"},
        {Edited("abc", [](Cmn_String& s) { s.Quote(); }), "\"abc\"", "quote"},
        {Edited("\"\"", [](Cmn_String& s) { s.Quote(); }), "\"\"\"\"", "quote quoted"},
        {Edited("'a'", [](Cmn_String& s) { s.Unquote('\''); }), "a", "unquote"},
        {Edited("'", [](Cmn_String& s) { s.Unquote('\''); }), "'", "one quote"},
        {Edited("1.5", [](Cmn_String& s) { s.Pad(6); }), "   1.5", "pad"},
        {Edited("-1", [](Cmn_String& s) { s.PadProportional(4); }), "     -1", "proportional"},
        {Edited("12", [](Cmn_String& s) { s.PadProportional(2); }), "12", "proportional full"},
        {Edited("ab\xE9", [](Cmn_String& s) { s.ToUpper(); }), "AB\xC9", "upper"},
        {Edited("abc", [](Cmn_String& s) { s.Reverse(); }), "cba", "reverse"},
        {Edited("ab", [](Cmn_String& s) { s.SetLength(4, 'x'); }), "abxx", "set length"},
        {Cmn_String("abcdef").SubString(-2, 4), "ab", "sub negative start"},
        {Cmn_String("abcdef").SubString(4, 9), "ef", "sub clipped"},
        {Cmn_String("abcdef").SubString(6, 1), "", "sub at the end"},
        {Cmn_String("abcdef").Begin(9), "abcdef", "begin clipped"},
        {Cmn_String("abcdef").End(2), "ef", "end"},
        {Cmn_String("abcdef").End(-1), "", "end negative"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.mExpected, Text(c.mResult)) << c.mName;

    Cmn_String text("xyz");
    EXPECT_EQ('x', text.PopFirst());
    EXPECT_EQ('z', text.PopLast());
    EXPECT_EQ("y", Text(text));
    EXPECT_EQ(0, Cmn_String().PopLast());
}

TEST(Cmn_String, EditsOfAStringWithItself)
{
    Cmn_String text("abc");
    text += text;
    EXPECT_EQ("abcabc", Text(text));
    text.Insert(1, text);
    EXPECT_EQ("aabcabcbcabc", Text(text));
    text = text.c_str() + 9;
    EXPECT_EQ("abc", Text(text));
    text.Append(text.c_str(), 2);
    EXPECT_EQ("abcab", Text(text));
    text.ReplaceEnd(3, text.c_str());
    EXPECT_EQ("abcabcab", Text(text));
}

TEST(Cmn_String, WritableAccess)
{
    Cmn_String text("ab");
    text.At(1) = 'X';
    EXPECT_EQ("aX", Text(text));

    std::strcpy(text.AsArray(20), "filled by a callee");
    EXPECT_EQ(2, text.GetLength());
    EXPECT_EQ(18, text.UpdateLength());
    EXPECT_EQ("filled by a callee", Text(text));

    // A NUL put in by the caller stays inside the length; comparisons stop there.
    text.Set("abc", 2);
    text.SetLength(4, '\0');
    EXPECT_EQ(std::string("ab\0\0", 4), Text(text));
    EXPECT_TRUE(text == "ab");
}

TEST(Cmn_String, ShrinkAbbreviatesLabels)
{
    struct Case
    {
        const char* mText;
        int32_t mMax;
        const char* mExpected;
    };
    const Case cases[] = {
        {"Input 12", 6, "Inpt12"},   // space, then a lower-case vowel
        {"Input 12", 8, "Input 12"}, // already short enough
        {"Aux Sends", 6, "AxSnds"},  // vowels go from the end
        {"Volume-1.5", 5, "V-1.5"},  // a sign and a point before digits stay
        {"Bass--", 4, "Bas-"},       // doubled characters shrink to one
        {"ST-X-", 4, "ST-X"},        // a trailing sign goes
        {"ALL CAPS", 4, "ALCA"},     // capitals stay until the non-digit pass
        {"PAN(L)", 4, "PANL"},       // separators
        {"12345678", 3, "123"},      // digits only: the final cut
        {"abc", -1, ""},             // a negative maximum empties the text
    };
    for (const Case& c : cases)
    {
        Cmn_String text(c.mText);
        EXPECT_EQ(c.mExpected, Text(text.Shrink(c.mMax))) << c.mText;
    }
    Cmn_String text("Input 12");
    EXPECT_EQ("Input12", Text(text.Shrink()));
}

TEST(Cmn_String, NumbersAreReadAsTheRuntimeReadsThem)
{
    EXPECT_EQ(-12, Cmn_String::AsInt32(" \t-12abc"));
    EXPECT_EQ(0, Cmn_String::AsInt32("abc"));
    EXPECT_EQ(INT32_MAX, Cmn_String::AsInt32("99999999999"));
    EXPECT_FALSE(Cmn_String::AsBool("0.9"));
    EXPECT_TRUE(Cmn_String::AsBool("-2"));
    EXPECT_EQ(4464, Cmn_String::AsInt16("70000"));
    EXPECT_EQ(65535, Cmn_String::AsUInt16("-1"));
    EXPECT_EQ(4294967295u, Cmn_String::AsUInt32("-1"));
    EXPECT_EQ(INT64_MIN, Cmn_String::AsInt64("-9223372036854775808"));
    EXPECT_EQ(UINT64_MAX, Cmn_String::AsUInt64("18446744073709551615"));
    EXPECT_FLOAT_EQ(1500.f, Cmn_String::AsFloat32("1.5e3"));
    EXPECT_DOUBLE_EQ(-2.25, Cmn_String::AsFloat64("  -2.25x"));
    EXPECT_EQ(0, Cmn_String().AsInt32());
    EXPECT_EQ(42u, Cmn_String("42").AsUInt64());
}

TEST(Cmn_String, PushAndPopFormAStack)
{
    Cmn_String stack;
    stack.Push(int32_t{5});
    stack.Push(true);
    EXPECT_EQ("\r5\r1", Text(stack));

    bool flag = false;
    int32_t number = 0;
    EXPECT_TRUE(stack.Pop(flag));
    EXPECT_TRUE(flag);
    EXPECT_TRUE(stack.Pop(number));
    EXPECT_EQ(5, number);
    EXPECT_TRUE(stack.IsEmpty());
    EXPECT_FALSE(stack.Pop(number));

    Cmn_String words("no separator");
    Cmn_String word("unchanged");
    EXPECT_FALSE(words.Pop(word));
    EXPECT_EQ("unchanged", Text(word));
    EXPECT_EQ("no separator", Text(words));

    words.Push("", ';').Push(Cmn_String("b"), ';');
    EXPECT_TRUE(words.Pop(word, ';'));
    EXPECT_EQ("b", Text(word));
    EXPECT_TRUE(words.Pop(word, ';'));
    EXPECT_EQ("", Text(word));
    EXPECT_EQ("no separator", Text(words));

    double value = 0;
    stack.Push(2.5).Push(int64_t{-3});
    int64_t big = 0;
    EXPECT_TRUE(stack.Pop(big) && stack.Pop(value));
    EXPECT_EQ(-3, big);
    EXPECT_EQ(2.5, value);
}

TEST(Cmn_String, PrintfGrowsByDoubling)
{
    const std::string fiveThousand(5000, 'x');
    Cmn_String text;
    text.Printf("%s", fiveThousand.c_str());
    EXPECT_EQ(5000, text.GetLength());
    EXPECT_EQ(8195, text.GetMaxLength());
    EXPECT_EQ(fiveThousand, Text(text));

    // Formatting in place when the private block has room.
    Cmn_String small;
    small.Reserve(40);
    const char* block = small.c_str();
    small.Printf("%d-%s", 12, "ab");
    EXPECT_EQ(block, small.c_str());
    EXPECT_EQ("12-ab", Text(small));
    small.AppendPrintf("+%05.1f", 2.5);
    EXPECT_EQ("12-ab+002.5", Text(small));
    EXPECT_EQ(block, small.c_str());

    // A shared block is never written in place.
    Cmn_String copy(small);
    copy.AppendPrintf("%s", "!");
    EXPECT_EQ("12-ab+002.5", Text(small));
    EXPECT_EQ("12-ab+002.5!", Text(copy));

    Cmn_String appended("head");
    appended.AppendPrintf("%s", fiveThousand.c_str());
    EXPECT_EQ(5004, appended.GetLength());
    EXPECT_EQ("head" + fiveThousand, Text(appended));

    char buffer[4];
    EXPECT_EQ(3, Cmn_String::SafePrintf(buffer, sizeof(buffer), "%d", 123));
    EXPECT_STREQ("123", buffer);
    EXPECT_GT(0, Cmn_String::SafePrintf(buffer, sizeof(buffer), "%d", 12345));
}

TEST(Cmn_String, UTF8Conversions)
{
    Cmn_String text;
    EXPECT_EQ(5, text.FromUTF8("Caf\xC3\xA9", 5));
    EXPECT_EQ("Caf\xE9", Text(text));
    EXPECT_EQ("Caf\xC3\xA9", Text(text.ToUTF8()));
    EXPECT_EQ(1, text.FromUTF8("", 0));
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_TRUE(Cmn_String().ToUTF8().IsEmpty());
}

TEST(Cmn_String, ReadFileKeepsTheBytesUpToTheFirstNul)
{
    const std::string path = TestFile("read.bin");
    std::string bytes(150, 'a');
    bytes[100] = 0;
    {
        Cmn_Handle file;
        ASSERT_TRUE(file.Create(path.c_str(), Plt_File::cGenericWrite, 0, Plt_File::cCreateAlways,
                                Plt_File::cAttributeNormal));
        ASSERT_TRUE(file.Write(bytes.data(), static_cast<uint32_t>(bytes.size())));
    }
    Cmn_String text("old");
    EXPECT_TRUE(text.ReadFile(path.c_str(), 102400));
    EXPECT_EQ(100, text.GetLength());

    EXPECT_FALSE(text.ReadFile(path.c_str(), 149));
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_FALSE(text.ReadFile(TestFile("missing").c_str(), 102400));

    ASSERT_TRUE(Cmn_String().WriteFile(path.c_str()));
    text = "old";
    EXPECT_TRUE(text.ReadFile(path.c_str(), 102400));
    EXPECT_TRUE(text.IsEmpty());
}

TEST(Cmn_String, WriteFileTruncatesALongerFile)
{
    const std::string path = TestFile("write.txt");
    ASSERT_TRUE(Cmn_String("a much longer first text").WriteFile(path.c_str()));
    ASSERT_TRUE(Cmn_String("short").WriteFile(path.c_str()));
    EXPECT_EQ("short", FileBytes(path));
}

TEST(Cmn_String, SharedBlocksAcrossThreads)
{
    const Cmn_String shared("shared text");
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back(
            [&shared, t]
            {
                for (int i = 0; i < 2000; ++i)
                {
                    Cmn_String copy(shared);
                    Cmn_String other = copy;
                    other += static_cast<char>('a' + t);
                    EXPECT_EQ(12, other.GetLength());
                }
            });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(1, shared.GetRefCount());
    EXPECT_EQ("shared text", Text(shared));
}

// A string made in a pool's room acts as a heap string in every way: it shares, counts, changes
// (in place while private, to the heap when it needs more room) and outlives the pool and the
// other strings of its run, here and on another thread; a long text goes to the heap.
TEST(Cmn_String, PooledStringsLiveAsHeapStrings)
{
    std::vector<Cmn_String> made;
    Cmn_String shared, grown, edited, elsewhere;
    {
        Cmn_StringPool pool;
        // Enough to fill several runs of the pool.
        for (int32_t i = 0; i < 2000; ++i)
        {
            const std::string text = "Input " + std::to_string(i);
            made.emplace_back();
            made.back().Set(text.c_str(), int32_t(text.size()), pool);
        }
        EXPECT_EQ("Input 7", Text(made[7]));
        EXPECT_EQ(1, made[7].GetRefCount());
        EXPECT_EQ(Cmn_String("Input 7").GetMaxLength(), made[7].GetMaxLength());

        shared = made[10];
        EXPECT_EQ(2, made[10].GetRefCount());
        EXPECT_EQ(shared.c_str(), made[10].c_str());

        grown.Set("abc\0def", 7, pool); // stops at the NUL, as Set does
        EXPECT_EQ("abc", Text(grown));
        grown += std::string(100, 'g').c_str();
        EXPECT_EQ("abc" + std::string(100, 'g'), Text(grown));
        EXPECT_EQ(1, grown.GetRefCount());

        edited.Set("Pan", 3, pool);
        const char* before = edited.c_str();
        edited.At(0) = 'F';
        EXPECT_EQ(before, edited.c_str()); // private: changed in place
        EXPECT_EQ("Fan", Text(edited));

        const std::string longText(1000, 'l');
        Cmn_String longString;
        longString.Set(longText.c_str(), int32_t(longText.size()), pool);
        EXPECT_EQ(longText, Text(longString));

        // A text that lies in the string's own block.
        made[20].Set(made[20].c_str() + 2, 3, pool);
        EXPECT_EQ("put", Text(made[20]));
        Cmn_String empty("x");
        empty.Set("", 0, pool);
        EXPECT_TRUE(empty.IsEmpty());

        elsewhere = made[1500];
    }
    // The pool has gone; every string made there still holds its text, and the last one of a
    // run to go may go on another thread.
    made.erase(made.begin() + 100, made.end());
    EXPECT_EQ("Input 10", Text(shared));
    EXPECT_EQ("Input 99", Text(made[99]));
    std::thread([&elsewhere] { elsewhere.Clear(); }).join();
    made.clear();
    EXPECT_EQ(1, shared.GetRefCount());
    EXPECT_EQ("Input 10", Text(shared));
}
