/*
 * Sorts the word once, in the constructor, so that GetNumber can take the shortest route on each
 * call. The word's pointer is kept, not its text, so the text must outlive the object.
 */
#include "Mixcore/ScriptEngine/Commands/Arguments/SE_NumberArgument.h"

#include "Mixcore/ScriptEngine/Commands/Arguments/SE_StripWords.h"
#include "Mixcore/ScriptEngine/Core/SE_ScriptEngine.h"
#include "Mixcore/ScriptEngine/Core/SE_WordType.h"

SE_NumberArgument::SE_NumberArgument(const char* inWord) : mWord(inWord)
{
    const ESE_WordType type = SE_GetWordType(inWord);
    if (type == eSE_WordType_Number && SE_StartsNumber(inWord))
    {
        // As the engine reads a number written out.
        SE_Value text;
        text.SetText(inWord);
        mIsLiteral = true;
        mLiteral = text.AsDouble();
    }
    else if (type == eSE_WordType_Variable)
        mVariable = SE_VariableName(inWord);
}

double SE_NumberArgument::GetNumber()
{
    if (mIsLiteral)
        return mLiteral;
    if (!mVariable.IsEmpty())
        if (const SE_Value* value = gSE_ScriptEngine.FindVariableSlot(mVariable, mSlot);
            value && value->IsNumber())
            return value->GetNumber();
    // Also reached by a variable that is not found or does not hold a number.
    return gSE_ScriptEngine.EvalDouble(mWord);
}
