// Quoted infix expressions: compiled once per distinct text (case and blanks aside) into a tree
// that stays in the engine's cache; evaluating a word only walks its tree.
//
// The parser splits a range at its operator of lowest precedence, searched at the top level (a
// parenthesised part is skipped) and never at the range's first or last character. An expression
// is outside input, so the depth of the split is bounded: a text nested deeper than
// cMaxExpressionDepth fails to compile instead of exhausting the stack.
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/ScriptEngine/Core/SE_Expression.h"
#include "Mixcore/ScriptEngine/Core/SE_Operation.h"
#include "Mixcore/ScriptEngine/Core/SE_ScriptEngine.h"
#include "Mixcore/ScriptEngine/Core/SE_WordType.h"

#include <cmath>
#include <cstring>
#include <string>

namespace
{
constexpr int cMaxExpressionDepth = 256;

bool IsFigure(char inChar)
{
    return inChar >= '0' && inChar <= '9';
}

bool IsLetter(char inChar)
{
    return (inChar >= 'a' && inChar <= 'z') || (inChar >= 'A' && inChar <= 'Z');
}

bool IsNameCharacter(char inChar)
{
    return IsLetter(inChar) || IsFigure(inChar) || inChar == '_';
}

double Negate(double inValue)
{
    return -inValue;
}

double Not(double inValue)
{
    return SE_IsTrue(inValue) ? 0.0 : 1.0;
}

Cmn_String Text(const char* inBegin, const char* inEnd)
{
    Cmn_String text;
    text.Set(inBegin, static_cast<int32_t>(inEnd - inBegin));
    return text;
}

// The ")" that closes the "(" at inOpen, or none.
const char* MatchingClose(const char* inOpen, const char* inEnd)
{
    int depth = 0;
    for (const char* position = inOpen; position < inEnd; ++position)
        if (*position == '(')
            ++depth;
        else if (*position == ')' && --depth == 0)
            return position;
    return nullptr;
}

// Where each operator character stands at the top level of a range (outside parentheses), never
// at the range's first or last character: its first occurrence, and its last one as searching
// again from just behind each found one gives it (where the first character again does not
// count, so the second of two adjoining ones is passed over). An unmatched "(" ends every search.
// One pass gives all of them, so that a deeply nested text costs one scan per level.
class TopLevelOperators
{
public:
    TopLevelOperators(const char* inBegin, const char* inEnd)
    {
        for (const char* position = inBegin; position < inEnd; ++position)
        {
            if (*position == '(')
            {
                position = MatchingClose(position, inEnd);
                if (!position)
                    return;
                continue;
            }
            const int index = IndexOf(*position);
            if (index < 0 || position == inBegin || position == inEnd - 1)
                continue;
            if (!mFirst[index])
                mFirst[index] = position;
            if (!mLast[index] || position != mLast[index] + 1)
                mLast[index] = position;
        }
    }
    const char* First(char inOperator) const { return mFirst[IndexOf(inOperator)]; }
    const char* Last(char inOperator) const { return mLast[IndexOf(inOperator)]; }

private:
    static constexpr const char* cOperators = "|&<>!=+-%*/^";
    static int IndexOf(char inChar)
    {
        const char* const found = inChar ? std::strchr(cOperators, inChar) : nullptr;
        return found ? static_cast<int>(found - cOperators) : -1;
    }
    const char* mFirst[12] = {};
    const char* mLast[12] = {};
};

template <class Node> SE_ExpressionPtr MakeNode(SE_ExpressionPtr inLHS, SE_ExpressionPtr inRHS)
{
    return std::make_unique<Node>(std::move(inLHS), std::move(inRHS));
}

using NodeMaker = SE_ExpressionPtr (*)(SE_ExpressionPtr, SE_ExpressionPtr);

// Where a range splits at an operator: the operator's first character and its length.
struct Split
{
    const char* mAt = nullptr;
    int mLength = 1;
    NodeMaker mMake = nullptr;
};

// An operator of two characters whose first is found; without its second this search finds
// nothing.
Split FindPair(const TopLevelOperators& inFound, char inFirst, char inSecond, NodeMaker inMake)
{
    const char* const at = inFound.First(inFirst);
    if (!at || at[1] != inSecond)
        return {};
    return {at, 2, inMake};
}

// An operator of one character, or of two when the second follows.
Split FindOneOrTwo(const TopLevelOperators& inFound, char inFirst, NodeMaker inOne, NodeMaker inTwo)
{
    const char* const at = inFound.First(inFirst);
    if (!at)
        return {};
    return at[1] == '=' ? Split{at, 2, inTwo} : Split{at, 1, inOne};
}

Split FindSingle(const TopLevelOperators& inFound, char inOperator, bool inLast, NodeMaker inMake)
{
    const char* const at = inLast ? inFound.Last(inOperator) : inFound.First(inOperator);
    return at ? Split{at, 1, inMake} : Split{};
}

// The range's operator of lowest precedence, in the searches' order; "!" at the range's start is
// handled by the caller between the logical and the comparison searches.
Split FindBinary(const char* inBegin, const char* inEnd, bool& outLeadingNot)
{
    outLeadingNot = false;
    const TopLevelOperators found(inBegin, inEnd);
    if (Split split = FindPair(found, '|', '|', MakeNode<SE_Expression_Or>); split.mAt)
        return split;
    if (Split split = FindPair(found, '&', '&', MakeNode<SE_Expression_And>); split.mAt)
        return split;
    if (*inBegin == '!')
    {
        outLeadingNot = true;
        return {};
    }
    if (Split split = FindOneOrTwo(found, '<', MakeNode<SE_Expression_Lesser>,
                                   MakeNode<SE_Expression_LesserEqual>);
        split.mAt)
        return split;
    if (Split split = FindOneOrTwo(found, '>', MakeNode<SE_Expression_Greater>,
                                   MakeNode<SE_Expression_GreaterEqual>);
        split.mAt)
        return split;
    if (Split split = FindPair(found, '!', '=', MakeNode<SE_Expression_NotEqual>); split.mAt)
        return split;
    if (Split split =
            FindOneOrTwo(found, '=', MakeNode<SE_Expression_Equal>, MakeNode<SE_Expression_Equal>);
        split.mAt)
        return split;
    // The arithmetic operators from the lowest precedence up; whether the first or the last one
    // splits makes the grouping.
    static constexpr struct
    {
        char mOperator;
        bool mLast;
        NodeMaker mMake;
    } cArithmetic[] = {
        {'+', false, MakeNode<SE_Expression_Add>},   {'-', true, MakeNode<SE_Expression_Substract>},
        {'%', true, MakeNode<SE_Expression_Mod>},    {'*', false, MakeNode<SE_Expression_Multiply>},
        {'/', true, MakeNode<SE_Expression_Divide>}, {'^', true, MakeNode<SE_Expression_Exponent>},
    };
    for (const auto& search : cArithmetic)
        if (Split split = FindSingle(found, search.mOperator, search.mLast, search.mMake);
            split.mAt)
            return split;
    return {};
}

class ExpressionParser
{
public:
    explicit ExpressionParser(const SE_ScriptEngine::MathFunctionMap& inFunctions)
        : mFunctions(inFunctions)
    {
    }

