// The text operators of postfix expressions: comparisons without regard to case, joining, and the
// two control characters a script cannot write in a word.
#include "Mixcore/ScriptEngine/Core/SE_KeywordLess.h"
#include "Mixcore/ScriptEngine/Core/SE_Operation.h"
#include "Mixcore/ScriptEngine/Core/SE_ScriptEngine.h"

#include <cstring>

namespace
{
constexpr const char* cText = "String Operator";

// Pops the right text, then the left one, and pushes whether inComparison holds of their order:
// negative, 0 or positive as the left one sorts before, with or after the right one.
template <class Comparison> void CompareTexts(Comparison inComparison)
{
    const Cmn_String right = SE_PopText();
    const Cmn_String left = SE_PopText();
    const SE_KeywordLess less;
    const int order = less(left.c_str(), right.c_str())   ? -1
                      : less(right.c_str(), left.c_str()) ? 1
                                                          : 0;
    gSE_ScriptEngine.PushNumber(inComparison(order) ? 1.0 : 0.0);
}

void TextLesser()
{
    CompareTexts([](int inOrder) { return inOrder < 0; });
}

void TextGreater()
{
    CompareTexts([](int inOrder) { return inOrder > 0; });
}

void TextLesserEqual()
{
    CompareTexts([](int inOrder) { return inOrder <= 0; });
}

void TextGreaterEqual()
{
    CompareTexts([](int inOrder) { return inOrder >= 0; });
}

void TextEqual()
{
    CompareTexts([](int inOrder) { return inOrder == 0; });
}

void TextNotEqual()
{
    CompareTexts([](int inOrder) { return inOrder != 0; });
}

void Join()
{
    const Cmn_String right = SE_PopText();
    Cmn_String left = SE_PopText();
    left += right;
    gSE_ScriptEngine.PushText(left.c_str());
}

void LineFeed()
{
    gSE_ScriptEngine.PushText("\n");
}

void Tab()
{
    gSE_ScriptEngine.PushText("\t");
}

const SE_OperationRegistration cTextOperations[] = {
    {"<s", cText, &TextLesser, "S2 sorts before S1, without regard to case.",
     "Push \"abc\" \"ABD\" &lt;s // 1"},
    {">s", cText, &TextGreater, "S2 sorts after S1, without regard to case.",
     "Push \"b\" \"a\" &gt;s // 1"},
    {"<=s", cText, &TextLesserEqual, "S2 sorts before S1 or equals it, without regard to case.",
     "Push \"abc\" \"ABC\" &lt;=s // 1"},
    {">=s", cText, &TextGreaterEqual, "S2 sorts after S1 or equals it, without regard to case.",
     "Push \"a\" \"b\" &gt;=s // 0"},
    {"=s", cText, &TextEqual, "S2 equals S1, without regard to case.",
     "Push \"Mix\" \"MIX\" =s // 1"},
    {"==s", cText, &TextEqual, "S2 equals S1, without regard to case.",
     "Push \"Kick\" \"Snare\" ==s // 0"},
    {"!=s", cText, &TextNotEqual, "S2 differs from S1, without regard to case.",
     "Push \"Kick\" \"Snare\" !=s // 1"},
    {"+s", cText, &Join, "The text S2 followed by S1.", "Push \"Mix\" \"core\" +s // \"Mixcore\""},
    {"\\n", cText, &LineFeed, "A line feed.", "Trace \"one\" \\n \"two\" // two lines"},
    {"\\t", cText, &Tab, "A tab.", "Trace \"gain\" \\t -6 \\n // a tab between"},
};
} // namespace
