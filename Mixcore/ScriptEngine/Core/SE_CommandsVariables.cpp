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

// Runs its words and pops nothing afterwards, so whatever they leave stays on the stack for later
// commands.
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
        // One word of any valid type is enough; the empty list means that no leading word has to
        // be of a particular type.
        return SE_CheckLeadingWords(inWords, 1, {}) ? new SE_CommandPush(inWords) : nullptr;
    }
    static void Help()
    {
        SE_HelpLine("Push E", "Evaluate expression (which will most probably change the stack).",
                    gSE_HelpLinked);
    }
    static SE_CommandRegistration sRegistration;

private:
    SE_Parameters mExpression;
};
SE_CommandRegistration
    SE_CommandPush::sRegistration("Push", "Stack Operator", &SE_CommandPush::Create,
                                  &SE_CommandPush::Help,
                                  "Push 1 2 3 // the stack holds 1 2 3, 3 on top");

// The top of the stack goes to the last variable named, the value below it to the one before.
class SE_CommandPop : public SE_Command
{
public:
    explicit SE_CommandPop(const SE_Parameters& inWords) : mVariables(inWords) {}
    bool Execute() override
    {
        // Runs from the last variable back to word 1, the first after the command. After "Push 1
        // 2", "Pop x y" gives 2 to y and then 1 to x. The counter is unsigned, so the loop needs
        // the argument that Create insists on: with no words at all, Size() - 1 would wrap round.
        for (uint32_t i = mVariables.Size() - 1; i >= 1; --i)
            gSE_ScriptEngine.PopValue(gSE_ScriptEngine.GetVariable(SE_LowerCased(mVariables[i])));
        return true;
    }
    static SE_Command* Create(const SE_Parameters& inWords)
    {
        // One type for each of the ten possible arguments; a higher maximum needs as many more
        // entries in the call.
        constexpr ESE_WordType v = eSE_WordType_Variable;
        return SE_CheckArguments(inWords, 1, 10, v, v, v, v, v, v, v, v, v, v)
                   ? new SE_CommandPop(inWords)
                   : nullptr;
    }
    static void Help()
    {
        SE_HelpLine("Pop V*",
                    "Set each variable specified to what is taken from the top of the stack.",
                    gSE_HelpLinked);
    }
    static SE_CommandRegistration sRegistration;

private:
    const SE_Parameters mVariables;
};
SE_CommandRegistration
    SE_CommandPop::sRegistration("Pop", "Stack Operator", &SE_CommandPop::Create,
                                 &SE_CommandPop::Help,
                                 "Push 1 2<br>Pop x // x is 2, 1 stays on the stack");

// Assigns the value of E to a variable whose name is fixed when the command is built; only E is
// evaluated at each run.
class SE_CommandSet : public SE_Command
{
public:
    explicit SE_CommandSet(const SE_Parameters& inWords) : mVariable(SE_LowerCased(inWords[1]))
    {
        mExpression.CopyFrom(inWords, 2);
    }
    bool Execute() override
    {
        // E is evaluated before the variable is looked up, so "Set x x 1 +" reads the old x: from
        // 4 it becomes 5. It also means that no reference to the variable is held while E runs.
        SE_Value value = SE_EvaluateExpressionWords(mExpression);
        // mSlot lives as long as the command and is handed to the lookup at each run, together
        // with the name it belongs to; it must not be used with another name.
        gSE_ScriptEngine.GetVariable(mVariable, mSlot) = std::move(value);
        return true;
    }
    static SE_Command* Create(const SE_Parameters& inWords)
    {
        // E may be left out: after "Push 5", "Set x" takes the 5 from the stack.
        return SE_CheckLeadingWords(inWords, 1, {eSE_WordType_Variable})
                   ? new SE_CommandSet(inWords)
                   : nullptr;
    }
    static void Help()
    {
        SE_HelpLine("Set V E", "Evaluate the expression E, and set V to S[1].", gSE_HelpLinked);
    }
    static SE_CommandRegistration sRegistration;

private:
    const Cmn_String mVariable;
    SE_VariableSlot mSlot;
    SE_Parameters mExpression;
};
SE_CommandRegistration
    SE_CommandSet::sRegistration("Set", cVariableHandling, &SE_CommandSet::Create,
                                 &SE_CommandSet::Help,
                                 "Set gain -10 // gain is -10<br>Set sum 1 2 + // sum is 3");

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
        // The test is whether the variable exists, not what it holds, so one that was set to 0
        // keeps its 0.
        gSE_ScriptEngine.FindVariable(mVariable, existed);
        // Leaving here also leaves the stack alone: with no words for E, the value on top is taken
        // only when the variable is new.
        if (existed)
            return true;
        const SE_Value value = SE_EvaluateExpressionWords(mExpression);
        // Looked up only now, because E may have changed variables, this one included.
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
        SE_HelpLine("SetDefault V E",
                    "Evaluate E and set V to the top of the stack *if* V is not defined yet.",
                    gSE_HelpLinked);
    }
    static SE_CommandRegistration sRegistration;

