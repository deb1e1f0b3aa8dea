// The numeric operators of postfix expressions. The left operand of the usual infix notation is
// the value pushed first: with 10 pushed, then 4, "-" gives 6.
#include "Mixcore/ScriptEngine/Core/SE_Expression.h"
#include "Mixcore/ScriptEngine/Core/SE_Operation.h"
#include "Mixcore/ScriptEngine/Core/SE_ScriptEngine.h"

#include <cmath>
#include <cstdint>

namespace
{
// Shared by the records below, so that SE_GroupOperationsByCategory puts them in one group.
constexpr const char* cNumeric = "Numeric Operator";

// Pops the right operand, then the left one, and pushes inNumbers of them.
void Numbers(SE_OperationRegistration::NumberForm inNumbers)
{
    // The two pops stay separate statements because C++ leaves the evaluation order of function
    // arguments open: as arguments of one call, 10 and 4 could arrive swapped and "-" could give
    // -6.
    const double right = SE_PopNumber();
    const double left = SE_PopNumber();
    gSE_ScriptEngine.PushNumber(inNumbers(left, right));
}

double AddNumbers(double inLeft, double inRight)
{
    return inLeft + inRight;
}

void Add()
{
    Numbers(AddNumbers);
}

double SubstractNumbers(double inLeft, double inRight)
{
    return inLeft - inRight;
}

void Substract()
{
    Numbers(SubstractNumbers);
}

double MultiplyNumbers(double inLeft, double inRight)
{
    // The test is more than a shortcut: 0 times infinity would be NaN, and Divide can push
    // HUGE_VAL. It also keeps this form in step with Multiply, which gives 0 for a left 0 whatever
    // the right operand is.
    return inLeft == 0.0 ? 0.0 : inLeft * inRight;
}

// A left operand of 0 decides the product: the right one is never converted (it may hold an
// expression or an indirection).
void Multiply()
{
    SE_Value right;
    gSE_ScriptEngine.PopValue(right);
    const double left = SE_PopNumber();
    // The zero test is needed here although MultiplyNumbers has its own: arguments are evaluated
    // before the call, so right.AsDouble() would otherwise run for a left 0 too.
    gSE_ScriptEngine.PushNumber(left == 0.0 ? 0.0 : MultiplyNumbers(left, right.AsDouble()));
}

void Divide()
{
    SE_Value right;
    gSE_ScriptEngine.PopValue(right);
    const double left = SE_PopNumber();
    // A left 0 settles the result before the right operand is converted, so 0 / 0 gives 0 without
    // a warning.
    if (left == 0.0)
        return gSE_ScriptEngine.PushNumber(0.0);
    const double divisor = right.AsDouble();
    if (divisor == 0.0)
    {
        gSE_ScriptEngine.ScriptWarning("Division by zero error.");
        // A result is pushed after the warning as well, so the expression finds one value in place
        // of its two operands, as after a normal division.
        return gSE_ScriptEngine.PushNumber(HUGE_VAL);
    }
    gSE_ScriptEngine.PushNumber(left / divisor);
}

// Works like Divide but on 64-bit integers, and the quotient is cut towards zero: 7 and 2 give 3,
// -7 and 2 give -3. Since integers have no infinity, a zero divisor gives 0 here, not HUGE_VAL.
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
    // Both divisions that C++ leaves undefined, by 0 and INT64_MIN by -1, have returned by now.
    // The conversion to double is exact up to 2^53 in magnitude; larger quotients may be rounded.
    gSE_ScriptEngine.PushNumber(static_cast<double>(left / divisor));
}

void ModuloIntegers()
{
    // Both operands are converted at once, so a left 0 takes no shortcut as it does in
    // DivideIntegers: 0 and 0 reach the test below and warn.
    const int64_t divisor = SE_PopInt64();
    const int64_t left = SE_PopInt64();
    if (divisor == 0)
    {
        gSE_ScriptEngine.ScriptWarning("Modulo zero error.");
        return gSE_ScriptEngine.PushNumber(0.0);
    }
    // INT64_MIN % -1 is undefined in C++ because its quotient overflows, and any whole number
    // divided by -1 leaves 0, so that divisor is answered without dividing. Otherwise the
    // remainder takes the sign of the left operand: -7 and 3 give -1.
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
    // fmod keeps the fraction and the sign of the left operand: 7.5 and 2 give 1.5, -7.5 and 2
    // give -1.5.
    gSE_ScriptEngine.PushNumber(std::fmod(left, divisor));
}

// Comparisons give 1 or 0; only "=" and "!=" allow for rounding.
bool Equal(double inLeft, double inRight)
{
    const double difference = inLeft - inRight;
    // The tolerance is absolute and its bounds are excluded. The sum of 0.1 and 0.2 misses 0.3 by
    // about 5.6e-17 and still counts as equal; with the 1e-10 that the help texts name, 1e-11 and
    // 2e-11 count as equal too.
    return difference > -cSE_ExpressionTruth && difference < cSE_ExpressionTruth;
}

double LesserNumbers(double inLeft, double inRight)
{
    return inLeft < inRight ? 1.0 : 0.0;
}

double GreaterNumbers(double inLeft, double inRight)
{
    return inLeft > inRight ? 1.0 : 0.0;
}

// Compares exactly, so the sum of 0.1 and 0.2 is not <= 0.3, although EqualNumbers takes the two
// as equal.
double LesserEqualNumbers(double inLeft, double inRight)
{
    return inLeft <= inRight ? 1.0 : 0.0;
}

double GreaterEqualNumbers(double inLeft, double inRight)
{
    return inLeft >= inRight ? 1.0 : 0.0;
}

double EqualNumbers(double inLeft, double inRight)
{
    return Equal(inLeft, inRight) ? 1.0 : 0.0;
}

