#include "LSCmn/Cmn_IniFile.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_String.h"
#include "LSCmn/Cmn_TestSupport.h"
#include "LSCmn/Cmn_TraceSink.h"

#include "tests/LSCmn/Kt_LogSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

using testing::HasSubstr;
using testing::MatchesRegex;

namespace
{
const std::string cBanner = "\r\n\r\n************************\r\n*  LOG FILE TRUNCATED  *\r\n"
                            "************************\r\n\r\n";
const std::string cRewindNote = "\r\n***** REWINDING! *****\r\n";
const char* const cSection = "Log Files Settings";

std::string OptionsPath()
{
    return KtLog::Folder() + "Log Settings.ini";
}

void SetOption(const char* inKey, const char* inValue)
{
    std::filesystem::create_directories(KtLog::Folder());
    ASSERT_TRUE(Cmn_IniFile::WriteString(OptionsPath().c_str(), cSection, inKey, inValue));
}

std::string Option(const char* inKey)
{
    return Cmn_IniFile::GetString(OptionsPath().c_str(), cSection, inKey, "missing").c_str();
}

std::string PeerLog(int inRun, int inSubRun, const char* inSuffix = "")
{
    char name[128];
    std::snprintf(name, sizeof name, "Run #%d kt_log_peer%s - %02d.log", inRun, inSuffix, inSubRun);
    return KtLog::Folder() + name;
}

void Touch(const std::string& inPath, int inSecondsAgo)
{
    std::filesystem::create_directories(KtLog::Folder());
    std::FILE* file = std::fopen(inPath.c_str(), "w");
    std::fputs("old\r\n", file);
    std::fclose(file);
    std::filesystem::last_write_time(inPath, std::filesystem::file_time_type::clock::now() -
                                                 std::chrono::seconds(inSecondsAgo));
}

// The stream that the peer's "fill" writes, as the file holds it before any rewind.
std::string FillLines(size_t inLines)
{
    std::string text;
    char line[128];
    for (size_t i = 0; i < inLines; ++i)
    {
        std::snprintf(line, sizeof line, "line %06zu %087d\r\n", i, 0);
        text += line;
    }
    return text;
}
} // namespace

// The file keeps its first part; the first line past the maximum goes behind the banner at the
// rewind position, and the rest of the cycle before stays, cut after the rewind note.
TEST(Cmn_Log, RewindsWhereTheSizesSay)
{
    struct Case
    {
        const char* mName;
        std::vector<std::string> mSetup;
        const char* mMaxKB; // written into the options file; null: NewRun writes it
        uint32_t mMaxSize;
        uint32_t mRewindPosition;
    };
    const Case cases[] = {
        {"launcher", {"newrun", "9", "800"}, nullptr, 819200, 409600},
        {"program", {}, "800", 819200, 294912},
        {"small maximum", {}, "100", 524288, 0},
    };
    const size_t cLineBytes = 101, cLines = (1048576 + cLineBytes - 1) / cLineBytes;
    const std::string stream = FillLines(cLines);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        std::filesystem::remove_all(KtLog::Folder());
        if (c.mMaxKB)
            SetOption("Max_Log_File_Size_KB", c.mMaxKB);
        std::vector<std::string> steps = c.mSetup;
        steps.insert(steps.end(), {"stamps", "off", "fill", "1048576", "info", "path"});
        KtLog::PeerResult result = KtLog::RunPeer(steps);
        ASSERT_EQ(result.mExitCode, 0);
        EXPECT_EQ(result.mOutput,
                  "run 1 max " + std::to_string(c.mMaxSize) + "\n" + PeerLog(1, 1) + "\n");

        // The line that found the file past its maximum.
        size_t rewindLine = c.mMaxSize / cLineBytes + 1;
        std::string beforeRewind = stream.substr(0, rewindLine * cLineBytes) + cRewindNote;
        std::string sinceRewind = cBanner + stream.substr(rewindLine * cLineBytes);
        ASSERT_LE(c.mRewindPosition + sinceRewind.size(), c.mMaxSize + cLineBytes);
        std::string expected = beforeRewind.substr(0, c.mRewindPosition) + sinceRewind;
        if (expected.size() < beforeRewind.size())
            expected += beforeRewind.substr(expected.size());

        std::string log = KtLog::ReadFile(PeerLog(1, 1));
        EXPECT_EQ(log.size(), expected.size());
        EXPECT_EQ(log.substr(c.mRewindPosition, cBanner.size()), cBanner);
        EXPECT_TRUE(log == expected) << "the file differs from the expected bytes";
    }
}

