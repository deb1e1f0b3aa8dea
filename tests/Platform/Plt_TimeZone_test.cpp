// Zones from the tz database's rules, local times turned into UTC by them, and the requests that
// set the machine's zone and clock (recorded, never run).
#include "Platform/Plt_SystemActions.h"
#include "Platform/Plt_TimeZone.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

using testing::ElementsAre;

namespace
{
Plt_SystemTime Time(int inYear, int inMonth, int inDay, int inHour, int inMinute)
{
    Plt_SystemTime time{};
    time.wYear = static_cast<uint16_t>(inYear);
    time.wMonth = static_cast<uint16_t>(inMonth);
    time.wDay = static_cast<uint16_t>(inDay);
    time.wHour = static_cast<uint16_t>(inHour);
    time.wMinute = static_cast<uint16_t>(inMinute);
    return time;
}

std::string Text(const Plt_SystemTime& inTime)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%04u-%02u-%02u %02u:%02u", inTime.wYear, inTime.wMonth,
                  inTime.wDay, inTime.wHour, inTime.wMinute);
    return text;
}

Plt_TimeZone Zone(const std::string& inRule)
{
    Plt_TimeZone zone;
    EXPECT_TRUE(Plt_ParseZoneRule(inRule, zone)) << inRule;
    return zone;
}
} // namespace

// Names plain and quoted, offsets west of UTC as biases, the default hour of daylight time, the
// switches with their times (negative or beyond the day too); what is not yearly switches of
// months is refused and changes nothing.
TEST(Plt_TimeZone, RulesGiveTheZonesParts)
{
    Plt_TimeZone berlin = Zone("CET-1CEST,M3.5.0,M10.5.0/3");
    EXPECT_EQ(berlin.mBias, -60);
    EXPECT_EQ(berlin.mStandardName, "CET");
    EXPECT_EQ(berlin.mDaylightName, "CEST");
    EXPECT_EQ(berlin.mDaylightBias, -60);
    EXPECT_EQ(berlin.mDaylightDate.mMonth, 3);
    EXPECT_EQ(berlin.mDaylightDate.mWeek, 5);
    EXPECT_EQ(berlin.mDaylightDate.mSeconds, 7200);
    EXPECT_EQ(berlin.mStandardDate.mSeconds, 3 * 3600);

    Plt_TimeZone quoted = Zone("<+0330>-3:30");
    EXPECT_EQ(quoted.mStandardName, "+0330");
    EXPECT_EQ(quoted.mBias, -210);
    EXPECT_EQ(quoted.mDaylightDate.mMonth, 0) << "no daylight time";

    // Winter is the daylight part here: its bias is later, not earlier.
    EXPECT_EQ(Zone("IST-1GMT0,M10.5.0,M3.5.0/1").mDaylightBias, 60);
    EXPECT_EQ(Zone("<-02>2<-01>,M3.5.0/-1,M10.5.0/0").mDaylightDate.mSeconds, -3600);
    EXPECT_EQ(Zone("EST5EDT").mStandardDate.mMonth, 11) << "POSIX's default switches";

    Plt_TimeZone kept = berlin;
    for (const char* bad : {"", "X1", "CET", "CET-1CEST,J60,J300", "CET-1CEST,M13.1.0,M10.5.0",
                            "CET-1CEST,M3.5.0", "<CET-1"})
    {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(Plt_ParseZoneRule(bad, kept));
        EXPECT_EQ(kept.mStandardName, "CET");
    }
}

