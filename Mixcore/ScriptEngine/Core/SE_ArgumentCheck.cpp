/*
 * Checks the words of a script line before a command is built from them: first the number of
 * arguments, then their types, ending at the first one that does not fit. A refusal traces its
 * reason, then the line and the expected syntax, and returns false, on which the callers build no
 * command. Word 0 is the keyword, so argument n is word n and its expected type is at index n - 1.
 * SE_CheckWords is the looser check for free lists, without a count or a syntax report.
 */
#include "Mixcore/ScriptEngine/Core/SE_ArgumentCheck.h"

#include "Mixcore/ScriptEngine/Core/SE_ScriptEngine.h"

#include <cstdarg>
#include <vector>

namespace
{
void TraceSyntax(const SE_Parameters& inParameters, uint32_t inMin,
                 const std::vector<ESE_WordType>& inExpected)
{
    SE_ScriptEngine& engine = gSE_ScriptEngine;
    engine.Trace("Syntax Error at the line: ");
    for (uint32_t i = 0; i < inParameters.Size(); ++i)
        engine.Trace("%s ", inParameters[i]);
    engine.Trace("\nThe expected syntax is: %s ", inParameters[0]);
    // Arguments past the minimum are optional and get brackets: with a minimum of 1 and two
    // expected types, the first is written plain and the second in brackets.
    for (uint32_t n = 1; n <= inExpected.size(); ++n)
        engine.Trace(n <= inMin ? "%s " : "[%s] ", SE_GetWordTypeName(inExpected[n - 1]));
    engine.Trace("\n");
}

// The first argument not accepted, 0 when all are.
uint32_t FirstMismatch(const SE_Parameters& inParameters,
                       const std::vector<ESE_WordType>& inExpected)
{
    // The loop ends with the shorter of the two lists, so optional arguments that were left out
    // are not tested. Numbering from 1 leaves 0 free to mean that all fit.
    for (uint32_t n = 1; n < inParameters.Size() && n <= inExpected.size(); ++n)
        if (!SE_IsWordTypeCompatible(inExpected[n - 1], SE_GetWordType(inParameters[n])))
            return n;
    return 0;
}
} // namespace

bool SE_CheckArguments(const SE_Parameters& inParameters, uint32_t inMin, uint32_t inMax, ...)
{
    std::vector<ESE_WordType> expected(inMax);
    va_list codes;
    va_start(codes, inMax);
    // An enum value passed through the dots arrives as an int, so it is read as one and cast back.
    // All inMax codes are read, even for arguments the line lacks, because the syntax report lists
    // them too.
    for (ESE_WordType& type : expected)
        type = static_cast<ESE_WordType>(va_arg(codes, int));
    va_end(codes);

    SE_ScriptEngine& engine = gSE_ScriptEngine;
    const int count = static_cast<int>(inParameters.Size()) - 1;
    if (count < static_cast<int>(inMin) || count > static_cast<int>(inMax))
    {
        if (inMin == inMax)
            engine.Trace("Not the right number of argument: found %d instead of %d\n", count,
                         static_cast<int>(inMin));
        else
            engine.Trace("Not the right number of argument: found %d instead of %d min and %d "
                         "max\n",
                         count, static_cast<int>(inMin), static_cast<int>(inMax));
        TraceSyntax(inParameters, inMin, expected);
        return false;
    }
    const uint32_t n = FirstMismatch(inParameters, expected);
    if (n == 0)
        return true;
    const ESE_WordType actual = SE_GetWordType(inParameters[n]);
    // A word of no valid type has no useful type name to report, so it gets a message of its own.
    if (actual != eSE_WordType_Invalid)
        engine.Trace("The argument #%d should be a %s, not a %s\n", static_cast<int>(n),
                     SE_GetWordTypeName(expected[n - 1]), SE_GetWordTypeName(actual));
    else
        engine.Trace("The argument #%d is invalid. A %s was expected.\n", static_cast<int>(n),
                     SE_GetWordTypeName(expected[n - 1]));
    TraceSyntax(inParameters, inMin, expected);
    return false;
}

bool SE_CheckWords(const SE_Parameters& inParameters, uint32_t inFirst)
{
    for (uint32_t i = inFirst; i < inParameters.Size(); ++i)
        if (SE_GetWordType(inParameters[i]) == eSE_WordType_Invalid)
        {
            gSE_ScriptEngine.Trace("Invalid parameter: %s\n", inParameters[i]);
            return false;
        }
    return true;
}
