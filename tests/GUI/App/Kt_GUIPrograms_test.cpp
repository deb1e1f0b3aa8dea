// The run logs as a test of the programs reads them: only what was written since the test began,
// the whole of a log that another run has made under a name the test had seen, and the test
// process's own log after a launcher deleted it.
#include "tests/GUI/App/Kt_GUIPrograms.h"

#include "LSCmn/Cmn_Log.h"
#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{
// The home is known once the test main has made it.
std::filesystem::path Log()
{
    return Kt::HomeFolder() + "/Kestro/Logs/Run #1 kt_logged - 01.log";
}

void Write(const std::string& inText, std::ios::openmode inMode)
{
    std::filesystem::create_directories(Log().parent_path());
    std::ofstream(Log(), std::ios::binary | inMode) << inText;
}

TEST(GUIRunLogs, OnlyWhatFollowsTheMarkIsReadUnlessAnotherRunMadeTheLogAgain)
{
    struct Case
    {
        const char* mName;
        // What happens to the log after the mark.
        void (*mAfter)();
        const char* mRead;
    };
    const Case cases[] = {
        {"appended", [] { Write("second run line\r\n", std::ios::app); }, "second run line\r\n"},
        // The oldest log overwritten in place when a run has used every sub-run's name: the
        // same file, longer than before.
        {"rewritten in place",
         [] { Write("another run, a longer first line\r\n", std::ios::trunc); },
         "another run, a longer first line\r\n"},
        // An old run's logs deleted as its number comes round again: the new file may have the
        // deleted one's number.
        {"removed and made again",
         []
         {
             std::filesystem::remove(Log());
             Write("a new run of the same number\r\n", std::ios::trunc);
         },
         "a new run of the same number\r\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mName);
        Write("first run line\r\n", std::ios::trunc);
        Kt::MarkRunLogs();
        EXPECT_EQ(Kt::RunLogs("kt_logged"), "");
        c.mAfter();
        EXPECT_EQ(Kt::RunLogs("kt_logged"), c.mRead);
    }
    std::filesystem::remove(Log());
}

// A launcher's new run deletes the logs of the run number it takes, this process's own among them
// once the numbers have come round: what the process writes after is still read.
TEST(GUIRunLogs, TheOwnLogIsReadOnceALauncherRunHasDeletedIt)
{
    Cmn_Trace("before the launcher's run\n");
    const std::string path = Cmn_Log::GetLogFilePath().c_str();
    ASSERT_FALSE(path.empty());
    const KtLog::Mark mark;
    std::error_code ignored; // gone already when an earlier run of this test deleted it
    std::filesystem::remove(path, ignored);
    ASSERT_FALSE(std::filesystem::exists(path));
    Cmn_Trace("after the launcher's run\n");
    EXPECT_THAT(mark.Since(), testing::HasSubstr("after the launcher's run"));
}
} // namespace
