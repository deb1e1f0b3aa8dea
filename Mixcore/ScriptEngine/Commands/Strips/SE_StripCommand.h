// What the strip commands share: their category, the argument words they keep and evaluate anew
// on every run, and the variable that receives a result.
#pragma once

#include "Mixcore/ScriptEngine/Commands/Arguments/SE_StripWords.h"
#include "Mixcore/ScriptEngine/Core/SE_ArgumentCheck.h"
#include "Mixcore/ScriptEngine/Core/SE_Command.h"
#include "Mixcore/ScriptEngine/Core/SE_HelpLine.h"
#include "Mixcore/ScriptEngine/Core/SE_ScriptEngine.h"

#include <cstdint>

inline constexpr const char* cSE_StripCategory = "Strip & Strip Control";
// The argument kinds of the strip commands' lines.
inline constexpr ESE_WordType cSE_String = eSE_WordType_String;
inline constexpr ESE_WordType cSE_Number = eSE_WordType_Number;
inline constexpr ESE_WordType cSE_Variable = eSE_WordType_Variable;

class SE_StripWordsCommand : public SE_Command
{
public:
    explicit SE_StripWordsCommand(const SE_Parameters& inWords) : mWords(inWords) {}

protected:
    // Argument #inIndex; none when it was not given.
    const char* Word(uint32_t inIndex) const { return mWords[inIndex]; }
    bool HasWord(uint32_t inIndex) const { return Word(inIndex) != nullptr; }
    Cmn_String Text(uint32_t inIndex) const
    {
        Cmn_String text;
        return gSE_ScriptEngine.EvalString(Word(inIndex), text);
    }
    // Argument #inIndex's value, a variable's followed.
    SE_Value Value(uint32_t inIndex) const
    {
        SE_Value value;
        gSE_ScriptEngine.EvaluateWord(Word(inIndex), value);
        gSE_ScriptEngine.Dereference(value);
        return value;
    }
    // The variable that argument #inIndex names, created when missing.
    SE_Value& Result(uint32_t inIndex) const
    {
        return gSE_ScriptEngine.GetVariable(SE_VariableName(Word(inIndex)));
    }

    SE_Parameters mWords;
};

// The help line of one syntax and its description.
inline void SE_StripHelp(const char* inSyntax, const char* inText)
{
    SE_HelpLine(inSyntax, inText, gSE_HelpLinked);
}

// The constructor callback of a command of inMinimum to inMaximum arguments of the given kinds.
template <class TCommand, uint32_t tMinimum, uint32_t tMaximum, ESE_WordType... tKinds>
SE_Command* SE_CreateStripCommand(const SE_Parameters& inWords)
{
    return SE_CheckArguments(inWords, tMinimum, tMaximum, tKinds...) ? new TCommand(inWords)
                                                                     : nullptr;
}
