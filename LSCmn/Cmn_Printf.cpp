#include "LSCmn/Cmn_Printf.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
// Skips the flags, width and precision of a conversion.
const char* SkipFlagsAndWidth(const char* inText)
{
    while (*inText && (std::strchr("-+ #0", *inText) || (*inText >= '0' && *inText <= '9') ||
                       *inText == '.' || *inText == '*'))
    {
        ++inText;
    }
    return inText;
}

bool HasWindowsModifier(const char* inFormat)
{
    for (const char* p = std::strchr(inFormat, '%'); p; p = std::strchr(p, '%'))
    {
        if (p[1] == '%')
        {
            p += 2;
            continue;
        }
        p = SkipFlagsAndWidth(p + 1);
        if (*p == 'I')
            return true;
    }
    return false;
}

// Rewrites the Windows length modifiers into the C library's: I64 -> ll, I32 -> (none),
// I -> z.
void TranslateFormat(const char* inFormat, std::string& outFormat)
{
    outFormat.clear();
    for (const char* p = inFormat; *p;)
    {
        if (*p != '%')
        {
            outFormat += *p++;
            continue;
        }
        outFormat += *p++;
        if (*p == '%')
        {
            outFormat += *p++;
            continue;
        }
        const char* const conversion = SkipFlagsAndWidth(p);
        outFormat.append(p, conversion);
        p = conversion;
        if (*p != 'I')
            continue;
        if (p[1] == '6' && p[2] == '4')
        {
            outFormat += "ll";
            p += 3;
        }
        else if (p[1] == '3' && p[2] == '2')
            p += 3;
        else
        {
            outFormat += 'z';
            ++p;
        }
    }
}
} // namespace

int32_t Cmn_Printf::VSNPrintf(char* outBuffer, size_t inSize, const char* inFormat, va_list inArgs)
{
    std::string translated;
    if (HasWindowsModifier(inFormat))
    {
        TranslateFormat(inFormat, translated);
        inFormat = translated.c_str();
    }
    va_list args;
    va_copy(args, inArgs);
    const int needed = std::vsnprintf(outBuffer, inSize, inFormat, args);
    va_end(args);
    if (needed < 0)
        return -1;
    if (static_cast<size_t>(needed) < inSize)
        return needed;

    // The text does not fit with its terminator: the buffer gets its first inSize characters,
    // unterminated, as the Windows runtime leaves it.
    std::string whole(static_cast<size_t>(needed) + 1, '\0');
    va_copy(args, inArgs);
    std::vsnprintf(whole.data(), whole.size(), inFormat, args);
    va_end(args);
    std::memcpy(outBuffer, whole.data(), inSize);
    return static_cast<size_t>(needed) == inSize ? needed : -1;
}

int32_t Cmn_Printf::SNPrintf(char* outBuffer, size_t inSize, const char* inFormat, ...)
{
    va_list args;
    va_start(args, inFormat);
    const int32_t result = VSNPrintf(outBuffer, inSize, inFormat, args);
    va_end(args);
    return result;
}

char* Cmn_Printf::GCvt(double inValue, int inDigits, char* outBuffer)
{
    inDigits = std::clamp(inDigits, 1, 17);
    // The decimal exponent of the value once rounded to inDigits digits: 999999999999.5 rounds to
    // 1.00000000000e+012 and so takes the exponent form, as its 13 whole digits would not fit.
    char digits[cGCvtBufferSize];
    std::snprintf(digits, sizeof(digits), "%.*e", inDigits - 1, inValue);
    const char* exponentText = std::strchr(digits, 'e');
    if (!exponentText) // infinity or NaN
    {
        std::snprintf(outBuffer, cGCvtBufferSize, "%s", digits);
        return outBuffer;
    }
    const int magnitude = inValue == 0 ? -1 : std::atoi(exponentText + 1);

    // '#' keeps the decimal point when no fraction digit is asked for ("123456789012.").
    if (magnitude < -1 || magnitude > inDigits - 1)
    {
        std::snprintf(outBuffer, cGCvtBufferSize, "%#.*e", inDigits - 1, inValue);
        // The Windows exponent has at least three digits.
        char* exponent = std::strchr(outBuffer, 'e') + 2;
        const size_t exponentDigits = std::strlen(exponent);
        if (exponentDigits < 3)
        {
            std::memmove(exponent + 3 - exponentDigits, exponent, exponentDigits + 1);
            std::memset(exponent, '0', 3 - exponentDigits);
        }
    }
    else
        std::snprintf(outBuffer, cGCvtBufferSize, "%#.*f", inDigits - 1 - magnitude, inValue);

    // Trailing zeros of the fraction go; the decimal point stays.
    char* point = std::strchr(outBuffer, '.');
    if (point)
    {
        char* end = point + 1;
        while (*end && *end != 'e')
            ++end;
        char* lastKept = end - 1;
        while (*lastKept == '0')
            --lastKept;
        std::memmove(lastKept + 1, end, std::strlen(end) + 1);
    }
    return outBuffer;
}
