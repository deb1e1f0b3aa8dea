// Loading scripts: the golden cases of Golden/ (each folder's scripts, loaded from main.txt,
// must write its Expected.log, which KT_SCRIPT_GOLDEN_UPDATE=1 rewrites: the trace, then the
// commands built), in LF, CR LF and CR forms, and the loader's limits on outside input.
#include "tests/Mixcore/ScriptEngine/Core/Kt_ScriptFixture.h"
#include "tests/Support/Kt_TestEnv.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
using KtSE::ScriptFixture;

// Binary mode keeps CR bytes as they are on disk. A file that can't be opened reads as an empty
// string, so a missing Expected.log shows up as a failed comparison with "".
std::string ReadAll(const std::filesystem::path& inPath)
{
    std::ifstream file(inPath, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Puts the given line end in place of each LF and copies other bytes, a CR included, unchanged.
// The golden files must therefore use plain LF: "a\nb" becomes "a\r\nb" for CR LF, while a file
// already in CR LF would get a doubled CR.
std::string WithLineEnds(const std::string& inText, const std::string& inLineEnd)
{
    std::string text;
    for (char c : inText)
        text += c == '\n' ? inLineEnd : std::string(1, c);
    return text;
}

class SE_ScriptLoad : public ScriptFixture
{
protected:
    // Loads main.txt and gives what the golden files hold.
    std::string LoadAndReport(const char* inScript = "main.txt")
    {
        std::string report;
        // A load is tried only after the script could be selected, so the report tells a script
        // that was not found from one that failed to parse.
        if (!gSE_ScriptEngine.SelectScript(inScript))
            report = "not selected\n";
        else
            report = gSE_ScriptEngine.LoadScript(inScript) ? "loaded\n" : "failed\n";
        // The trace is read after the load, so it holds the load's messages. The "--- " line
        // divides them from the list of commands.
        return TraceText() + "--- " + report + Listing();
    }
};

TEST_F(SE_ScriptLoad, GoldenScriptsWriteTheirLogInEveryLineEndForm)
{
    const std::filesystem::path golden = Kt::SourcePath("tests/Mixcore/ScriptEngine/Core/Golden");
    int cases = 0;
    for (const auto& entry : std::filesystem::directory_iterator(golden))
        for (const char* lineEnd : {"\n", "\r\n", "\r"})
        {
            SCOPED_TRACE(entry.path().filename().string() + " with line end " +
                         (lineEnd[0] == '\n' ? "LF"
                          : lineEnd[1]       ? "CR LF"
                                             : "CR"));
            // Each round starts from a fresh fixture, so no script or trace of the round before
            // can reach its report. The calls stay paired: gtest's own SetUp comes before the
            // first TearDown here, and its TearDown follows the last SetUp.
            TearDown();
            SetUp();
            // The walk goes into subfolders and keeps each file's path relative to the case, so a
            // script can include others by that path.
            for (const auto& file : std::filesystem::recursive_directory_iterator(entry.path()))
                if (file.is_regular_file() && file.path().filename() != "Expected.log")
                    WriteScript(std::filesystem::relative(file.path(), entry.path()).string(),
                                WithLineEnds(ReadAll(file.path()), lineEnd));
            const std::string report = LoadAndReport();
            // KT_SCRIPT_GOLDEN_UPDATE=1 writes the LF form's report as the expected log.
            if (getenv("KT_SCRIPT_GOLDEN_UPDATE") && lineEnd[0] == '\n')
                std::ofstream(entry.path() / "Expected.log", std::ios::binary) << report;
            // LF is the first form, so when the log is being rewritten, the CR LF and CR rounds
            // are already compared with the new text.
            EXPECT_EQ(report, ReadAll(entry.path() / "Expected.log"));
            ++cases;
        }
    EXPECT_GT(cases, 0);
}

TEST_F(SE_ScriptLoad, MissingHugeAndUnreadableScriptsFailWithTheirMessage)
{
    EXPECT_FALSE(gSE_ScriptEngine.SelectScript("absent.txt"));
    EXPECT_FALSE(gSE_ScriptEngine.LoadScript("absent.txt"));
    // One byte over the limit, where limit.txt below is exactly on it: its first line takes 10
    // bytes, and cMaxScriptSize - 10 line feeds fill the rest.
    WriteScript("huge.txt", std::string(SE_ScriptEngine::cMaxScriptSize + 1, '#'));
    EXPECT_FALSE(gSE_ScriptEngine.LoadScript("huge.txt"));
    EXPECT_EQ(gSE_ScriptEngine.GetState(), eSE_State_Error);
    WriteScript("limit.txt",
                "KtSay \"x\"\n" + std::string(SE_ScriptEngine::cMaxScriptSize - 10, '\n'));
    EXPECT_TRUE(gSE_ScriptEngine.LoadScript("limit.txt"));
    // A folder with a script's name exists on disk but can't be selected. Neither it nor limit.txt
    // adds a line to the trace expected below.
    std::filesystem::create_directories(mScripts + "/folder.txt");
    EXPECT_FALSE(gSE_ScriptEngine.SelectScript("folder.txt"));
    EXPECT_EQ(TraceText(), "'absent.txt' could not be found.\n"
                           "'absent.txt' can not be run.\n"
                           "'huge.txt' could not be read.\n"
                           "'huge.txt' can not be run.\n");
}

TEST_F(SE_ScriptLoad, AFailedLoadLeavesNoCommandOfTheScript)
{
    WriteScript("good.txt", "KtSay \"a\"\nKtSay \"b\"\n");
    // The first line is good and the second has too many parameters, so a loader that kept what it
    // had built before the error would show one command instead of 0.
    WriteScript("bad.txt", "KtSay \"a\"\nKtSay \"b\" 1 2\n");
    ASSERT_TRUE(gSE_ScriptEngine.SelectScript("good.txt"));
    ASSERT_TRUE(gSE_ScriptEngine.LoadScript("good.txt"));
    EXPECT_EQ(gSE_ScriptEngine.GetCommandCount(), 2u);
    ASSERT_TRUE(gSE_ScriptEngine.SelectScript("bad.txt"));
    EXPECT_FALSE(gSE_ScriptEngine.LoadScript("bad.txt"));
    EXPECT_EQ(gSE_ScriptEngine.GetCommandCount(), 0u);
    // The name has already moved on to the failed script, although none of its commands are kept.
    EXPECT_EQ(gSE_ScriptEngine.GetScriptName(), "bad.txt");
}

TEST_F(SE_ScriptLoad, LinesOfAnyBytesLoadOrFailWithoutHarm)
{
    // Holds each byte value from 1 to 255 once, quotes, backslash and line ends among them. NUL is
    // left out because it would end the text early; the last two cases test it separately.
    std::string bytes;
    for (int i = 1; i < 256; ++i)
        bytes += static_cast<char>(i);
    struct Case
    {
        std::string mText;
        bool mLoads;
    };
    // A script's text ends at its first NUL byte.
    for (const Case& test : std::initializer_list<Case>{{bytes, false},
                                                        {"KtSay \"" + bytes, false},
                                                        {"KtSay '" + bytes, false},
                                                        {"include \"" + bytes, false},
                                                        {"KtSay \"\\", false},
                                                        {"include \"", false},
                                                        {"include", false},
                                                        {"'", false},
                                                        {"KtSay \"", true},
                                                        {std::string("\0KtSay", 6), true},
                                                        {std::string("KtSay \"a\"\0x", 12), true}})
    {
        // The cases with a NUL are built with an explicit length, as a plain literal would be cut
        // at that byte. The 12 bytes of the last one are nine of command, the NUL, the x and the
        // literal's own terminator.
        WriteScript("any.txt", test.mText);
        ASSERT_TRUE(gSE_ScriptEngine.SelectScript("any.txt"));
        EXPECT_EQ(gSE_ScriptEngine.LoadScript("any.txt"), test.mLoads) << test.mText;
        // A text that starts with NUL counts as an empty script: it loads but builds no command,
        // hence the second condition.
        EXPECT_EQ(gSE_ScriptEngine.GetCommandCount() > 0, test.mLoads && test.mText[0] != 0)
            << test.mText;
    }
}

TEST_F(SE_ScriptLoad, FunctionsAreDeclaredOncePerLoad)
{
    EXPECT_TRUE(gSE_ScriptEngine.DeclareFunction("tick"));
    EXPECT_FALSE(gSE_ScriptEngine.DeclareFunction("tick"));
    // The refused second declaration leaves the first in place. Its position is 0 because no
    // command has been built yet.
    EXPECT_EQ(gSE_ScriptEngine.GetScriptFunctions().at("tick"), 0u);
    WriteScript("empty.txt", "");
    // Loading even an empty script clears the declared functions, so the same name can be declared
    // again by the next load.
    EXPECT_TRUE(gSE_ScriptEngine.LoadScript("empty.txt"));
    EXPECT_TRUE(gSE_ScriptEngine.GetScriptFunctions().empty());
    EXPECT_EQ(TraceText(), "Function \"tick\" declared multiple times.\n");
}

TEST_F(SE_ScriptLoad, ALineRunsAtOnceUntilItsCommandIsDone)
{
    // The count is a global that outlives a test, so it is set to 0 before it is compared.
    KtSE::gSaid = 0;
    // Leading spaces and the trailing comment are not part of the command, while the quotes stay
    // in the parameter, as gLastSaid shows.
    EXPECT_TRUE(gSE_ScriptEngine.ExecuteLineNow("  KtSay \"now\" # said"));
    EXPECT_EQ(KtSE::gSaid, 1);
    EXPECT_EQ(KtSE::gLastSaid, "\"now\"");
    // A waiting command needs several runs to finish; the call returns true once it is done, with
    // no timer or slice involved.
    EXPECT_TRUE(gSE_ScriptEngine.ExecuteLineNow("KtWait 5"));
    // Refused are a line with nothing to run, text straight after a closing quote and a command
    // name that is not known.
    for (const char* refused : {"", "   # only a comment", "KtSay \"bad\"x", "Nothing 1"})
        EXPECT_FALSE(gSE_ScriptEngine.ExecuteLineNow(refused)) << refused;
}
} // namespace
