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
    char text[1024];
    va_list arguments;
    va_start(arguments, inFormat);
    std::vsnprintf(text, sizeof text, inFormat, arguments);
    va_end(arguments);
    gIF_ScriptEngine->Trace("%s", text);
}

int32_t JS_WholeToTenths(int32_t inValue)
{
    const int64_t tenths = int64_t{inValue} * 10;
    return static_cast<int32_t>(std::clamp<int64_t>(tenths, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}
