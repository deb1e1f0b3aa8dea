// The While E ... EndWhile loop: the body runs again as long as E is true at its EndWhile.
#include "Mixcore/ScriptEngine/Commands/Flow/SE_FlowWords.h"
#include "Mixcore/ScriptEngine/Core/SE_ArgumentCheck.h"
#include "Mixcore/ScriptEngine/Core/SE_Control.h"
#include "Mixcore/ScriptEngine/Core/SE_HelpLine.h"

// Runs a loop whose condition is tested before the first pass and again after each one. The opener
// keeps the condition and pushes itself as the current loop if it holds, or skips the block if
// not. The closer has no condition of its own: it fetches the opener, checks its kind and lets
// LoopTest decide between jumping back and popping.
class SE_CommandWhile : public SE_Control
{
public:
    explicit SE_CommandWhile(const SE_Parameters& inWords) { mCondition.CopyFrom(inWords, 1); }
    bool Execute() override
    {
        // Nothing is pushed when the condition is false at the start, so the closing command has
        // to be skipped along with the body.
        if (SE_EvaluateCondition(mCondition))
            gSE_ScriptEngine.PushLoop();
        else
            gSE_ScriptEngine.SkipBlock();
        return true;
    }
    // True means go on, the reverse of the counted loop's LoopTest. With i from 0 and 'i < 3',
    // this sees 1, 2 and 3, and the third answer ends the loop.
    bool LoopTest() override { return SE_EvaluateCondition(mCondition); }
    ESE_ControlKind GetControlKind() const override { return eSE_ControlKind_While; }
    int32_t GetNestingDelta() const override { return 1; }

    static SE_Command* Create(const SE_Parameters& inWords)
    {
        return SE_CheckLeadingWords(inWords, 1, {}) ? new SE_CommandWhile(inWords) : nullptr;
    }
    static void Help()
    {
        SE_HelpLine("While E",
                    "Execute the section between the while statement and the matching EndWhile "
                    "statement if and as long as expression evaluates to true.",
                    gSE_HelpLinked);
    }
    static SE_CommandRegistration sRegistration;

private:
    SE_Parameters mCondition;
};
SE_CommandRegistration SE_CommandWhile::sRegistration(
    "While", cSE_FlowControl, &SE_CommandWhile::Create, &SE_CommandWhile::Help,
    "Set i 0<br>While 'i &lt; 3'<br>&nbsp;&nbsp;Set i 'i+1'<br>EndWhile");

class SE_CommandEndWhile : public SE_Control
{
public:
    bool Execute() override
    {
        SE_ScriptEngine& engine = gSE_ScriptEngine;
        // The kind test has to come before LoopTest: on a For, LoopTest would also step the
        // variable, and its answer would be read the wrong way round.
        SE_Control* opener = engine.GetLoopControl();
        if (!opener)
            engine.ScriptWarning(
                "EndWhile could not find the beginning of the while. Will continue.\n");
        else if (opener->GetControlKind() != eSE_ControlKind_While)
            engine.ScriptError(
                "EndWhile couldn't find the proper While statement it should match.\n");
        else if (opener->LoopTest())
            engine.JumpToLoop();
        else
            engine.PopLoop();
        return true;
    }
    ESE_ControlKind GetControlKind() const override { return eSE_ControlKind_EndWhile; }
    int32_t GetNestingDelta() const override { return -1; }

    static SE_Command* Create(const SE_Parameters& inWords)
    {
        return SE_CheckArguments(inWords, 0, 0) ? new SE_CommandEndWhile : nullptr;
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandEndWhile::sRegistration(
    "EndWhile", cSE_FlowControl, &SE_CommandEndWhile::Create,
    "Mark the end of the code executed in a While/EndWhile statement.",
    "Set i 0<br>While 'i &lt; 4'<br>&nbsp;&nbsp;Set i 'i+1'<br>EndWhile // the end of the While");