// Daylight time north and south of the equator, the last week of a month, and dates that do not
// exist.
TEST(Plt_TimeZone, LocalTimesBecomeUTC)
{
    const Plt_TimeZone berlin = Zone("CET-1CEST,M3.5.0,M10.5.0/3");
    const Plt_TimeZone sydney = Zone("AEST-10AEDT,M10.1.0,M4.1.0/3");
    const Plt_TimeZone newYork = Zone("EST5EDT,M3.2.0,M11.1.0");
    const struct
    {
        const Plt_TimeZone& mZone;
        Plt_SystemTime mLocal;
        const char* mUTC;
    } cases[] = {
        {berlin, Time(2026, 7, 1, 12, 0), "2026-07-01 10:00"},
        {berlin, Time(2026, 1, 15, 0, 30), "2026-01-14 23:30"},
        // The last Sunday of March 2026 is the 29th: daylight time from 02:00.
        {berlin, Time(2026, 3, 29, 1, 59), "2026-03-29 00:59"},
        {berlin, Time(2026, 3, 29, 3, 0), "2026-03-29 01:00"},
        {berlin, Time(2026, 10, 25, 3, 30), "2026-10-25 02:30"},
        {sydney, Time(2026, 1, 10, 12, 0), "2026-01-10 01:00"},
        {sydney, Time(2026, 7, 10, 12, 0), "2026-07-10 02:00"},
        {newYork, Time(2026, 12, 31, 22, 0), "2027-01-01 03:00"},
        {newYork, Time(2028, 2, 29, 12, 0), "2028-02-29 17:00"},
    };
    for (const auto& c : cases)
    {
        Plt_SystemTime utc{};
        ASSERT_TRUE(Plt_LocalToUTC(c.mLocal, c.mZone, utc)) << Text(c.mLocal);
        EXPECT_EQ(Text(utc), c.mUTC) << Text(c.mLocal);
    }
    for (const Plt_SystemTime& impossible :
         {Time(2026, 4, 31, 12, 0), Time(2100, 2, 29, 0, 0), Time(2026, 13, 1, 0, 0),
          Time(2026, 6, 0, 0, 0), Time(2026, 6, 1, 24, 0)})
    {
        Plt_SystemTime utc = Time(1999, 1, 1, 0, 0);
        EXPECT_FALSE(Plt_LocalToUTC(impossible, berlin, utc)) << Text(impossible);
        EXPECT_EQ(Text(utc), "1999-01-01 00:00");
    }
}

// A folder of zone files: the table's zones then UTC, a zone read from the rule at its file's
// end, and names that would leave the folder refused.
TEST(Plt_TimeZone, TheFolderListsAndDescribesItsZones)
{
    namespace fs = std::filesystem;
    const std::string folder = Kt::HomeFolder() + "/zoneinfo";
    fs::create_directories(folder + "/Europe");
    std::ofstream(folder + "/zone1970.tab")
        << "# comment\nDE,DK\t+5230+01322\tEurope/Berlin\tmost of Germany\n"
           "AU\t-3352+15113\tAustralia/Sydney\n";
    std::ofstream(folder + "/Europe/Berlin", std::ios::binary)
        << std::string("TZif2") + std::string(40, '\0') + "\n\x01\nTZif2" + std::string(9, '\n') +
               "\nCET-1CEST,M3.5.0,M10.5.0/3\n";
    std::ofstream(folder + "/Old", std::ios::binary) << "TZif" + std::string(40, '\0');
    EXPECT_THAT(Plt_ListZones(folder), ElementsAre("Europe/Berlin", "Australia/Sydney", "UTC"));

    Plt_TimeZone zone;
    ASSERT_TRUE(Plt_ReadZone(folder, "Europe/Berlin", zone));
    EXPECT_EQ(zone.mIdentifier, "Europe/Berlin");
    EXPECT_EQ(zone.mDaylightName, "CEST");
    for (const char* refused : {"Old", "Missing", "../zoneinfo/Europe/Berlin", "/etc/passwd"})
        EXPECT_FALSE(Plt_ReadZone(folder, refused, zone)) << refused;
    EXPECT_TRUE(Plt_ListZones(folder + "/none").empty());
}

// The zone, then the UTC moment, go to timedatectl as arguments; a date that does not exist or a
// name that is not a zone's runs nothing.
TEST(Plt_TimeZone, SettingTheMachineAsksTimedatectl)
{
    Plt_RecordingSystemActions recorder;
    EXPECT_TRUE(Plt_SetMachineZone("America/Port-au-Prince"));
    EXPECT_TRUE(Plt_SetMachineTime(Time(2026, 12, 27, 9, 5)));
    errno = 0;
    EXPECT_FALSE(Plt_SetMachineTime(Time(2026, 4, 31, 12, 0)));
    EXPECT_EQ(errno, EINVAL);
    EXPECT_FALSE(Plt_SetMachineZone("--adjust-system-clock"));
    const auto requests = recorder.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].mFile, "timedatectl");
    EXPECT_THAT(requests[0].mParameters, ElementsAre("set-timezone", "America/Port-au-Prince"));
    EXPECT_THAT(requests[1].mParameters, ElementsAre("set-time", "2026-12-27 09:05:00 UTC"));
}