// The option is in kilobytes: the maximum is worked out in 64 bits and kept between the rewind span
// (512 KB unless a NewRun says otherwise) and the largest 32-bit size.
TEST(Cmn_Log, TheMaximumSizeLiesBetweenTheRewindSpanAnd32Bits)
{
    const struct
    {
        const char* mMaxKB;
        const char* mInfo;
    } cases[] = {
        {"4194303", "run 1 max 4294966272\n"},
        {"4194304", "run 1 max 4294967295\n"},
        {"5000000", "run 1 max 4294967295\n"},
        {"-1", "run 1 max 524288\n"},
    };
    for (const auto& c : cases)
    {
        SetOption("Max_Log_File_Size_KB", c.mMaxKB);
        EXPECT_EQ(KtLog::RunPeer({"trace", "x\n", "info"}).mOutput, c.mInfo) << c.mMaxKB;
    }
}

// A NewRun after the file opened may widen the rewind span past the maximum: the file then rewinds
// to its start instead of far beyond its end.
TEST(Cmn_Log, ARewindSpanWiderThanTheMaximumRewindsToTheStart)
{
    SetOption("Current_Run_Number", "1");
    SetOption("Max_Log_File_Size_KB", "100");
    KtLog::PeerResult result = KtLog::RunPeer(
        {"stamps", "off", "fill", "101", "newrun", "9", "2048", "fill", "1048576", "info", "path"});
    ASSERT_EQ(result.mExitCode, 0);
    ASSERT_EQ(result.mOutput, "run 1 max 524288\n" + PeerLog(1, 1) + "\n");
    ASSERT_LT(std::filesystem::file_size(PeerLog(1, 1)), 524288u + 2 * 101 + cBanner.size());
    EXPECT_EQ(KtLog::ReadFile(PeerLog(1, 1)).substr(0, cBanner.size()), cBanner);
}

TEST(Cmn_Log, FileNamesFollowRunProgramSuffixAndSubRun)
{
    SetOption("Current_Run_Number", "7");
    EXPECT_EQ(KtLog::RunPeer({"trace", "first\n", "path"}).mOutput, PeerLog(7, 1) + "\n");
    EXPECT_EQ(KtLog::RunPeer({"trace", "second\n", "path", "info"}).mOutput,
              PeerLog(7, 2) + "\nrun 7 max 1048576\n");
    EXPECT_EQ(KtLog::RunPeer({"suffix", "GUI", "path"}).mOutput, PeerLog(7, 1, "-GUI") + "\n");
    // The suffix counts only before the first trace.
    EXPECT_EQ(KtLog::RunPeer({"trace", "x", "suffix", "GUI", "path"}).mOutput,
              PeerLog(7, 3) + "\n");
}

TEST(Cmn_Log, LogFilePathOpensTheFileWithABareTimeStamp)
{
    EXPECT_EQ(KtLog::RunPeer({"path"}).mOutput, PeerLog(1, 1) + "\n");
    EXPECT_THAT(KtLog::ReadFile(PeerLog(1, 1)), MatchesRegex("[0-9]+\\.[0-9]{3} "));
}

