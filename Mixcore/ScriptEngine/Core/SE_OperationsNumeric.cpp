// The numeric operators of postfix expressions. The left operand of the usual infix notation is
// the value pushed first: with 10 pushed, then 4, "-" gives 6.
#include "Mixcore/ScriptEngine/Core/SE_Expression.h"
#include "Mixcore/ScriptEngine/Core/SE_Operation.h"
#include "Mixcore/ScriptEngine/Core/SE_ScriptEngine.h"

#include <cmath>
#include <cstdint>

namespace
{
constexpr const char* cNumeric = "Numeric Operator";

// Pops the right operand, then the left one, and pushes inOperation of them.
template <class Operation> void Numbers(Operation inOperation)
{
    const double right = SE_PopNumber();
    const double left = SE_PopNumber();
    gSE_ScriptEngine.PushNumber(inOperation(left, right));
}

void Add()
{
    Numbers([](double inLeft, double inRight) { return inLeft + inRight; });
}

void Substract()
{
    Numbers([](double inLeft, double inRight) { return inLeft - inRight; });
}

// A left operand of 0 decides the product: the right one is never converted (it may hold an
// expression or an indirection).
void Multiply()
{
    SE_Value right;
    gSE_ScriptEngine.PopValue(right);
    const double left = SE_PopNumber();
    gSE_ScriptEngine.PushNumber(left == 0.0 ? 0.0 : left * right.AsDouble());
}

void Divide()
{
    SE_Value right;
    gSE_ScriptEngine.PopValue(right);
    const double left = SE_PopNumber();
    if (left == 0.0)
        return gSE_ScriptEngine.PushNumber(0.0);
    const double divisor = right.AsDouble();
    if (divisor == 0.0)
    {
        gSE_ScriptEngine.ScriptWarning("Division by zero error.");
        return gSE_ScriptEngine.PushNumber(HUGE_VAL);
    }
    gSE_ScriptEngine.PushNumber(left / divisor);
}

void DivideIntegers()
{
    SE_Value right;
    gSE_ScriptEngine.PopValue(right);
    const int64_t left = SE_PopInt64();
    if (left == 0)
        return gSE_ScriptEngine.PushNumber(0.0);
    const int64_t divisor = right.AsInt64();
    if (divisor == 0)
    {
        gSE_ScriptEngine.ScriptWarning("Division by zero error.");
        return gSE_ScriptEngine.PushNumber(0.0);
    }
    // The one quotient that does not fit 64 bits is given as the double it would be.
    if (left == INT64_MIN && divisor == -1)
        return gSE_ScriptEngine.PushNumber(-static_cast<double>(INT64_MIN));
    gSE_ScriptEngine.PushNumber(static_cast<double>(left / divisor));
}

void ModuloIntegers()
{
    const int64_t divisor = SE_PopInt64();
    const int64_t left = SE_PopInt64();
    if (divisor == 0)
    {
        gSE_ScriptEngine.ScriptWarning("Modulo zero error.");
        return gSE_ScriptEngine.PushNumber(0.0);
    }
    gSE_ScriptEngine.PushNumber(divisor == -1 ? 0.0 : static_cast<double>(left % divisor));
}

void Modulo()
{
    const double divisor = SE_PopNumber();
    const double left = SE_PopNumber();
    if (divisor == 0.0)
    {
        gSE_ScriptEngine.ScriptWarning("Modulo zero error.");
        return gSE_ScriptEngine.PushNumber(0.0);
    }
    gSE_ScriptEngine.PushNumber(std::fmod(left, divisor));
}

// Comparisons give 1 or 0; only "=" and "!=" allow for rounding.
template <class Comparison> void Compare(Comparison inComparison)
{
    Numbers([&](double inLeft, double inRight)
            { return inComparison(inLeft, inRight) ? 1.0 : 0.0; });
}

bool Equal(double inLeft, double inRight)
{
    const double difference = inLeft - inRight;
    return difference > -cSE_ExpressionTruth && difference < cSE_ExpressionTruth;
}

void Lesser()
{
    Compare([](double inLeft, double inRight) { return inLeft < inRight; });
}

void Greater()
{
    Compare([](double inLeft, double inRight) { return inLeft > inRight; });
}

void LesserEqual()
{
    Compare([](double inLeft, double inRight) { return inLeft <= inRight; });
}

void GreaterEqual()
{
    Compare([](double inLeft, double inRight) { return inLeft >= inRight; });
}

void Equals()
{
    Compare(Equal);
}

void NotEquals()
{
    Compare([](double inLeft, double inRight) { return !Equal(inLeft, inRight); });
}

void Increment()
{
    gSE_ScriptEngine.PushNumber(SE_PopNumber() + 1.0);
}

void Decrement()
{
    gSE_ScriptEngine.PushNumber(SE_PopNumber() - 1.0);
}

void Absolute()
{
    gSE_ScriptEngine.PushNumber(std::fabs(SE_PopNumber()));
}

void IntMin()
{
    gSE_ScriptEngine.PushNumber(INT32_MIN);
}

// UIntMax is the same operation: both give the largest signed 32-bit value.
void IntMax()
{
    gSE_ScriptEngine.PushNumber(INT32_MAX);
}

const SE_OperationRegistration cNumericOperations[] = {
    {"+", cNumeric, &Add, "S2 + S1."},
    {"+f", cNumeric, &Add, "S2 + S1."},
    {"-", cNumeric, &Substract, "S2 - S1."},
    {"-f", cNumeric, &Substract, "S2 - S1."},
    {"*", cNumeric, &Multiply, "S2 x S1 (0 when S2 is 0)."},
    {"*f", cNumeric, &Multiply, "S2 x S1 (0 when S2 is 0)."},
    {"/", cNumeric, &Divide, "S2 / S1 (0 when S2 is 0)."},
    {"/f", cNumeric, &Divide, "S2 / S1 (0 when S2 is 0)."},
    {"/i", cNumeric, &DivideIntegers, "S2 / S1 in whole numbers, without the fraction."},
    {"%i", cNumeric, &ModuloIntegers, "The remainder of S2 / S1 in whole numbers."},
    {"%", cNumeric, &Modulo, "The remainder of S2 / S1."},
    {"%f", cNumeric, &Modulo, "The remainder of S2 / S1."},
    {"<", cNumeric, &Lesser, "S2 < S1."},
    {"<f", cNumeric, &Lesser, "S2 < S1."},
    {">", cNumeric, &Greater, "S2 > S1."},
    {">f", cNumeric, &Greater, "S2 > S1."},
    {"<=", cNumeric, &LesserEqual, "S2 <= S1."},
    {"<=f", cNumeric, &LesserEqual, "S2 <= S1."},
    {">=", cNumeric, &GreaterEqual, "S2 >= S1."},
    {">=f", cNumeric, &GreaterEqual, "S2 >= S1."},
    {"=", cNumeric, &Equals, "S2 = S1, within 1e-10."},
    {"=f", cNumeric, &Equals, "S2 = S1, within 1e-10."},
    {"==", cNumeric, &Equals, "S2 = S1, within 1e-10."},
    {"==f", cNumeric, &Equals, "S2 = S1, within 1e-10."},
    {"!=", cNumeric, &NotEquals, "S2 differs from S1 by 1e-10 or more."},
    {"!=f", cNumeric, &NotEquals, "S2 differs from S1 by 1e-10 or more."},
    {"++", cNumeric, &Increment, "S1 + 1."},
    {"--", cNumeric, &Decrement, "S1 - 1."},
    {"abs", cNumeric, &Absolute, "The absolute value of S1."},
    {"IntMin", cNumeric, &IntMin, "The smallest 32-bit integer, -2147483648."},
    {"IntMax", cNumeric, &IntMax, "The largest 32-bit integer, 2147483647."},
    {"UIntMax", cNumeric, &IntMax, "2147483647, as IntMax."},
};
} // namespace
