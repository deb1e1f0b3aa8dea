// The logic operators of postfix expressions. Both operands are popped, but the one on top is
// converted only when the one below leaves the result open (it may hold an expression or an
// indirection whose evaluation has effects).
#include "Mixcore/ScriptEngine/Core/SE_Operation.h"
#include "Mixcore/ScriptEngine/Core/SE_ScriptEngine.h"

namespace
{
constexpr const char* cLogic = "Logic Operator";

void LogicNot()
{
    gSE_ScriptEngine.PushNumber(SE_PopBool() ? 0.0 : 1.0);
}

void And()
{
    SE_Value right;
    gSE_ScriptEngine.PopValue(right);
    const bool left = SE_PopBool();
    gSE_ScriptEngine.PushNumber(left && right.AsBool() ? 1.0 : 0.0);
}

void Or()
{
    SE_Value right;
    gSE_ScriptEngine.PopValue(right);
    const bool left = SE_PopBool();
    gSE_ScriptEngine.PushNumber(left || right.AsBool() ? 1.0 : 0.0);
}

void ExclusiveOr()
{
    SE_Value right;
    gSE_ScriptEngine.PopValue(right);
    const bool left = SE_PopBool();
    gSE_ScriptEngine.PushNumber(left != right.AsBool() ? 1.0 : 0.0);
}

// S3 when S1 is true, else S2.
void Choose()
{
    const bool condition = SE_PopBool();
    SE_Value otherwise;
    SE_Value chosen;
    gSE_ScriptEngine.PopValue(otherwise);
    gSE_ScriptEngine.PopValue(chosen);
    gSE_ScriptEngine.PushValue(condition ? chosen : otherwise);
}

const SE_OperationRegistration cLogicOperations[] = {
    {"!", cLogic, &LogicNot, "Not S1.", "Push 0 ! // 1"},
    {"not", cLogic, &LogicNot, "Not S1.", "Push 1 $not // 0"},
    {"&&", cLogic, &And, "S2 and S1.", "Push 1 0 &amp;&amp; // 0"},
    {"and", cLogic, &And, "S2 and S1.", "Push 1 1 $and // 1"},
    {"||", cLogic, &Or, "S2 or S1.", "Push 1 0 || // 1"},
    {"or", cLogic, &Or, "S2 or S1.", "Push 0 0 $or // 0"},
    {"^", cLogic, &ExclusiveOr, "S2 or S1 but not both.", "Push 1 1 ^ // 0"},
    {"xor", cLogic, &ExclusiveOr, "S2 or S1 but not both.", "Push 1 0 $xor // 1"},
    {"?", cLogic, &Choose, "S3 when S1 is true, else S2.", "Push \"on\" \"off\" 1 ? // \"on\""},
};
} // namespace
