// The Repeat/Until loop: Repeat opens the block, and Until sends execution back to the line after
// its Repeat until its condition (postfix words, evaluated on the value stack) is true.
#include "Mixcore/ScriptEngine/Core/SE_ArgumentCheck.h"
#include "Mixcore/ScriptEngine/Core/SE_Control.h"
#include "Mixcore/ScriptEngine/Core/SE_HelpLine.h"
#include "Mixcore/ScriptEngine/Core/SE_ScriptEngine.h"

// Runs a loop whose test stands at its end, so the body is executed at least once. The opener only
// pushes itself as the current loop; it holds no condition and has no LoopTest of its own. The
// closer owns the condition, evaluates it on each pass and either pops the loop or, once it has
// found an opener of the right kind, jumps back.
class SE_CommandRepeat : public SE_Control
{
public:
    bool Execute() override
    {
        gSE_ScriptEngine.PushLoop();
        return true;
    }
    ESE_ControlKind GetControlKind() const override { return eSE_ControlKind_Repeat; }
    int32_t GetNestingDelta() const override { return 1; }

    static SE_Command* Create(const SE_Parameters& inParameters)
    {
        if (!SE_CheckArguments(inParameters, 0, 0))
            return nullptr;
        return new SE_CommandRepeat;
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandRepeat::sRegistration(
    "Repeat", "Flow Control", &SE_CommandRepeat::Create,
    "Mark the beginning of a Repeat/Until loop.",
    "Set i 0<br>Repeat<br>&nbsp;&nbsp;Set i 'i+1'<br>Until 'i &lt; 10' // runs ten times");

class SE_CommandUntil : public SE_Control
{
public:
    explicit SE_CommandUntil(const SE_Parameters& inParameters)
    {
        // Copying from word 1 drops the command word, so the condition begins at index 0, where
        // PushWords starts in Execute.
        mCondition.CopyFrom(inParameters, 1);
    }
    bool Execute() override
    {
        SE_ScriptEngine& engine = gSE_ScriptEngine;
        engine.PushWords(mCondition, 0);
        // Starts as false, so a condition that leaves nothing on the stack counts as not yet met.
        bool done = false;
        engine.PopBool(done);
        if (done)
        {
            engine.PopLoop();
            return true;
        }
        // Reached only while the condition is false. With no opener there is nowhere to jump, so
        // the script goes on below; an opener of another kind is an error, and no jump is made
        // into its body.
        const SE_Control* opener = engine.GetLoopControl();
        if (!opener)
            engine.ScriptWarning(
                "Until could not find the beginning of the Repeat/Until loop. Will continue.\n");
        else if (opener->GetControlKind() == eSE_ControlKind_Repeat)
            engine.JumpToLoop();
        else
            engine.ScriptError(
                "Until couldn't find the proper Repeat statement it should match.\n");
        return true;
    }
    ESE_ControlKind GetControlKind() const override { return eSE_ControlKind_Until; }
    // Balances the 1 of the opener, so that a whole loop nested in another block leaves the depth
    // unchanged.
    int32_t GetNestingDelta() const override { return -1; }

    static SE_Command* Create(const SE_Parameters& inParameters)
    {
        if (!SE_CheckWords(inParameters, 1))
            return nullptr;
        return new SE_CommandUntil(inParameters);
    }
    static void Help()
    {
        SE_HelpLine("Until E",
                    "The code between the previous Repeat statement and this line will be "
                    "repeated, as long as the expression E evaluates to true.",
                    gSE_HelpLinked);
    }
    static SE_CommandRegistration sRegistration;

private:
    SE_Parameters mCondition;
};
SE_CommandRegistration SE_CommandUntil::sRegistration(
    "Until", "Flow Control", &SE_CommandUntil::Create, &SE_CommandUntil::Help,
    "Set n 3<br>Repeat<br>&nbsp;&nbsp;Set n 'n-1'<br>Until 'n &gt; 0' // runs three times");
