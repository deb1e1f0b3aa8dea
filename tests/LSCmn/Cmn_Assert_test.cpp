#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_TestSupport.h"
#include "LSCmn/Cmn_Time.h"
#include "Platform/Plt_Failure.h"
#include "Platform/Plt_MessageBox.h"

#include "tests/LSCmn/Kt_LogSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <stdexcept>
#include <string>

using testing::HasSubstr;
using testing::MatchesRegex;

namespace
{
// Remembers whether a failure was in progress while its box was shown.
class Cmn_WatchingBox : public Plt_ScriptedMessageBox
{
public:
    int Show(const Plt_MessageBoxRequest& inRequest) override
    {
        mFailingWhileShown = Cmn_Assert::IsFailing();
        return Plt_ScriptedMessageBox::Show(inRequest);
    }
    bool mFailingWhileShown = false;
};

using Cmn_AssertTest = KtLog::ReportTest<Cmn_WatchingBox>;

int gFailures = 0;

// The code that fails its check; the stack trace of the report must begin here, under its own
// name: the optimiser may neither inline it nor specialise a copy of it for the caller's argument.
#if defined(__clang__)
#define KT_KEEP_AS_WRITTEN __attribute__((noinline, optnone))
#else
#define KT_KEEP_AS_WRITTEN __attribute__((noipa))
#endif
KT_KEEP_AS_WRITTEN void FailingFunction(int inValue)
{
    if (!Cmn_VERIFY(inValue == 42))
        ++gFailures;
}

// The line of the log that follows the first line holding inText.
std::string LineAfter(const std::string& inLog, const std::string& inText)
{
    size_t at = inLog.find(inText);
    if (at == std::string::npos)
        return {};
    size_t begin = inLog.find("\r\n", at) + 2;
    return inLog.substr(begin, inLog.find("\r\n", begin) - begin);
}

// The name failure reports give this file: relative to the project, however the compiler (or the
// compiler cache in front of it) reached the file. Escaped for a regular expression.
constexpr const char* cThisFile = "tests/LSCmn/Cmn_Assert_test.cpp";
std::string ThisFile()
{
    std::string escaped;
    for (char c : std::string(cThisFile))
    {
        if (std::string(".[]()*+?{}|^$\\").find(c) != std::string::npos)
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

int gTracerCalls = 0;
void CountingTracer()
{
    ++gTracerCalls;
}
} // namespace

TEST_F(Cmn_AssertTest, AssertThrowsEvenWhenItsReportIsThinnedOut)
{
    int thrown = 0;
    for (int i = 0; i < 60; ++i)
    {
        try
        {
            Cmn_ASSERT(i < 0);
        }
        catch (const std::runtime_error& error)
        {
            EXPECT_THAT(error.what(), MatchesRegex("Assertion \"i < 0\" in "
                                                   "\"" +
                                                   ThisFile() +
                                                   "\", line "
                                                   "[0-9]+"));
            ++thrown;
        }
    }
    EXPECT_EQ(thrown, 60);
    EXPECT_EQ(KtLog::Count(mMark.Since(), "REPORT >>> Failed Assert! "), 50u);
}

TEST_F(Cmn_AssertTest, VerifyReportsTheLineTheContextAndTheStack)
{
    errno = ENOENT;
    FailingFunction(7);
    EXPECT_EQ(gFailures, 1);

    std::string log = mMark.Since();
    EXPECT_THAT(log, MatchesRegex("(.|\r|\n)*REPORT >>> Failed Verify! [A-Z][a-z]{2} [0-9]{1,2} "
                                  "[0-9]{4} @ [0-9]{1,2}:[0-9]{2}:[0-9]{2} 'inValue == 42' failed "
                                  "in " +
                                  ThisFile() + "\\([0-9]+\\)\\.\r\n(.|\r|\n)*"));
    // At most one memory line in 500 ms: an earlier test's report may have written it.
    EXPECT_THAT(KtLog::OwnLog(),
                MatchesRegex("(.|\r|\n)*Free RAM: [0-9]+ MB, Page File left: [0-9]+ MB, "
                             "Load: [0-9]+%, GDI Objects: 0, User Objects: 0\\.\r\n(.|\r|\n)*"));
    EXPECT_THAT(log, HasSubstr("Last Win32 error: "));
    EXPECT_THAT(LineAfter(log, "Stack Trace:"), HasSubstr("FailingFunction(int) + "));
    EXPECT_THAT(LineAfter(log, "Stack Trace:"), HasSubstr("(test_LSCmn @ 0x"));
}

// The report names the error that the failing call left, although writing the report itself
// makes system calls that fail on their way (the log's own look-ups); the caller finds its error
// still set afterwards.
TEST_F(Cmn_AssertTest, EveryReportNamesTheErrorTheFailingCallLeft)
{
    const struct
    {
        int mError;
        void (*mReport)();
        const char* mText;
    } cases[] = {
        {ENOSPC, [] { Cmn_VERIFY(gFailures < 0); }, "No space left on device"},
        {EISDIR, [] { EXPECT_THROW(Cmn_ASSERT(gFailures < 0), std::runtime_error); },
         "Is a directory"},
        {ENAMETOOLONG, [] { Cmn_FAILURE("a failure"); }, "File name too long"},
    };
    for (const auto& item : cases)
    {
        KtLog::Mark mark;
        errno = item.mError;
        item.mReport();
        EXPECT_EQ(errno, item.mError) << item.mText;
        EXPECT_THAT(mark.Since(),
                    HasSubstr(std::string("Last Win32 error: ") + item.mText + "\r\n"));
    }
}

// The platform layer sits below the failure reporting, which installs itself there.
TEST_F(Cmn_AssertTest, PlatformFailuresAreReportedAsTheProgramsOwn)
{
    const int zero = 0;
    EXPECT_FALSE(Plt_VERIFY(zero == 1));
    EXPECT_THROW(Plt_ASSERT(zero == 2), std::runtime_error);
    const std::string log = mMark.Since();
    EXPECT_THAT(log, MatchesRegex("(.|\r|\n)*REPORT >>> Failed Verify! [^\r]*'zero == 1' failed "
                                  "in " +
                                  ThisFile() + "\\([0-9]+\\)\\.\r\n(.|\r|\n)*"));
    EXPECT_THAT(log, HasSubstr("REPORT >>> Failed Assert! "));
    EXPECT_THAT(log, HasSubstr("'zero == 2' failed in "));
}

TEST_F(Cmn_AssertTest, MemoryLineAndTracersAtMostTwiceASecond)
{
    Cmn_Assert::AddContextTracer(CountingTracer);
    const uint64_t start = Cmn_Time::GetInMilliseconds();
    Cmn_Assert::TraceContext();
    Cmn_Assert::TraceContext();
    // A loaded machine can hold this thread between the calls past the half second, which then
    // rightly allows the second trace.
    const bool withinHalfASecond = Cmn_Time::GetInMilliseconds() - start < 500;
    EXPECT_LE(gTracerCalls, withinHalfASecond ? 1 : 2);
}

TEST_F(Cmn_AssertTest, FailuresFromOneLineShareTheirRecord)
{
    for (int i = 0; i < 55; ++i)
    {
        std::string message = "shared record " + std::to_string(i);
        Cmn_FAILURE(message.c_str());
    }
    std::string log = mMark.Since();
    EXPECT_EQ(KtLog::Count(log, "REPORT >>> Failure! "), 50u);
    EXPECT_THAT(log, MatchesRegex("(.|\r|\n)* shared record 49 in " + ThisFile() +
                                  "\\([0-9]+\\)\\.\r\n(.|\r|\n)*"));
}

TEST_F(Cmn_AssertTest, CheckWritesOneLineWithoutReport)
{
    int value = 3;
    EXPECT_FALSE(Cmn_CHECK(value == 4));
    std::string log = mMark.Since();
    EXPECT_THAT(log, MatchesRegex("(.|\r|\n)*[0-9]+\\.[0-9]{3} [A-Z][a-z]{2} [0-9]{1,2} [0-9]{4} @ "
                                  "[0-9:]+, 'value == 4' check failed in " +
                                  ThisFile() + "\\([0-9]+\\)\\.\r\n(.|\r|\n)*"));
    EXPECT_EQ(KtLog::Count(log, "REPORT >>>"), 0u);
    EXPECT_EQ(KtLog::Count(log, "Stack Trace:"), 0u);
}

TEST_F(Cmn_AssertTest, NoDialogBelowLevelTwo)
{
    Cmn_TestSupport::SetTestModeLevel(1);
    EXPECT_TRUE(Cmn_InTestMode());
    EXPECT_FALSE(Cmn_InAutomationTestMode());
    Cmn_VERIFY(false);
    EXPECT_TRUE(mBox.GetShown().empty());
}

TEST_F(Cmn_AssertTest, DialogAsksAndAlwaysContinueSilencesIt)
{
    Cmn_TestSupport::SetTestModeLevel(2);
    mBox.QueueAnswer(2); // "Always Continue"
    int line = 0;
    for (int i = 0; i < 2; ++i)
    {
        line = __LINE__ + 1;
        Cmn_VERIFY(i < 0);
    }
    ASSERT_EQ(mBox.GetShown().size(), 1u);
    const Plt_ScriptedMessageBox::Shown shown = mBox.GetShown()[0];
    EXPECT_EQ(shown.mCaption, "Failed Verify in test_LSCmn...");
    EXPECT_EQ(shown.mText, "'i < 0' failed in " + std::string(cThisFile) + "(" +
                               std::to_string(line) + ")\n\nShould we try to continue?");
    EXPECT_EQ(shown.mLabels, (std::vector<std::string>{"Stop", "Continue", "Always Continue"}));
    EXPECT_EQ(shown.mDefaultButton, 1);
    EXPECT_TRUE(mBox.mFailingWhileShown);
    EXPECT_FALSE(Cmn_Assert::IsFailing());

    std::string log = mMark.Since();
    EXPECT_EQ(KtLog::Count(log, "The user wants to always ignore this error...\r\n"), 1u);
    EXPECT_EQ(KtLog::Count(log, "Auto continue...\r\n"), 1u);
    // The second occurrence is still reported.
    EXPECT_EQ(KtLog::Count(log, "'i < 0' failed in"), 2u);
}

TEST_F(Cmn_AssertTest, DialogOfFailuresAndAsserts)
{
    Cmn_TestSupport::SetTestModeLevel(2);
    mBox.QueueAnswer(1);
    mBox.QueueAnswer(1);
    Cmn_FAILURE("Disk full");
    EXPECT_THROW(Cmn_ASSERT(mBox.GetShown().empty()), std::runtime_error);

    ASSERT_EQ(mBox.GetShown().size(), 2u);
    EXPECT_EQ(mBox.GetShown()[0].mCaption, "Failure in test_LSCmn...");
    EXPECT_THAT(mBox.GetShown()[0].mText, MatchesRegex("'Disk full' in " + ThisFile() +
                                                       "\\([0-9]+\\)\n\nShould "
                                                       "we try to continue\\?"));
    EXPECT_EQ(mBox.GetShown()[1].mCaption, "Assert in test_LSCmn...");
    EXPECT_EQ(mBox.GetShown()[1].mLabels[1], "Throw");
    EXPECT_EQ(mBox.GetShown()[1].mLabels[2], "Always Throw");
    EXPECT_EQ(KtLog::Count(mMark.Since(), "The user wants to continue...\r\n"), 2u);
}

TEST_F(Cmn_AssertTest, AutomationModeAnswersTheDialogItself)
{
    Cmn_TestSupport::SetTestModeLevel(5);
    EXPECT_TRUE(Cmn_InAutomationTestMode());
    Cmn_VERIFY(mBox.GetShown().size() == 7);
    EXPECT_TRUE(mBox.GetShown().empty());
    std::string log = mMark.Since();
    EXPECT_EQ(KtLog::Count(log, "MessageBox: performing default action =Continue\r\n"), 1u);
    EXPECT_EQ(KtLog::Count(log, "The user wants to continue...\r\n"), 1u);
}

// In a program with its preferences, the report itself reads the registry before it traces the
// context; the context still names the failing call's error, and the caller finds it unchanged.
TEST(Cmn_AssertInAProgram, TheReportNamesTheFailingCallsError)
{
    KtLog::PeerResult result = KtLog::RunPeer({"prefs", "failwith", std::to_string(ENOSPC)});
    EXPECT_EQ(result.mExitCode, 0);
    EXPECT_EQ(result.mOutput, "errno " + std::to_string(ENOSPC) + "\n");
    const std::string log = KtLog::ReadFile(KtLog::Folder() + "Run #1 kt_log_peer - 01.log");
    EXPECT_THAT(log, HasSubstr("REPORT >>> Failed Verify! "));
    EXPECT_THAT(log, HasSubstr("Last Win32 error: No space left on device\r\n"));
}

TEST(Cmn_AssertStop, StopEndsTheProcessAtOnce)
{
    KtLog::PeerResult result = KtLog::RunPeer({"level", "2", "answer", "0", "verify"});
    EXPECT_EQ(result.mExitCode, 0);
    EXPECT_EQ(result.mOutput, "");
    std::string log = KtLog::ReadFile(KtLog::Folder() + "Run #1 kt_log_peer - 01.log");
    EXPECT_THAT(log, HasSubstr("REPORT >>> Failed Verify! "));
    EXPECT_THAT(log, HasSubstr("The user decides to abort execution! Should we make a crash "
                               "dump?\r\n"));
}
