// The counted loop: For V F1 F2 [F3] ... Next. The bounds are inclusive within 1e-12, so that a
// loop in steps of 0.1 reaches its last value although the sum of the steps is inexact; the last
// value and the step are evaluated anew on every pass, so that variables given for them are
// followed, and the body may change V.
#include "Mixcore/ScriptEngine/Commands/Flow/SE_FlowWords.h"
#include "Mixcore/ScriptEngine/Core/SE_ArgumentCheck.h"
#include "Mixcore/ScriptEngine/Core/SE_Control.h"
#include "Mixcore/ScriptEngine/Core/SE_HelpLine.h"
#include "Mixcore/ScriptEngine/Core/SE_ScriptEngine.h"

namespace
{
// Runs counted loops through the engine's push, jump and pop of loops. The opener gives its
// variable the first value, then pushes itself as the current loop, or skips the block when that
// value is already past the last. The closer fetches the current opener, checks its kind and calls
// its LoopTest, which steps the variable and says whether the loop is over; the closer then pops
// the loop or jumps back. The count lives in the script variable alone, which is why the body can
// alter it.
constexpr double cBoundTolerance = 1e-12;

// Whether V has gone past the last value, in the step's direction.
bool IsPast(double inValue, double inLast, bool inUpwards)
{
    // For x 0 0.3 0.1 arrives at 0.30000000000000004 by adding; 0.3 plus the tolerance is not
    // below that, so the pass for 0.3 still runs.
    return inUpwards ? inLast + cBoundTolerance < inValue : inValue + cBoundTolerance < inLast;
}
} // namespace

class SE_CommandLoop : public SE_Control
{
public:
    // The arguments start at word 1. The numeric words are kept as pointers, so their text has to
    // outlive the command; a null fourth one means a step of 1.
    explicit SE_CommandLoop(const SE_Parameters& inWords)
        : mVariable(SE_LowerCased(inWords[1])), mFirst(inWords[2]), mLast(inWords[3]),
          mStep(inWords[4])
    {
    }
    bool Execute() override
    {
        SE_ScriptEngine& engine = gSE_ScriptEngine;
        const double first = engine.EvalDouble(mFirst);
        // Set before the last value and the step are evaluated, so expressions that use V see its
        // first value, not one left from earlier.
        engine.GetVariable(mVariable).SetNumber(first);
        const double last = engine.EvalDouble(mLast);
        const double step = mStep ? engine.EvalDouble(mStep) : 1.0;
        // A loop that starts past its end runs no pass: For i 5 1 is skipped, For i 5 1 -1 runs
        // five times. A step of 0 is tested as downwards.
        if (IsPast(first, last, step > 0))
            engine.SkipBlock();
        else
            engine.PushLoop();
        return true;
    }
    // The step, then the test: true when the loop is finished.
    bool LoopTest() override
    {
        SE_ScriptEngine& engine = gSE_ScriptEngine;
        const double step = mStep ? engine.EvalDouble(mStep) : 1.0;
        SE_Value& variable = engine.GetVariable(mVariable);
        const double value = variable.AsDouble() + step;
        variable.SetNumber(value);
        // The last value is evaluated after V has moved, the step before it. For i 1 8 ends when i
        // becomes 9, and i keeps that 9 after the loop.
        return IsPast(value, engine.EvalDouble(mLast), step > 0);
    }
    ESE_ControlKind GetControlKind() const override { return eSE_ControlKind_Loop; }
    int32_t GetNestingDelta() const override { return 1; }

    static SE_Command* Create(const SE_Parameters& inWords)
    {
        return SE_CheckArguments(inWords, 3, 4, eSE_WordType_Variable, eSE_WordType_Number,
                                 eSE_WordType_Number, eSE_WordType_Number)
                   ? new SE_CommandLoop(inWords)
                   : nullptr;
    }
    static void Help()
    {
        SE_HelpLine("For V F1 F2 [F3]",
                    "Make the variable V go from F1 to F2, using a step of F3 (or 1 if F3 isn't "
                    "specified) and for each value, execute the code between this Loop statement "
                    "and the matching 'Next' statement.",
                    gSE_HelpLinked);
    }
    static SE_CommandRegistration sRegistration;
    static SE_CommandRegistration sSynonym;

private:
    const Cmn_String mVariable;
    const char* mFirst;
    const char* mLast;
    const char* mStep;
};
SE_CommandRegistration SE_CommandLoop::sRegistration(
    "For", cSE_FlowControl, &SE_CommandLoop::Create, &SE_CommandLoop::Help,
    "For i 1 8<br>&nbsp;&nbsp;Trace \"input \" i \"\\n\"<br>Next // i goes from 1 to 8");
SE_CommandRegistration SE_CommandLoop::sSynonym(
    "Loop", cSE_FlowControl, &SE_CommandLoop::Create, "Synonym of 'for'.",
    "Loop x 0 1 0.25<br>&nbsp;&nbsp;Trace x \" \"<br>Next // 0 0.25 0.5 0.75 1");

// Closes the counted loop. The kind is checked before LoopTest is called, because true means
// finished here but go on in a While.
class SE_CommandLoopNext : public SE_Control
{
public:
    bool Execute() override
    {
        SE_ScriptEngine& engine = gSE_ScriptEngine;
        SE_Control* opener = engine.GetLoopControl();
        if (!opener)
            engine.ScriptWarning("Next could not find the beginning of the loop. Will continue.\n");
        else if (opener->GetControlKind() != eSE_ControlKind_Loop)
            engine.ScriptError("Next couldn't find the proper loop it should match.\n");
        else if (opener->LoopTest())
            engine.PopLoop();
        else
            engine.JumpToLoop();
        return true;
    }
    ESE_ControlKind GetControlKind() const override { return eSE_ControlKind_LoopNext; }
    // Cancels the opener's 1, so a complete block adds up to 0 however many loops are nested in
    // it.
    int32_t GetNestingDelta() const override { return -1; }

    static SE_Command* Create(const SE_Parameters& inWords)
    {
        return SE_CheckArguments(inWords, 0, 0) ? new SE_CommandLoopNext : nullptr;
    }
    static SE_CommandRegistration sRegistration;
    static SE_CommandRegistration sSynonym;
};
SE_CommandRegistration SE_CommandLoopNext::sRegistration(
    "Next", cSE_FlowControl, &SE_CommandLoopNext::Create,
    "Mark the end of the code executed in a for[...] statement.",
    "For i 1 3<br>&nbsp;&nbsp;Trace i<br>Next // back to the For until i passes 3");
SE_CommandRegistration SE_CommandLoopNext::sSynonym("LoopNext", cSE_FlowControl,
                                                    &SE_CommandLoopNext::Create,
                                                    "Synonym of 'Next'.",
                                                    "For i 1 3<br>&nbsp;&nbsp;Trace i<br>LoopNext");
