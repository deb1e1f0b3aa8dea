// The help pages written from the program's whole vocabulary: they parse, their links land, and
// their sections, index tables and entries are written as the readers of the pages expect.
#include "Mixcore/HTML/HTML_Writer.h"
#include "Mixcore/ScriptEngine/Core/SE_HelpLine.h"
#include "Mixcore/ScriptEngine/Core/SE_HelpPage.h"
#include "Mixcore/ScriptEngine/Core/SE_ScriptEngine.h"
#include "Platform/Plt_SystemActions.h"
#include "Shared/LS_FolderFinder.h"
#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Support/Kt_Child.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using testing::HasSubstr;

namespace
{
// Writes the real pages into the log folder and reads them back, so the tests check the finished
// bytes and not the calls that produce them.
class SE_HelpPage : public testing::Test
{
protected:
    void SetUp() override
    {
        // Commands and operations have to be registered before WriteHelp, since the pages list
        // whatever the registries hold.
        SE_RegisterCommands();
        SE_RegisterOperations();
        // The folder finder is shared by the whole test program, so it is initialized just when no
        // earlier test has done it.
        if (!gLSFolderFinder.IsInitialized())
            gLSFolderFinder.Init();
        Cmn_String logs;
        // A fatal failure in SetUp keeps the test body from running, so no test continues without
        // a folder to write to.
        ASSERT_TRUE(gLSFolderFinder.FindFolder(logs, eCmn_Folder_Log, true));
        std::string folder = logs.c_str();
        // Exactly one slash must separate folder and page name, because the path is later compared
        // as text with the file the program asks to open.
        if (folder.back() != '/')
            folder += '/';
        mHelpPath = folder + cSE_HelpPageName;
        mSamplesPath = folder + cSE_SamplesPageName;
    }

    // Writes both pages and reads them back.
    void WriteHelp()
    {
        gSE_ScriptEngine.WriteHelp();
        mHelp = KtLog::ReadFile(mHelpPath);
        mSamples = KtLog::ReadFile(mSamplesPath);
        ASSERT_FALSE(mHelp.empty());
        ASSERT_FALSE(mSamples.empty());
    }

    // The part of the text from the first occurrence of inFrom up to the next inTo, inTo included.
    static std::string Between(const std::string& inText, const std::string& inFrom,
                               const std::string& inTo)
    {
        // A missing start gives a text that names it, so the failed comparison tells what was
        // looked for.
        const size_t start = inText.find(inFrom);
        if (start == std::string::npos)
            return "(" + inFrom + " not found)";
        // The search starts behind inFrom, so an inTo contained in it does not end the part early:
        // from "b" to "b" in "abcb" gives "bcb". Without a later inTo the rest of the text is
        // returned.
        const size_t end = inText.find(inTo, start + inFrom.size());
        return end == std::string::npos ? inText.substr(start)
                                        : inText.substr(start, end + inTo.size() - start);
    }