    SE_ExpressionPtr Parse(const char* inBegin, const char* inEnd)
    {
        if (mDepth >= cMaxExpressionDepth)
        {
            if (!mTooDeepTold)
                gSE_ScriptEngine.Trace("Expression error: Nested too deeply ('%s')\n",
                                       Text(inBegin, inEnd).c_str());
            mTooDeepTold = true;
            return nullptr;
        }
        ++mDepth;
        SE_ExpressionPtr tree = ParseRange(inBegin, inEnd);
        --mDepth;
        return tree;
    }

private:
    SE_ExpressionPtr ParseRange(const char* inBegin, const char* inEnd)
    {
        if (inBegin < inEnd)
        {
            bool leadingNot = false;
            const Split split = FindBinary(inBegin, inEnd, leadingNot);
            if (leadingNot)
                return Unary(Not, inBegin + 1, inEnd);
            if (split.mAt)
            {
                SE_ExpressionPtr left = Parse(inBegin, split.mAt);
                if (!left)
                    return nullptr;
                SE_ExpressionPtr right = Parse(split.mAt + split.mLength, inEnd);
                return right ? split.mMake(std::move(left), std::move(right)) : nullptr;
            }
        }
        return Operand(inBegin, inEnd);
    }

    SE_ExpressionPtr Unary(SE_Expression_Function::Function inFunction, const char* inBegin,
                           const char* inEnd)
    {
        SE_ExpressionPtr operand = Parse(inBegin, inEnd);
        return operand ? std::make_unique<SE_Expression_Function>(inFunction, std::move(operand))
                       : nullptr;
    }