private:
    const Cmn_String mVariable;
    SE_Parameters mExpression;
};
SE_CommandRegistration SE_CommandSetDefault::sRegistration(
    "SetDefault", cVariableHandling, &SE_CommandSetDefault::Create, &SE_CommandSetDefault::Help,
    "SetDefault threshold -20 // threshold is -20 unless it was set before");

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
        // E runs before the name is evaluated, so a name that depends on variables sees what E did
        // to them.
        engine.PushWords(mExpression, 0);
        SE_Value value;
        // When there is no value to take, the command ends without assigning anything and without
        // evaluating the name. Set differs: it stores the empty text in that case.
        if (!engine.PopValue(value))
            return true;
        Cmn_String text;
        Cmn_String name;
        // Evaluated at each run, so the same line can set different variables. With name holding
        // "level_2", "SetVar name -6" gives the text "level_2"; level_2 becomes -6 and name keeps
        // its value.
        engine.EvalString(mName, text);
        // The evaluated text is kept apart from the resolved name, so that the warning can show
        // what the script gave.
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
        SE_HelpLine("SetVar S E", "Evaluate the expression E, and set variable named S to S[1].",
                    gSE_HelpLinked);
    }
    static SE_CommandRegistration sRegistration;

private:
    // Points at the text of the word and does not own it, so that text has to stay alive as long
    // as the command does.
    const char* mName;
    SE_Parameters mExpression;
};
SE_CommandRegistration SE_CommandSetVar::sRegistration(
    "SetVar", cVariableHandling, &SE_CommandSetVar::Create, &SE_CommandSetVar::Help,
    "Set name \"level_2\"<br>SetVar name -6 // the variable level_2 is -6");

// A function's optional argument: V1 takes V2's value when V2 exists (even the empty text), else
// the value of E.
class SE_CommandParameter : public SE_Command
{
public:
    // V1 is written and V2 is only read; E starts at word 3.
    explicit SE_CommandParameter(const SE_Parameters& inWords)
        : mTarget(SE_LowerCased(inWords[1])), mSource(SE_LowerCased(inWords[2]))
    {
        mExpression.CopyFrom(inWords, 3);
    }
    bool Execute() override
    {
        SE_Value value;
        // The last argument turns the warning off, because a missing V2 is the normal case of an
        // argument not given. E is evaluated only then, so its effects on the stack do not happen
        // when V2 exists.
        if (!gSE_ScriptEngine.GetVariableValue(mSource, value, false))
            value = SE_EvaluateExpressionWords(mExpression);
        // Reached on both paths, so V1 is overwritten even if it had a value before. In "Parameter
        // strip p_1 1", strip becomes 7 when p_1 is 7, and 1 when p_1 does not exist.
        gSE_ScriptEngine.GetVariable(mTarget) = value;
        return true;
    }
    static SE_Command* Create(const SE_Parameters& inWords)
    {
        // Three arguments are required, so E has at least one word here and the default cannot be
        // left to the stack as it can with Set.
        return SE_CheckLeadingWords(inWords, 3, {eSE_WordType_Variable, eSE_WordType_Variable})
                   ? new SE_CommandParameter(inWords)
                   : nullptr;
    }
    static void Help()
    {
        SE_HelpLine("Parameter V1 V2 E",
                    "Assign to V1 the value of V2 if V2 is defined, otherwise use the value of E.",
                    gSE_HelpLinked);
    }
    static SE_CommandRegistration sRegistration;

private:
    const Cmn_String mTarget;
    const Cmn_String mSource;
    SE_Parameters mExpression;
};
SE_CommandRegistration SE_CommandParameter::sRegistration(
    "Parameter", cVariableHandling, &SE_CommandParameter::Create, &SE_CommandParameter::Help,
    "Parameter strip p_1 1 // strip is the first argument of the script, or 1 without one");

