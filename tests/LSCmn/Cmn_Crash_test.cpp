// Crash reports of real peer processes: the peer crashes, the test reads its run log.
#include "tests/LSCmn/Kt_LogSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using testing::HasSubstr;
using testing::Not;

namespace
{
// The sanitizer runtime would take the fatal signals itself; the crashing peer leaves them to the
// program's own handlers.
class Cmn_CrashTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const char* options = std::getenv("ASAN_OPTIONS");
        mOldOptions = options ? options : "";
        std::string crashing = mOldOptions + (mOldOptions.empty() ? "" : ":") +
                               "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:"
                               "handle_abort=0";
        setenv("ASAN_OPTIONS", crashing.c_str(), 1);
    }
    void TearDown() override { setenv("ASAN_OPTIONS", mOldOptions.c_str(), 1); }

    // Runs the peer with "path" as its first step; its exit code and its run log.
    int Run(const std::vector<std::string>& inSteps, std::string& outLog)
    {
        std::vector<std::string> steps{"path"};
        steps.insert(steps.end(), inSteps.begin(), inSteps.end());
        KtLog::PeerResult result = KtLog::RunPeer(steps);
        std::string path = result.mOutput.substr(0, result.mOutput.find('\n'));
        outLog = KtLog::ReadFile(path);
        return result.mExitCode;
    }

    // The dump files written in the folder that stands for drive C.
    std::vector<std::string> Dumps()
    {
        std::vector<std::string> names;
        std::filesystem::path folder = KtLog::PeerHomeFolder() + "/C";
        if (std::filesystem::exists(folder))
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                names.push_back(entry.path().filename().string());
        return names;
    }

    std::string mOldOptions;
};
} // namespace

TEST_F(Cmn_CrashTest, NullDereferenceIsReportedWithTheFaultingFunctionAndExitsOne)
{
    std::string log;
    EXPECT_EQ(Run({"orderedinit", "headless", "crash"}, log), 1);
    EXPECT_THAT(log, HasSubstr("An unhandled exception occurred: ACCESS_VIOLATION @ 0x"));
    size_t stack = log.find("Stack Trace:");
    ASSERT_NE(stack, std::string::npos);
    // The faulting function is the first frame of the trace.
    size_t firstFrame = log.find("\r\n", stack) + 2;
    EXPECT_THAT(log.substr(firstFrame, log.find("\r\n", firstFrame) - firstFrame),
                HasSubstr("KtCrashingFunction(int*) + "));
    // Outside test mode: no box and no dump.
    EXPECT_THAT(log, Not(HasSubstr("MessageBox")));
    EXPECT_TRUE(Dumps().empty());
}

TEST_F(Cmn_CrashTest, AutomationTestModeWritesTheSmallDumpWithoutAnyBox)
{
    std::string log;
    EXPECT_EQ(Run({"level", "5", "version", "3.0.0.315", "orderedinit", "headless", "crash"}, log),
              1);
    EXPECT_THAT(log, HasSubstr("MessageBox: performing default action =Small Crash Dump"));
    EXPECT_THAT(log, HasSubstr("Small crash dump done!"));
    EXPECT_THAT(log, Not(HasSubstr("MessageBox without display")));
    std::vector<std::string> dumps = Dumps();
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_THAT(dumps[0],
                testing::MatchesRegex("Run #[0-9]+ kt_log_peer - [0-9]+ - 3\\.0\\.0\\.315 "
                                      "[A-Z][a-z][a-z]-[0-9][0-9]-[0-9][0-9] "
                                      "[0-9][0-9]-[0-9][0-9]-[0-9][0-9]\\.dmp"));
    std::string dump = KtLog::ReadFile(KtLog::PeerHomeFolder() + "/C/" + dumps[0]);
    EXPECT_THAT(dump, HasSubstr("Signal 11"));
    EXPECT_THAT(dump, HasSubstr("KtCrashingFunction"));
    EXPECT_THAT(dump, HasSubstr("Memory Map:"));
}

TEST_F(Cmn_CrashTest, TestModeAsksAboutTheDumpInABox)
{
    std::string log;
    EXPECT_EQ(Run({"level", "2", "orderedinit", "headless", "crash"}, log), 1);
    EXPECT_THAT(log, HasSubstr("MessageBox without display: TITLE=Unhandled Exception in "
                               "kt_log_peer"));
    EXPECT_THAT(log, HasSubstr("kt_log_peer will now abort."));
    EXPECT_EQ(Dumps().size(), 1u);
}

TEST_F(Cmn_CrashTest, UncaughtExceptionIsReportedAndExitsOne)
{
    std::string log;
    EXPECT_EQ(Run({"orderedinit", "terminate"}, log), 1);
    EXPECT_THAT(log, HasSubstr("An unspecified & unhandled exception occurred in kt_log_peer."));
    EXPECT_THAT(log, HasSubstr("Stack Trace:"));
}

TEST_F(Cmn_CrashTest, StopInTheFailureDialogOffersTheDumpAndExitsZero)
{
    struct Case
    {
        const char* mDumpAnswer;
        const char* mExpected;
        size_t mDumps;
    };
    const Case cases[] = {{"2", "No crash dump requested.", 0}, {"0", "Small crash dump done!", 1}};
    for (const Case& c : cases)
    {
        std::filesystem::remove_all(KtLog::PeerHomeFolder() + "/C");
        std::string log;
        EXPECT_EQ(Run({"level", "2", "version", "1:2/3", "answer", "0", "answer", c.mDumpAnswer,
                       "verify"},
                      log),
                  0);
        EXPECT_THAT(log, HasSubstr("Should we make a crash dump?"));
        EXPECT_THAT(log, HasSubstr(c.mExpected));
        std::vector<std::string> dumps = Dumps();
        ASSERT_EQ(dumps.size(), c.mDumps);
        // A colon or slash of the version cannot stand in a file name.
        if (!dumps.empty())
        {
            EXPECT_THAT(dumps[0], HasSubstr(" - 1-2-3 "));
        }
    }
}

TEST_F(Cmn_CrashTest, FailureReportedByAStaticDestructorAtExit)
{
    std::string log;
    EXPECT_EQ(Run({"staticfailure", "verify"}, log), 0);
    EXPECT_THAT(log, HasSubstr("failure at exit"));
}

TEST_F(Cmn_CrashTest, CrashMonitorCountsSurviveACrash)
{
    std::string log;
    EXPECT_EQ(Run({"orderedinit", "prefs", "try", "Launching Mixcore", "2147483647", "crash"}, log),
              1);
    KtLog::PeerResult next =
        KtLog::RunPeer({"prefs", "count", "Launching Mixcore", "try", "Launching Mixcore", "2",
                        "try", "Launching Mixcore", "2", "complete", "Launching Mixcore", "count",
                        "Launching Mixcore", "try", "Other", "1", "clearall", "count", "Other"});
    EXPECT_EQ(next.mExitCode, 0);
    EXPECT_EQ(next.mOutput, "count 1\ntried 1\ntried 0\ncount 0\ntried 1\ncount 0\n");
}
