#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_RepeatCounter.h"

#include "tests/LSCmn/Kt_LogSupport.h"

#include <gtest/gtest.h>

namespace
{
// A clock far from zero, as the monotonic clock is.
constexpr uint64_t cStart = 10'000'000;

// The reports of inCount occurrences at the times inTime(i).
template <typename Time> int CountReports(Cmn_RepeatCounter& inOut, uint32_t inCount, Time inTime)
{
    int reports = 0;
    for (uint32_t i = 0; i < inCount; ++i)
        reports += inOut.ShouldReport(inTime(i));
    return reports;
}
} // namespace

using Cmn_RepeatCounterTest = KtLog::ReportTest<>;

TEST_F(Cmn_RepeatCounterTest, FirstFiftyAreReportedThenTheCountLine)
{
    Cmn_RepeatCounter counter;
    EXPECT_EQ(CountReports(counter, 49, [](uint32_t) { return cStart; }), 49);
    EXPECT_TRUE(counter.ShouldReport(cStart));
    EXPECT_EQ(KtLog::Count(mMark.Since(), "The following issue occurred 50 times. We stop "
                                          "reporting every occurrence...\r\n"),
              1u);
    EXPECT_EQ(counter.mCountAtLastReport, 50u);
    EXPECT_EQ(counter.mLastReportTime, cStart);
}

TEST_F(Cmn_RepeatCounterTest, AThousandWithinASecondGiveFiftyReports)
{
    Cmn_RepeatCounter counter;
    EXPECT_EQ(CountReports(counter, 1000, [](uint32_t i) { return cStart + i * 999 / 1000; }), 50);
    EXPECT_EQ(counter.mCount, 1000u);
    EXPECT_EQ(counter.mLastOccurrenceTime, cStart + 999 * 999 / 1000);
}

TEST_F(Cmn_RepeatCounterTest, ThinnedReportsFollowTheGrowthRule)
{
    struct Case
    {
        uint32_t mCount; // occurrences so far
        uint32_t mCountAtLastReport;
        uint64_t mSinceLastReport; // ms
        bool mReported;            // of the next occurrence
    };
    const Case cases[] = {
        {149, 50, 2000, true},    // count 150: grown by 100
        {148, 50, 2000, false},   // count 149: grown by 99
        {149, 50, 999, false},    // within a second of the last report
        {622, 500, 1001, false},  // count 623: 123 < 623 / 5
        {623, 500, 1001, true},   // count 624: 124 >= 624 / 5
        {60, 59, 900'001, true},  // more than 15 minutes: always
        {60, 59, 900'000, false}, // exactly 15 minutes: the growth rule
        {10'000, 9'999, 900'001, true},
    };
    for (const Case& c : cases)
    {
        Cmn_RepeatCounter counter;
        counter.mCount = c.mCount;
        counter.mCountAtLastReport = c.mCountAtLastReport;
        counter.mLastReportTime = cStart;
        uint64_t now = cStart + c.mSinceLastReport;
        EXPECT_EQ(counter.ShouldReport(now), c.mReported) << "count " << c.mCount + 1;
        EXPECT_EQ(counter.mLastOccurrenceTime, now);
        EXPECT_EQ(counter.mCountAtLastReport, c.mReported ? c.mCount + 1 : c.mCountAtLastReport);
        EXPECT_EQ(counter.mLastReportTime, c.mReported ? now : cStart);
    }
}

TEST_F(Cmn_RepeatCounterTest, ThinnedReportIsPrecededByTheCount)
{
    Cmn_RepeatCounter counter;
    counter.mCount = 149;
    counter.mCountAtLastReport = 50;
    counter.mLastReportTime = cStart;
    ASSERT_TRUE(counter.ShouldReport(cStart + 2000));
    EXPECT_EQ(KtLog::Count(mMark.Since(), "The following issue occurred 150 times (We are not "
                                          "reporting every occurrence).\r\n"),
              1u);
}

TEST_F(Cmn_RepeatCounterTest, AfterFiveHundredTheNextReportIsAtAFifthMore)
{
    Cmn_RepeatCounter counter;
    counter.mCount = 500;
    counter.mCountAtLastReport = 500;
    counter.mLastReportTime = cStart;
    uint32_t reportedAt = 0;
    for (uint32_t i = 0; i < 200 && !reportedAt; ++i)
        if (counter.ShouldReport(cStart + 1001))
            reportedAt = counter.mCount;
    EXPECT_EQ(reportedAt, 624u);
}
