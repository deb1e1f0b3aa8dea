#include "LSCmn/Cmn_String.h"
#include "LSCmn/Cmn_Time.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Saturday, 5 December 2026, 14:07:09.250.
const Plt_SystemTime cAfternoon = {2026, 12, 6, 5, 14, 7, 9, 250};
// Monday, 2 March 2009, 00:05:03.
const Plt_SystemTime cMidnight = {2009, 3, 1, 2, 0, 5, 3, 0};

std::string Format(const Plt_SystemTime& inTime, const char* inDate, const char* inTime2,
                   const char* inSeparator)
{
    return Cmn_Time::GetAsString(inTime, inDate, inTime2, inSeparator).c_str();
}
} // namespace

TEST(Cmn_Time, DatePictures)
{
    struct Case
    {
        const Plt_SystemTime& mTime;
        const char* mPicture;
        const char* mExpected;
    };
    const Case cases[] = {
        {cAfternoon, "MMM d yyyy", "Dec 5 2026"},
        {cAfternoon, "ddd, MMM d yyyy", "Sat, Dec 5 2026"},
        {cAfternoon, "dddd dd MMMM yy", "Saturday 05 December 26"},
        {cMidnight, "d/M/y", "2/3/9"},
        {cMidnight, "dd.MM.yyyy", "02.03.2009"},
        {cMidnight, " MMM-dd-yy", " Mar-02-09"},
        {cAfternoon, "'Day' d 'of' MMM", "Day 5 of Dec"},
        {cAfternoon, "'It''s' yyyy", "It's 2026"},
        {cAfternoon, "d H m", "5 H m"}, // time letters are plain text in a date
    };
    for (const Case& c : cases)
        EXPECT_EQ(Format(c.mTime, c.mPicture, nullptr, nullptr), c.mExpected) << c.mPicture;
}

TEST(Cmn_Time, TimePictures)
{
    struct Case
    {
        const Plt_SystemTime& mTime;
        const char* mPicture;
        const char* mExpected;
    };
    const Case cases[] = {
        {cAfternoon, "H:mm:ss", "14:07:09"},   {cAfternoon, "HH-mm", "14-07"},
        {cAfternoon, "h:m:s tt", "2:7:9 PM"},  {cAfternoon, "hh t", "02 P"},
        {cMidnight, "h:mm tt", "12:05 AM"},    {cMidnight, "H:mm:ss", "0:05:03"},
        {cMidnight, "'at' HH 'h'", "at 00 h"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Format(c.mTime, nullptr, c.mPicture, nullptr), c.mExpected) << c.mPicture;
}

TEST(Cmn_Time, PartsAndSeparator)
{
    EXPECT_EQ(Format(cAfternoon, "MMM d yyyy", "H:mm:ss", " @ "), "Dec 5 2026 @ 14:07:09");
    // The separator only stands between two parts.
    EXPECT_EQ(Format(cAfternoon, "MMM d yyyy", nullptr, " @ "), "Dec 5 2026");
    EXPECT_EQ(Format(cAfternoon, nullptr, "H:mm", " @ "), "14:07");
    EXPECT_EQ(Format(cAfternoon, nullptr, nullptr, " @ "), "");
    // A part that does not fit the 200 characters is left empty.
    std::string longPicture(250, 'x');
    EXPECT_EQ(Format(cAfternoon, longPicture.c_str(), "H:mm", " @ "), " @ 14:07");
}

TEST(Cmn_Time, NowIsTheLocalTime)
{
    std::string now = Cmn_Time::GetAsString("yyyy", nullptr, nullptr).c_str();
    EXPECT_EQ(now, std::to_string(Plt_GetLocalTime().wYear));
}

TEST(Cmn_Time, FileTimesAreShownInLocalTime)
{
    // 2001-09-09 01:46:40 UTC, as 100-ns intervals since 1601.
    const uint64_t fileTime = (1000000000ull + 11644473600ull) * 10000000ull;
    const Plt_File::FileTime time{static_cast<uint32_t>(fileTime),
                                  static_cast<uint32_t>(fileTime >> 32)};
    Plt_SystemTime local{};
    ASSERT_TRUE(Plt_File::ToLocalTime(fileTime, local));
    EXPECT_EQ(Cmn_Time::GetAsString(time, "yyyy-MM-dd", "HH:mm:ss", " ").c_str(),
              Format(local, "yyyy-MM-dd", "HH:mm:ss", " "));
    EXPECT_EQ(local.wYear, 2001);
}

TEST(Cmn_Time, ClocksAgree)
{
    uint64_t milliseconds = Cmn_Time::GetInMilliseconds();
    uint64_t microseconds = Cmn_Time::GetInMicroseconds();
    double fractional = Cmn_Time::GetInMillisecondsFloat();
    uint64_t later = Cmn_Time::GetInMilliseconds();
    EXPECT_LE(milliseconds, later);
    EXPECT_LE(milliseconds, microseconds / 1000);
    EXPECT_LE(microseconds / 1000, later);
    EXPECT_GE(fractional, static_cast<double>(milliseconds));
    EXPECT_LE(fractional, static_cast<double>(later + 1));
    EXPECT_EQ(Cmn_Time::kInfiniteTime, UINT64_MAX);
}

TEST(Cmn_Time, CorrectionFactor)
{
    double factor = 0;
    EXPECT_TRUE(Cmn_Time::GetCorrectionFactor(factor));
    EXPECT_EQ(factor, 1.0);
    Cmn_Time::SetCorrectionFactor(1.0001);
    EXPECT_TRUE(Cmn_Time::GetCorrectionFactor(factor));
    EXPECT_EQ(factor, 1.0001);
}
