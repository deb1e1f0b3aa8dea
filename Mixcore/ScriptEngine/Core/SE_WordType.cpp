/*
 * Sorts the words of a script line into kinds and decides which kind may stand in for which.
 * SE_GetWordType tries the kinds in a fixed order, from the first character's quotes through
 * numbers and identifiers to the operation lookup, and the first match wins. The identifier and
 * number tests keep no state and also serve the value conversions.
 */
#include "Mixcore/ScriptEngine/Core/SE_WordType.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/ScriptEngine/Core/SE_Operation.h"

#include <cctype>
#include <cstring>

namespace
{
bool IsWordLetter(char inChar)
{
    // The cast is needed because isalpha is undefined for a negative char, which a letter outside
    // ASCII can be.
    return std::isalpha(static_cast<unsigned char>(inChar)) != 0;
}

// Figures and points after the first character (several points are accepted).
bool IsNumberTail(const char* inText)
{
    for (const char* c = inText; *c; ++c)
        if (!SE_IsFigure(*c) && *c != '.')
            return false;
    return true;
}
} // namespace

bool SE_IsIdentifier(const char* inText)
{
    if (!inText || !(IsWordLetter(*inText) || *inText == '_'))
        return false;
    for (const char* c = inText + 1; *c; ++c)
        if (!IsWordLetter(*c) && !SE_IsFigure(*c) && *c != '_')
            return false;
    return true;
}

bool SE_StartsNumber(const char* inText)
{
    return SE_IsFigure(inText[0]) ||
           ((inText[0] == '+' || inText[0] == '-') && SE_IsFigure(inText[1]));
}

ESE_WordType SE_GetWordType(const char* inWord)
{
    if (!inWord || !*inWord)
        return eSE_WordType_Invalid;
    if (*inWord == '"')
        return inWord[std::strlen(inWord) - 1] == '"' ? eSE_WordType_String : eSE_WordType_Invalid;
    if (*inWord == '\'')
        return eSE_WordType_Number;
    // "-12.5" and "1.2.3" are numbers, but "12a" is not, as its tail holds a letter, and it goes
    // on to the later tests.
    if (SE_StartsNumber(inWord) && IsNumberTail(inWord + 1))
        return eSE_WordType_Number;
    // Must come before the operation test: an operation spelled like an identifier counts as a
    // variable unless a "$" precedes it, since "$" cannot start an identifier.
    if (SE_IsIdentifier(inWord))
        return eSE_WordType_Variable;
    if (SE_IsOperation(*inWord == '$' ? inWord + 1 : inWord))
        return eSE_WordType_Operation;
    return eSE_WordType_Invalid;
}

const char* SE_GetWordTypeName(ESE_WordType inType)
{
    switch (inType)
    {
    case eSE_WordType_Invalid:
        return "Invalid";
    case eSE_WordType_Variable:
        return "Variable";
    case eSE_WordType_String:
        return "String";
    case eSE_WordType_Number:
        return "Number";
    case eSE_WordType_Operation:
        return "Operation";
    }
    return "???";
}

bool SE_IsWordTypeCompatible(ESE_WordType inExpected, ESE_WordType inActual)
{
    switch (inExpected)
    {
    case eSE_WordType_Variable:
        return inActual == eSE_WordType_Variable;
    // A string or number slot takes any valid word, so the check is not symmetric: a variable may
    // stand for a number, but not a number for a variable.
    case eSE_WordType_String:
    case eSE_WordType_Number:
        return inActual != eSE_WordType_Invalid;
    case eSE_WordType_Operation:
        return inActual == eSE_WordType_Operation;
    case eSE_WordType_Invalid:
        Cmn_FAILURE("Script engine: Invalid word type!");
        return false;
    }
    return Cmn_VERIFY(false);
}