TEST(Cmn_Log, BeforeTheFoldersAreSetUpTheLogIsInTheHome)
{
    const std::string log = KtLog::HomeLogFolder() + "Run #1 kt_log_peer - 01.log";
    EXPECT_EQ(KtLog::RunPeer({"--no-folders", "stamps", "off", "trace", "early\n", "init", "trace",
                              "late\n", "path"})
                  .mOutput,
              log + "\n");
    EXPECT_EQ(KtLog::ReadFile(log), "early\r\nlate\r\n");
}

TEST(Cmn_Log, OverwritesTheOldestSubRunFile)
{
    for (int subRun = 1; subRun <= 20; ++subRun)
        Touch(PeerLog(1, subRun), subRun == 7 || subRun == 12 ? 500 : 100);
    EXPECT_EQ(KtLog::RunPeer({"trace", "new\n", "path"}).mOutput, PeerLog(1, 7) + "\n");
    EXPECT_THAT(KtLog::ReadFile(PeerLog(1, 7)), MatchesRegex("[0-9]+\\.[0-9]{3} new\r\n"));
    EXPECT_EQ(KtLog::ReadFile(PeerLog(1, 12)), "old\r\n");
    EXPECT_FALSE(std::filesystem::exists(PeerLog(1, 21)));
}

TEST(Cmn_Log, SubRunCountBelowOneMeansTwoFiles)
{
    SetOption("Max_Sub_Run_Count", "0");
    Touch(PeerLog(1, 1), 200);
    Touch(PeerLog(1, 2), 100);
    EXPECT_EQ(KtLog::RunPeer({"path"}).mOutput, PeerLog(1, 1) + "\n");
    EXPECT_EQ(KtLog::RunPeer({"path"}).mOutput, PeerLog(1, 2) + "\n");
    EXPECT_FALSE(std::filesystem::exists(PeerLog(1, 3)));
}

TEST(Cmn_Log, NewRunWritesTheDefaultsWhenTheOptionsAreMissing)
{
    ASSERT_EQ(KtLog::RunPeer({"newrun", "1000", "800"}).mExitCode, 0);
    EXPECT_EQ(Option("Current_Run_Number"), "1");
    EXPECT_EQ(Option("Maximum_Run_Number"), "1000");
    EXPECT_EQ(Option("Max_Log_File_Size_KB"), "800");
    EXPECT_EQ(Option("Max_Sub_Run_Count"), "20");
    // NewRun opens no log file.
    EXPECT_FALSE(std::filesystem::exists(PeerLog(1, 1)));
}

TEST(Cmn_Log, NewRunCyclesAndDeletesTheOldFilesOfItsNumber)
{
    SetOption("Maximum_Run_Number", "9");
    SetOption("Current_Run_Number", "9");
    const char* const names[] = {"Run #1 A - 01.log", "Run #1 B - 03.log", "Run #10 A - 01.log",
                                 "Run #19 B - 02.log", "Run #2 A - 01.log"};
    for (const char* name : names)
        Touch(KtLog::Folder() + name, 10);
    std::filesystem::create_directories(KtLog::Folder() + "Run #1 folder.log");

    ASSERT_EQ(KtLog::RunPeer({"newrun", "5", "800", "info"}).mOutput, "run 1 max 0\n");
    EXPECT_EQ(Option("Current_Run_Number"), "1");
    EXPECT_FALSE(std::filesystem::exists(KtLog::Folder() + "Run #1 A - 01.log"));
    EXPECT_FALSE(std::filesystem::exists(KtLog::Folder() + "Run #1 B - 03.log"));
    for (const char* kept :
         {"Run #10 A - 01.log", "Run #19 B - 02.log", "Run #2 A - 01.log", "Run #1 folder.log"})
        EXPECT_TRUE(std::filesystem::exists(KtLog::Folder() + kept)) << kept;

    // A maximum below 1 counts as 1.
    SetOption("Maximum_Run_Number", "0");
    ASSERT_EQ(KtLog::RunPeer({"newrun", "5", "800"}).mExitCode, 0);
    EXPECT_EQ(Option("Current_Run_Number"), "1");
}

