// Values, variables and their scopes, the value stack and the evaluation of words, with the
// reference loops guarded and the warnings a script gets.
#include "Mixcore/ScriptEngine/Core/SE_Operation.h"
#include "tests/Mixcore/ScriptEngine/Core/Kt_ScriptFixture.h"

namespace
{
using KtSE::ScriptFixture;

// Counts the runs of the test's operation, to show that evaluating a word runs it once and not
// once for each conversion.
int sOperationRuns = 0;
void PushSeven()
{
    ++sOperationRuns;
    gSE_ScriptEngine.PushNumber(7);
}
// Registers the operation while static objects are constructed, before a test runs, so scripts and
// words can call it as $KtSeven.
const SE_OperationRegistration cSeven("KtSeven", &PushSeven);

SE_Value Text(const char* inText)
{
    SE_Value value;
    value.SetText(inText);
    return value;
}

SE_Value Number(double inNumber)
{
    SE_Value value;
    value.SetNumber(inNumber);
    return value;
}

// The exact text of one warning. Tests compare the whole trace with it, so an extra message fails
// them as well.
const char* cEmptyStack = "WARNING!\n        The stack is empty!\n";

// Works on the shared engine directly, mostly through its evaluation and stack calls. Each test
// starts with reset variables, no inheriting and a run count of 0. Two tests repeat this set-up
// within a loop to get an empty trace for each case.
class SE_Variables : public ScriptFixture
{
protected:
    void SetUp() override
    {
        ScriptFixture::SetUp();
        gSE_ScriptEngine.ResetVariables();
        gSE_ScriptEngine.SetInheritValues(false);
        sOperationRuns = 0;
    }
    // Gives a reference and creates the variable when it is missing, so it serves to assign.
    // Whether a variable exists is asked with GetVariableValue.
    SE_Value& Var(const char* inName) { return gSE_ScriptEngine.GetVariable(inName); }
};

TEST(SE_Value, TextAndNumericForms)
{
    EXPECT_EQ(std::string(Number(3.0).AsString()), "3");
    EXPECT_EQ(std::string(Number(-2.0).AsString()), "-2");
    EXPECT_EQ(std::string(Number(2.5).AsString()), "2.5");
    EXPECT_EQ(std::string(Number(1e20).AsString()), "1e+20");
    // Conversion cuts towards zero and does not round, and a number too large for 32 bits is held
    // at the limit instead of wrapping.
    EXPECT_EQ(Number(-2.9).AsInteger(), -2);
    EXPECT_EQ(Number(1e300).AsInteger(), INT32_MAX);
    struct Case
    {
        const char* mText;
        int32_t mInteger;
        double mDouble;
    };
    // Leading characters that cannot start a number are skipped, and the two readings may start at
    // different places. In "x-.5" the integer starts at the digit and gives 5, while the double
    // takes the sign and point too and gives -0.5. In "-3.25e1" the integer stops at the point.
    for (const Case& test : std::initializer_list<Case>{{"12abc", 12, 12},
                                                        {"abc-7x", -7, -7},
                                                        {"abc", 0, 0},
                                                        {"x.5", 5, 0.5},
                                                        {"x-.5", 5, -0.5},
                                                        {"-3.25e1", -3, -32.5},
                                                        {"", 0, 0}})
    {
        EXPECT_EQ(Text(test.mText).AsInteger(), test.mInteger) << test.mText;
        EXPECT_EQ(Text(test.mText).AsInt64(), test.mInteger) << test.mText;
        EXPECT_DOUBLE_EQ(Text(test.mText).AsDouble(), test.mDouble) << test.mText;
    }
    // Numbers very close to zero count as false; the limit lies between these two values.
    EXPECT_TRUE(Number(1e-10).AsBool());
    EXPECT_FALSE(Number(1e-11).AsBool());
    EXPECT_STREQ(Text("a\t\"b\\\n\r").AsQuotedString(), "\"a\\t\\\"b\\\\\\n\\r\"");
    EXPECT_STREQ(Number(0.5).AsQuotedString(), "0.5");
    EXPECT_TRUE(SE_Value().IsNumber());
}

TEST_F(SE_Variables, GlobalsAndScopesWithInheritedCopies)
{
    Var("x").SetNumber(1);
    Var("g_count").SetNumber(5);
    // Arguments start at index 2, after Call and the name. Four words follow but p_count is 3: the
    // undefined operation adds no parameter, so the last word becomes p_3.
    SE_Parameters words;
    for (const char* word : {"Call", "f", "\"text\"", "x", "$NoSuchOperation", "2"})
        words.Append(word);
    gSE_ScriptEngine.PushCallScope(words, 2);
    SE_Value value;
    EXPECT_TRUE(gSE_ScriptEngine.GetVariableValue("p_count", value, false));
    EXPECT_EQ(value, Number(3));
    EXPECT_TRUE(gSE_ScriptEngine.GetVariableValue("p_1", value, false));
    EXPECT_EQ(value, Text("text"));
    EXPECT_TRUE(gSE_ScriptEngine.GetVariableValue("p_3", value, false));
    EXPECT_EQ(value, Number(2));
    EXPECT_EQ(gSE_ScriptEngine.EvalInteger("G_Count"), 5);
    // Without inheriting, the caller's x is hidden from the called scope, though a search of all
    // scopes still finds it. The global is visible from both.
    EXPECT_FALSE(gSE_ScriptEngine.GetVariableValue("x", value, false));
    EXPECT_TRUE(gSE_ScriptEngine.GetVariableValueInAnyScope("x", value, false));

    gSE_ScriptEngine.SetInheritValues(true);
    EXPECT_EQ(gSE_ScriptEngine.EvalInteger("X"), 1);
    // Inheriting made a copy in this scope, so the 9 disappears with PopScope and the caller's x
    // is still 1.
    Var("x").SetNumber(9);
    gSE_ScriptEngine.PopScope();
    EXPECT_EQ(gSE_ScriptEngine.EvalInteger("x"), 1);
    EXPECT_EQ(gSE_ScriptEngine.EvalInteger("g_count"), 5);

    gSE_ScriptEngine.SetCurrentCommand(0);
    // Only the outermost scope is left now. Popping it ends the script by moving to the position
    // after the last command, and the scope stays usable, as the lookup of p_count shows.
    gSE_ScriptEngine.PopScope();
    EXPECT_EQ(gSE_ScriptEngine.GetCurrentCommand(), gSE_ScriptEngine.GetCommandCount());
    EXPECT_TRUE(gSE_ScriptEngine.GetVariableValue("p_count", value, false));
}

TEST_F(SE_Variables, TheValueStackWarnsWhenEmpty)
{
    gSE_ScriptEngine.PushText("ab");
    gSE_ScriptEngine.PushNumber(3);
    gSE_ScriptEngine.PushNumber(0.5);
    // Leaves one value on the stack and joins those above it from the lowest up: "3" and "0.5"
    // give "30.5".
    EXPECT_EQ(std::string(gSE_ScriptEngine.TakeStackText(1)), "30.5");
    EXPECT_EQ(gSE_ScriptEngine.GetStackSize(), 1u);
    Cmn_String text;
    EXPECT_TRUE(gSE_ScriptEngine.PopText(text));
    EXPECT_EQ(std::string(text), "ab");
    // Both start with other values, to show that a failed pop still writes false or 0 to its
    // output.
    bool flag = true;
    int32_t integer = 4;
    EXPECT_FALSE(gSE_ScriptEngine.PopBool(flag));
    EXPECT_FALSE(gSE_ScriptEngine.PopInteger(integer));
    EXPECT_FALSE(flag);
    EXPECT_EQ(integer, 0);
    EXPECT_EQ(TraceText(), std::string(cEmptyStack) + cEmptyStack);
}

TEST_F(SE_Variables, WordsEvaluateByTheirFirstCharacter)
{
    Var("name").SetText("target");
    Var("target").SetNumber(42);
    Var("chain").SetText("@target");
    EXPECT_EQ(gSE_ScriptEngine.EvalInteger("\"abc\""), 0);
    EXPECT_EQ(gSE_ScriptEngine.EvalInteger("-12.7"), -12);
    EXPECT_DOUBLE_EQ(gSE_ScriptEngine.EvalDouble("-12.75"), -12.75);
    // One @ gives the text of name, "target", which has no digits and so counts as 0. A second @
    // takes that text as a name and reaches 42.
    EXPECT_EQ(gSE_ScriptEngine.EvalInteger("@name"), 0);
    EXPECT_EQ(gSE_ScriptEngine.EvalInteger("@@name"), 42);
    // The text of chain is itself a reference, and it is followed to the number.
    EXPECT_EQ(gSE_ScriptEngine.EvalInteger("@chain"), 42);
    EXPECT_EQ(gSE_ScriptEngine.EvalInteger("* target"), 42);
    Cmn_String text;
    EXPECT_EQ(std::string(gSE_ScriptEngine.EvalString("chain", text)), "42");
    Cmn_String name;
    EXPECT_TRUE(gSE_ScriptEngine.ResolveName("@name", name));
    EXPECT_EQ(std::string(name), "target");
    EXPECT_FALSE(gSE_ScriptEngine.ResolveName("1x", name));
    // Fails because the text of chain is "@target", which is not an identifier. ResolveName does
    // not follow it further.
    EXPECT_FALSE(gSE_ScriptEngine.ResolveName("@chain", name));
    EXPECT_TRUE(gSE_ScriptEngine.EvalBool("$KtSeven"));
    EXPECT_EQ(sOperationRuns, 1);
    EXPECT_EQ(gSE_ScriptEngine.EvalInteger("$KtSeven"), 7);
    // None of the words above may have warned, not even the texts without digits that were read as
    // 0.
    EXPECT_EQ(TraceText(), "");
    // The result is false for a missing variable, yet an empty text is pushed, so the stack still
    // has the value that later code will pop.
    EXPECT_FALSE(gSE_ScriptEngine.PushWord("Missing"));
    SE_Value pushed;
    EXPECT_TRUE(gSE_ScriptEngine.PopValue(pushed));
    EXPECT_EQ(pushed, Text(""));
    EXPECT_EQ(TraceText(),
              "WARNING!\n        Taking the value of 'missing' which isn't initialized.\n");
}

TEST_F(SE_Variables, FaultsOfWordsAreWarningsOrErrors)
{
    struct Case
    {
        const char* mWord;
        int32_t mInteger;
        const char* mTrace;
    };
    for (const Case& test : std::initializer_list<Case>{
             {"missing", 0,
              "WARNING!\n        Taking the value of 'missing' which isn't initialized.\n"},
             {"@1x", 0, "WARNING!\n        Not a valid identifier: '1x'\n\n"},
             {"$Nope", 1,
              "SCRIPT ERROR!\n        The operation 'Nope' is NOT defined!\n"
              "WARNING!\n        Non-number string interpreted as an integer: $Nope\n\n"}})
    {
        // A fresh set-up empties the trace, so each case can be compared with it exactly. It ends
        // in SetUp because the framework calls TearDown once more after the test.
        TearDown();
        SetUp();
        EXPECT_EQ(gSE_ScriptEngine.EvalInteger(test.mWord), test.mInteger) << test.mWord;
        EXPECT_EQ(TraceText(), test.mTrace);
    }
}

TEST_F(SE_Variables, ReferenceLoopsEndInAScriptError)
{
    // The variable refers to itself, so following it would never end. The guard stops it with a
    // script error and the value 0.
    Var("a").SetText("@a");
    EXPECT_EQ(Text("@a").AsInteger(), 0);
    const std::string trace = TraceText();
    EXPECT_NE(trace.find("Probable var reference loop involving '@a'=\"@a\"!"), std::string::npos);
    EXPECT_NE(trace.find("Global Variables: <none>\nLocal Variables: 2 value(s).\n"),
              std::string::npos);
    Cmn_String name;
    EXPECT_FALSE(gSE_ScriptEngine.ResolveName("@a", name));
    EXPECT_NE(TraceText().find("Probable var reference loop involving '@a'\n"), std::string::npos);
    // When the loop is detected, Dereference leaves the value as it was.
    SE_Value value = Text("@a");
    gSE_ScriptEngine.Dereference(value);
    EXPECT_EQ(value, Text("@a"));
}
// A text value holding an expression is worth the expression's value; one that cannot be compiled
// is a script error that ends the script, never a quiet 0.
TEST_F(SE_Variables, AnExpressionTextIsWorthItsValueOrEndsTheScript)
{
    // The two commands make the end of the script, 2, differ from the position 0 that a good
    // expression leaves unchanged.
    WriteScript("run.txt", "KtSay \"a\"\nKtSay \"b\"\n");
    ASSERT_TRUE(gSE_ScriptEngine.Load("run.txt"));
    gSE_ScriptEngine.ResetVariables();
    Var("e").SetText("'1 + 2'");
    EXPECT_EQ(gSE_ScriptEngine.EvalInteger("@e"), 3);
    EXPECT_EQ(gSE_ScriptEngine.GetCurrentCommand(), 0u);
    Var("e").SetText("'1+'");
    // The result is 0 here too, so only the error and the moved position tell a failed expression
    // from one worth 0.
    EXPECT_EQ(gSE_ScriptEngine.EvalInteger("@e"), 0);
    const std::string trace = TraceText();
    EXPECT_NE(trace.find("SCRIPT ERROR!\n"), std::string::npos) << trace;
    EXPECT_NE(trace.find("    Couldn't parse expression '1+'\n"), std::string::npos) << trace;
    EXPECT_EQ(gSE_ScriptEngine.GetCurrentCommand(), 2u);
}
TEST_F(SE_Variables, OverLongMessagesAreCutAndEndWithTheirNotice)
{
    // Longer than the 4096 characters that the size check below allows for the message.
    const std::string longText(5000, 'x');
    struct Case
    {
        // The three reporting methods share one signature, so a single loop can call each through
        // a member pointer.
        void (SE_ScriptEngine::*mReport)(const char*, ...);
        std::string mEnd;
    };
    for (const Case& test : std::initializer_list<Case>{
             {&SE_ScriptEngine::Trace, "x...\nA script attempted to trace a too long string...\n"},
             {&SE_ScriptEngine::ScriptError,
              "x...\nThe script attempted to report a too complex error message...\n\n"},
             {&SE_ScriptEngine::ScriptWarning,
              "x...\nThe script attempted to report a too complex warning message...\n\n"}})
    {
        TearDown();
        SetUp();
        (gSE_ScriptEngine.*test.mReport)("%s", longText.c_str());
        const std::string trace = TraceText();
        // Must stop the case when the trace is too short, as the unsigned subtraction below would
        // wrap round.
        ASSERT_GE(trace.size(), test.mEnd.size());
        EXPECT_EQ(trace.substr(trace.size() - test.mEnd.size()), test.mEnd);
        // The extra 32 leaves room for the heading before the message; "SCRIPT ERROR!" with its
        // line break and indent takes 22.
        EXPECT_LT(trace.size(), 4096u + 32u);
    }
}
} // namespace
