/*
 * Sets, prints, compares and converts script values, each of which is a number or a text. The
 * integer, double and boolean forms all go through NumericValue, which reads a text as a literal,
 * a quoted expression or a reference to a variable or expression, and otherwise looks for the
 * first figure in it. References and expressions are resolved by the global script engine, so
 * converting a text can run script evaluation and report a script error. The setters keep the
 * unused half of a value at zero or empty, which the comparison relies on.
 */
#include "Mixcore/ScriptEngine/Core/SE_Value.h"

#include "Mixcore/ScriptEngine/Core/SE_ScriptEngine.h"
#include "Mixcore/ScriptEngine/Core/SE_WordType.h"

#include <cmath>
#include <cstdlib>

namespace
{
// How deep the numeric forms nest through references; one evaluation runs at a time.
constexpr int cMaxReferenceDepth = 100;

// A template, so that each result type counts its own depth: an int32_t conversion does not add to
// the count of a double one.
template <typename T> struct NumericForm
{
    static int sDepth;
};
template <typename T> int NumericForm<T>::sDepth = 0;

// The number that the first figure of a text starts, with a "-" right before it (the double
// form also takes a "." before the figure, and a "-" before that point); 0 without a figure.
template <typename T> T FirstNumberIn(const char* inText)
{
    // For "x-.5y" the double form backs up over the point and the minus and gives -0.5; the
    // integer forms stop at the figure and give 5.
    const char* figure = inText;
    while (*figure && !SE_IsFigure(*figure))
        ++figure;
    if (!*figure)
        return 0;
    const char* start = figure;
    if constexpr (std::is_floating_point_v<T>)
        if (start > inText && start[-1] == '.')
            --start;
    if (start > inText && start[-1] == '-')
        --start;
    if constexpr (std::is_floating_point_v<T>)
        return std::strtod(start, nullptr);
    else
        return static_cast<T>(std::strtoll(start, nullptr, 10));
}

template <typename T> T Truncated(double inNumber)
{
    if constexpr (std::is_floating_point_v<T>)
        return inNumber;
    else
    {
        // Out of range and not-a-number give the type's limits and 0, never undefined values.
        if (std::isnan(inNumber))
            return 0;
        // For int64_t the limit rounds up to 2^63 as a double, a value the type cannot hold. The
        // test must therefore be >=, since > would let 2^63 itself reach the cast.
        if (inNumber >= static_cast<double>(std::numeric_limits<T>::max()))
            return std::numeric_limits<T>::max();
        if (inNumber <= static_cast<double>(std::numeric_limits<T>::min()))
            return std::numeric_limits<T>::min();
        return static_cast<T>(inNumber);
    }
}

template <typename T> T NumberFromStart(const char* inText)
{
    if constexpr (std::is_floating_point_v<T>)
        return std::strtod(inText, nullptr);
    else
        return Truncated<T>(static_cast<double>(std::strtoll(inText, nullptr, 10)));
}

template <typename T> T NumericValue(const SE_Value& inValue)
{
    if (inValue.IsNumber())
        return Truncated<T>(inValue.GetNumber());
    const char* text = inValue.GetText();
    if (SE_StartsNumber(text))
        return NumberFromStart<T>(text);
    if (*text == '\'')
        return Truncated<T>(gSE_ScriptEngine.EvaluateExpression(text));
    int& depth = NumericForm<T>::sDepth;
    // Only texts that may refer onward get here, so literals are still read at the limit. Depths 0
    // to 99 may follow a reference; at 100 the chain is reported and counts as 0.
    if (depth >= cMaxReferenceDepth)
    {
        gSE_ScriptEngine.TraceVariables();
        gSE_ScriptEngine.ScriptError("Probable var reference loop involving '%s'=%s!\n", text,
                                     inValue.AsQuotedString());
        return 0;
    }
    SE_Value referred;
    bool found = false;
    if (*text == '@' && SE_IsIdentifier(text + 1))
    {
        Cmn_String name(text + 1);
        found = gSE_ScriptEngine.GetVariableValue(name.ToLower(), referred, true);
    }
    else if (*text == '*' && (text[1] == ' ' || text[1] == '\t') && text[2])
        found = gSE_ScriptEngine.EvaluateText(text + 2, referred);
    // An unresolved reference is read like plain text: "@speed2" without such a variable gives 2,
    // and "*5", which lacks the blank, gives 5.
    if (!found)
        return FirstNumberIn<T>(text);
    ++depth;
    const T value = NumericValue<T>(referred);
    --depth;
    return value;
}
} // namespace

void SE_Value::SetText(const char* inText)
{
    // A text's number is always set to 0, because operator== compares the numbers of texts as
    // well.
    mIsNumber = 0;
    mNumber = 0.0;
    mText = inText;
}

void SE_Value::SetText(const Cmn_String& inText)
{
    mIsNumber = 0;
    mNumber = 0.0;
    mText = inText;
}

Cmn_String SE_Value::AsString() const
{
    if (!IsNumber())
        return mText;
    Cmn_String text;
    // The bound lies just below 2^63, so the cast to long long is defined. 3.0 prints as "3", 0.5
    // as "0.5" and 1e19 as "1e+19"; not-a-number fails the first test and goes to "%g".
    if (std::fabs(mNumber) < 9.2e18 && mNumber == std::trunc(mNumber))
        text.Printf("%lld", static_cast<long long>(mNumber));
    else
        text.Printf("%g", mNumber);
    return text;
}

const char* SE_Value::AsQuotedString() const
{
    // The next call overwrites the buffer, so a result must be used or copied before then, and two
    // calls cannot serve one argument list.
    static Cmn_String sQuoted;
    if (IsNumber())
        return sQuoted.Printf("%g", mNumber);
    sQuoted = "\"";
    for (const char* c = mText; *c; ++c)
        switch (*c)
        {
        case '\t':
            sQuoted += "\\t";
            break;
        case '\n':
            sQuoted += "\\n";
            break;
        case '\r':
            sQuoted += "\\r";
            break;
        case '"':
            sQuoted += "\\\"";
            break;
        case '\\':
            sQuoted += "\\\\";
            break;
        default:
            sQuoted += *c;
        }
    sQuoted += '"';
    return sQuoted;
}

int32_t SE_Value::AsInteger() const
{
    return NumericValue<int32_t>(*this);
}

int64_t SE_Value::AsInt64() const
{
    return NumericValue<int64_t>(*this);
}

double SE_Value::AsDouble() const
{
    return NumericValue<double>(*this);
}

bool SE_Value::AsBool() const
{
    // Anything nearer to zero than 1e-10 is false. So is a text without a figure, such as "true",
    // since its numeric form is 0.
    return std::fabs(AsDouble()) >= 1e-10;
}

bool SE_Value::operator==(const SE_Value& inValue) const
{
    // The kind counts: the number 1 and the text "1" are not equal.
    return mIsNumber == inValue.mIsNumber && mNumber == inValue.mNumber && mText == inValue.mText;
}