TEST(Cmn_Log, LinesAreConvertedAndTruncated)
{
    std::string exact(2047, 'x'), tooLong(2048, 'y');
    ASSERT_EQ(KtLog::RunPeer({"stamps", "off", "trace", "a\nb\n", "trace", "open ", "trace",
                              "end\n", "trace", exact, "trace", tooLong})
                  .mExitCode,
              0);
    std::string expected = "a\r\nb\r\nopen end\r\n" + exact + tooLong.substr(0, 1982) +
                           "...\r\n(The previous line was truncated because it was too long!)\r\n";
    EXPECT_TRUE(KtLog::ReadFile(PeerLog(1, 1)) == expected);
}

TEST(Cmn_Log, TimeStampsCanBeSuspended)
{
    ASSERT_EQ(KtLog::RunPeer({"trace", "stamped\n", "stamps", "off", "trace", "plain\n", "stamps",
                              "on", "trace", "again\n"})
                  .mExitCode,
              0);
    EXPECT_THAT(KtLog::ReadFile(PeerLog(1, 1)),
                MatchesRegex("[0-9]+\\.[0-9]{3} stamped\r\nplain\r\n[0-9]+\\.[0-9]{3} again\r\n"));
}

TEST(Cmn_Log, TerminalEchoesTheLinesAsFormatted)
{
    const std::vector<std::string> steps{"stamps",  "off",      "terminal", "on",    "trace",
                                         "shown\n", "terminal", "off",      "trace", "hidden\n"};
    // Apart, each stream has the line; where both streams are one file (a terminal), it is there
    // once.
    const KtLog::PeerResult apart = KtLog::RunPeer(steps);
    EXPECT_EQ(apart.mOutput, "shown\n");
    EXPECT_EQ(apart.mError, "shown\n");
    EXPECT_EQ(KtLog::RunPeer(steps, true).mOutput, "shown\n");
}

namespace
{
class Cmn_RecordingSink : public BaseStrategyTraceSender
{
public:
    void Send(const char* inText) override { mTexts.emplace_back(inText); }
    std::vector<std::string> mTexts;
};

class Cmn_ReportTest : public KtLog::ReportTest<>
{
protected:
    void TearDown() override
    {
        resetTraceHandleStrategy();
        KtLog::ReportTest<>::TearDown();
    }
};

const char* const cDate = "[A-Z][a-z]{2} [0-9]{1,2} [0-9]{4} @ [0-9]{1,2}:[0-9]{2}:[0-9]{2}";
} // namespace

TEST_F(Cmn_ReportTest, ReportLinesBeginWithTheTagAndType)
{
    Cmn_Warning("disk %d nearly full\n\n", 2);
    Cmn_TraceFailure(eFailureType_FailedDebugAssert, "debug %s", "check");
    Cmn_TraceFailure(static_cast<EFailureType>(9), "odd type");
    EXPECT_THAT(mMark.Since(),
                MatchesRegex(std::string("[0-9]+\\.[0-9]{3} REPORT >>> Warning! ") + cDate +
                             " disk 2 nearly full\r\n[0-9]+\\.[0-9]{3} REPORT >>> Failed Debug "
                             "Assert! " +
                             cDate + " debug check\r\n[0-9]+\\.[0-9]{3} REPORT >>> Failure! " +
                             cDate + " odd type\r\n"));
}

TEST_F(Cmn_ReportTest, LongMessagesAreCutWithANote)
{
    auto sink = boost::make_shared<Cmn_RecordingSink>();
    setTraceHandleStrategy(sink);
    Cmn_TestSupport::SetTestModeLevel(5);
    std::string text(3000, 'm');
    Cmn_Warning("%s", text.c_str());

    ASSERT_EQ(sink->mTexts.size(), 1u);
    const std::string note = "...\n(This message was truncated because it was too long!)";
    EXPECT_THAT(sink->mTexts[0],
                MatchesRegex(std::string("Warning \\| ") + cDate + "\\|m+\\.\\.\\.\n.*"));
    EXPECT_TRUE(sink->mTexts[0].ends_with("|" + std::string(1988, 'm') + note));
    // The report line is longer than a trace line can be: the line is cut in its turn.
    EXPECT_THAT(mMark.Since(), HasSubstr("m...\r\n(The previous line was truncated because it was "
                                         "too long!)\r\n"));
}