// Negates the same test that EqualNumbers uses, so exactly one of the two gives 1 for any pair.
// With a NaN operand Equal is false and this gives 1.
double NotEqualNumbers(double inLeft, double inRight)
{
    return Equal(inLeft, inRight) ? 0.0 : 1.0;
}

void Lesser()
{
    Numbers(LesserNumbers);
}

void Greater()
{
    Numbers(GreaterNumbers);
}

void LesserEqual()
{
    Numbers(LesserEqualNumbers);
}

void GreaterEqual()
{
    Numbers(GreaterEqualNumbers);
}

void Equals()
{
    Numbers(EqualNumbers);
}

void NotEquals()
{
    Numbers(NotEqualNumbers);
}

void Increment()
{
    // On an empty stack the pop yields 0, so this still pushes a value, 1.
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

// Constructing this array is what registers the operators, as each element links itself into the
// list. S1 is the value on top and S2 the one below. A number form must give the same result as
// its runner, since the engine may use either. The divisions and remainders have none because they
// can warn, and the operators of one or no operand because the form takes two numbers.
const SE_OperationRegistration cNumericOperations[] = {
    {"+", cNumeric, &Add, "S2 + S1.", "Push 2 3 + // 5", &AddNumbers},
    {"+f", cNumeric, &Add, "S2 + S1.", "Push 2.5 0.25 +f // 2.75", &AddNumbers},
    {"-", cNumeric, &Substract, "S2 - S1.", "Push 10 4 - // 6", &SubstractNumbers},
    {"-f", cNumeric, &Substract, "S2 - S1.", "Push 1 0.5 -f // 0.5", &SubstractNumbers},
    {"*", cNumeric, &Multiply, "S2 x S1 (0 when S2 is 0).", "Push 3 4 * // 12", &MultiplyNumbers},
    {"*f", cNumeric, &Multiply, "S2 x S1 (0 when S2 is 0).", "Push 0.5 3 *f // 1.5",
     &MultiplyNumbers},
    {"/", cNumeric, &Divide, "S2 / S1 (0 when S2 is 0).", "Push 7 2 / // 3.5"},
    {"/f", cNumeric, &Divide, "S2 / S1 (0 when S2 is 0).", "Push 1 4 /f // 0.25"},
    {"/i", cNumeric, &DivideIntegers, "S2 / S1 in whole numbers, without the fraction.",
     "Push 7 2 /i // 3"},
    {"%i", cNumeric, &ModuloIntegers, "The remainder of S2 / S1 in whole numbers.",
     "Push 7 3 %i // 1"},
    {"%", cNumeric, &Modulo, "The remainder of S2 / S1.", "Push 7.5 2 % // 1.5"},
    {"%f", cNumeric, &Modulo, "The remainder of S2 / S1.", "Push 10 4 %f // 2"},
    {"<", cNumeric, &Lesser, "S2 < S1.", "Push 1 2 &lt; // 1", &LesserNumbers},
    {"<f", cNumeric, &Lesser, "S2 < S1.", "Push 2.5 1 &lt;f // 0", &LesserNumbers},
    {">", cNumeric, &Greater, "S2 > S1.", "Push 1 2 &gt; // 0", &GreaterNumbers},
    {">f", cNumeric, &Greater, "S2 > S1.", "Push 2.5 1 &gt;f // 1", &GreaterNumbers},
    {"<=", cNumeric, &LesserEqual, "S2 <= S1.", "Push 2 2 &lt;= // 1", &LesserEqualNumbers},
    {"<=f", cNumeric, &LesserEqual, "S2 <= S1.", "Push 3 2 &lt;=f // 0", &LesserEqualNumbers},
    {">=", cNumeric, &GreaterEqual, "S2 >= S1.", "Push 2 2 &gt;= // 1", &GreaterEqualNumbers},
    {">=f", cNumeric, &GreaterEqual, "S2 >= S1.", "Push 1 2 &gt;=f // 0", &GreaterEqualNumbers},
    {"=", cNumeric, &Equals, "S2 = S1, within 1e-10.", "Push 0.1 0.2 + 0.3 = // 1", &EqualNumbers},
    {"=f", cNumeric, &Equals, "S2 = S1, within 1e-10.", "Push 1 2 =f // 0", &EqualNumbers},
    {"==", cNumeric, &Equals, "S2 = S1, within 1e-10.", "Push 4 2 2 * == // 1", &EqualNumbers},
    {"==f", cNumeric, &Equals, "S2 = S1, within 1e-10.", "Push 0.5 0.25 0.25 + ==f // 1",
     &EqualNumbers},
    {"!=", cNumeric, &NotEquals, "S2 differs from S1 by 1e-10 or more.", "Push 1 2 != // 1",
     &NotEqualNumbers},
    {"!=f", cNumeric, &NotEquals, "S2 differs from S1 by 1e-10 or more.", "Push 3 3 !=f // 0",
     &NotEqualNumbers},
    {"++", cNumeric, &Increment, "S1 + 1.", "Push 4 ++ // 5"},
    {"--", cNumeric, &Decrement, "S1 - 1.", "Push 4 -- // 3"},
    {"abs", cNumeric, &Absolute, "The absolute value of S1.", "Push -3 $abs // 3"},
    {"IntMin", cNumeric, &IntMin, "The smallest 32-bit integer, -2147483648.",
     "Push $IntMin // -2147483648"},
    {"IntMax", cNumeric, &IntMax, "The largest 32-bit integer, 2147483647.",
     "Push $IntMax // 2147483647"},
    {"UIntMax", cNumeric, &IntMax, "2147483647, as IntMax.", "Push $UIntMax // 2147483647"},
};
} // namespace
