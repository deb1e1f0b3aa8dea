// The flow-control commands run in real scripts: counted, conditional and list loops, If chains,
// functions with their arguments and returns, and the messages of blocks that do not match.
#include "Shared/LS_FolderFinder.h"
#include "tests/Mixcore/ScriptEngine/Core/Kt_ScriptFixture.h"
#include "tests/Support/Kt_TestEnv.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
using KtSE::ScriptFixture;

// A test hands a script to Run, which loads it and steps through its lines, and then reads the
// variables left behind with Text and Number. Scripts mostly collect their path in log or g_log,
// so one string shows which lines ran and in what order. Variables whose names start with g_ are
// shared with functions, while others belong to the scope that sets them.
class SE_FlowCommands : public ScriptFixture
{
protected:
    // Loads the script and runs its lines to its end, leaving its variables for the test.
    bool Run(const std::string& inText, bool inEmptyLogs = true)
    {
        WriteScript("flow.txt", inText);
        // A false result means that the script was refused while loading, before a line ran. The
        // test of function lines relies on this.
        if (!gSE_ScriptEngine.Load("flow.txt"))
            return false;
        // From the first line, with empty variables and no open block.
        gSE_ScriptEngine.Reset(false);
        // The texts the scripts build up start empty.
        for (const char* log : {"log", "g_log", "shows"})
            if (inEmptyLogs)
                gSE_ScriptEngine.GetVariable(log).SetText("");
        // The guard stops a script that would loop for ever after 100000 lines. Reaching it does
        // not change the result, so such a script shows up through its variables or its loop
        // depth.
        for (int guard = 0; guard < 100000 && gSE_ScriptEngine.GetCurrentCommand() <
                                                  gSE_ScriptEngine.GetCommandCount();
             ++guard)
            gSE_ScriptEngine.ExecuteCurrentLine();
        // True says that the script was loaded and stepped through, not that it ended without an
        // error; errors have to be looked for in the trace.
        return true;
    }
    // The text is copied into the returned string before the local value is destroyed.
    static std::string Text(const char* inName)
    {
        SE_Value value;
        gSE_ScriptEngine.GetVariableValue(inName, value, false);
        return value.AsString().c_str();
    }
    // A variable that was not set reads as 0, which lets tests check that a line such as "Set done
    // 1" was not reached.
    static double Number(const char* inName)
    {
        SE_Value value;
        gSE_ScriptEngine.GetVariableValue(inName, value, false);
        return value.AsDouble();
    }
};

