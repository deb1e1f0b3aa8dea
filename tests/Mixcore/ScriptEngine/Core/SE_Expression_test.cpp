// Quoted infix expressions: their values, the precedence and grouping scripts rely on, the
// operands that are never evaluated, and the messages of malformed ones.
#include "Mixcore/ScriptEngine/Core/SE_Operation.h"
#include "tests/Mixcore/ScriptEngine/Core/Kt_ScriptFixture.h"

#include <cmath>
#include <numbers>
#include <string>

namespace
{
using KtSE::ScriptFixture;

// Counts the runs of $KtFive, so a test can tell an operand that was skipped from one whose value
// merely did not matter. It lives outside the fixture because the operation is a plain function
// without an object; SetUp sets it back to zero.
int sTokenRuns = 0;
void PushFive()
{
    ++sTokenRuns;
    gSE_ScriptEngine.PushNumber(5);
}
// Constructed at namespace scope, so the operation is registered during static initialization,
// before a test evaluates a text that names it.
const SE_OperationRegistration cFive("KtFive", &PushFive);

class SE_Expressions : public ScriptFixture
{
protected:
    // The engine is global, so variables left by an earlier test are cleared before a and b get
    // the values the expected results are computed from: sqrt(b)+a is 4+3 = 7.
    void SetUp() override
    {
        ScriptFixture::SetUp();
        gSE_ScriptEngine.ResetVariables();
        gSE_ScriptEngine.GetVariable("a").SetNumber(3);
        gSE_ScriptEngine.GetVariable("b").SetNumber(16);
        sTokenRuns = 0;
    }
    // Adds the single quotes that mark a word as an infix expression, so the tables can hold the
    // bare text. The temporary string lives until the call has returned, which keeps the c_str()
    // pointer valid.
    static double Value(const std::string& inText)
    {
        return gSE_ScriptEngine.EvaluateExpression(("'" + inText + "'").c_str());
    }
};

// Some rows differ from common arithmetic rules, and scripts depend on them. Powers group from the
// left: 2^3^2 is 8^2 = 64, not 512. A leading minus binds before the power: -2^2 is (-2)^2 = 4.
// Multiplication binds tighter than %: 7%4*2 is 7%8 = 7, not 6. Equality binds tighter than
// less-than: 1<2=1 is 1<(2=1), that is 1<0 = 0.
TEST_F(SE_Expressions, ValuesFollowThePrecedenceAndGroupingScriptsRelyOn)
{
    const double pi = std::numbers::pi;
    struct Case
    {
        const char* mText;
        double mValue;
    };
    // Equality and logical not allow a small tolerance, so 0.1+0.2 equals 0.3 and 0.00000000001
    // counts as zero. Greater-than is exact, which is why 0.1+0.2>0.3 holds as well: the sum of
    // the two doubles is slightly above 0.3.
    for (const Case& test : std::initializer_list<Case>{{"1+2*3", 7},
                                                        {"(1+2)*3", 9},
                                                        {"10-4-3", 3},
                                                        {"2^3^2", 64},
                                                        {"-2^2", 4},
                                                        {"7%4*2", 7},
                                                        {"0/0", 0},
                                                        {"0.1+0.2=0.3", 1},
                                                        {"0.1+0.2>0.3", 1},
                                                        {".5+1", 1.5},
                                                        {"SQRT(16)", 4},
                                                        {"2*(-3)", -6},
                                                        {"2^(-1)", 0.5},
                                                        {"+5", 5},
                                                        {"-(-5)", 5},
                                                        {"1-2+3", 2},
                                                        {"1-(2+3)", -4},
                                                        {"10/4/5", 0.5},
                                                        {"2*3*4", 24},
                                                        {"7%3", 1},
                                                        {"-7%3", -1},
                                                        {"1+2<4", 1},
                                                        {"1<2=1", 0},
                                                        {"!0", 1},
                                                        {"!5", 0},
                                                        {"!1||1", 1},
                                                        {"!(1||1)", 0},
                                                        {"!0&&0", 0},
                                                        {"1&&0", 0},
                                                        {"1&&2", 1},
                                                        {"0||0", 0},
                                                        {"0||2", 1},
                                                        {"1<2", 1},
                                                        {"2<=2", 1},
                                                        {"3<2", 0},
                                                        {"2>1", 1},
                                                        {"2>=3", 0},
                                                        {"3>=3", 1},
                                                        {"1!=2", 1},
                                                        {"1!=1", 0},
                                                        {"2=2", 1},
                                                        {"2==2", 1},
                                                        {"1=2", 0},
                                                        {"a*b", 48},
                                                        {"sqrt(b)+a", 7},
                                                        {"(a+2)*sqrt(b)>=20", 1},
                                                        {"abs(-3)", 3},
                                                        {"floor(2.7)", 2},
                                                        {"ceil(2.1)", 3},
                                                        {"ceil(-2.1)", -2},
                                                        {"ln(exp(2))", 2},
                                                        {"log(1)", 0},
                                                        {"cos(0)", 1},
                                                        {"sin(0)", 0},
                                                        {"tan(0)", 0},
                                                        {"atan(1)*4", pi},
                                                        {"asin(1)*2", pi},
                                                        {"acos(1)", 0},
                                                        {"cosh(0)", 1},
                                                        {"sinh(0)", 0},
                                                        {"tanh(0)", 0},
                                                        {"2^0.5", std::sqrt(2.0)},
                                                        {"$KtFive*2", 10},
                                                        {"A+B", 19},
                                                        {"((((1))))+(2)", 3},
                                                        {"0.00000000001=0", 1},
                                                        {"!0.00000000001", 1}})
    {
        // The margin absorbs the rounding of rows such as atan(1)*4, while staying far below the
        // differences that the tolerance rows are about.
        EXPECT_NEAR(Value(test.mText), test.mValue, 1e-12) << test.mText;
    }
    // Infinite results are compared for equality, as a margin has no meaning for them. The sign of
    // the numerator is kept.
    EXPECT_EQ(Value("1/0"), HUGE_VAL);
    EXPECT_EQ(Value("-1/0"), -HUGE_VAL);
    // Neither the table nor the two divisions by zero may write anything. The postfix division
    // operations differ here: they warn about a zero divisor.
    EXPECT_EQ(TraceText(), "");
}

// The results alone can't show that an operand was skipped, because 0*5 is 0 either way. The run
// counter of $KtFive is the real evidence.
TEST_F(SE_Expressions, OperandsADecidingLeftSideMakesNeedlessAreNeverEvaluated)
{
    for (const char* text : {"0*$KtFive", "0/$KtFive", "1||$KtFive", "0&&$KtFive"})
        EXPECT_NE(Value(text), 5) << text;
    EXPECT_EQ(sTokenRuns, 0);
    // Skipping works from the left side alone. In $KtFive*0 the left operand is 5, which decides
    // nothing, so both tokens run: 5+5*0 = 5 with two runs.
    EXPECT_EQ(Value("$KtFive+$KtFive*0"), 5);
    EXPECT_EQ(sTokenRuns, 2);
    // Each evaluation has to take its result off the value stack, and a skipped operand must leave
    // nothing there.
    EXPECT_EQ(gSE_ScriptEngine.GetStackSize(), 0u);
}

TEST_F(SE_Expressions, MalformedTextsFailToCompileWithTheirMessage)
{
    struct Case
    {
        const char* mWord;
        // The exact text that the failed compilation adds to the trace; an empty one means that it
        // fails without a message.
        const char* mTrace;
    };
    // A sign directly after an operator is refused, so '2*-3' fails where 2*(-3) is accepted. The
    // quoted part of a message is the piece being read when parsing failed, not necessarily the
    // whole text: '2**3' reports '*3'. An unknown token gives two messages, first for its name and
    // then for the expression around it.
    for (const Case& test : std::initializer_list<Case>{
             {"'1.2.3'", ""},
             {"'(1+2'", ""},
             {"'sqrt(4'", ""},
             {"'2*-3'", "Expression error: Invalid constant ('2*')\n"},
             {"'2^-1'", "Expression error: Invalid constant ('2^')\n"},
             {"'1+'", "Expression error: Invalid constant ('1+')\n"},
             {"'1a'", "Expression error: Invalid constant ('1a')\n"},
             {"'a|b'", "Expression error: Invalid expression ('a|b')\n"},
             {"'2**3'", "Expression error: Invalid expression ('*3')\n"},
             {"'@x'", "Expression error: Invalid expression ('@x')\n"},
             {"'$'", "Expression error: Invalid expression ('$')\n"},
             {"''", "Expression error: Invalid expression ('')\n"},
             {"'--5'", "Expression error: Invalid expression ('')\n"},
             {"'foo(1)'", "Expression error: Unknown function ('foo')\n"},
             {"'$Nope+1'", "Expression error: Unknown token ('Nope')\n"
                           "Expression error: Invalid expression ('$Nope')\n"}})
    {
        // The trace keeps growing through the loop, so its length before the call marks where this
        // row's messages start.
        const std::string before = TraceText();
        EXPECT_FALSE(gSE_ScriptEngine.CompileExpression(test.mWord)) << test.mWord;
        EXPECT_EQ(TraceText().substr(before.size()), test.mTrace) << test.mWord;
    }
}

TEST_F(SE_Expressions, AWordThatCannotBeCompiledIsAScriptErrorEachTimeItIsEvaluated)
{
    WriteScript("run.txt", "KtSay \"a\"\nKtSay \"b\"\n");
    ASSERT_TRUE(gSE_ScriptEngine.Load("run.txt"));
    // The second round shows that a failed compilation is reported again, not remembered and
    // passed over in silence.
    for (int time = 0; time < 2; ++time)
    {
        const std::string before = TraceText();
        // The compile message shows the text without its blanks, '1+', while the script error
        // quotes the word as it was written.
        EXPECT_EQ(gSE_ScriptEngine.EvaluateExpression("' 1 + '"), 0);
        const std::string trace = TraceText().substr(before.size());
        EXPECT_NE(trace.find("Expression error: Invalid constant ('1+')\n"), std::string::npos);
        EXPECT_NE(trace.find("SCRIPT ERROR!\n"), std::string::npos) << trace;
        EXPECT_NE(trace.find("Couldn't parse expression ' 1 + '\n"), std::string::npos) << trace;
        // The script holds two commands, so position 2 lies behind both of them: after the error
        // there is no command left to run.
        EXPECT_EQ(gSE_ScriptEngine.GetCurrentCommand(), 2u);
    }
}

TEST_F(SE_Expressions, BlanksAndCaseDoNotMatterAndAMissingVariableWarnsAndIsZero)
{
    // With a = 3 and b = 16 both spellings give 3*(16-1) = 45.
    EXPECT_EQ(Value(" A * ( b - 1 ) "), 45);
    EXPECT_EQ(Value("a*(B-1)"), 45);
    // Checked before the next expression, whose warning would stay in the trace.
    EXPECT_EQ(TraceText(), "");
    // Blanks go before the names are read: "sqrt 16" is the variable sqrt16.
    EXPECT_EQ(Value("sqrt 16"), 0);
    EXPECT_NE(TraceText().find("Taking the value of 'sqrt16' which isn't initialized."),
              std::string::npos);
}

TEST_F(SE_Expressions, NestingIsBoundedInsteadOfExhaustingTheStack)
{
    // Builds inDepth pairs of brackets around 1, so nested(2) is ((1)).
    const auto nested = [](int inDepth)
    {
        return std::string(inDepth, '(') + "1" + std::string(inDepth, ')');
    };
    EXPECT_EQ(Value(nested(200)), 1);
    std::string chain = "1";
    // A long chain of subtractions has no brackets at all, yet it must be refused too: the depth
    // limit has to cover operators as well as brackets.
    for (int i = 0; i < 5000; ++i)
        chain += "-1";
    const std::string before = TraceText();
    EXPECT_FALSE(gSE_ScriptEngine.CompileExpression(("'" + chain + "'").c_str()));
    EXPECT_FALSE(gSE_ScriptEngine.CompileExpression(("'" + nested(100000) + "'").c_str()));
    const std::string trace = TraceText().substr(before.size());
    // The new trace must begin with the message, hence position 0. The failure output is cut to
    // 200 characters because the message quotes a very long text.
    EXPECT_EQ(trace.find("Expression error: Nested too deeply ('"), 0u) << trace.substr(0, 200);
}

TEST_F(SE_Expressions, ALoadedLineCompilesItsExpressionsOnce)
{
    // The second line becomes 2*-3 once its blanks are gone, which is malformed. Load must find
    // that out while loading, before the line is run.
    WriteScript("main.txt", "KtSay '(a + 1) * 2'\nKtSay ' 2 * - 3 '\n");
    EXPECT_FALSE(gSE_ScriptEngine.Load("main.txt"));
    const std::string trace = TraceText();
    // The compile error and the file position are searched as one text, so they must follow each
    // other directly.
    EXPECT_NE(trace.find("Expression error: Invalid constant ('2*')\n'main.txt' line 2 could not "
                         "be compiled:\n"),
              std::string::npos)
        << trace;
    EXPECT_EQ(trace.find("line 1"), std::string::npos) << trace;
}
} // namespace
