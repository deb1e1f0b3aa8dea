// If E ... [ElseIf E ...]* [Else ...] EndIf. The If (or the ElseIf entered from a failed test)
// keeps its line on the block stack while its branch runs; a branch whose body has run to its end
// passes over the branches after it to the EndIf, which closes the block.
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/ScriptEngine/Commands/Flow/SE_FlowWords.h"
#include "Mixcore/ScriptEngine/Core/SE_ArgumentCheck.h"
#include "Mixcore/ScriptEngine/Core/SE_Control.h"
#include "Mixcore/ScriptEngine/Core/SE_HelpLine.h"

class SE_CommandElseIf;

namespace
{
// False for null too, which is what GetLoopControl() gives when no block is open.
bool OpensIfBlock(const SE_Control* inControl)
{
    return inControl && (inControl->GetControlKind() == eSE_ControlKind_If ||
                         inControl->GetControlKind() == eSE_ControlKind_ElseIf);
}

void EnterElseIf(SE_Control& inElseIf);

// After a failed test: into the Else's body, onto the next ElseIf (entered as from a failed
// test) or onto the EndIf, which closes the block.
void GoToNextBranch(const char* inNoBranchError)
{
    SE_ScriptEngine& engine = gSE_ScriptEngine;
    // FindNextBranch also makes the branch it finds the current command. The engine then goes on
    // with the line after the current one, so each case below decides whether the branch's own
    // Execute runs: leaving the position skips it, stepping back by one runs it.
    SE_Control* branch = engine.FindNextBranch();
    if (!branch)
        return engine.ScriptError("%s", inNoBranchError);
    switch (branch->GetControlKind())
    {
    // The Else's own Execute must not run, as it would pass over the body. The failed branch's
    // entry stays on the block stack for the EndIf to pop.
    case eSE_ControlKind_Else:
        return;
    case eSE_ControlKind_ElseIf:
        // The ElseIf pushes an entry of its own, so the failed one goes first; otherwise two would
        // be left, and the EndIf pops just one.
        engine.PopLoop();
        EnterElseIf(*branch);
        engine.SetCurrentCommand(engine.GetCurrentCommand() - 1);
        return;
    case eSE_ControlKind_EndIf:
        // Makes the EndIf itself run, which pops the entry.
        engine.SetCurrentCommand(engine.GetCurrentCommand() - 1);
        return;
    default:
        Cmn_VERIFY(false);
    }
}
} // namespace

class SE_CommandIf : public SE_Control
{
public:
    explicit SE_CommandIf(const SE_Parameters& inWords) { mCondition.CopyFrom(inWords, 1); }
    bool Execute() override
    {
        // Pushed before the test, since GoToNextBranch and the EndIf count on an entry also when
        // the condition is false.
        gSE_ScriptEngine.PushLoop();
        if (!SE_EvaluateCondition(mCondition))
            GoToNextBranch("'If' couldn't find the next part of the if/elseif/else/endif.\n");
        return true;
    }
    ESE_ControlKind GetControlKind() const override { return eSE_ControlKind_If; }
    // The EndIf's -1 balances this, so an If and its EndIf sum to 0.
    int32_t GetNestingDelta() const override { return 1; }

    static SE_Command* Create(const SE_Parameters& inWords)
    {
        return SE_CheckLeadingWords(inWords, 1, {}) ? new SE_CommandIf(inWords) : nullptr;
    }
    static void Help()
    {
        SE_HelpLine("If E",
                    "Execute the section between the if statement and the matching EndIf or ElseIf "
                    "statement if the expression E evaluates to true, and the section between the "
                    "ElseIf statement (if any) and the EndIf statement otherwise.",
                    gSE_HelpLinked);
    }
    static SE_CommandRegistration sRegistration;

private:
    SE_Parameters mCondition;
};
SE_CommandRegistration SE_CommandIf::sRegistration(
    "If", cSE_FlowControl, &SE_CommandIf::Create, &SE_CommandIf::Help,
    "If 'n &gt; 3'<br>&nbsp;&nbsp;Trace \"n is more than 3\\n\"<br>EndIf");

class SE_CommandElseIf : public SE_Control
{
public:
    explicit SE_CommandElseIf(const SE_Parameters& inWords) { mCondition.CopyFrom(inWords, 1); }
    bool Execute() override
    {
        const char* const noBranch =
            "'ElseIf' couldn't find the next part of the if/elseif/else/endif.\n";
        SE_ScriptEngine& engine = gSE_ScriptEngine;
        // An ElseIf is reached in two ways: marked by a failed test before it, when it tests its
        // own condition, or in sequence after the body above it, when it must not. With If 'n ==
        // 1' and ElseIf 'n == 2', n = 2 fails the If, which marks the ElseIf, whose test then
        // succeeds; for n = 1 the If's body runs and the ElseIf is reached unmarked.
        if (mEntered)
        {
            // Cleared at once, so that a later arrival in sequence, for instance on the next pass
            // of a loop around the block, is not taken for a failed test.
            mEntered = false;
            engine.PushLoop();
            if (!SE_EvaluateCondition(mCondition))
                GoToNextBranch(noBranch);
            return true;
        }
        // The branch before has run: on to the EndIf, past the other branches.
        for (SE_Control* branch = engine.FindNextBranch();; branch = engine.FindNextBranch())
        {
            if (!branch)
            {
                engine.ScriptError("%s", noBranch);
                return true;
            }
            if (branch->GetControlKind() == eSE_ControlKind_EndIf)
                break;
        }
        // The EndIf has to run here, because the entry of the branch that has just finished is
        // still on the stack.
        engine.SetCurrentCommand(engine.GetCurrentCommand() - 1);
        return true;
    }
    // Drops a mark that Execute has not yet used up; left set, it would make an arrival in
    // sequence test the condition.
    void Reset() override { mEntered = false; }
    ESE_ControlKind GetControlKind() const override { return eSE_ControlKind_ElseIf; }
    bool IsBranch() const override { return true; }
    void Enter() { mEntered = true; }