    SE_ExpressionPtr Operand(const char* inBegin, const char* inEnd)
    {
        const char first = inBegin < inEnd ? *inBegin : '\0';
        if (first == '+')
            return Parse(inBegin + 1, inEnd);
        if (first == '-')
            return Unary(Negate, inBegin + 1, inEnd);
        if (first == '(')
            return inEnd[-1] == ')' ? Parse(inBegin + 1, inEnd - 1) : nullptr;
        if (IsFigure(first) || first == '.')
            return Constant(inBegin, inEnd);
        if (IsLetter(first) || first == '_')
            return Name(inBegin, inEnd);
        if (first == '$' && inEnd - inBegin > 1)
            return Token(inBegin, inEnd);
        return Invalid(inBegin, inEnd);
    }

    static SE_ExpressionPtr Invalid(const char* inBegin, const char* inEnd)
    {
        gSE_ScriptEngine.Trace("Expression error: Invalid expression ('%s')\n",
                               Text(inBegin, inEnd).c_str());
        return nullptr;
    }

    static SE_ExpressionPtr Constant(const char* inBegin, const char* inEnd)
    {
        bool point = false;
        for (const char* position = inBegin; position < inEnd; ++position)
        {
            if (*position == '.')
            {
                if (point)
                    return nullptr;
                point = true;
            }
            else if (!IsFigure(*position))
            {
                gSE_ScriptEngine.Trace("Expression error: Invalid constant ('%s')\n",
                                       Text(inBegin, inEnd).c_str());
                return nullptr;
            }
        }
        return std::make_unique<SE_Expression_Constant>(Text(inBegin, inEnd).AsFloat64());
    }

    // A variable, or a math function applied to the parenthesised rest.
    SE_ExpressionPtr Name(const char* inBegin, const char* inEnd)
    {
        const char* position = inBegin;
        while (position < inEnd && IsNameCharacter(*position))
            ++position;
        Cmn_String name = Text(inBegin, position);
        if (position == inEnd)
            return std::make_unique<SE_Expression_Variable>(std::move(name.ToLower()));
        if (*position != '(')
            return Invalid(inBegin, inEnd);
        const auto function = mFunctions.find(name.c_str());
        if (function == mFunctions.end())
        {
            gSE_ScriptEngine.Trace("Expression error: Unknown function ('%s')\n", name.c_str());
            return nullptr;
        }
        if (inEnd[-1] != ')' || inEnd - position < 2)
            return nullptr;
        return Unary(function->second, position + 1, inEnd - 1);
    }

    static SE_ExpressionPtr Token(const char* inBegin, const char* inEnd)
    {
        Cmn_String name = Text(inBegin + 1, inEnd);
        name.ToLower();
        if (SE_IsOperation(name.c_str()))
            return std::make_unique<SE_Expression_Token>(std::move(name));
        gSE_ScriptEngine.Trace("Expression error: Unknown token ('%s')\n",
                               Text(inBegin + 1, inEnd).c_str());
        return Invalid(inBegin, inEnd);
    }

