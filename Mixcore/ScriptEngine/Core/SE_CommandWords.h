// What the commands whose words end in an expression share: the check of their line, the value
// of the expression, and variable names as the engine keeps them (lower case).
#pragma once

#include "LSCmn/Cmn_String.h"
#include "Mixcore/ScriptEngine/Core/SE_Parameters.h"
#include "Mixcore/ScriptEngine/Core/SE_Value.h"
#include "Mixcore/ScriptEngine/Core/SE_WordType.h"

#include <cstdint>
#include <initializer_list>

// At least inMinimum arguments, the first ones of word types that may stand where inTypes asks
// (a line that fails this is refused without a message of its own), then every argument of a
// valid word type ("Invalid parameter: %s\n" names the first that is not).
bool SE_CheckLeadingWords(const SE_Parameters& inWords, uint32_t inMinimum,
                          std::initializer_list<ESE_WordType> inTypes);
// The value of postfix expression words: pushed, then the top of the stack taken. An empty
// expression takes the value already on top; an empty stack gives the empty text after the
// warning "The stack is empty!".
SE_Value SE_EvaluateExpressionWords(const SE_Parameters& inWords);
Cmn_String SE_LowerCased(const char* inText);
