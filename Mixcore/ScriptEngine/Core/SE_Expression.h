// The compiled form of a quoted infix expression: a tree of nodes, each giving its value as a
// double. A node owns its operands. Every operand is evaluated at most once, left before right,
// and some operations skip their right operand (a product whose left side is exactly 0, the
// logical operations once the left side decides).
#pragma once

#include "LSCmn/Cmn_String.h"

#include <memory>

class SE_Expression
{
public:
    virtual ~SE_Expression() = default;
    virtual double Evaluate() const = 0;
};

using SE_ExpressionPtr = std::unique_ptr<SE_Expression>;

// A value counts as true when its magnitude is at least this.
inline constexpr double cSE_ExpressionTruth = 1e-10;
inline bool SE_IsTrue(double inValue)
{
    return inValue >= cSE_ExpressionTruth || inValue <= -cSE_ExpressionTruth;
}

class SE_Expression_Constant : public SE_Expression
{
public:
    explicit SE_Expression_Constant(double inValue) : mValue(inValue) {}
    double Evaluate() const override { return mValue; }

private:
    double mValue;
};

// A script variable (its lower-cased name), read from the scopes; a missing one warns and is 0.
class SE_Expression_Variable : public SE_Expression
{
public:
    explicit SE_Expression_Variable(Cmn_String inName) : mName(std::move(inName)) {}
    double Evaluate() const override;

private:
    Cmn_String mName;
};

// A registered value-stack operation (its lower-cased name): its result, or 0 when it fails.
class SE_Expression_Token : public SE_Expression
{
public:
    explicit SE_Expression_Token(Cmn_String inName) : mName(std::move(inName)) {}
    double Evaluate() const override;

private:
    Cmn_String mName;
};

// A function of one value: the math functions, negation and logical not.
class SE_Expression_Function : public SE_Expression
{
public:
    using Function = double (*)(double);
    SE_Expression_Function(Function inFunction, SE_ExpressionPtr inRHS);
    double Evaluate() const override;

private:
    Function mFunction;
    SE_ExpressionPtr mRHS;
};

// A node of two operands; inOperation gives the value from the two operand nodes, so that it can
// leave the right one unevaluated.
template <double (*inOperation)(const SE_Expression&, const SE_Expression&)>
class SE_ExpressionOfTwo : public SE_Expression
{
public:
    SE_ExpressionOfTwo(SE_ExpressionPtr inLHS, SE_ExpressionPtr inRHS);
    double Evaluate() const override { return mLHS && mRHS ? inOperation(*mLHS, *mRHS) : 0.0; }

private:
    SE_ExpressionPtr mLHS;
    SE_ExpressionPtr mRHS;
};

namespace SE_ExpressionOperations
{
double Add(const SE_Expression& inLHS, const SE_Expression& inRHS);
double Substract(const SE_Expression& inLHS, const SE_Expression& inRHS);
double Multiply(const SE_Expression& inLHS, const SE_Expression& inRHS);
double Divide(const SE_Expression& inLHS, const SE_Expression& inRHS);
double Exponent(const SE_Expression& inLHS, const SE_Expression& inRHS);
double Mod(const SE_Expression& inLHS, const SE_Expression& inRHS);
double Or(const SE_Expression& inLHS, const SE_Expression& inRHS);
double And(const SE_Expression& inLHS, const SE_Expression& inRHS);
double Equal(const SE_Expression& inLHS, const SE_Expression& inRHS);
double NotEqual(const SE_Expression& inLHS, const SE_Expression& inRHS);
double Lesser(const SE_Expression& inLHS, const SE_Expression& inRHS);
double LesserEqual(const SE_Expression& inLHS, const SE_Expression& inRHS);
double Greater(const SE_Expression& inLHS, const SE_Expression& inRHS);
double GreaterEqual(const SE_Expression& inLHS, const SE_Expression& inRHS);
} // namespace SE_ExpressionOperations

using SE_Expression_Add = SE_ExpressionOfTwo<SE_ExpressionOperations::Add>;
using SE_Expression_Substract = SE_ExpressionOfTwo<SE_ExpressionOperations::Substract>;
using SE_Expression_Multiply = SE_ExpressionOfTwo<SE_ExpressionOperations::Multiply>;
using SE_Expression_Divide = SE_ExpressionOfTwo<SE_ExpressionOperations::Divide>;
using SE_Expression_Exponent = SE_ExpressionOfTwo<SE_ExpressionOperations::Exponent>;
using SE_Expression_Mod = SE_ExpressionOfTwo<SE_ExpressionOperations::Mod>;
using SE_Expression_Or = SE_ExpressionOfTwo<SE_ExpressionOperations::Or>;
using SE_Expression_And = SE_ExpressionOfTwo<SE_ExpressionOperations::And>;
using SE_Expression_Equal = SE_ExpressionOfTwo<SE_ExpressionOperations::Equal>;
using SE_Expression_NotEqual = SE_ExpressionOfTwo<SE_ExpressionOperations::NotEqual>;
using SE_Expression_Lesser = SE_ExpressionOfTwo<SE_ExpressionOperations::Lesser>;
using SE_Expression_LesserEqual = SE_ExpressionOfTwo<SE_ExpressionOperations::LesserEqual>;
using SE_Expression_Greater = SE_ExpressionOfTwo<SE_ExpressionOperations::Greater>;
using SE_Expression_GreaterEqual = SE_ExpressionOfTwo<SE_ExpressionOperations::GreaterEqual>;
