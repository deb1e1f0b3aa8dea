/*
 * Helpers that tidy a script's words, look them up in tables, scale numbers and write trace lines.
 * JS_LookupKeyword lowers the word itself but leaves blanks and hyphens in, so a table of joined
 * words needs JS_NormaliseKeyword first.
 */
#include "Mixcore/JS_ScriptEngine/Classes/JS_Keywords.h"

#include "Mixcore/ScriptEngine/IF_ScriptEngine.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <limits>

Cmn_String JS_NormaliseKeyword(const Cmn_String& inWord, bool inDropHyphens)
{
    Cmn_String word;
    for (const char* each = inWord.c_str(); *each != 0; ++each)
    {
        if (*each == ' ' || (inDropHyphens && *each == '-'))
            continue;
        word += *each;
    }
    word.ToLower();
    return word;
}

void JS_Trace(const char* inFormat, ...)
{
    if (gIF_ScriptEngine == nullptr)
        return;
    // Longer text is cut to 1023 characters and the ending zero.
    char text[1024];
    va_list arguments;
    va_start(arguments, inFormat);
    std::vsnprintf(text, sizeof text, inFormat, arguments);
    va_end(arguments);
    // Passed as an argument, so that a '%' in the finished text isn't read as a format again.
    gIF_ScriptEngine->Trace("%s", text);
}

int32_t JS_WholeToTenths(int32_t inValue)
{
    // Multiplied in 64 bits, so the product can't overflow before the clamp: 300000000 becomes
    // 2147483647.
    const int64_t tenths = int64_t{inValue} * 10;
    return static_cast<int32_t>(std::clamp<int64_t>(tenths, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

int32_t JS_LookupKeyword(const JS_KeywordTable& inTable, const Cmn_String& inWord,
                         int32_t inFallback, const char* inConversion)
{
    Cmn_String word(inWord);
    word.ToLower();
    const auto found = inTable.find(word.c_str());
    if (found != inTable.end())
        return found->second;
    JS_Trace("%s: The parameter \"%s\" isn't valid.\n", inConversion, inWord.c_str());
    return inFallback;
}

Cmn_String JS_KeywordName(const JS_KeywordTable& inTable, int32_t inValue)
{
    for (const auto& [name, value] : inTable)
        if (value == inValue)
            return Cmn_String(name.c_str());
    return Cmn_String();
}