    // Keeps the requests to open a file for the test to inspect. GoogleTest builds a new fixture
    // for each test, so the list starts afresh.
    Plt_RecordingSystemActions mDesktop;
    std::string mHelpPath;
    std::string mSamplesPath;
    // Both contents are overwritten by each WriteHelp; a test that compares two runs has to copy
    // them first.
    std::string mHelp;
    std::string mSamples;
};

TEST_F(SE_HelpPage, BothPagesParseEveryLinkHasItsAnchorAndTheHelpPageIsOpened)
{
    WriteHelp();
    // The checker gets both pages in one run because they link to each other, and an anchor may be
    // in the other page.
    Kt::Child checker("/usr/bin/python3", {KT_HELP_HTML_CHECKER, mHelpPath, mSamplesPath});
    // The output is read to its end before the exit code is awaited, as a child blocked on a full
    // pipe would not exit.
    const std::string report = checker.ReadAll();
    EXPECT_EQ(checker.Wait(), 0) << report;
    EXPECT_THAT(report, HasSubstr(" links checked"));
    const auto requests = mDesktop.Requests();
    // Fatal, because the next check reads the first request. The count also shows that the samples
    // page is not opened along with the help page.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].mFile, mHelpPath);
    // With CR LF endings a carriage return stands between two line feeds even around an empty
    // line, so two adjacent ones reveal a bare LF.
    EXPECT_EQ(mHelp.find("\n\n"), std::string::npos) << "every line ends with CR LF";
    EXPECT_EQ(mHelp.substr(0, 8), "<html>\r\n");
    // 42 is the length of the expected tail, each CR LF counted as two characters: 7+7+10+9+9.
    EXPECT_EQ(mHelp.substr(mHelp.size() - 42),
              "</td>\r\n</tr>\r\n</table>\r\n</body>\r\n</html>\r\n");
}

// One command's entries, byte for byte: its help entry (linked to its sample), its index cell
// and its sample (linked back).
TEST_F(SE_HelpPage, TheEntriesOfOneCommandAreWrittenByteForByte)
{
    WriteHelp();
    // The search starts at the definition term and not at the bare command name, because the index
    // table earlier in the page mentions the command too.
    EXPECT_EQ(Between(mHelp, "<dt>\r\n<a name=\"_SetSpeed_\">", "</dd>\r\n"),
              "<dt>\r\n<a name=\"_SetSpeed_\">\r\n</a>\r\n"
              "<a href=\"Kestro Script Engine Code Samples.html#_SetSpeed_\">\r\n"
              "SetSpeed [N1 N2]\r\n</a>\r\n</dt><dd>\r\n"
              "Set processing speed of the script engine. Run every N1 ms, for up to N2 % of the "
              "period.<br>\r\n"
              "By default, run every 10 ms for up to 50% of that time.<br>\r\n"
              "This command is helpful if you need a greater timing accuracy.<br>\r\n</dd>\r\n");
    EXPECT_THAT(mHelp, HasSubstr("<td><a href=\"#_SetSpeed_\">\r\nSetSpeed\r\n</a>\r\n</td>"));
    EXPECT_EQ(
        Between(mSamples, "<dt>\r\n<a name=\"_SetSpeed_\">", "</dd>\r\n"),
        "<dt>\r\n<a name=\"_SetSpeed_\">\r\n</a>\r\n"
        "<a href=\"Script Engine Help.html#_SetSpeed_\">\r\nSetSpeed\r\n</a>\r\n</dt>\r\n"
        "<dd>\r\nSetSpeed 1 20 // Schedule the script engine to wake up every 1ms and run for "
        "up to 20% of that.\r\n</dd>\r\n");
}

TEST_F(SE_HelpPage, SectionHeadingsCountCommandsAndTokensAndLinkIndexAndHelp)
{
    WriteHelp();
    // Only operations: "Tokens"; both: "Commands &amp; Tokens"; index and help point at each other.
    EXPECT_THAT(mHelp, HasSubstr("<H5>\r\n<a name=\"Numeric_Operator_index\">\r\n</a>\r\n"
                                 "<a href=\"#Numeric_Operator\">\r\n"
                                 "&darr;&nbsp;Numeric Operator Tokens Index</a>\r\n</H5>\r\n"));
    EXPECT_THAT(mHelp, HasSubstr("<H5>\r\n<a name=\"Snapshot\">\r\n</a>\r\n"
                                 "<a href=\"#Snapshot_index\">\r\n"
                                 "&uarr;&nbsp;Snapshot Commands &amp; Tokens Help</a>\r\n"));
    EXPECT_THAT(mSamples, HasSubstr("<a href=\"Script Engine Help.html#Flow_Control\">\r\n"
                                    "&larr;&nbsp;Flow Control Commands Code Samples</a>"));
    // The two rack categories are two sections; "Other" comes last in both parts of the page.
    EXPECT_THAT(mHelp, HasSubstr("Rack & Plug-In Commands &amp; Tokens Help"));
    EXPECT_THAT(mHelp, HasSubstr("Racks & Plug-Ins Commands Help"));
    const size_t otherIndex = mHelp.find("Other Commands &amp; Tokens Index");
    // Fatal, because npos is the largest size_t and would pass the greater-than check that
    // follows.
    ASSERT_NE(otherIndex, std::string::npos);
    EXPECT_GT(otherIndex, mHelp.find("Variable Handling Commands &amp; Tokens Index"));
    // A heading from the help part serves as the border: the Other index must still come before
    // it, which shows that the index part is complete before the help entries begin.
    EXPECT_LT(otherIndex, mHelp.find("Configuration Commands &amp; Tokens Help"));
    EXPECT_GT(mHelp.find("Other Commands &amp; Tokens Help"),
              mHelp.find("Variable Handling Commands &amp; Tokens Help"));
}

TEST_F(SE_HelpPage, IndexTablesFillTheirLastRowWithEmptyCells)
{
    WriteHelp();
    // Six commands in four columns: a full row, then two cells and two empty ones.
    const std::string table = Between(mHelp, "Mic Pre Control Commands Index", "</table>");
    EXPECT_THAT(table, HasSubstr("<table style=\"width: 100%\" border=\"0\" cellpadding=\"2\" "
                                 "cellspacing=\"1\" class=\"index\">\r\n"
                                 "<tr><td><a href=\"#_GetInputGain_\">\r\n"));
    // The fourth cell closes the row and the next row opens at once. SetInputGain is the fourth
    // command, so the break falls after it.
    EXPECT_THAT(table, HasSubstr("<a href=\"#_GetStagePad_\">\r\nGetStagePad\r\n</a>\r\n</td>\r\n"
                                 "<td><a href=\"#_SetInputGain_\">\r\nSetInputGain\r\n</a>\r\n"
                                 "</td></tr>\r\n<tr><td>"));
    // Six commands leave two cells over in a second row of four, and these are written empty so
    // that each row has the same width.
    EXPECT_THAT(table, HasSubstr("SetStagePad\r\n</a>\r\n</td>\r\n<td></td><td></td></tr>\r\n"
                                 "</table>"));
    // The cell width follows from the column count: 100% / 4 = 25%.
    EXPECT_THAT(mHelp, HasSubstr("table.index td { background-color: #F1F2F7; text-align: "
                                 "center; width: 25%; }\r\n"));
    EXPECT_THAT(mSamples, testing::Not(HasSubstr("table.index")));
    // The column count steps up just above 1280, so the two calls pin both sides of that border.
    EXPECT_EQ(SE_HelpIndexColumns(1280), 4);
    EXPECT_EQ(SE_HelpIndexColumns(1281), 5);
}

TEST_F(SE_HelpPage, OperationsAreShownWithTheirDollarSignAndSymbolAnchors)
{
    WriteHelp();
    // Characters that can't stand in an anchor as they are become an underscore and their
    // hexadecimal code: + is 2B, and the two characters of <= give _3C_3D.
    EXPECT_THAT(mHelp, HasSubstr("<a href=\"#_2B\">\r\n+\r\n</a>"));
    // The dollar sign belongs to the shown text alone; the anchor is the plain keyword, without
    // the underscores that surround a command's name.
    EXPECT_THAT(mHelp, HasSubstr("<a href=\"#Random\">\r\n$Random\r\n</a>"));
    EXPECT_THAT(mHelp, HasSubstr("<a href=\"#_3C_3D\">\r\n&lt;=\r\n</a>"));
    // A command without a sample: its term is not a link and the samples page does not list it.
    EXPECT_THAT(mHelp, HasSubstr("<dt>\r\n<a name=\"_RecallSnapshot_\">\r\n</a>\r\n"
                                 "RecallSnapshot N\r\n</dt><dd>"));
    EXPECT_THAT(mSamples, testing::Not(HasSubstr("_RecallSnapshot_")));
}

TEST_F(SE_HelpPage, WritingAgainReplacesBothPagesAndLeavesTheTraceOfHelpLinesAlone)
{
    WriteHelp();
    // Copies are needed because the second WriteHelp refills the members. Equal contents show that
    // the pages are replaced, not appended to.
    const std::string firstHelp = mHelp;
    const std::string firstSamples = mSamples;
    WriteHelp();
    EXPECT_EQ(mHelp, firstHelp);
    EXPECT_EQ(mSamples, firstSamples);
    // The output file is global, so it must not stay open after the pages are done.
    EXPECT_FALSE(HTML_OutputFile().IsValid());
    EXPECT_EQ(gSE_HelpSamplesPage, cSE_SamplesPageName);
}
} // namespace
