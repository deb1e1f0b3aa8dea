/*
 * Decides for each occurrence of a recurring fault whether the caller reports it, and words the
 * running total. ShouldReport counts first and weighs the elapsed time second, so a Describe that
 * follows includes the occurrence in hand, and silent occurrences count too.
 */
#include "Mixcore/HWMonitor/HWM_FaultThrottle.h"

#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Time.h"

namespace
{
constexpr uint32_t kEveryOccurrence = 10;
constexpr uint32_t kMinuteReports = 60;
constexpr uint64_t kShortGap = 20;
constexpr uint64_t kMinute = 60000;
constexpr uint64_t kFiveMinutes = 300000;
} // namespace

HWM_FaultThrottle::HWM_FaultThrottle(Clock inClock)
    : mClock(inClock ? std::move(inClock) : Clock(&Cmn_Time::GetInMilliseconds))
{
}

bool HWM_FaultThrottle::ShouldReport()
{
    const uint64_t now = mClock();
    ++mCount;
    uint64_t gap = kShortGap;
    // mReports holds the reports made so far: at 60 the gap is still one minute, from 61 on it is
    // five.
    if (mCount > kEveryOccurrence)
        gap = mReports > kMinuteReports ? kFiveMinutes : kMinute;
    // Strictly later: after a report at 1000 with the 20 ms gap, 1020 stays silent and 1021 is
    // due.
    const bool due = now > mLastReport + gap;
    mLastOccurrence = now;
    if (!due)
        return false;
    if (mCount == kEveryOccurrence)
        Cmn_Trace("The following issue occurred %u times. We stop reporting every occurrence...\n",
                  mCount);
    else if (mCount > kEveryOccurrence)
        Cmn_Trace("The following issue occurred %u times (We are not reporting every "
                  "occurrence).\n",
                  mCount);
    ++mReports;
    mLastReport = now;
    return true;
}

Cmn_String HWM_FaultThrottle::Describe() const
{
    switch (mCount)
    {
    case 0:
        return Cmn_String("Never failed");
    case 1:
        return Cmn_String("Failed once");
    case 2:
        return Cmn_String("Failed twice");
    default:
    {
        Cmn_String text;
        text.Printf("Failed %u times", mCount);
        return text;
    }
    }
}
