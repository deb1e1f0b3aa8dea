// The block stack and the scans by which the flow-control commands find the lines that close or
// divide their blocks, and the function calls. A jump sets the current line to the line before
// the one that must run next.
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/ScriptEngine/Core/SE_Control.h"
#include "Mixcore/ScriptEngine/Core/SE_ScriptEngine.h"

namespace
{
// Gives the flow-control command of a line, or null both for an ordinary line and for an index
// past the end, so the scans need one test for either.
SE_Control* ControlAt(const SE_ScriptEngine& inEngine, uint32_t inLine)
{
    SE_Command* command = inEngine.GetCommand(inLine);
    return command ? command->AsControl() : nullptr;
}
} // namespace

void SE_ScriptEngine::PopLoop()
{
    if (!mLoops.empty())
        mLoops.pop_back();
}

bool SE_ScriptEngine::JumpToLoop()
{
    if (mLoops.empty())
        return Cmn_Assert::FailedVerify("mLoops.size() > 0", __FILE__, __LINE__);
    // The entry stays on the stack, so that a loop can come back here again; PopLoop removes it.
    mCurrentCommand = mLoops.back();
    return true;
}

SE_Control* SE_ScriptEngine::GetLoopControl() const
{
    return mLoops.empty() ? nullptr : ControlAt(*this, mLoops.back());
}

bool SE_ScriptEngine::SkipBlock()
{
    const SE_Control* opener = ControlAt(*this, mCurrentCommand);
    if (!opener)
        return true;
    int32_t depth = opener->GetNestingDelta();
    const uint32_t count = GetCommandCount();
    while (depth > 0)
    {
        if (++mCurrentCommand >= count)
        {
            mCurrentCommand = count;
            break;
        }
        if (const SE_Control* control = ControlAt(*this, mCurrentCommand))
            depth += control->GetNestingDelta();
    }
    return depth == 0;
}

SE_Control* SE_ScriptEngine::FindNextBranch()
{
    int32_t sum = 0;
    const uint32_t count = GetCommandCount();
    for (;;)
    {
        if (++mCurrentCommand >= count)
        {
            mCurrentCommand = count - 1;
            return nullptr;
        }
        SE_Control* control = ControlAt(*this, mCurrentCommand);
        if (!control)
            continue;
        // Tested before the delta is added: the line that closes this block is still met at sum 0,
        // while an Else inside a nested If is met at 1 and passed over.
        if (control->IsBranch() && sum == 0)
            return control;
        sum += control->GetNestingDelta();
    }
}

bool SE_ScriptEngine::SkipFunction()
{
    for (; mCurrentCommand < GetCommandCount(); ++mCurrentCommand)
    {
        const SE_Control* control = ControlAt(*this, mCurrentCommand);
        if (control && control->GetControlKind() == eSE_ControlKind_EndFunction)
            break;
    }
    return true;
}

bool SE_ScriptEngine::CallFunction(const char* inFunctionName)
{
    const auto function = mScriptFunctions.find(inFunctionName);
    if (function == mScriptFunctions.end())
    {
        ScriptError("Function \"%s\" unknown.\n", inFunctionName);
        return false;
    }
    // Must be pushed before the jump, which overwrites the line to return to.
    mLoops.push_back(mCurrentCommand);
    mCurrentCommand = function->second;
    return true;
}

bool SE_ScriptEngine::ReturnFromFunction()
{
    for (SE_Control* control = GetLoopControl(); control; control = GetLoopControl())
    {
        if (control->GetControlKind() == eSE_ControlKind_Call)
        {
            JumpToLoop();
            PopLoop();
            return true;
        }
        PopLoop();
    }
    // Nothing on the block stack is a call: what was left on it is dropped.
    mLoops.clear();
    ScriptWarning("Return statement unexpected.\n");
    return false;
}
