/*
 * Helpers for commands that work on whole lists of words: a check of the leading arguments, an
 * evaluation to one value, and lower-casing.
 */
#include "Mixcore/ScriptEngine/Core/SE_CommandWords.h"

#include "Mixcore/ScriptEngine/Core/SE_ArgumentCheck.h"
#include "Mixcore/ScriptEngine/Core/SE_ScriptEngine.h"

bool SE_CheckLeadingWords(const SE_Parameters& inWords, uint32_t inMinimum,
                          std::initializer_list<ESE_WordType> inTypes)
{
    // The keyword is not an argument: a minimum of 2 needs 3 words.
    if (inWords.Size() < inMinimum + 1)
        return false;
    uint32_t argument = 1;
    for (const ESE_WordType type : inTypes)
        if (!SE_IsWordTypeCompatible(type, SE_GetWordType(inWords[argument++])))
            return false;
    return SE_CheckWords(inWords, 1);
}

SE_Value SE_EvaluateExpressionWords(const SE_Parameters& inWords)
{
    SE_Value value;
    double number = 0.0;
    // Words that give a number directly skip the general route below, which pushes them and takes
    // the top value.
    if (gSE_ScriptEngine.TakeNumericWords(inWords, 0, number))
    {
        value.SetNumber(number);
        return value;
    }
    gSE_ScriptEngine.PushWords(inWords, 0);
    gSE_ScriptEngine.PopValue(value);
    return value;
}

Cmn_String SE_LowerCased(const char* inText)
{
    // A null text gives an empty string.
    Cmn_String text(inText ? inText : "");
    text.ToLower();
    return text;
}