// Each folder of Golden/ holds a script that must leave the variables its Expected.log dumps (the
// trace of the run, then the dump); KT_SCRIPT_GOLDEN_UPDATE=1 rewrites the expected logs.
TEST_F(SE_FlowCommands, GoldenScriptsLeaveTheirVariables)
{
    // Counting the folders makes the test fail when the directory is empty, where the loop alone
    // would pass without checking anything.
    int cases = 0;
    for (const auto& entry : std::filesystem::directory_iterator(
             Kt::SourcePath("tests/Mixcore/ScriptEngine/Commands/Flow/Golden")))
    {
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream file(entry.path() / "main.txt", std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const std::string script((std::istreambuf_iterator<char>(file)),
                                 std::istreambuf_iterator<char>());
        // Passing false leaves out the empty log, g_log and shows variables, which would otherwise
        // appear in the dump of a script that does not use them.
        ASSERT_TRUE(Run(script, false)) << TraceText();
        // The dump is added after the run, so the report holds the script's own trace followed by
        // its variables.
        gSE_ScriptEngine.TraceVariables();
        const std::string report = TraceText();
        // The temporary stream is closed at the end of this statement, so the read below already
        // gets the new text and the comparison passes in an update run.
        if (getenv("KT_SCRIPT_GOLDEN_UPDATE"))
            std::ofstream(entry.path() / "Expected.log", std::ios::binary) << report;
        std::ifstream expected(entry.path() / "Expected.log", std::ios::binary);
        // An expected log that cannot be opened reads as empty text, so a new folder without one
        // fails here until its log is written.
        EXPECT_EQ(report, std::string((std::istreambuf_iterator<char>(expected)),
                                      std::istreambuf_iterator<char>()));
        ++cases;
    }
    EXPECT_GT(cases, 0);
}

TEST_F(SE_FlowCommands, LoopsAndBranchesRunTheirBodiesAsOftenAsTheirTestsSay)
{
    struct Case
    {
        const char* mName;
        const char* mScript;
        const char* mLog;
    };
    // In the case whose body moves its variable, i is 1, becomes 4 and is stepped to 5, then 8 and
    // 9, then 12 and 13, which is past 10: the log is "159". The case that follows its last value
    // shows that the bound is evaluated again for each pass: last drops to 2 in the first pass, so
    // the loop ends after 2 instead of 3.
    for (const Case& test : std::initializer_list<Case>{
             {"for up", "For i 1 3\n Set log log i +s\nNext\nSet after i\n", "123"},
             {"for empty", "For i 3 1\n Set log log i +s\nNext\n", ""},
             {"for down", "for i 3 1 -1\n Set log log i +s\nnext\n", "321"},
             {"for body moves its variable", "For i 1 10\n Set log log i +s\n Set i i 3 +\nNext\n",
              "159"},
             {"for follows its last value",
              "Set last 3\nFor i 1 last\n Set log log i +s\n Set last 2\nNext\n", "12"},
             {"loop and loopnext", "Loop i 1 2\n Set log log i +s\nLoopNext\n", "12"},
             {"while", "Set i 0\nWhile i 3 <\n Set i i 1 +\n Set log log i +s\nEndWhile\n", "123"},
             {"while never", "While 0\n Set log \"x\"\nendWhile\n", ""},
             {"repeat until", "Set i 0\nRepeat\n Set i i 1 +\n Set log log i +s\nUntil i 2 >=\n",
              "12"},
             {"if true",
              "If 1\n Set log \"a\"\nElseIf 1\n Set log \"b\"\nElse\n Set log \"c\"\nEndIf\n", "a"},
             {"elseif",
              "If 0\n Set log \"a\"\nElseIf 1\n Set log \"b\"\nElse\n Set log \"c\"\nEndIf\n", "b"},
             {"second elseif",
              "If 0\n Set log \"a\"\nElseIf 0\n Set log \"b\"\nElseIf 1\n Set log \"c\"\nEndIf\n",
              "c"},
             {"else",
              "If 0\n Set log \"a\"\nElseIf 0\n Set log \"b\"\nElse\n Set log \"c\"\nendif\n", "c"},
             {"if without else", "If 0\n Set log \"a\"\nEndIf\nSet log log \"z\" +s\n", "z"},
             {"nested blocks match their own closers",
              "For i 1 3\n If i 2 =\n  Set log log \"=\" +s\n Else\n  If i 1 =\n   Set log log "
              "\"<\" "
              "+s\n  Else\n   Set log log \">\" +s\n  EndIf\n EndIf\nNext\n",
              "<=>"},
             {"loop inside a skipped branch",
              "If 0\n For i 1 3\n  Set log log i +s\n Next\nElse\n Set log \"else\"\nEndIf\n",
              "else"},
         })
    {
        ASSERT_TRUE(Run(test.mScript)) << test.mName << "\n" << TraceText();
        EXPECT_EQ(Text("log"), test.mLog) << test.mName;
        // Each block must be closed when its script ends, including an If left through one of its
        // branches and a loop that made no pass.
        EXPECT_EQ(gSE_ScriptEngine.GetLoopDepth(), 0u) << test.mName;
    }
    EXPECT_EQ(TraceText().find("WARNING!"), std::string::npos) << TraceText();
    EXPECT_EQ(TraceText().find("SCRIPT ERROR!"), std::string::npos) << TraceText();
}

TEST_F(SE_FlowCommands, ForBoundsAreInclusiveWithinTheirTolerance)
{
    // A finished loop leaves its variable one step past the bound, here 4. A loop that makes no
    // pass still sets its variable to the first value, so j is 3. Adding 0.1 to 1 ten times in
    // doubles gives slightly more than 2, so without a tolerance the eleventh pass would be lost.
    ASSERT_TRUE(Run("For i 1 3\nNext\nSet after i\nFor j 3 1\nNext\nSet n 0\nFor v 1 2 0.1\n Set n "
                    "n 1 +\n Set last v\nNext\n"));
    EXPECT_EQ(Number("after"), 4);
    EXPECT_EQ(Number("j"), 3);
    EXPECT_EQ(Number("n"), 11);
    EXPECT_NEAR(Number("last"), 2.0, 1e-12);
}

TEST_F(SE_FlowCommands, FunctionsTakeTheirArgumentsInAScopeOfTheirOwn)
{
    // The call comes before the function in the script and spells its name in other letters, and
    // it is still found. When the main script reaches the Function line it must pass over the
    // body; running it there would set the outer x to "changed".
    ASSERT_TRUE(Run("Set x \"value\"\n"
                    "Call \"SHOW\" 1 \"two\" x\n"
                    "Set g_after 1\n"
                    "Function \"show\"\n"
                    " Set g_count p_count\n"
                    " Set g_args p_1 p_2 +s p_3 +s\n"
                    " Parameter g_fourth p_4 \"absent\"\n"
                    " Set x \"changed\"\n"
                    "EndFunction\n"));
    EXPECT_EQ(Number("g_count"), 3);
    // The third argument is the caller's variable x, which arrives as its value, so p_1, p_2 and
    // p_3 join to "1twovalue". There is no p_4, so Parameter falls back to its default.
    EXPECT_EQ(Text("g_args"), "1twovalue");
    EXPECT_EQ(Text("g_fourth"), "absent");
    EXPECT_EQ(Text("x"), "value");
    EXPECT_EQ(Number("g_after"), 1);
}

TEST_F(SE_FlowCommands, AReturnClosesTheBlocksOpenedInsideItsFunction)
{
    // The Return runs in the second pass, with both the For and the If open. The log line comes
    // after the If, so it has run just for i = 1, and the script goes on after the Call.
    ASSERT_TRUE(Run("Call \"f\"\n"
                    "Set g_after 1\n"
                    "Function \"f\"\n"
                    " For i 1 5\n"
                    "  If i 2 =\n"
                    "   Return\n"
                    "  EndIf\n"
                    "  Set g_log g_log i +s\n"
                    " Next\n"
                    "EndFunction\n"));
    EXPECT_EQ(Text("g_log"), "1");
    EXPECT_EQ(Number("g_after"), 1);
    EXPECT_EQ(gSE_ScriptEngine.GetLoopDepth(), 0u);
}

// A line finds its variables once and keeps where they are: each case makes that place move
// under a line that has run before (a scope pushed or popped, a variable created later, a local
// copy of an outer one) and checks that the line reads and writes the variable it names now.
TEST_F(SE_FlowCommands, LinesFindTheirVariablesAgainWhenTheScopesChange)
{
    struct Case
    {
        const char* mName;
        const char* mScript;
        const char* mLog;
    };
    // In the first case x is missing in the first pass, which therefore adds nothing, not even the
    // comma; the next two add 0 and 1. With InheritValues, the function reads the caller's x as 1,
    // and its own Set makes a local 11, leaving the caller's at 1. In the recursion each line is
    // logged after the inner call returns, so the deepest call, with p_1 = 1 and n = 0, comes
    // first as "10".
    for (const Case& test : std::initializer_list<Case>{
             {"a variable made after a line missed it",
              "Set i 0\nWhile i 3 <\n Set g_log g_log x +s \",\" +s\n Set x i\n Set i i 1 +\n"
              "EndWhile\n",
              "0,1,"},
             {"each call's own scope",
              "Call \"f\" 1\nCall \"f\" 2\nFunction \"f\"\n Set y p_1 10 *\n Set y y p_1 +\n"
              " Set g_log g_log y +s \",\" +s\nEndFunction\n",
              "11,22,"},
             {"the caller's variable after the callee's is gone",
              "Set x \"a\"\nFor k 1 2\n Set g_log g_log x +s\n Call \"f\"\nNext\n"
              "Function \"f\"\n Set x \"b\"\n Set g_log g_log x +s\nEndFunction\n",
              "abab"},
             {"a local copy of the caller's variable",
              "InheritValues 1\nSet x 1\nCall \"f\"\nSet g_log g_log x +s \";\" +s\nSet x 3\n"
              "Call \"f\"\nSet g_log g_log x +s\nFunction \"f\"\n Set g_log g_log x +s \",\" +s\n"
              " Set x x 10 +\n Set g_log g_log x +s \",\" +s\nEndFunction\n",
              "1,11,1;3,13,3"},
             {"a global beside locals at every depth of a recursion",
              "Set g_calls 0\nCall \"f\" 4\nFunction \"f\"\n Set g_calls g_calls 1 +\n Set n 0\n"
              " If p_1 1 >\n  Set n p_1 1 -\n  Call \"f\" n\n EndIf\n"
              " Set g_log g_log p_1 +s n +s \",\" +s\nEndFunction\n",
              "10,21,32,43,"},
         })
    {
        ASSERT_TRUE(Run(test.mScript)) << test.mName << "\n" << TraceText();
        EXPECT_EQ(Text("g_log"), test.mLog) << test.mName << "\n" << TraceText();
        // Warnings are allowed here, since the first case reads a variable before it is set.
        EXPECT_EQ(TraceText().find("SCRIPT ERROR!"), std::string::npos) << TraceText();
    }
    // Run resets the engine at its start and not at its end, so the variables of the last case,
    // the recursion, can still be read: one call for each of 4, 3, 2 and 1.
    EXPECT_EQ(Number("g_calls"), 4);
}

// A line of numbers, variables and arithmetic is computed on numbers while its values are
// numbers; the same line takes the word-by-word rules once a variable holds a text (an expression
// here), is missing (the warning, and the words after it not pushed) or an operator takes its
// operand from the stack.
TEST_F(SE_FlowCommands, ArithmeticLinesFollowTheWordRulesWhenTheirValuesAskForThem)
{
    // The first pass gives y = 1 + 1 = 2. Then x becomes the text '2*3', which is evaluated to 6,
    // so the same line gives 7 twice. In the second loop w is missing at first, z comes out empty
    // and just ";" is added; with w at 5 the next pass gives 6. The last Set has one operand of
    // its own and takes the pushed 10 as the other.
    ASSERT_TRUE(Run("Set x 1\n"
                    "For k 1 3\n"
                    " Set y x 1 +\n"
                    " Set g_log g_log y +s \",\" +s\n"
                    " Set x \"'2*3'\"\n"
                    "Next\n"
                    "For k 1 2\n"
                    " Set z w 1 +\n"
                    " Set g_log g_log z +s \";\" +s\n"
                    " Set w 5\n"
                    "Next\n"
                    "Push 10\n"
                    "Set s 1 +\n"));
    EXPECT_EQ(Text("g_log"), "2,7,7,;6;");
    EXPECT_EQ(Number("s"), 11);
    const std::string trace = TraceText();
    const std::string warning = "Taking the value of 'w' which isn't initialized.";
    EXPECT_NE(trace.find(warning), std::string::npos) << trace;
    // Finding the same position from both ends proves that the warning was written once: the
    // second pass of the line finds w set.
    EXPECT_EQ(trace.find(warning), trace.rfind(warning)) << trace;
    // Every line took what it pushed.
    EXPECT_EQ(gSE_ScriptEngine.GetStackSize(), 0u);
}

TEST_F(SE_FlowCommands, BlocksThatDoNotMatchWarnOrEndTheScript)
{
    struct Case
    {
        const char* mScript;
        const char* mMessage;
        bool mEnds;
    };
    // The cases fall into two groups. A closer or a Return with nothing open gets a message and
    // the script goes on. A closer that meets an open block of another kind, a branch without its
    // next part, or a call to an unknown function ends the script.
    for (const Case& test : std::initializer_list<Case>{
             {"Next\nSet done 1\n",
              "Next could not find the beginning of the loop. Will continue.\n", false},
             {"EndWhile\nSet done 1\n",
              "EndWhile could not find the beginning of the while. Will continue.\n", false},
             {"Until 0\nSet done 1\n",
              "Until could not find the beginning of the Repeat/Until loop. Will continue.\n",
              false},
             {"Return\nSet done 1\n", "Return statement unexpected.\n", false},
             {"While 1\nNext\nSet done 1\n",
              "Next couldn't find the proper loop it should match.\n", true},
             {"For i 1 2\nEndWhile\nSet done 1\n",
              "EndWhile couldn't find the proper While statement it should match.\n", true},
             {"For i 1 2\nUntil 0\nSet done 1\n",
              "Until couldn't find the proper Repeat statement it should match.\n", true},
             {"If 0\nSet done 1\n",
              "'If' couldn't find the next part of the if/elseif/else/endif.\n", true},
             {"If 0\nElseIf 0\nSet done 1\n",
              "'ElseIf' couldn't find the next part of the if/elseif/else/endif.\n", true},
             {"If 1\nElse\nSet done 1\n",
              "Else couldn't find the proper EndIf statement it should match.\n", true},
             {"For i 1 2\nElse\nEndIf\nSet done 1\n",
              "Else couldn't find the proper If/ElseIf statement it should match.\n", true},
             {"For i 1 2\nEndIf\nSet done 1\n",
              "Endif couldn't find the proper If/ElseIf statement it should match.\n", true},
             {"Call \"nope\"\nSet done 1\n", "Function \"nope\" unknown.\n", true},
         })
    {
        // Loading accepts all of these scripts, because blocks are matched when their lines run.
        ASSERT_TRUE(Run(test.mScript)) << test.mScript;
        const std::string trace = TraceText();
        EXPECT_NE(trace.find(test.mMessage), std::string::npos) << test.mScript << trace;
        EXPECT_EQ(trace.find("SCRIPT ERROR!") != std::string::npos, test.mEnds) << test.mScript;
        // Setting done is the last line of each script, so its value shows whether the run got
        // past the faulty line.
        EXPECT_EQ(Number("done"), test.mEnds ? 0 : 1) << test.mScript;
    }
    // An EndIf with no open block does nothing.
    ASSERT_TRUE(Run("EndIf\nSet done 1\n"));
    EXPECT_EQ(TraceText().find("WARNING!"), std::string::npos) << TraceText();
    EXPECT_EQ(Number("done"), 1);
}

TEST_F(SE_FlowCommands, FunctionLinesAreCheckedWhenTheScriptLoads)
{
    // Function names are compared without regard to case, so "f" and "F" are the same function
    // declared twice.
    for (const auto& [script, message] : std::initializer_list<std::pair<const char*, const char*>>{
             {"Function f\nEndFunction\n",
              "Function declaration requires a constant string between double quotes.\n"},
             {"Function \"f\"\nEndFunction\nFunction \"F\"\nEndFunction\n",
              "Function \"f\" declared multiple times.\n"}})
    {
        EXPECT_FALSE(Run(script)) << script;
        EXPECT_NE(TraceText().find(message), std::string::npos) << script << TraceText();
    }
    // These are refused for their arguments: a missing bound, test, function name or loop
    // variable, a number where For needs a variable, and an argument that Next does not take.
    for (const char* line : {"For i 1", "For 1 1 2", "While", "If", "ElseIf", "Call", "Next 1",
                             "LoopShow \"a\"", "LoopEffectSettings 1 \"a\""})
        EXPECT_FALSE(Run(std::string(line) + "\n")) << line;
}

TEST_F(SE_FlowCommands, ListLoopsWalkTheNamesOnDiskInTheirOrder)
{
    Cmn_String shows;
    ASSERT_TRUE(gLSFolderFinder.FindFolder(shows, eLS_Folder_Shows, true));
    const std::filesystem::path folder = shows.c_str();
    // The loops list whatever is on disk, so names left from earlier would change the expected
    // texts.
    std::filesystem::remove_all(folder);
    // The folders are made before the files, since opening an output stream does not create the
    // folder for c/Gig9.kro. The nested sub must not show up in the folder loop, which lists the
    // top level alone.
    for (const char* name : {"b", "A", "c/sub"})
        std::filesystem::create_directories(folder / name);
    // For the prefix "gig", the first two names match whatever the case of name or extension.
    // Other.kro has another prefix, Gig3.txt another extension, and Gig9 lies in a folder that is
    // walked when the script asks for "c/".
    for (const char* name : {"Gig1.kro", "gig2.KRO", "Other.kro", "Gig3.txt", "c/Gig9.kro"})
        std::ofstream(folder / name) << "x";
    ASSERT_TRUE(
        Run("LoopShowFolder f\n Set log log f +s\nNext\n"
            "LoopShow \"gig\" s\n Set shows shows s +s \",\" +s\nNext\n"
            "LoopShow \"c/\" t\n Set sub t\nNext\n"
            "LoopShow \"none\" u\n Set never 1\nNext\n"
            "Set passes 0\nLoopShowFolder g\n Set passes passes 1 +\n Set g \"gone\"\nNext\n"));
    EXPECT_EQ(Text("log"), "Abc");
    EXPECT_EQ(Text("shows"), "Gig1,gig2,");
    EXPECT_EQ(Text("sub"), "Gig9");
    EXPECT_EQ(Text("u"), "");
    EXPECT_EQ(Number("never"), 0);
    // Three folders exist, but the body sets g to a name that is not among them. Next then finds
    // no place to go on from, and the loop ends after one pass.
    EXPECT_EQ(Number("passes"), 1);
    // The type number is checked when the line runs, not when it loads, so Run succeeds and the
    // loop skips its body after the message.
    ASSERT_TRUE(Run("LoopEffectSettings 0 \"lib\" p\n Set never 1\nNext\n"));
    EXPECT_NE(TraceText().find("Type number invalid: 0\n"), std::string::npos);
    EXPECT_EQ(Number("never"), 0);
    // The shows folder is removed again so that later tests do not find these names.
    std::filesystem::remove_all(folder);
}

// The file system names "Café" in UTF-8; a script sees and matches "Caf\xE9", the system's text.
TEST_F(SE_FlowCommands, ListLoopsGiveNamesOnDiskAsTheSystemsText)
{
    Cmn_String shows;
    ASSERT_TRUE(gLSFolderFinder.FindFolder(shows, eLS_Folder_Shows, true));
    const std::filesystem::path folder = shows.c_str();
    std::filesystem::remove_all(folder);
    // A hexadecimal escape in a string literal takes in every hexadecimal digit after it, so the
    // character that follows one here must not be 0-9 or a-f; the t, the dot and the slash are
    // not.
    std::filesystem::create_directories(folder / "\xC3\x89t\xC3\xA9/Caf\xC3\xA9");
    std::ofstream(folder / "Caf\xC3\xA9.kro") << "x";
    std::ofstream(folder / "\xC3\x89t\xC3\xA9/Caf\xC3\xA9/Soir.kro") << "x";
    // The third loop has accented letters in both parts of its path, so the script's one-byte
    // letters have to be turned into the disk's two-byte ones to find the folder, while the names
    // found go the other way.
    ASSERT_TRUE(Run("LoopShowFolder f\n Set log log f +s\nNext\n"
                    "LoopShow \"caf\xE9\" s\n Set shows shows s +s\nNext\n"
                    "LoopShow \"\xC9t\xE9/Caf\xE9/\" t\n Set sub t\nNext\n"));
    // The accented letters come back as one byte each, C9 and E9, where the name on disk has two
    // for each.
    EXPECT_EQ(Text("log"), "\xC9t\xE9");
    EXPECT_EQ(Text("shows"), "Caf\xE9");
    EXPECT_EQ(Text("sub"), "Soir");
    std::filesystem::remove_all(folder);
}
} // namespace
