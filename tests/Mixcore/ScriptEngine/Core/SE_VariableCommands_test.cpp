// The variable and stack commands and the array operations: what each assigns, what it leaves
// unevaluated, arrays over ordinary variables, and the scopes that Inherit and Parameter read.
#include "tests/Mixcore/ScriptEngine/Core/Kt_ScriptFixture.h"

#include <string>

namespace
{
using KtSE::ScriptFixture;

// Runs single command lines on the shared engine and reads back what they did. Line executes one
// and requires it to be accepted, Var and Exists look at the variables, and NewCount counts
// warnings in the trace added since its last call. Variables are reset and inheriting is turned
// off before each test, so a lookup finds only what the test itself has set.
class SE_VariableCommands : public ScriptFixture
{
protected:
    void SetUp() override
    {
        ScriptFixture::SetUp();
        gSE_ScriptEngine.ResetVariables();
        gSE_ScriptEngine.SetInheritValues(false);
    }
    static void Line(const char* inLine)
    {
        // A failed assertion leaves only this helper, and the test goes on with its next line.
        ASSERT_TRUE(gSE_ScriptEngine.ExecuteLineNow(inLine)) << inLine;
    }
    static SE_Value Var(const char* inName)
    {
        SE_Value value;
        // A missing variable fails the test here, so a name that is expected to be absent must be
        // asked for with Exists.
        EXPECT_TRUE(gSE_ScriptEngine.GetVariableValue(inName, value, false)) << inName;
        return value;
    }
    static bool Exists(const char* inName)
    {
        SE_Value value;
        return gSE_ScriptEngine.GetVariableValue(inName, value, false);
    }
    size_t NewCount(const std::string& inText)
    {
        const std::string trace = TraceText();
        size_t count = 0;
        for (size_t at = trace.find(inText, mSeen); at != std::string::npos;
             at = trace.find(inText, at + 1))
            ++count;
        // The whole trace counts as seen, even when the text was not found. A second call for
        // another text therefore cannot find a warning that was written before the first call.
        mSeen = trace.size();
        return count;
    }
    size_t mSeen = 0;
};

SE_Value VarNumber(double inNumber)
{
    SE_Value value;
    value.SetNumber(inNumber);
    return value;
}

SE_Value VarText(const char* inText)
{
    SE_Value value;
    value.SetText(inText);
    return value;
}

TEST_F(SE_VariableCommands, PushAndPopMoveValuesInTheirOrder)
{
    // The single-quoted word is an expression and is pushed as its value 3, while the
    // double-quoted "2" stays a text.
    Line("Push 1 \"2\" '1+2'");
    Line("Pop First Second Third");
    EXPECT_EQ(Var("first"), VarNumber(1));
    EXPECT_EQ(Var("second"), VarText("2"));
    EXPECT_EQ(Var("third"), VarNumber(3));
    Line("Push 10 4 -");
    Line("Pop difference");
    EXPECT_EQ(Var("difference"), VarNumber(6));
    EXPECT_EQ(NewCount("WARNING!"), 0u);
    Line("Push 5");
    // Names are filled from the last to the first, since the last one takes the top of the stack.
    // With one value for two names, y gets 5 and x finds the stack empty, which gives it the empty
    // text and one warning.
    Line("Pop x y");
    EXPECT_EQ(Var("x"), VarText(""));
    EXPECT_EQ(Var("y"), VarNumber(5));
    EXPECT_EQ(NewCount("The stack is empty!"), 1u);
}

TEST_F(SE_VariableCommands, SetAndSetDefaultAssignOrKeep)
{
    Line("Set a 2 3 *");
    EXPECT_EQ(Var("a"), VarNumber(6));
    Line("Push 9");
    // Without an expression, Set takes the top of the stack. The 9 is gone after this, so the next
    // such line warns and assigns the empty text.
    Line("Set fromTop");
    EXPECT_EQ(Var("fromtop"), VarNumber(9));
    Line("Set empty");
    EXPECT_EQ(Var("empty"), VarText(""));
    EXPECT_EQ(NewCount("The stack is empty!"), 1u);
    // An existing variable keeps its value, and the expression is not even evaluated.
    Line("SetDefault a \"@missing\" $AsDouble");
    EXPECT_EQ(Var("a"), VarNumber(6));
    EXPECT_EQ(NewCount("isn't initialized"), 0u);
    Line("SetDefault fresh 4");
    EXPECT_EQ(Var("fresh"), VarNumber(4));
}

TEST_F(SE_VariableCommands, SetVarAssignsTheVariableItsWordNames)
{
    Line("Set target \"real\"");
    // The word is followed to the text of target, "real", and that text is the name assigned.
    Line("SetVar \"@target\" 7");
    EXPECT_EQ(Var("real"), VarNumber(7));
    Line("SetVar \"Plain\" 8");
    EXPECT_EQ(Var("plain"), VarNumber(8));
    // A name that starts with a digit only warns; the line itself still counts as executed.
    Line("SetVar \"1bad\" 9");
    EXPECT_EQ(NewCount("Not a valid variable name: 1bad\n"), 1u);
    // Unlike Set, SetVar creates no variable when there is no expression and the stack is empty.
    Line("SetVar \"nothing\"");
    EXPECT_FALSE(Exists("nothing"));
    EXPECT_EQ(NewCount("The stack is empty!"), 1u);
}

TEST_F(SE_VariableCommands, ArraysAreVariablesWhoseNamesIgnoreCase)
{
    // An element is an ordinary variable named by the lower-cased array name, a # and the index,
    // here myarray#1.
    Line("SetArray \"MyArray\" 1 42");
    EXPECT_EQ(Var("myarray#1"), VarNumber(42));
    Line("GetArray \"MYARRAY\" 1 v");
    EXPECT_EQ(Var("v"), VarNumber(42));
    Line("Set name \"grid\"");
    // The array's name may come from a variable, and an index may be negative: the element is
    // grid#-1#0.
    Line("SetArray2 name -1 0 \"corner\"");
    EXPECT_EQ(Var("grid#-1#0"), VarText("corner"));
    Line("GetArray2 name -1 0 w");
    EXPECT_EQ(Var("w"), VarText("corner"));
    // An element never set warns and leaves the variable as it was.
    Line("GetArray \"MyArray\" 2 v");
    EXPECT_EQ(Var("v"), VarNumber(42));
    EXPECT_EQ(NewCount("Taking the value of 'myarray#2' which isn't initialized."), 1u);
}

TEST_F(SE_VariableCommands, ArrayOperationsTakeTheirOperandsFromTheStack)
{
    // The operation expects the value deepest, then the array's name, then the index on top; the
    // two-index form takes one more.
    Line("Push \"x\" \"Ops\" 3 $SetArray");
    EXPECT_EQ(Var("ops#3"), VarText("x"));
    Line("Push \"y\" \"Ops\" 1 2 $SetArray2");
    EXPECT_EQ(Var("ops#1#2"), VarText("y"));
    Line("Set got \"Ops\" 1 2 $GetArray2");
    EXPECT_EQ(Var("got"), VarText("y"));
    // A missing element is created by the operation, which pushes 0.
    Line("Set got \"Ops\" 9 $GetArray");
    EXPECT_EQ(Var("got"), VarNumber(0));
    EXPECT_EQ(Var("ops#9"), VarNumber(0));
    EXPECT_EQ(NewCount("WARNING!"), 0u);
}

TEST_F(SE_VariableCommands, AnArrayNameThatIsNoIdentifierIsAScriptError)
{
    // Two commands are loaded so that the end of the script, command 2, can be told from its
    // start.
    WriteScript("run.txt", "KtSay \"a\"\nKtSay \"b\"\n");
    ASSERT_TRUE(gSE_ScriptEngine.Load("run.txt"));
    gSE_ScriptEngine.ResetVariables();
    Line("Set v 5");
    for (const char* line :
         {"SetArray \"1a\" 1 2", "GetArray \"a b\" 1 v", "Push 2 \"#\" 1 $SetArray"})
    {
        // Back to the start each time, so every line has to end the script by itself.
        gSE_ScriptEngine.SetCurrentCommand(0);
        Line(line);
        EXPECT_EQ(NewCount("is not a valid name for an array."), 1u) << line;
        EXPECT_EQ(gSE_ScriptEngine.GetCurrentCommand(), 2u) << line;
    }
    // The refused GetArray overwrote the 5 with 0.
    EXPECT_EQ(Var("v"), VarNumber(0));
    EXPECT_NE(TraceText().find("\"a b\" is not a valid name for an array."), std::string::npos);
}

TEST_F(SE_VariableCommands, ParameterAndInheritReadTheCallersScope)
{
    Line("Set outer 1");
    Line("Set g_shared 2");
    Line("Set p_1 \"\"");
    // The call has no words after its name, so the new scope gets no arguments of its own.
    SE_Parameters call;
    call.Append("Call");
    gSE_ScriptEngine.PushCallScope(call, 1);
    Line("Inherit outer g_shared nowhere");
    EXPECT_EQ(Var("outer"), VarNumber(1));
    EXPECT_EQ(Var("nowhere"), VarText(""));
    EXPECT_EQ(NewCount("Taking the value of 'nowhere' which isn't initialized."), 1u);
    // Changes only the copy in the called scope; the check after PopScope finds the caller's 1
    // untouched.
    Line("Set outer 5");
    Line("Parameter gain p_1 3");
    // No p_2 is defined, so the default 4 is used.
    Line("Parameter pan p_2 4");
    EXPECT_EQ(Var("pan"), VarNumber(4));
    gSE_ScriptEngine.PopScope();
    EXPECT_EQ(Var("outer"), VarNumber(1));
    // A defined source is taken even when it holds the empty text.
    Line("Parameter gain p_1 3");
    EXPECT_EQ(Var("gain"), VarText(""));
    Line("InheritValues");
    Line("InheritValues 0");
    EXPECT_EQ(NewCount("WARNING!"), 0u);
}

TEST_F(SE_VariableCommands, LinesOfTheWrongShapeAreRefused)
{
    // A wrong shape makes ExecuteLineNow return false, unlike the bad names above, which are
    // accepted and then reported. The last line has enough words, but ~ is no valid word.
    for (const char* line :
         {"Push", "Pop", "Pop 1", "Set", "Set 1 2", "SetVar", "SetArray \"a\"", "GetArray \"a\" 1",
          "GetArray \"a\" 1 2", "SetArray2 \"a\" 1", "GetArray2 \"a\" 1 2", "Parameter a b",
          "Parameter a 1 2", "Inherit", "InheritValues 1 2", "Set a ~"})
        EXPECT_FALSE(gSE_ScriptEngine.ExecuteLineNow(line)) << line;
    EXPECT_NE(TraceText().find("Invalid parameter: ~\n"), std::string::npos);
}
} // namespace