// Copies each variable from the nearest scope that holds it into the current one; the outer
// variable itself never changes.
class SE_CommandInherit : public SE_Command
{
public:
    explicit SE_CommandInherit(const SE_Parameters& inWords) : mVariables(inWords) {}
    bool Execute() override
    {
        // Starts at 1 to skip the command's own word; the variables are handled one by one in the
        // order written.
        for (uint32_t i = 1; i < mVariables.Size(); ++i)
        {
            const Cmn_String name = SE_LowerCased(mVariables[i]);
            SE_Value value;
            // A variable found in no scope brings the warning and a cleared value, and the loop
            // goes on with the next name.
            if (!gSE_ScriptEngine.GetVariableValueInAnyScope(name, value, true))
                value.Clear();
            // Done in both cases, so the variable exists afterwards even when no scope held it.
            // The value was copied through a local, so later changes to the new variable do not
            // reach the outer one.
            gSE_ScriptEngine.GetVariable(name) = value;
        }
        return true;
    }
    static SE_Command* Create(const SE_Parameters& inWords)
    {
        constexpr ESE_WordType v = eSE_WordType_Variable;
        // Between one and ten names, with a type given for each possible position.
        return SE_CheckArguments(inWords, 1, 10, v, v, v, v, v, v, v, v, v, v)
                   ? new SE_CommandInherit(inWords)
                   : nullptr;
    }
    static void Help()
    {
        SE_HelpLine("Inherit V1 [V2...V10]",
                    "For each given variable, if the variable is not defined localy, initialize a "
                    "local variable of that name with the value of a variable with the same name, "
                    "but with a higher scope. Note that the original variable can not be modified.",
                    gSE_HelpLinked);
        SE_HelpLine("",
                    "This is a convienience command built to ease the transition to scoped "
                    "variables. It should not be relied on for new scripts.",
                    gSE_HelpLinked);
    }
    static SE_CommandRegistration sRegistration;

private:
    const SE_Parameters mVariables;
};
// The null at the end stands where the other commands give their example.
SE_CommandRegistration SE_CommandInherit::sRegistration("Inherit", cVariableHandling,
                                                        &SE_CommandInherit::Create,
                                                        &SE_CommandInherit::Help, nullptr);

// Switches the engine's inheriting of values on or off; the setting is kept by the engine, not by
// this command.
class SE_CommandInheritValues : public SE_Command
{
public:
    // The argument is optional, so there may be no word 1; Execute takes a null pointer to mean
    // that it was left out.
    explicit SE_CommandInheritValues(const SE_Parameters& inWords) : mSwitch(inWords[1]) {}
    bool Execute() override
    {
        // No argument means on. The null test has to come first, so that EvalBool runs only on a
        // word that is there. The word is evaluated at each run, so "InheritValues x" follows the
        // current value of x.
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
        SE_HelpLine("InheritValues [B]", "Inherit values of variables not yet defined localy.",
                    gSE_HelpLinked);
    }
    static SE_CommandRegistration sRegistration;

private:
    const char* mSwitch;
};
SE_CommandRegistration SE_CommandInheritValues::sRegistration(
    "InheritValues", cVariableHandling, &SE_CommandInheritValues::Create,
    &SE_CommandInheritValues::Help,
    "InheritValues 1 // variables not defined here take the values of the calling script's");
} // namespace
