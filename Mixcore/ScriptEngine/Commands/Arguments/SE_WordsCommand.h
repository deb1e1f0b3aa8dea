// The base of the console's commands that keep their argument words and evaluate them anew on every
// run, so that each argument may be a literal, a variable or an expression; and the constructor
// callback that checks a line's arguments before it builds such a command.
#pragma once

#include "Mixcore/ScriptEngine/Commands/Arguments/SE_StripWords.h"
#include "Mixcore/ScriptEngine/Core/SE_ArgumentCheck.h"
#include "Mixcore/ScriptEngine/Core/SE_Command.h"
#include "Mixcore/ScriptEngine/Core/SE_HelpLine.h"
#include "Mixcore/ScriptEngine/Core/SE_ScriptEngine.h"

#include <cstdint>

// The argument kinds of the commands' lines.
inline constexpr ESE_WordType cSE_String = eSE_WordType_String;
inline constexpr ESE_WordType cSE_Number = eSE_WordType_Number;
inline constexpr ESE_WordType cSE_Variable = eSE_WordType_Variable;

class SE_WordsCommand : public SE_Command
{
public:
    explicit SE_WordsCommand(const SE_Parameters& inWords) : mWords(inWords) {}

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
    int32_t Integer(uint32_t inIndex) const { return gSE_ScriptEngine.EvalInteger(Word(inIndex)); }
    bool Flag(uint32_t inIndex) const { return gSE_ScriptEngine.EvalBool(Word(inIndex)); }
    // The variable that argument #inIndex names, created when missing.
    SE_Value& Result(uint32_t inIndex) const
    {
        return gSE_ScriptEngine.GetVariable(SE_VariableName(Word(inIndex)));
    }

    SE_Parameters mWords;
};

// One line of a command's help: its syntax column and its description; an empty syntax continues
// the description of the line above.
inline void SE_WriteHelpLine(const char* inSyntax, const char* inText)
{
    SE_HelpLine(inSyntax, inText, gSE_HelpLinked);
}

// The constructor callback of a command of inMinimum to inMaximum arguments of the given kinds.
template <class TCommand, uint32_t tMinimum, uint32_t tMaximum, ESE_WordType... tKinds>
SE_Command* SE_CreateWordsCommand(const SE_Parameters& inWords)
{
    return SE_CheckArguments(inWords, tMinimum, tMaximum, tKinds...) ? new TCommand(inWords)
                                                                     : nullptr;
}
