#include "LSCmn/Cmn_RepeatCounter.h"

#include "LSCmn/Cmn_Log.h"

namespace
{
constexpr uint32_t cAlwaysReported = 50;
constexpr uint64_t cQuietPeriod = 15 * 60 * 1000;
constexpr uint64_t cMinimumInterval = 1000;

bool HasGrownEnough(uint32_t inCount, uint32_t inCountAtLastReport)
{
    uint32_t growth = inCount - inCountAtLastReport;
    return inCount <= 500 ? growth >= 100 : growth >= inCount / 5;
}
} // namespace

bool Cmn_RepeatCounter::ShouldReport(uint64_t inNow)
{
    ++mCount;
    bool report;
    if (mCount <= cAlwaysReported)
        report = true;
    else if (inNow > mLastReportTime + cQuietPeriod)
        report = true;
    else if (inNow < mLastReportTime + cMinimumInterval)
        report = false;
    else
        report = HasGrownEnough(mCount, mCountAtLastReport);
    mLastOccurrenceTime = inNow;
    if (!report)
        return false;

    if (mCount == cAlwaysReported)
        Cmn_Trace("The following issue occurred %u times. We stop reporting every occurrence...\n",
                  mCount);
    else if (mCount > cAlwaysReported)
        Cmn_Trace(
            "The following issue occurred %u times (We are not reporting every occurrence).\n",
            mCount);
    mLastReportTime = inNow;
    mCountAtLastReport = mCount;
    return true;
}
