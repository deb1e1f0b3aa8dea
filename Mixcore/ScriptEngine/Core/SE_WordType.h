// The kinds of word on a script line, as the argument checks of the commands see them.
#pragma once

#include <cstdint>

enum ESE_WordType : int32_t
{
    eSE_WordType_Invalid = 0,
    eSE_WordType_Variable = 1,
    eSE_WordType_String = 2,
    eSE_WordType_Number = 3,
    eSE_WordType_Operation = 4,
};
// The command sets' argument checks speak of a line's tokens; a token's kind is its word type.
using ESE_TokenKind = ESE_WordType;

inline bool SE_IsFigure(char inChar)
{
    return inChar >= '0' && inChar <= '9';
}
inline bool SE_IsBlank(char inChar)
{
    return inChar == ' ' || inChar == '\t';
}

// A letter or "_", then letters, figures or "_"; false for none or an empty text.
bool SE_IsIdentifier(const char* inText);
// A figure, or "+" or "-" followed by a figure: the start of a number.
bool SE_StartsNumber(const char* inText);
ESE_WordType SE_GetWordType(const char* inWord);
const char* SE_GetWordTypeName(ESE_WordType inType);
// Whether a word of type inActual may stand where a word of type inExpected is asked for.
bool SE_IsWordTypeCompatible(ESE_WordType inExpected, ESE_WordType inActual);
