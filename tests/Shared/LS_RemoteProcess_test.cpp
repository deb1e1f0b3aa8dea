// Starting the console's programs: a launcher peer starts a real program of bin/ that crashes at
// start-up, reports that it runs, or is missing; the start count lives in the registry that the
// launcher and the program share, and the questions are answered from the launcher's queue.
#include "tests/Support/Kt_Child.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace
{
const char* const cProgram = "kt_console_program";
const char* const cSignature = "Kestro Process KtProgram";

// The question offers Try Again as answer 0 and Continue as answer 1. The launcher prints the same
// line whichever is chosen.
const char* const cRepeatedBox =
    "box Can Not Start Process 'kt_console_program'|A critical software component of the system "
    "can not be started properly.\\nThis may be caused by damaged or missing files, or by a "
    "corrupt "
    "system configuration.\\nIf the problem persists, you may need to reinstall the Tolva "
    "software.|11114|Try Again,Continue,|1";
const char* const cStartFailedBox =
    "box Can Not Start Process 'kt_no_such_program'|A critical component can not be "
    "started.\\nThis "
    "may be caused by damaged or missing files.\\nIf the problem persists, you may need to "
    "reinstall the Tolva software.|11114|Try Again,Continue,|1";

// Runs one launcher with the steps in order and returns its output as lines. Steps such as
// "answer=" and "clear" print nothing, and the "box" lines follow after those of the steps.
std::vector<std::string> Launch(const std::string& inProgram, const std::string& inSignature,
                                const std::vector<std::string>& inSteps)
{
    std::vector<std::string> args = {inProgram, inSignature};
    args.insert(args.end(), inSteps.begin(), inSteps.end());
    std::string output;
    EXPECT_EQ(Kt::RunProgram("kt_launcher_peer", args, &output), 0) << output;
    std::vector<std::string> lines;
    std::istringstream stream(output);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

using Lines = std::vector<std::string>;

// The tests of one process share a console home: each starts without counts.
class LS_RemoteProcess : public testing::Test
{
protected:
    // "clear" prints nothing, so an empty list also shows that the launcher ran without complaint.
    void SetUp() override { EXPECT_EQ(Launch(cProgram, cSignature, {"clear"}), Lines{}); }
};

TEST_F(LS_RemoteProcess, TheFourthUnreportedStartAsksAndTryAgainStartsWithAFreshCount)
{
    // An answer is queued before the start that will ask. Three crashes bring the count to 3, so
    // the fourth start asks first: Continue starts nothing and leaves 4. The next start asks
    // again, and Try Again starts the program with the count back at 1.
    EXPECT_EQ(Launch(cProgram, cSignature,
                     {"start=crash", "start=crash", "start=crash", "count", "answer=1",
                      "start=crash", "count", "answer=0", "start=crash", "count"}),
              (Lines{"start ok", "start ok", "start ok", "count 3", "start none", "count 4",
                     "start ok", "count 1", cRepeatedBox, cRepeatedBox}));
    // The count lives on in the registry: the next launcher asks at once.
    EXPECT_EQ(Launch(cProgram, cSignature, {"start=crash", "start=crash", "count"}),
              (Lines{"start ok", "start ok", "count 3"}));
    // A third launcher finds the count of 3 and asks on its very first start.
    EXPECT_EQ(Launch(cProgram, cSignature, {"answer=1", "start=crash", "count"}),
              (Lines{"start none", "count 4", cRepeatedBox}));
}

TEST_F(LS_RemoteProcess, AProgramThatReportsIsNeverCountedAgainstIt)
{
    // Five starts would pass the limit of three if they were counted. Each "wait" lets the program
    // report and end before the next start.
    EXPECT_EQ(Launch(cProgram, cSignature,
                     {"start=report", "wait", "start=report", "wait", "start=report", "wait",
                      "start=report", "wait", "start=report", "wait", "count"}),
              (Lines{"start ok", "ended", "start ok", "ended", "start ok", "ended", "start ok",
                     "ended", "start ok", "ended", "count 0"}));
}

TEST_F(LS_RemoteProcess, AStartThatFailsCompletesTheCountAndAsks)
{
    // The first start uses two answers: Try Again fails once more and asks again, then Continue
    // gives up. The second start uses the third answer. The unmonitored start fails without a
    // question, hence three boxes for three starts.
    EXPECT_EQ(Launch("kt_no_such_program", cSignature,
                     {"answer=0", "answer=1", "start=", "count", "answer=1", "start=", "count",
                      "unmonitored=", "count"}),
              (Lines{"start none", "count 0", "start none", "count 0", "start none", "count 0",
                     cStartFailedBox, cStartFailedBox, cStartFailedBox}));
}

TEST_F(LS_RemoteProcess, UnmonitoredAndUnsignedStartsKeepNoCount)
{
    // Four starts are one more than a counted program gets before the question appears.
    EXPECT_EQ(Launch(cProgram, cSignature,
                     {"unmonitored=crash", "unmonitored=crash", "unmonitored=crash",
                      "unmonitored=crash", "count"}),
              (Lines{"start ok", "start ok", "start ok", "start ok", "count 0"}));
    // The signature "-" stands for none, so even monitored starts have nothing to be counted
    // under.
    EXPECT_EQ(Launch(cProgram, "-",
                     {"start=crash", "start=crash", "start=crash", "start=crash", "launch-count"}),
              (Lines{"start ok", "start ok", "start ok", "start ok", "launch-count 0"}));
}

TEST_F(LS_RemoteProcess, AtTheAutomationTestLevelTheQuestionAnswersContinue)
{
    EXPECT_EQ(
        Launch(cProgram, cSignature,
               {"level=5", "start=crash", "start=crash", "start=crash", "start=crash", "count"}),
        (Lines{"start ok", "start ok", "start ok", "start none", "count 4"}));
}

TEST_F(LS_RemoteProcess, KillEndsTheCountWithOrWithoutAProcess)
{
    // The first kill ends a held program and clears its count of 1. The crashed start then counts
    // 1 again; after "reset" there is no process left, so kill returns 0 but still clears the
    // count.
    EXPECT_EQ(Launch(cProgram, cSignature,
                     {"ready=kt-ready", "start=hold kt-ready", "count", "kill", "wait", "count",
                      "start=crash", "wait", "reset", "count", "kill", "count"}),
              (Lines{"start ok", "count 1", "kill 1", "ended", "count 0", "start ok", "ended",
                     "count 1", "kill 0", "count 0"}));
}

TEST_F(LS_RemoteProcess, ARunningInstanceIsFoundByItsMarker)
{
    // The first "locate" comes before any start and finds nothing. The program then reports, which
    // brings the count to 0, and stays alive, so the second one finds the same process until it is
    // killed.
    EXPECT_EQ(Launch(cProgram, cSignature,
                     {"locate", "ready=kt-ready", "start=report-hold kt-ready", "count", "locate",
                      "kill", "wait"}),
              (Lines{"locate 0", "start ok", "count 0", "locate 1 same", "kill 1", "ended"}));
}
} // namespace
