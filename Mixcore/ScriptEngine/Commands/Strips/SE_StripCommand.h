// What the strip commands share: their category, and the words command they are made of.
#pragma once

#include "Mixcore/ScriptEngine/Commands/Arguments/SE_WordsCommand.h"

inline constexpr const char* cSE_StripCategory = "Strip & Strip Control";

using SE_StripWordsCommand = SE_WordsCommand;

inline void SE_StripHelp(const char* inSyntax, const char* inText)
{
    SE_WriteHelpLine(inSyntax, inText);
}

template <class TCommand, uint32_t tMinimum, uint32_t tMaximum, ESE_WordType... tKinds>
SE_Command* SE_CreateStripCommand(const SE_Parameters& inWords)
{
    return SE_CreateWordsCommand<TCommand, tMinimum, tMaximum, tKinds...>(inWords);
}
