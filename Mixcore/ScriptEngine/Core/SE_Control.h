// The base of the flow-control commands: what the engine's block scans ask of a line to find the
// line that closes or divides a block.
#pragma once

#include "Mixcore/ScriptEngine/Core/SE_Command.h"

#include <cstdint>

enum ESE_ControlKind : int32_t
{
    eSE_ControlKind_Loop = 0,
    eSE_ControlKind_LoopNext = 1,
    eSE_ControlKind_If = 2,
    eSE_ControlKind_Else = 3,
    eSE_ControlKind_ElseIf = 4,
    eSE_ControlKind_EndIf = 5,
    eSE_ControlKind_Repeat = 6,
    eSE_ControlKind_Until = 7,
    eSE_ControlKind_While = 8,
    eSE_ControlKind_EndWhile = 9,
    eSE_ControlKind_Call = 10,
    eSE_ControlKind_EndFunction = 11,
};

class SE_Control : public SE_Command
{
public:
    SE_Control* AsControl() override { return this; }
    // For a loop opener, the test that its closing command asks for.
    virtual bool LoopTest() { return true; }
    virtual ESE_ControlKind GetControlKind() const = 0;
    // Builds the list of a list loop.
    virtual void PrepareList() {}
    // True for the commands that divide an If block.
    virtual bool IsBranch() const { return false; }
    // +1 for a command that opens a block, -1 for one that closes it, 0 otherwise.
    virtual int32_t GetNestingDelta() const { return 0; }
};