TEST_F(Cmn_ReportTest, SinkGetsReportsOnlyInAutomationMode)
{
    auto sink = boost::make_shared<Cmn_RecordingSink>();
    setTraceHandleStrategy(sink);
    Cmn_Warning("not sent\n");
    Cmn_TestSupport::SetTestModeLevel(5);
    Cmn_TraceFailure(eFailureType_FailedVerify, "sent %d\n\n", 1);
    Cmn_LocationAndMessageFilteredWarning(__FILE__, __LINE__).Warn("never sent");
    resetTraceHandleStrategy();
    Cmn_Warning("after reset\n");

    ASSERT_EQ(sink->mTexts.size(), 1u);
    EXPECT_THAT(sink->mTexts[0],
                MatchesRegex(std::string("Failed Verify \\| ") + cDate + "\\|sent 1"));
    EXPECT_EQ(KtLog::Count(mMark.Since(), "REPORT >>> "), 4u);
}

TEST_F(Cmn_ReportTest, FilteredWarningsKeepTheirRecords)
{
    for (int i = 0; i < 60; ++i)
    {
        Cmn_LocationFilteredWarning(__FILE__, __LINE__).Warn("by site %d", i % 2);
        Cmn_LocationAndMessageFilteredWarning(__FILE__, __LINE__).Warn("by message %d", i % 2);
    }
    std::string log = mMark.Since();
    // One record for the site: 50 reports whatever the message.
    EXPECT_EQ(KtLog::Count(log, "REPORT >>> Warning! "), 50u + 60u);
    EXPECT_EQ(KtLog::Count(log, "by site"), 50u);
    // One record per message: 30 occurrences each, all reported.
    EXPECT_EQ(KtLog::Count(log, "by message 0"), 30u);
    EXPECT_EQ(KtLog::Count(log, "by message 1"), 30u);
}

TEST_F(Cmn_ReportTest, TestTracesOnlyInTestMode)
{
    Cmn_TestTrace("hidden %d\n", 0);
    Cmn_TestSupport::SetTestModeLevel(1);
    Cmn_TestTrace("shown %d\n", 1);
    std::string log = mMark.Since();
    EXPECT_EQ(KtLog::Count(log, "hidden"), 0u);
    EXPECT_EQ(KtLog::Count(log, "shown 1\r\n"), 1u);
}

// Lines that threads write at once reach the file whole, one after the other.
TEST_F(Cmn_ReportTest, LinesOfThreadsDoNotInterleave)
{
    constexpr int cThreads = 4, cLines = 300;
    std::vector<std::thread> threads;
    for (int t = 0; t < cThreads; ++t)
        threads.emplace_back(
            [t]
            {
                for (int i = 0; i < cLines; ++i)
                    Cmn_Trace("thread %d line %03d %s\nsecond part %d\n", t, i,
                              std::string(60, static_cast<char>('a' + t)).c_str(), t);
            });
    for (std::thread& thread : threads)
        thread.join();

    std::string log = mMark.Since();
    EXPECT_EQ(KtLog::Count(log, "second part"), static_cast<size_t>(cThreads * cLines));
    for (int t = 0; t < cThreads; ++t)
    {
        std::string body = std::string(60, static_cast<char>('a' + t)) + "\r\nsecond part " +
                           std::to_string(t) + "\r\n";
        EXPECT_EQ(KtLog::Count(log, body), static_cast<size_t>(cLines)) << "thread " << t;
    }
}