    static SE_Command* Create(const SE_Parameters& inWords)
    {
        return SE_CheckLeadingWords(inWords, 1, {}) ? new SE_CommandElseIf(inWords) : nullptr;
    }
    static void Help()
    {
        SE_HelpLine("ElseIf E",
                    "Execute the section between this statement and the next matching "
                    "Else/ElseIf/Endif if the expression E evaluates to true.",
                    gSE_HelpLinked);
    }
    static SE_CommandRegistration sRegistration;

private:
    SE_Parameters mCondition;
    // Set while the ElseIf is entered from a failed test of its block.
    bool mEntered = false;
};
SE_CommandRegistration SE_CommandElseIf::sRegistration(
    "ElseIf", cSE_FlowControl, &SE_CommandElseIf::Create, &SE_CommandElseIf::Help,
    "If 'n == 1'<br>&nbsp;&nbsp;Trace \"one\\n\"<br>ElseIf 'n == 2'<br>&nbsp;&nbsp;Trace "
    "\"two\\n\"<br>Else<br>&nbsp;&nbsp;Trace \"many\\n\"<br>EndIf");

namespace
{
void EnterElseIf(SE_Control& inElseIf)
{
    // The cast is unchecked: the caller must pass a control whose kind is eSE_ControlKind_ElseIf,
    // as GoToNextBranch does.
    static_cast<SE_CommandElseIf&>(inElseIf).Enter();
}
} // namespace

// Reached only when the body of the branch before it has run to its end.
class SE_CommandElse : public SE_Control
{
public:
    bool Execute() override
    {
        SE_ScriptEngine& engine = gSE_ScriptEngine;
        // Leaves the EndIf as the current command without stepping back, so the EndIf does not run
        // and the Else pops the block's entry in its place. Finding an ElseIf or a second Else
        // here is an error.
        const SE_Control* end = engine.FindNextBranch();
        if (!end || end->GetControlKind() != eSE_ControlKind_EndIf)
            engine.ScriptError("Else couldn't find the proper EndIf statement it should match.\n");
        else if (!OpensIfBlock(engine.GetLoopControl()))
            engine.ScriptError(
                "Else couldn't find the proper If/ElseIf statement it should match.\n");
        else
            engine.PopLoop();
        return true;
    }
    ESE_ControlKind GetControlKind() const override { return eSE_ControlKind_Else; }
    bool IsBranch() const override { return true; }

    static SE_Command* Create(const SE_Parameters& inWords)
    {
        return SE_CheckArguments(inWords, 0, 0) ? new SE_CommandElse : nullptr;
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandElse::sRegistration(
    "Else", cSE_FlowControl, &SE_CommandElse::Create,
    "Articulation of an if/elseif/else/endif statement.",
    "If 'n &gt; 0'<br>&nbsp;&nbsp;Trace \"positive\\n\"<br>Else<br>&nbsp;&nbsp;Trace \"zero or "
    "negative\\n\"<br>EndIf");

class SE_CommandEndIf : public SE_Control
{
public:
    bool Execute() override
    {
        SE_ScriptEngine& engine = gSE_ScriptEngine;
        const SE_Control* opener = engine.GetLoopControl();
        // With no block open there is nothing to pop, and no error is raised.
        if (!opener)
            return true;
        if (!OpensIfBlock(opener))
            engine.ScriptError(
                "Endif couldn't find the proper If/ElseIf statement it should match.\n");
        engine.PopLoop();
        return true;
    }
    ESE_ControlKind GetControlKind() const override { return eSE_ControlKind_EndIf; }
    // Counted as a branch so that a search for the next branch can end here.
    bool IsBranch() const override { return true; }
    int32_t GetNestingDelta() const override { return -1; }

    static SE_Command* Create(const SE_Parameters& inWords)
    {
        return SE_CheckArguments(inWords, 0, 0) ? new SE_CommandEndIf : nullptr;
    }
    static SE_CommandRegistration sRegistration;
};
SE_CommandRegistration SE_CommandEndIf::sRegistration(
    "EndIf", cSE_FlowControl, &SE_CommandEndIf::Create,
    "Mark the end of an if/elseif/else/endif statement.",
    "If 'level &gt; -10'<br>&nbsp;&nbsp;Trace \"loud\\n\"<br>EndIf // the end of the If");
