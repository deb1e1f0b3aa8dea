// Text of the system is 8-bit, in code page 1252 (Western European), whatever the locale of the
// machine. These are the character classes, case mappings and comparisons of that code page, and
// the conversions to and from UTF-8 where text leaves the system (file names, fonts, clipboard).
#pragma once

#include "Corekit/Corekit_API.h"

#include <cstddef>
#include <iosfwd> // std::string: the many users of the comparisons need no more of it

namespace Cmn_CodePage
{
// Character classes and case of code page 1252 (letters include the accented ones).
COREKIT_API bool IsAlpha(char inChar);
COREKIT_API bool IsLower(char inChar);
COREKIT_API bool IsUpper(char inChar);
COREKIT_API bool IsDigit(char inChar); // '0' to '9' only
COREKIT_API bool IsAlnum(char inChar);
COREKIT_API char ToLower(char inChar);
COREKIT_API char ToUpper(char inChar);

// ASCII-only lower case, the C runtime's tolower in its default locale.
inline char AsciiToLower(char inChar)
{
    return inChar >= 'A' && inChar <= 'Z' ? static_cast<char>(inChar + ('a' - 'A')) : inChar;
}

// Byte order (as unsigned bytes) up to the first NUL: negative, zero or positive.
COREKIT_API int Compare(const char* inLeft, const char* inRight);
// The same after both sides are lower-cased.
COREKIT_API int CompareNoCase(const char* inLeft, const char* inRight);
// At most inCount bytes, stopping at a NUL.
COREKIT_API int CompareN(const char* inLeft, const char* inRight, size_t inCount);
COREKIT_API int CompareNoCaseN(const char* inLeft, const char* inRight, size_t inCount);

// Lower-cases (upper-cases) the text in place up to its first NUL.
COREKIT_API void LowerInPlace(char* inOutText);
COREKIT_API void UpperInPlace(char* inOutText);

// The Unicode code point of a code-page byte (the five unassigned bytes map to the C1 controls
// of the same value, as the system's converter does).
COREKIT_API char32_t ToUnicode(char inChar);
// The code-page byte of a code point, or '?' when the code page has none.
COREKIT_API char FromUnicode(char32_t inCodePoint);

// Conversions of whole texts. Malformed UTF-8 becomes U+FFFD, which converts to '?'.
COREKIT_API std::string ToUTF8(const char* inText, size_t inLength);
COREKIT_API std::string FromUTF8(const char* inText, size_t inLength);
} // namespace Cmn_CodePage
