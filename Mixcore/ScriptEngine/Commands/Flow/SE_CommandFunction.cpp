// Functions: Function "name" ... EndFunction declares a body that runs only when called; Call
// runs it in a scope of its own holding its arguments (p_count, p_1, p_2, ...); Return and
// EndFunction go back to the line after the Call, closing the blocks left open inside.
#include "Mixcore/ScriptEngine/Commands/Flow/SE_FlowWords.h"
#include "Mixcore/ScriptEngine/Core/SE_ArgumentCheck.h"
#include "Mixcore/ScriptEngine/Core/SE_Control.h"
#include "Mixcore/ScriptEngine/Core/SE_HelpLine.h"

#include <cstring>

namespace
{
// After a Return or an EndFunction: the function's scope goes when there was a call to return
// from.
void ReturnToCaller()
{
    if (gSE_ScriptEngine.ReturnFromFunction())
        gSE_ScriptEngine.PopScope();
}
} // namespace

// Reached in sequence, a function's body is passed over.
class SE_CommandFunction : public SE_Command
{
public:
    bool Execute() override
    {
        gSE_ScriptEngine.SkipFunction();
        return true;
    }
    // The name is entered in the script's function table while the script loads, so that a Call
    // may come before the Function it calls.
    static SE_Command* Create(const SE_Parameters& inWords)
    {
        if (!SE_CheckArguments(inWords, 1, 1, eSE_WordType_String))
            return nullptr;
        const char* const word = inWords[1];
        const size_t length = std::strlen(word);
        if (length < 2 || word[0] != '"' || word[length - 1] != '"')
        {
            gSE_ScriptEngine.Trace(
                "Function declaration requires a constant string between double quotes.\n");
            return nullptr;
        }
        Cmn_String name;
        name.Set(word + 1, static_cast<int32_t>(length - 2));
        name.ToLower();
        return gSE_ScriptEngine.DeclareFunction(name.c_str()) ? new SE_CommandFunction : nullptr;
    }
    static void Help()
    {
        SE_HelpLine("Function S", "Marks the beginning of the function named S.", gSE_HelpLinked);
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandFunction::sRegistration(
    "Function", cSE_FlowControl, &SE_CommandFunction::Create, &SE_CommandFunction::Help,
    "<a name=\"Function_SampleCode\"></a>Function \"Add\"<br>&nbsp;&nbsp;Set g_sum "
    "'p_1+p_2'<br>&nbsp;&nbsp;If 'g_sum &gt; 10'<br>&nbsp;&nbsp;&nbsp;&nbsp;Return // back after "
    "the Call<br>&nbsp;&nbsp;EndIf<br>&nbsp;&nbsp;Trace \"sum \" g_sum "
    "\"\\n\"<br>EndFunction<br>Call \"Add\" 1 2 // traces \"sum 3\"");

class SE_CommandCall : public SE_Control
{
public:
    explicit SE_CommandCall(const SE_Parameters& inWords) : mWords(inWords) {}
    bool Execute() override
    {
        SE_ScriptEngine& engine = gSE_ScriptEngine;
        Cmn_String name;
        engine.EvalString(mWords[1], name);
        name.ToLower();
        engine.PushCallScope(mWords, 2);
        if (!engine.CallFunction(name.c_str()))
            engine.PopScope();
        return true;
    }
    ESE_ControlKind GetControlKind() const override { return eSE_ControlKind_Call; }

    static SE_Command* Create(const SE_Parameters& inWords)
    {
        return SE_CheckLeadingWords(inWords, 1, {eSE_WordType_String}) ? new SE_CommandCall(inWords)
                                                                       : nullptr;
    }
    static void Help()
    {
        SE_HelpLine("Call S [F|S]*",
                    "Call the function S and pass the arguments provided as local variables.",
                    gSE_HelpLinked);
    }
    static SE_CommandRegistration sRegistration;

private:
    const SE_Parameters mWords;
};
SE_CommandRegistration SE_CommandCall::sRegistration(
    "Call", cSE_FlowControl, &SE_CommandCall::Create, &SE_CommandCall::Help,
    "See sample code for <a href=\"#Function_SampleCode\" style=\"text-decoration: "
    "underline\">Function/Return/EndFunction/Call</a>.");

class SE_CommandReturn : public SE_Command
{
public:
    bool Execute() override
    {
        ReturnToCaller();
        return true;
    }
    static SE_Command* Create(const SE_Parameters& inWords)
    {
        return SE_CheckArguments(inWords, 0, 0) ? new SE_CommandReturn : nullptr;
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandReturn::sRegistration(
    "Return", cSE_FlowControl, &SE_CommandReturn::Create, "Return from a function call.",
    "See sample code for <a href=\"#Function_SampleCode\" style=\"text-decoration: "
    "underline\">Function/Return/EndFunction/Call</a>.");

class SE_CommandEndFunction : public SE_Control
{
public:
    bool Execute() override
    {
        ReturnToCaller();
        return true;
    }
    ESE_ControlKind GetControlKind() const override { return eSE_ControlKind_EndFunction; }

    static SE_Command* Create(const SE_Parameters& inWords)
    {
        return SE_CheckArguments(inWords, 0, 0) ? new SE_CommandEndFunction : nullptr;
    }
    static void Help()
    {
        SE_HelpLine("EndFunction", "Marks the end of a function.", gSE_HelpLinked);
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandEndFunction::sRegistration(
    "EndFunction", cSE_FlowControl, &SE_CommandEndFunction::Create, &SE_CommandEndFunction::Help,
    "See sample code for <a href=\"#Function_SampleCode\" style=\"text-decoration: "
    "underline\">Function/Return/EndFunction/Call</a>.");
