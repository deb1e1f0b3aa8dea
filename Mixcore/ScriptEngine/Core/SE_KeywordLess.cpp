/*
 * Walks two zero-terminated keywords in step until their folded bytes differ or both end.
 */
#include "Mixcore/ScriptEngine/Core/SE_KeywordLess.h"

namespace
{
unsigned char FoldCase(char inChar)
{
    const auto byte = static_cast<unsigned char>(inChar);
    return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}
} // namespace

bool SE_KeywordLess::operator()(const char* inLeft, const char* inRight) const
{
    for (;; ++inLeft, ++inRight)
    {
        const unsigned char left = FoldCase(*inLeft);
        const unsigned char right = FoldCase(*inRight);
        // A prefix sorts first, its ending 0 being the smallest byte; equal keywords give false.
        if (left != right || !left)
            return left < right;
    }
}
