// The operations that rearrange the value stack itself.
#include "Mixcore/ScriptEngine/Core/SE_Operation.h"
#include "Mixcore/ScriptEngine/Core/SE_ScriptEngine.h"

#include <algorithm>

namespace
{
constexpr const char* cStack = "Stack Operator";
// A count is outside input: DupN refuses to grow the stack past this, and DropN warns for at
// most this many missing values, so that a mistaken count can neither exhaust the memory nor
// keep the event thread writing warnings.
constexpr int32_t cMaxStackCount = 100000;
constexpr int32_t cMaxMissingWarnings = 16;

void StackSize()
{
    gSE_ScriptEngine.PushNumber(gSE_ScriptEngine.GetStackSize());
}

// The value on top stays for the one who consumes the expression ("Set a $Pop").
void LeaveTop() {}

void Swap()
{
    if (gSE_ScriptEngine.GetStackSize() < 2)
        return;
    SE_Value top;
    SE_Value below;
    gSE_ScriptEngine.PopValue(top);
    gSE_ScriptEngine.PopValue(below);
    gSE_ScriptEngine.PushValue(top);
    gSE_ScriptEngine.PushValue(below);
}

void Dup()
{
    SE_Value top;
    if (!gSE_ScriptEngine.PopValue(top))
        return;
    gSE_ScriptEngine.PushValue(top);
    gSE_ScriptEngine.PushValue(top);
}

void DupN()
{
    int32_t count = 0;
    SE_Value value;
    if (!gSE_ScriptEngine.PopInteger(count) || !gSE_ScriptEngine.PopValue(value))
        return;
    if (count > cMaxStackCount - static_cast<int32_t>(gSE_ScriptEngine.GetStackSize()))
    {
        gSE_ScriptEngine.ScriptError("DupN of %d values would hold more than %d on the stack.\n",
                                     count, cMaxStackCount);
        return;
    }
    for (int32_t i = 0; i < count; ++i)
        gSE_ScriptEngine.PushValue(value);
}

void Drop()
{
    SE_Value top;
    gSE_ScriptEngine.PopValue(top);
}

void DropN()
{
    int32_t count = 0;
    if (!gSE_ScriptEngine.PopInteger(count) || count <= 0)
        return;
    const int32_t held = static_cast<int32_t>(gSE_ScriptEngine.GetStackSize());
    const int32_t pops = std::min(count, held + cMaxMissingWarnings);
    SE_Value dropped;
    for (int32_t i = 0; i < pops; ++i)
        gSE_ScriptEngine.PopValue(dropped);
}

const SE_OperationRegistration cStackOperations[] = {
    {"StackSize", cStack, &StackSize, "The number of values on the stack.",
     "Push 1 2 $StackSize // 1 2 2"},
    {"Pop", cStack, &LeaveTop, "The value on top, left for the command that takes it.",
     "Push 5<br>Set x $Pop // x is 5"},
    {"Swap", cStack, &Swap, "S1 and S2 change places.", "Push 1 2 $Swap // 2 1"},
    {"Dup", cStack, &Dup, "S1 twice.", "Push 7 $Dup // 7 7"},
    {"DupN", cStack, &DupN, "S2 pushed S1 times.", "Push 7 3 $DupN // 7 pushed 3 times"},
    {"Drop", cStack, &Drop, "S1 removed.", "Push 1 2 $Drop // 1"},
    {"DropN", cStack, &DropN, "S1 values removed below S1.",
     "Push 1 2 3 2 $DropN // the two values below the 2 are removed"},
};
} // namespace