    const SE_ScriptEngine::MathFunctionMap& mFunctions;
    int mDepth = 0;
    bool mTooDeepTold = false;
};

// The cache's key of an expression word: lower-cased, spaces and tabs removed.
Cmn_String CacheKey(const char* inWord, bool inRemoveBlanks)
{
    std::string key;
    for (const char* position = inWord; *position; ++position)
        if (!inRemoveBlanks || !SE_IsBlank(*position))
            key += *position;
    Cmn_String text(key.c_str());
    text.ToLower();
    return text;
}
} // namespace

void SE_ScriptEngine::FillMathFunctions()
{
    if (!mMathFunctions.empty())
        return;
    mMathFunctions = {
        {"asin",
         [](double inX)
         {
             return std::asin(inX);
         }},
        {"acos",
         [](double inX)
         {
             return std::acos(inX);
         }},
        {"atan",
         [](double inX)
         {
             return std::atan(inX);
         }},
        {"cos",
         [](double inX)
         {
             return std::cos(inX);
         }},
        {"sin",
         [](double inX)
         {
             return std::sin(inX);
         }},
        {"tan",
         [](double inX)
         {
             return std::tan(inX);
         }},
        {"cosh",
         [](double inX)
         {
             return std::cosh(inX);
         }},
        {"sinh",
         [](double inX)
         {
             return std::sinh(inX);
         }},
        {"tanh",
         [](double inX)
         {
             return std::tanh(inX);
         }},
        {"exp",
         [](double inX)
         {
             return std::exp(inX);
         }},
        {"abs",
         [](double inX)
         {
             return std::fabs(inX);
         }},
        {"ln",
         [](double inX)
         {
             return std::log(inX);
         }},
        {"log",
         [](double inX)
         {
             return std::log(inX);
         }},
        {"sqrt",
         [](double inX)
         {
             return std::sqrt(inX);
         }},
        {"floor",
         [](double inX)
         {
             return std::floor(inX);
         }},
        {"ceil",
         [](double inX)
         {
             return std::ceil(inX);
         }},
    };
}

SE_ExpressionPtr SE_ScriptEngine::ParseExpression(const char* inBegin, const char* inEnd)
{
    FillMathFunctions();
    return ExpressionParser(mMathFunctions).Parse(inBegin, inEnd);
}

bool SE_ScriptEngine::CompileExpression(const char* inWord)
{
    const size_t length = std::strlen(inWord);
    if (!Cmn_VERIFY(length >= 2 && inWord[0] == '\'' && inWord[length - 1] == '\''))
        return false;
    Cmn_String key = CacheKey(inWord, false);
    if (mExpressionCache.count(key))
        return true;
    SE_ExpressionPtr tree = ParseExpression(inWord + 1, inWord + length - 1);
    if (!tree)
        return false;
    mExpressionCache.emplace(std::move(key), std::move(tree));
    return true;
}

const SE_Expression* SE_ScriptEngine::FindCompiledExpression(const char* inWord) const
{
    const auto found = mExpressionCache.find(CacheKey(inWord, false));
    return found == mExpressionCache.end() ? nullptr : found->second.get();
}

double SE_ScriptEngine::EvaluateExpression(const char* inWord)
{
    auto found = mExpressionCache.find(CacheKey(inWord, false));
    if (found == mExpressionCache.end())
    {
        const size_t length = std::strlen(inWord);
        if (length >= 2 && inWord[length - 1] == '\'')
        {
            const Cmn_String compact = CacheKey(inWord, true);
            if (CompileExpression(compact.c_str()))
                found = mExpressionCache.find(compact);
        }
    }
    if (found != mExpressionCache.end())
        return found->second->Evaluate();
    ScriptError("Couldn't parse expression %s\n", inWord);
    return 0.0;
}
