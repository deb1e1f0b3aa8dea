// The operations that convert a value, or take it as a name or a command line.
#include "Mixcore/ScriptEngine/Core/SE_Operation.h"
#include "Mixcore/ScriptEngine/Core/SE_ScriptEngine.h"
#include "Mixcore/ScriptEngine/Core/SE_WordType.h"

namespace
{
// Gives the records below a common category, and so one group on the help page.
constexpr const char* cVariables = "Variable Handling";

// The operand of the operations below that take a name or a line: an empty stack warns twice and
// the operation does nothing.
bool PopOperand(SE_Value& outValue)
{
    if (gSE_ScriptEngine.PopValue(outValue))
        return true;
    gSE_ScriptEngine.ScriptWarning("Not enough parameters on the stack.\n");
    return false;
}

void AsDouble()
{
    gSE_ScriptEngine.PushNumber(SE_PopNumber());
}

void AsInteger()
{
    // Goes through a 64-bit integer, so 2.7 becomes 2; whole numbers beyond 2^53 may be rounded
    // when they turn back into a double.
    gSE_ScriptEngine.PushNumber(static_cast<double>(SE_PopInt64()));
}

void AsBoolean()
{
    gSE_ScriptEngine.PushNumber(SE_PopBool() ? 1.0 : 0.0);
}

void AsString()
{
    SE_Value value;
    gSE_ScriptEngine.PopValue(value);
    // The indirections must be followed before the conversion, or the pushed text would be the
    // indirection itself and not what it leads to.
    gSE_ScriptEngine.Dereference(value);
    gSE_ScriptEngine.PushText(value.AsString().c_str());
}

void AsCommand()
{
    SE_Value line;
    if (!PopOperand(line))
        return;
    // The number test comes first, so a number is refused without being run as a line. The operand
    // is already popped, and nothing is pushed in its place.
    if (line.IsNumber() || !gSE_ScriptEngine.ExecuteLineNow(line.GetText().c_str()))
        gSE_ScriptEngine.ScriptWarning("Not a valid command line: %s\n", line.AsString().c_str());
}

void AsIdentifier()
{
    SE_Value text;
    if (!PopOperand(text))
        return;
    Cmn_String name;
    // ResolveName also follows forms such as "@target", which the plain identifier test in
    // AsVariable does not do. On failure only the warning follows: the operand is gone and no
    // result replaces it.
    if (!text.IsNumber() && gSE_ScriptEngine.ResolveName(text.GetText().c_str(), name))
        return gSE_ScriptEngine.PushText(name.c_str());
    gSE_ScriptEngine.ScriptWarning("Not a valid variable name: %s\n", text.AsString().c_str());
}

void AsVariable()
{
    SE_Value text;
    if (!PopOperand(text))
        return;
    if (text.IsNumber() || !SE_IsIdentifier(text.GetText().c_str()))
        return gSE_ScriptEngine.ScriptWarning("Not a valid variable name: %s\n",
                                              text.AsString().c_str());
    Cmn_String name = text.GetText();
    SE_Value value;
    // The lookup uses the lower-case name, so "Level" and "level" read the same variable.
    gSE_ScriptEngine.GetVariableValue(name.ToLower(), value, true);
    gSE_ScriptEngine.PushValue(value);
}

void SetVariable()
{
    SE_Value value;
    SE_Value name;
    // The value was pushed last and so comes off first: with "level" and then -6 pushed, value is
    // -6 and name is "level". If only one operand is there, it is consumed before the second pop
    // fails, and no variable is set.
    if (!PopOperand(value) || !PopOperand(name))
        return;
    Cmn_String resolved;
    if (name.IsNumber() || !gSE_ScriptEngine.ResolveName(name.GetText().c_str(), resolved))
        return gSE_ScriptEngine.ScriptWarning("Not a valid variable name: %s\n",
                                              name.AsString().c_str());
    // The value is stored as popped, without the Dereference call that AsString makes.
    gSE_ScriptEngine.GetVariable(resolved) = value;
}

// None of these has a number form, so they run through their runners on the value stack.
const SE_OperationRegistration cVariableOperations[] = {
    {"AsDouble", cVariables, &AsDouble, "S1 as a number.", "Push \"2.5\" $AsDouble // 2.5"},
    {"AsInteger", cVariables, &AsInteger, "S1 as a whole number, the fraction cut off.",
     "Push 2.7 $AsInteger // 2"},
    {"AsBoolean", cVariables, &AsBoolean, "S1 as 1 or 0.", "Push 5 $AsBoolean // 1"},
    {"AsString", cVariables, &AsString, "S1 as a text, its indirections followed.",
     "Push 3 $AsString // \"3\""},
    {"AsCommand", cVariables, &AsCommand, "Runs the text S1 as one command line.",
     "Push \"Set x 3\" $AsCommand // x is 3"},
    {"AsIdentifier", cVariables, &AsIdentifier, "The variable name the text S1 resolves to.",
     "Set target \"level\"<br>Push \"@target\" $AsIdentifier // the variable name that target "
     "holds"},
    {"AsVariable", cVariables, &AsVariable, "The value of the variable the text S1 names.",
     "Set level -6<br>Push \"level\" $AsVariable // -6"},
    {"SetVariable", cVariables, &SetVariable, "Gives the variable named S2 the value S1.",
     "Push \"level\" -6 $SetVariable // level is -6"},
};
} // namespace
