/*
 * Classifies, case-folds and compares text in a single-byte code page, and converts it to and from
 * UTF-8. The character tests, case changes and case-blind comparisons all read one constant table
 * indexed by byte value, so they do not depend on the process locale. Conversion goes through one
 * code point at a time: bytes become Unicode and then UTF-8, while the way back decodes a sequence
 * and looks for its byte. Nothing here keeps mutable state.
 */
#include "Platform/Plt_CodePage.h"

#include <array>
#include <cstdint>
#include <string>

namespace
{
using Byte = unsigned char;

// Code points of the bytes 0x80 to 0x9F; the rest of the code page is Latin-1.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

enum : uint8_t
{
    kUpper = 1,
    kLower = 2,
    kDigit = 4,
};

struct Tables
{
    std::array<uint8_t, 256> mClass{};
    std::array<Byte, 256> mLower{};
    std::array<Byte, 256> mUpper{};
};

// Overwrites the identity mapping in one direction for each byte, so the tables must hold the
// identity first.
constexpr void Pair(Tables& ioTables, Byte inUpper, Byte inLower)
{
    ioTables.mClass[inUpper] = kUpper;
    ioTables.mClass[inLower] = kLower;
    ioTables.mLower[inUpper] = inLower;
    ioTables.mUpper[inLower] = inUpper;
}

constexpr Tables MakeTables()
{
    Tables t;
    for (int c = 0; c < 256; ++c)
        t.mLower[c] = t.mUpper[c] = static_cast<Byte>(c);
    for (int c = 'A'; c <= 'Z'; ++c)
        Pair(t, static_cast<Byte>(c), static_cast<Byte>(c + 32));
    // The lower-case partner lies 32 higher, 0xC0 with 0xE0. Skipping 0xD7 also keeps 0xF7, the
    // division sign, out of the letters.
    for (int c = 0xC0; c <= 0xDE; ++c)
        if (c != 0xD7) // multiplication sign
            Pair(t, static_cast<Byte>(c), static_cast<Byte>(c + 32));
    Pair(t, 0x8A, 0x9A); // S caron
    Pair(t, 0x8C, 0x9C); // OE
    Pair(t, 0x8E, 0x9E); // Z caron
    Pair(t, 0x9F, 0xFF); // Y diaeresis
    // Lower-case letters without an upper case in the code page.
    for (Byte c : {Byte(0x83), Byte(0xAA), Byte(0xB5), Byte(0xBA), Byte(0xDF)})
        t.mClass[c] = kLower;
    for (int c = '0'; c <= '9'; ++c)
        t.mClass[c] = kDigit;
    return t;
}

// Built at compile time, so static initialisers elsewhere may use these functions in any order.
constexpr Tables kTables = MakeTables();

// Where char is signed, 0xE9 would be -23 and index before the table; every lookup goes through
// here.
inline Byte B(char inChar)
{
    return static_cast<Byte>(inChar);
}

// Three bytes are the longest form written, so the code must stay below 0x10000; ToUnicode yields
// at most 0x2122. For example, 0x20AC becomes E2 82 AC.
void AppendUTF8(std::string& ioText, char32_t inCode)
{
    if (inCode < 0x80)
        ioText += static_cast<char>(inCode);
    else if (inCode < 0x800)
    {
        ioText += static_cast<char>(0xC0 | (inCode >> 6));
        ioText += static_cast<char>(0x80 | (inCode & 0x3F));
    }
    else
    {
        ioText += static_cast<char>(0xE0 | (inCode >> 12));
        ioText += static_cast<char>(0x80 | ((inCode >> 6) & 0x3F));
        ioText += static_cast<char>(0x80 | (inCode & 0x3F));
    }
}

// Decodes one UTF-8 sequence at inText[ioPos]. A malformed sequence gives one U+FFFD for its
// lead byte and the continuation bytes that follow it; an overlong form or a surrogate gives one
// U+FFFD for its lead byte alone.
char32_t NextCodePoint(const char* inText, size_t inLength, size_t& ioPos)
{
    const Byte lead = B(inText[ioPos++]);
    if (lead < 0x80)
        return lead;
    const int extra = lead >= 0xF5   ? -1
                      : lead >= 0xF0 ? 3
                      : lead >= 0xE0 ? 2
                      : lead >= 0xC2 ? 1
                                     : -1;
    if (extra < 0)
        return 0xFFFD;
    // The mask keeps the lead's payload: 0x1F, 0x0F or 0x07 for one, two or three continuation
    // bytes.
    char32_t code = lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i)
    {
        if (ioPos + i >= inLength || (B(inText[ioPos + i]) & 0xC0) != 0x80)
        {
            // Skips only the continuation bytes that matched, so the offending byte is decoded
            // next: E2 82 41 gives U+FFFD, then 'A'.
            ioPos += i;
            return 0xFFFD;
        }
        code = (code << 6) | (B(inText[ioPos + i]) & 0x3F);
    }
    static constexpr char32_t kMinimum[4] = {0, 0x80, 0x800, 0x10000};
    // The position still stands just after the lead here, so each continuation byte later yields
    // its own U+FFFD: ED A0 80 gives three.
    if (code < kMinimum[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0xFFFD;
    ioPos += extra;
    return code;
}
} // namespace

namespace Plt_CodePage
{
bool IsAlpha(char inChar)
{
    return kTables.mClass[B(inChar)] & (kUpper | kLower);
}

bool IsLower(char inChar)
{
    return kTables.mClass[B(inChar)] & kLower;
}

bool IsUpper(char inChar)
{
    return kTables.mClass[B(inChar)] & kUpper;
}

bool IsDigit(char inChar)
{
    return kTables.mClass[B(inChar)] & kDigit;
}

bool IsAlnum(char inChar)
{
    // Letters and digits are the only classes, so any nonzero entry qualifies.
    return kTables.mClass[B(inChar)] != 0;
}

char ToLower(char inChar)
{
    return static_cast<char>(kTables.mLower[B(inChar)]);
}

// A lower-case letter without a partner, such as 0xDF, comes back unchanged although IsLower
// accepts it.
char ToUpper(char inChar)
{
    return static_cast<char>(kTables.mUpper[B(inChar)]);
}

int Compare(const char* inLeft, const char* inRight)
{
    return CompareN(inLeft, inRight, SIZE_MAX);
}

int CompareNoCase(const char* inLeft, const char* inRight)
{
    return CompareNoCaseN(inLeft, inRight, SIZE_MAX);
}

int CompareN(const char* inLeft, const char* inRight, size_t inCount)
{
    for (size_t i = 0; i < inCount; ++i)
    {
        const int l = B(inLeft[i]), r = B(inRight[i]);
        // Equal bytes that are zero end both strings, which is what stops the unbounded
        // comparisons that pass SIZE_MAX.
        if (l != r || l == 0)
            return l - r;
    }
    return 0;
}

int CompareNoCaseN(const char* inLeft, const char* inRight, size_t inCount)
{
    for (size_t i = 0; i < inCount; ++i)
    {
        // Folding to lower case affects the order too: '_' (0x5F) sorts before 'A' here, but after
        // it in CompareN.
        const int l = kTables.mLower[B(inLeft[i])], r = kTables.mLower[B(inRight[i])];
        if (l != r || l == 0)
            return l - r;
    }
    return 0;
}

void LowerInPlace(char* inOutText)
{
    for (; *inOutText; ++inOutText)
        *inOutText = ToLower(*inOutText);
}

void UpperInPlace(char* inOutText)
{
    for (; *inOutText; ++inOutText)
        *inOutText = ToUpper(*inOutText);
}

char32_t ToUnicode(char inChar)
{
    const Byte b = B(inChar);
    return b >= 0x80 && b < 0xA0 ? kHighControls[b - 0x80] : b;
}

char FromUnicode(char32_t inCodePoint)
{
    if (inCodePoint < 0x80 || (inCodePoint >= 0xA0 && inCodePoint <= 0xFF))
        return static_cast<char>(inCodePoint);
    // Undefined bytes map to themselves in the table, so U+0081 returns to 0x81, whereas U+0080
    // has no entry and becomes '?'.
    for (int i = 0; i < 32; ++i)
        if (kHighControls[i] == inCodePoint)
            return static_cast<char>(0x80 + i);
    return '?';
}

std::string ToUTF8(const char* inText, size_t inLength)
{
    std::string out;
    out.reserve(inLength);
    for (size_t i = 0; i < inLength; ++i)
        AppendUTF8(out, ToUnicode(inText[i]));
    return out;
}

std::string FromUTF8(const char* inText, size_t inLength)
{
    std::string out;
    // Enough for the whole result, since each decoding step consumes at least one byte and adds
    // exactly one.
    out.reserve(inLength);
    for (size_t pos = 0; pos < inLength;)
        out += FromUnicode(NextCodePoint(inText, inLength, pos));
    return out;
}
} // namespace Plt_CodePage
