// The commands that move values between expressions, the value stack and variables: Push, Pop,
// Set, SetDefault, SetVar, Parameter, Inherit and InheritValues. None of them waits.
#include "Mixcore/ScriptEngine/Core/SE_ArgumentCheck.h"
#include "Mixcore/ScriptEngine/Core/SE_Command.h"
#include "Mixcore/ScriptEngine/Core/SE_CommandWords.h"
#include "Mixcore/ScriptEngine/Core/SE_HelpLine.h"
#include "Mixcore/ScriptEngine/Core/SE_ScriptEngine.h"

namespace
{
constexpr const char* cVariableHandling = "Variable Handling";

class SE_CommandPush : public SE_Command
{
public:
    explicit SE_CommandPush(const SE_Parameters& inWords) { mExpression.CopyFrom(inWords, 1); }
    bool Execute() override
    {
        gSE_ScriptEngine.PushWords(mExpression, 0);
        return true;
    }
    static SE_Command* Create(const SE_Parameters& inWords)
    {
        return SE_CheckLeadingWords(inWords, 1, {}) ? new SE_CommandPush(inWords) : nullptr;
    }
    static void Help()
    {
        SE_HelpLine("Push E", "Pushes the values of E on the stack.", gSE_HelpLinked);
    }
    static SE_CommandRegistration sRegistration;

private:
    SE_Parameters mExpression;
};
SE_CommandRegistration SE_CommandPush::sRegistration("Push", "Stack Operator",
                                                     &SE_CommandPush::Create, &SE_CommandPush::Help,
                                                     nullptr);

// The top of the stack goes to the last variable named, the value below it to the one before.
class SE_CommandPop : public SE_Command
{
public:
    explicit SE_CommandPop(const SE_Parameters& inWords) : mVariables(inWords) {}
    bool Execute() override
    {
        for (uint32_t i = mVariables.Size() - 1; i >= 1; --i)
            gSE_ScriptEngine.PopValue(gSE_ScriptEngine.GetVariable(SE_LowerCased(mVariables[i])));
        return true;
    }
    static SE_Command* Create(const SE_Parameters& inWords)
    {
        constexpr ESE_WordType v = eSE_WordType_Variable;
        return SE_CheckArguments(inWords, 1, 10, v, v, v, v, v, v, v, v, v, v)
                   ? new SE_CommandPop(inWords)
                   : nullptr;
    }
    static void Help()
    {
        SE_HelpLine("Pop V*",
                    "Pops the values on top of the stack into the variables, the top one "
                    "into the last.",
                    gSE_HelpLinked);
    }
    static SE_CommandRegistration sRegistration;

private:
    const SE_Parameters mVariables;
};
SE_CommandRegistration SE_CommandPop::sRegistration("Pop", "Stack Operator", &SE_CommandPop::Create,
                                                    &SE_CommandPop::Help, nullptr);

class SE_CommandSet : public SE_Command
{
public:
    explicit SE_CommandSet(const SE_Parameters& inWords) : mVariable(SE_LowerCased(inWords[1]))
    {
        mExpression.CopyFrom(inWords, 2);
    }
    bool Execute() override
    {
        SE_Value value = SE_EvaluateExpressionWords(mExpression);
        gSE_ScriptEngine.GetVariable(mVariable, mSlot) = std::move(value);
        return true;
    }
    static SE_Command* Create(const SE_Parameters& inWords)
    {
        return SE_CheckLeadingWords(inWords, 1, {eSE_WordType_Variable})
                   ? new SE_CommandSet(inWords)
                   : nullptr;
    }
    static void Help()
    {
        SE_HelpLine("Set V E", "Sets V to the value of E (the top of the stack when E is empty).",
                    gSE_HelpLinked);
    }
    static SE_CommandRegistration sRegistration;

private:
    const Cmn_String mVariable;
    SE_VariableSlot mSlot;
    SE_Parameters mExpression;
};
SE_CommandRegistration SE_CommandSet::sRegistration("Set", cVariableHandling,
                                                    &SE_CommandSet::Create, &SE_CommandSet::Help,
                                                    nullptr);

// A variable that exists keeps its value, and E is not evaluated.
class SE_CommandSetDefault : public SE_Command
{
public:
    explicit SE_CommandSetDefault(const SE_Parameters& inWords)
        : mVariable(SE_LowerCased(inWords[1]))
    {
        mExpression.CopyFrom(inWords, 2);
    }
    bool Execute() override
    {
        bool existed = false;
        gSE_ScriptEngine.FindVariable(mVariable, existed);
        if (existed)
            return true;
        const SE_Value value = SE_EvaluateExpressionWords(mExpression);
        gSE_ScriptEngine.GetVariable(mVariable) = value;
        return true;
    }
    static SE_Command* Create(const SE_Parameters& inWords)
    {
        return SE_CheckLeadingWords(inWords, 1, {eSE_WordType_Variable})
                   ? new SE_CommandSetDefault(inWords)
                   : nullptr;
    }
    static void Help()
    {
        SE_HelpLine("SetDefault V E", "Sets V to the value of E unless V exists.", gSE_HelpLinked);
    }
    static SE_CommandRegistration sRegistration;

private:
    const Cmn_String mVariable;
    SE_Parameters mExpression;
};
SE_CommandRegistration SE_CommandSetDefault::sRegistration("SetDefault", cVariableHandling,
                                                           &SE_CommandSetDefault::Create,
                                                           &SE_CommandSetDefault::Help, nullptr);

// The variable's name is the value of S, resolved: a plain name, "@" and a variable holding the
// name, or "* " and an expression giving it.
class SE_CommandSetVar : public SE_Command
{
public:
    explicit SE_CommandSetVar(const SE_Parameters& inWords) : mName(inWords[1])
    {
        mExpression.CopyFrom(inWords, 2);
    }
    bool Execute() override
    {
        SE_ScriptEngine& engine = gSE_ScriptEngine;
        engine.PushWords(mExpression, 0);
        SE_Value value;
        if (!engine.PopValue(value))
            return true;
        Cmn_String text;
        Cmn_String name;
        engine.EvalString(mName, text);
        if (engine.ResolveName(text.c_str(), name))
            engine.GetVariable(name) = value;
        else
            engine.ScriptWarning("Not a valid variable name: %s\n", text.c_str());
        return true;
    }
    static SE_Command* Create(const SE_Parameters& inWords)
    {
        return SE_CheckLeadingWords(inWords, 1, {eSE_WordType_String})
                   ? new SE_CommandSetVar(inWords)
                   : nullptr;
    }
    static void Help()
    {
        SE_HelpLine("SetVar S E", "Sets the variable named by the value of S to the value of E.",
                    gSE_HelpLinked);
    }
    static SE_CommandRegistration sRegistration;

private:
    const char* mName;
    SE_Parameters mExpression;
};
SE_CommandRegistration SE_CommandSetVar::sRegistration("SetVar", cVariableHandling,
                                                       &SE_CommandSetVar::Create,
                                                       &SE_CommandSetVar::Help, nullptr);

// A function's optional argument: V1 takes V2's value when V2 exists (even the empty text), else
// the value of E.
class SE_CommandParameter : public SE_Command
{
public:
    explicit SE_CommandParameter(const SE_Parameters& inWords)
        : mTarget(SE_LowerCased(inWords[1])), mSource(SE_LowerCased(inWords[2]))
    {
        mExpression.CopyFrom(inWords, 3);
    }
    bool Execute() override
    {
        SE_Value value;
        if (!gSE_ScriptEngine.GetVariableValue(mSource, value, false))
            value = SE_EvaluateExpressionWords(mExpression);
        gSE_ScriptEngine.GetVariable(mTarget) = value;
        return true;
    }
    static SE_Command* Create(const SE_Parameters& inWords)
    {
        return SE_CheckLeadingWords(inWords, 3, {eSE_WordType_Variable, eSE_WordType_Variable})
                   ? new SE_CommandParameter(inWords)
                   : nullptr;
    }
    static void Help()
    {
        SE_HelpLine("Parameter V1 V2 E", "Sets V1 to the value of V2, or of E when V2 is not set.",
                    gSE_HelpLinked);
    }
    static SE_CommandRegistration sRegistration;

private:
    const Cmn_String mTarget;
    const Cmn_String mSource;
    SE_Parameters mExpression;
};
SE_CommandRegistration SE_CommandParameter::sRegistration("Parameter", cVariableHandling,
                                                          &SE_CommandParameter::Create,
                                                          &SE_CommandParameter::Help, nullptr);

// Copies each variable from the nearest scope that holds it into the current one; the outer
// variable itself never changes.
class SE_CommandInherit : public SE_Command
{
public:
    explicit SE_CommandInherit(const SE_Parameters& inWords) : mVariables(inWords) {}
    bool Execute() override
    {
        for (uint32_t i = 1; i < mVariables.Size(); ++i)
        {
            const Cmn_String name = SE_LowerCased(mVariables[i]);
            SE_Value value;
            if (!gSE_ScriptEngine.GetVariableValueInAnyScope(name, value, true))
                value.Clear();
            gSE_ScriptEngine.GetVariable(name) = value;
        }
        return true;
    }
    static SE_Command* Create(const SE_Parameters& inWords)
    {
        constexpr ESE_WordType v = eSE_WordType_Variable;
        return SE_CheckArguments(inWords, 1, 10, v, v, v, v, v, v, v, v, v, v)
                   ? new SE_CommandInherit(inWords)
                   : nullptr;
    }
    static void Help()
    {
        SE_HelpLine("Inherit V1 [V2...V10]",
                    "Copies the variables' values from the calling scopes into this one.",
                    gSE_HelpLinked);
    }
    static SE_CommandRegistration sRegistration;

private:
    const SE_Parameters mVariables;
};
SE_CommandRegistration SE_CommandInherit::sRegistration("Inherit", cVariableHandling,
                                                        &SE_CommandInherit::Create,
                                                        &SE_CommandInherit::Help, nullptr);

class SE_CommandInheritValues : public SE_Command
{
public:
    explicit SE_CommandInheritValues(const SE_Parameters& inWords) : mSwitch(inWords[1]) {}
    bool Execute() override
    {
        gSE_ScriptEngine.SetInheritValues(!mSwitch || gSE_ScriptEngine.EvalBool(mSwitch));
        return true;
    }
    static SE_Command* Create(const SE_Parameters& inWords)
    {
        return SE_CheckArguments(inWords, 0, 1, eSE_WordType_Number)
                   ? new SE_CommandInheritValues(inWords)
                   : nullptr;
    }
    static void Help()
    {
        SE_HelpLine("InheritValues [B]",
                    "While B is true or absent, a variable missing from a function's scope is "
                    "copied from the calling scopes.",
                    gSE_HelpLinked);
    }
    static SE_CommandRegistration sRegistration;

private:
    const char* mSwitch;
};
SE_CommandRegistration SE_CommandInheritValues::sRegistration("InheritValues", cVariableHandling,
                                                              &SE_CommandInheritValues::Create,
                                                              &SE_CommandInheritValues::Help,
                                                              nullptr);
} // namespace
