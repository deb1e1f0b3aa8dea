/*
 * Works out the value of an expression tree by recursion from the root. A node of two operands
 * hands both nodes, not their values, to its operation, which calls Evaluate on them and so
 * decides whether the right one runs at all. Variable and token leaves go to the script engine,
 * and tokens work on the same value stack as the rest of the script, so the order of evaluation
 * can change the result. Comparisons and logical operations give 1 or 0.
 */
#include "Mixcore/ScriptEngine/Core/SE_Expression.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/ScriptEngine/Core/SE_Operation.h"
#include "Mixcore/ScriptEngine/Core/SE_ScriptEngine.h"

#include <cmath>

double SE_Expression_Variable::Evaluate() const
{
    SE_Value value;
    gSE_ScriptEngine.GetVariableValue(mName, value, true);
    return value.AsDouble();
}

double SE_Expression_Token::Evaluate() const
{
    // Stays 0 when the operation fails or leaves nothing to pop. A result is taken off the stack
    // again, so it does not pile up there.
    double value = 0.0;
    if (SE_RunOperation(mName.c_str()))
        gSE_ScriptEngine.PopDouble(value);
    return value;
}

SE_Expression_Function::SE_Expression_Function(Function inFunction, SE_ExpressionPtr inRHS)
    : mFunction(inFunction), mRHS(std::move(inRHS))
{
    // Checks the member, as inRHS is already null after the move.
    Cmn_VERIFY(mRHS);
}

double SE_Expression_Function::Evaluate() const
{
    return mRHS && mFunction ? mFunction(mRHS->Evaluate()) : 0.0;
}

template <double (*inOperation)(const SE_Expression&, const SE_Expression&)>
SE_ExpressionOfTwo<inOperation>::SE_ExpressionOfTwo(SE_ExpressionPtr inLHS, SE_ExpressionPtr inRHS)
    : mLHS(std::move(inLHS)), mRHS(std::move(inRHS))
{
    Cmn_VERIFY(mLHS);
    Cmn_VERIFY(mRHS);
}

namespace SE_ExpressionOperations
{
double Add(const SE_Expression& inLHS, const SE_Expression& inRHS)
{
    // Stored first because C++ does not fix the order in which the operands of + are evaluated,
    // and both sides may use the value stack.
    const double left = inLHS.Evaluate();
    return left + inRHS.Evaluate();
}

double Substract(const SE_Expression& inLHS, const SE_Expression& inRHS)
{
    const double left = inLHS.Evaluate();
    return left - inRHS.Evaluate();
}

// A left side of exactly 0 decides a product and a quotient alone, so 0/0 is 0.
double Multiply(const SE_Expression& inLHS, const SE_Expression& inRHS)
{
    // Compared with exactly 0, not through SE_IsTrue: a left side of 1e-12 still evaluates the
    // right one.
    const double left = inLHS.Evaluate();
    return left == 0.0 ? 0.0 : left * inRHS.Evaluate();
}

// A zero divisor gives an infinity, as floating point has it.
double Divide(const SE_Expression& inLHS, const SE_Expression& inRHS)
{
    const double left = inLHS.Evaluate();
    return left == 0.0 ? 0.0 : left / inRHS.Evaluate();
}

double Exponent(const SE_Expression& inLHS, const SE_Expression& inRHS)
{
    const double left = inLHS.Evaluate();
    return std::pow(left, inRHS.Evaluate());
}

double Mod(const SE_Expression& inLHS, const SE_Expression& inRHS)
{
    const double left = inLHS.Evaluate();
    // The result has the sign of the left side: -7 and 3 give -1. A zero divisor gives NaN.
    return std::fmod(left, inRHS.Evaluate());
}

double Or(const SE_Expression& inLHS, const SE_Expression& inRHS)
{
    // A true left side leaves the right one unevaluated, so an operation there does not touch the
    // stack.
    return SE_IsTrue(inLHS.Evaluate()) || SE_IsTrue(inRHS.Evaluate()) ? 1.0 : 0.0;
}

double And(const SE_Expression& inLHS, const SE_Expression& inRHS)
{
    return SE_IsTrue(inLHS.Evaluate()) && SE_IsTrue(inRHS.Evaluate()) ? 1.0 : 0.0;
}

double Equal(const SE_Expression& inLHS, const SE_Expression& inRHS)
{
    const double left = inLHS.Evaluate();
    const double difference = left - inRHS.Evaluate();
    // Differences below 1e-10 count as equal, so 0.1 + 0.2 equals 0.3. A NaN difference fails both
    // tests and gives 0.
    return difference > -cSE_ExpressionTruth && difference < cSE_ExpressionTruth ? 1.0 : 0.0;
}

double NotEqual(const SE_Expression& inLHS, const SE_Expression& inRHS)
{
    return Equal(inLHS, inRHS) != 0.0 ? 0.0 : 1.0;
}

double Lesser(const SE_Expression& inLHS, const SE_Expression& inRHS)
{
    const double left = inLHS.Evaluate();
    // No tolerance here: 1 and 1 + 1e-12 are Equal and also Lesser.
    return left < inRHS.Evaluate() ? 1.0 : 0.0;
}

double LesserEqual(const SE_Expression& inLHS, const SE_Expression& inRHS)
{
    const double left = inLHS.Evaluate();
    return left <= inRHS.Evaluate() ? 1.0 : 0.0;
}

double Greater(const SE_Expression& inLHS, const SE_Expression& inRHS)
{
    const double left = inLHS.Evaluate();
    return left > inRHS.Evaluate() ? 1.0 : 0.0;
}

double GreaterEqual(const SE_Expression& inLHS, const SE_Expression& inRHS)
{
    const double left = inLHS.Evaluate();
    return left >= inRHS.Evaluate() ? 1.0 : 0.0;
}
} // namespace SE_ExpressionOperations

// The constructor template is defined in this file, so an operation used elsewhere needs its line
// here or its constructor will not link.
template class SE_ExpressionOfTwo<SE_ExpressionOperations::Add>;
template class SE_ExpressionOfTwo<SE_ExpressionOperations::Substract>;
template class SE_ExpressionOfTwo<SE_ExpressionOperations::Multiply>;
template class SE_ExpressionOfTwo<SE_ExpressionOperations::Divide>;
template class SE_ExpressionOfTwo<SE_ExpressionOperations::Exponent>;
template class SE_ExpressionOfTwo<SE_ExpressionOperations::Mod>;
template class SE_ExpressionOfTwo<SE_ExpressionOperations::Or>;
template class SE_ExpressionOfTwo<SE_ExpressionOperations::And>;
template class SE_ExpressionOfTwo<SE_ExpressionOperations::Equal>;
template class SE_ExpressionOfTwo<SE_ExpressionOperations::NotEqual>;
template class SE_ExpressionOfTwo<SE_ExpressionOperations::Lesser>;
template class SE_ExpressionOfTwo<SE_ExpressionOperations::LesserEqual>;
template class SE_ExpressionOfTwo<SE_ExpressionOperations::Greater>;
template class SE_ExpressionOfTwo<SE_ExpressionOperations::GreaterEqual>;
