// The trace commands in scripts: what the trace lines hold, the progress and execution modes, the
// failure report's lines for the log scanner, and the choice of the trace file.
#include "LSCmn/Cmn_Log.h"
#include "Shared/LS_FolderFinder.h"
#include "tests/Mixcore/ScriptEngine/Commands/Kt_ConsoleScripts.h"

#include <gmock/gmock.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace
{
using testing::HasSubstr;
using testing::Not;

// Runs whole scripts on the console fixture; its tests check the trace text, the engine's modes
// and what the desktop was asked to open.
class SE_TraceCommands : public KtSE::ConsoleScripts
{
protected:
    // The engine outlives the test, so a mode that a script switched here would carry over into
    // the next one.
    void TearDown() override
    {
        gSE_ScriptEngine.SetTraceProgress(true);
        gSE_ScriptEngine.SetStopOnFailure(false);
        KtSE::ConsoleScripts::TearDown();
    }
    // Reads a file of the log folder by name, for the test that traces to more than one. The flush
    // comes first, or lines the engine still buffers would be missing; a file that cannot be
    // opened reads as empty.
    static std::string LogFile(const char* inName)
    {
        gSE_ScriptEngine.FlushTraceFile();
        Cmn_String folder;
        gLSFolderFinder.FindFolder(folder, eCmn_Folder_Log, false);
        std::ifstream file(std::string(folder.c_str()) + "/" + inName, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }
};

TEST_F(SE_TraceCommands, TraceJoinsWhatItsWordsPush)
{
    // The bare Trace writes nothing, "Trace a b" writes 1x with no blank and no line end, and the
    // last line adds a blank, the sum 5 and the line end that the \n operation pushes.
    EXPECT_EQ(Run("Trace\n"
                  "Set a 1\n"
                  "Set b \"x\"\n"
                  "Trace a b\n"
                  "Trace \" \" 2 3 + \\n\n"),
              "1x 5\n");
    // The stack is left as it was.
    EXPECT_EQ(gSE_ScriptEngine.GetStackSize(), 0u);
}

TEST_F(SE_TraceCommands, ProgressLinesFollowTheModeAndAreNotEvaluatedWhenOff)
{
    // Mode 2 counts as on, and so does the command without a number.
    EXPECT_EQ(Run("SetTraceProgressMode 0\n"
                  "TraceProgress \"hidden\" 1 2\n"
                  "SetTraceProgressMode 2\n"
                  "TraceProgress \"shown\"\n"
                  "SetTraceProgressMode\n"
                  "TraceProgress \"again\"\n"),
              "shown\nagain\n");
    EXPECT_EQ(gSE_ScriptEngine.GetStackSize(), 0u);
    EXPECT_TRUE(gSE_ScriptEngine.GetTraceProgress());
    Run("SetTraceExecutionMode 0\n");
    EXPECT_FALSE(gSE_ScriptEngine.GetTraceExecution());
}

TEST_F(SE_TraceCommands, AWarningCarriesTheScriptLine)
{
    // The line number is padded to three places.
    EXPECT_THAT(Run("TraceWarning \"This didn't work \" 4\n"),
                HasSubstr("WARNING!\n    run.txt [  1] TraceWarning"));
}

TEST_F(SE_TraceCommands, AFailureReportLeadsWithTheTagAndTheConfiguration)
{
    const std::string trace = Run("TraceFailure \"Test \" 5 \" failed!\"\n");
    const std::string head = "Current Configuration: " +
                             std::string(mConsole->mConfiguration.GetValue().GetDescription()) +
                             ".\n" + Cmn_Log::kFailureTag + " Script Failure! ";
    // The head is compared as plain text, since a description may hold characters that mean
    // something in a regular expression. The ASSERT also guards the substr below, which throws
    // when the trace is shorter than the head.
    ASSERT_EQ(trace.substr(0, head.size()), head);
    // The date and time differ from run to run, so their shape alone is matched.
    EXPECT_TRUE(std::regex_match(trace.substr(head.size()),
                                 std::regex("[A-Z][a-z]{2}-[0-9]{1,2}-[0-9]{2} @ "
                                            "[0-9]{1,2}:[0-9]{2}:[0-9]{2} Test 5 failed!\n")))
        << trace;
}

TEST_F(SE_TraceCommands, StopOnFailureEndsTheScriptAndShowsTheTrace)
{
    gSE_ScriptEngine.SetStopOnFailure(true);
    const std::string trace = Run("TraceFailure \"stop\"\nTrace \"after\"\n");
    EXPECT_THAT(trace, Not(HasSubstr("after")));
    // Calling back() on an empty list is undefined, so the test ends here when nothing was asked
    // for.
    ASSERT_FALSE(mDesktop.Requests().empty());
    EXPECT_THAT(mDesktop.Requests().back().mFile, testing::EndsWith("Script.log"));
}

TEST_F(SE_TraceCommands, TraceToChoosesEmptiesOrKeepsTheFile)
{
    // The 1 asks to append, and results.TXT finds the file that Results.txt made, so the case of a
    // name does not matter.
    ASSERT_TRUE(RunScript("TraceTo \"Results.txt\"\n"
                          "Trace \"one\"\n"
                          "TraceTo \"results.TXT\" 1\n"
                          "Trace \"two\"\n"
                          "TraceTo \"Results.txt\"\n"
                          "Trace \"three\"\n"
                          "TraceTo \"\"\n"
                          "Trace \"four\"\n"
                          "TraceTo\n"
                          "Trace \"back\"\n"));
    // Named again without appending, the file that held "onetwo" started empty; the empty name
    // changed nothing but a warning; back to the default file, which the load had emptied.
    EXPECT_EQ(LogFile("Results.txt"), "three"
                                      "WARNING!\n    run.txt [  7] TraceTo \"\"\n"
                                      "    TraceTo ignored: Empty filename.\n\n"
                                      "four");
    EXPECT_EQ(LogFile("Script.log"), "back");
    EXPECT_EQ(Run("Trace \"gone\"\nResetTrace\n"), "");
}

TEST_F(SE_TraceCommands, DumpsShowVariablesAndTheStackWithoutChangingIt)
{
    // $TraceStack stands between the operands and their +: it dumps while 1 and 2 are on the
    // stack, and the sum is still 3.
    const std::string trace = Run("Set a 1\nTraceVariables\nPush 7 \"x\"\nTraceAll\n"
                                  "Set s 1 2 $TraceStack +\n");
    EXPECT_THAT(trace, HasSubstr("Local Variables: 2 value(s).\n    a=1\n    p_count=0\n"));
    EXPECT_THAT(trace, HasSubstr("Current execution context:\n  Script Name: run.txt\n"));
    // The value pushed last comes first, texts in quotes and numbers bare.
    EXPECT_THAT(trace, HasSubstr("Stack: 2 value(s).\n    \"x\"\n    7\n"));
    EXPECT_EQ(Variable("s").AsInteger(), 3);
}
} // namespace
