// The machine's time zones and clock. Zones come from the tz database (a folder of zone files and
// its zone table); each zone is described as its standard and daylight parts with the yearly
// rules that switch between them, which is all the screens need to show a zone and to turn a
// local time in it into UTC. Setting the zone and the clock asks systemd's timedatectl, run from
// an argument list through the system actions (never through a shell), so tests record the
// requests with Plt_RecordingSystemActions. Only the console's own machine may set them: the
// caller decides (on a desktop, the desktop sets its clock).
#pragma once

#include "Corekit/Corekit_API.h"
#include "Platform/Plt_Time.h"

#include <cstdint>
#include <string>
#include <vector>

// A yearly switch: day dayOfWeek (0 Sunday) of week 1-4 of the month, week 5 the last; at
// mSeconds after midnight of the time in force before the switch (may be negative or beyond a
// day). Month 0: the zone does not switch.
struct Plt_ZoneSwitch
{
    uint16_t mMonth = 0;
    uint16_t mWeek = 0;
    uint16_t mDayOfWeek = 0;
    int32_t mSeconds = 7200;
};

struct Plt_TimeZone
{
    // The tz database's name ("Europe/Berlin").
    std::string mIdentifier;
    // Minutes: UTC = local time + bias (+ the part's own bias).
    int32_t mBias = 0;
    std::string mStandardName;
    // When standard time begins.
    Plt_ZoneSwitch mStandardDate;
    int32_t mStandardBias = 0;
    std::string mDaylightName;
    // When daylight time begins.
    Plt_ZoneSwitch mDaylightDate;
    int32_t mDaylightBias = 0;
};

// The tz database's folder: TZDIR, else /usr/share/zoneinfo.
COREKIT_API std::string Plt_ZoneFolder();
// The zones the folder's zone table lists (zone1970.tab, else zone.tab), then "UTC"; empty when
// there is no table.
COREKIT_API std::vector<std::string> Plt_ListZones(const std::string& inFolder);
// Reads a zone's file; false when it cannot be read or its rule is not one of yearly switches.
COREKIT_API bool Plt_ReadZone(const std::string& inFolder, const std::string& inIdentifier,
                              Plt_TimeZone& outZone);
// Takes a POSIX zone rule ("CET-1CEST,M3.5.0,M10.5.0/3"); false, changing nothing, when it
// cannot.
COREKIT_API bool Plt_ParseZoneRule(const std::string& inRule, Plt_TimeZone& ioZone);
// The machine's zone: TZ (without its ':'), else what /etc/localtime links to, else "UTC".
COREKIT_API std::string Plt_CurrentZoneIdentifier();
// The abbreviation of the machine's zone now ("CEST" in a Berlin summer).
COREKIT_API std::string Plt_CurrentZoneName();

// Days of a month (February by the Gregorian leap years); 30 for a month that does not exist.
COREKIT_API int32_t Plt_DaysInMonth(int32_t inYear, int32_t inMonth);
// A date and time that exists (years 1601-30827).
COREKIT_API bool Plt_IsValidTime(const Plt_SystemTime& inTime);
// The UTC moment of a local time in the zone; false (nothing written) for a time that does not
// exist.
COREKIT_API bool Plt_LocalToUTC(const Plt_SystemTime& inLocal, const Plt_TimeZone& inZone,
                                Plt_SystemTime& outUTC);

// Asks timedatectl to make the zone the machine's; false (errno from the tool's run) when it did
// not.
COREKIT_API bool Plt_SetMachineZone(const std::string& inIdentifier);
// Asks timedatectl to set the clock to the UTC moment; false with EINVAL, running nothing, for a
// time that does not exist.
COREKIT_API bool Plt_SetMachineTime(const Plt_SystemTime& inUTC);
