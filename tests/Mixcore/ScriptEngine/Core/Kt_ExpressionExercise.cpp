/*
 * Turns raw fuzz bytes into an expression word and puts it through the engine's compiler and
 * evaluator, with fresh variables for each input.
 */
#include "tests/Mixcore/ScriptEngine/Core/Kt_ExpressionExercise.h"

#include "Mixcore/ScriptEngine/Core/SE_ScriptEngine.h"
#include "Mixcore/ScriptEngine/Core/SE_WordType.h"
#include "tests/Mixcore/ScriptEngine/Core/Kt_ScriptCommands.h"

#include <string>

namespace KtSE
{
void ExerciseExpression(const uint8_t* inData, size_t inSize)
{
    static const bool sRegistered = (RegisterCommands(), true);
    (void)sRegistered;
    std::string text(reinterpret_cast<const char*>(inData), inSize);
    // The length 2 keeps the NUL byte in the set; without it the literal would end after the
    // quote.
    text = text.substr(0, text.find_first_of(std::string("'\0", 2)));
    std::string compact = "'";
    for (const char c : text)
        if (!SE_IsBlank(c))
            compact += c;
    compact += '\'';
    gSE_ScriptEngine.ResetVariables();
    if (gSE_ScriptEngine.CompileExpression(compact.c_str()))
        gSE_ScriptEngine.EvaluateExpression(compact.c_str());
    gSE_ScriptEngine.EvaluateExpression(("'" + text + "'").c_str());
}
} // namespace KtSE
