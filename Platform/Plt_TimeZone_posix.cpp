#include "Platform/Plt_TimeZone.h"

#include "Platform/Plt_SystemActions.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>

namespace
{
constexpr uint32_t kTimedatectlBound = 10000;
constexpr int64_t kSecondsPerDay = 86400;
constexpr const char* kLocalTimeLink = "/etc/localtime";

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t inYear, int64_t inMonth, int64_t inDay)
{
    inYear -= inMonth <= 2 ? 1 : 0;
    const int64_t era = (inYear >= 0 ? inYear : inYear - 399) / 400;
    const int64_t yearOfEra = inYear - era * 400;
    const int64_t dayOfYear = (153 * (inMonth + (inMonth > 2 ? -3 : 9)) + 2) / 5 + inDay - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

void CivilFromDays(int64_t inDays, int32_t& outYear, int32_t& outMonth, int32_t& outDay)
{
    inDays += 719468;
    const int64_t era = (inDays >= 0 ? inDays : inDays - 146096) / 146097;
    const int64_t dayOfEra = inDays - era * 146097;
    const int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t shifted = (5 * dayOfYear + 2) / 153;
    outDay = static_cast<int32_t>(dayOfYear - (153 * shifted + 2) / 5 + 1);
    outMonth = static_cast<int32_t>(shifted < 10 ? shifted + 3 : shifted - 9);
    outYear = static_cast<int32_t>(yearOfEra + era * 400 + (outMonth <= 2 ? 1 : 0));
}

// 0 Sunday.
int32_t DayOfWeek(int64_t inDays)
{
    return static_cast<int32_t>(((inDays + 4) % 7 + 7) % 7);
}

// Local seconds since 1970 of the switch in the year.
int64_t SwitchMoment(const Plt_ZoneSwitch& inSwitch, int32_t inYear)
{
    const int64_t first = DaysFromCivil(inYear, inSwitch.mMonth, 1);
    int64_t day =
        first + (inSwitch.mDayOfWeek - DayOfWeek(first) + 7) % 7 + 7 * (inSwitch.mWeek - 1);
    const int64_t monthEnd = first + Plt_DaysInMonth(inYear, inSwitch.mMonth);
    while (day >= monthEnd)
        day -= 7;
    return day * kSecondsPerDay + inSwitch.mSeconds;
}

// ---- The POSIX rule: std offset [dst [offset] [,start[/time],end[/time]]] ----

class RuleReader
{
public:
    explicit RuleReader(const std::string& inRule) : mText(inRule) {}

    bool AtEnd() const { return mAt >= mText.size(); }
    bool Take(char inChar)
    {
        if (AtEnd() || mText[mAt] != inChar)
            return false;
        ++mAt;
        return true;
    }
    bool Name(std::string& outName)
    {
        if (Take('<'))
        {
            const size_t end = mText.find('>', mAt);
            if (end == std::string::npos)
                return false;
            outName = mText.substr(mAt, end - mAt);
            mAt = end + 1;
            return !outName.empty();
        }
        const size_t start = mAt;
        while (!AtEnd() && std::isalpha(static_cast<unsigned char>(mText[mAt])))
            ++mAt;
        outName = mText.substr(start, mAt - start);
        return outName.size() >= 3;
    }
    bool StartsOffset() const
    {
        return !AtEnd() && (std::isdigit(static_cast<unsigned char>(mText[mAt])) ||
                            mText[mAt] == '+' || mText[mAt] == '-');
    }
    // [+-]hh[:mm[:ss]] in seconds.
    bool Seconds(int32_t& outSeconds)
    {
        const bool negative = Take('-');
        if (!negative)
            Take('+');
        int32_t parts[3] = {0, 0, 0};
        for (int32_t part = 0; part < 3; ++part)
        {
            if (part > 0 && !Take(':'))
                break;
            if (!Number(parts[part]))
                return false;
        }
        outSeconds = (parts[0] * 3600 + parts[1] * 60 + parts[2]) * (negative ? -1 : 1);
        return true;
    }
    // Mm.w.d[/time]; the Julian forms are not yearly switches of this kind.
    bool Switch(Plt_ZoneSwitch& outSwitch)
    {
        int32_t month = 0, week = 0, day = 0;
        if (!Take('M') || !Number(month) || !Take('.') || !Number(week) || !Take('.') ||
            !Number(day))
            return false;
        if (month < 1 || month > 12 || week < 1 || week > 5 || day > 6)
            return false;
        outSwitch.mMonth = static_cast<uint16_t>(month);
        outSwitch.mWeek = static_cast<uint16_t>(week);
        outSwitch.mDayOfWeek = static_cast<uint16_t>(day);
        outSwitch.mSeconds = 7200;
        return !Take('/') || Seconds(outSwitch.mSeconds);
    }

private:
    bool Number(int32_t& outNumber)
    {
        const size_t start = mAt;
        outNumber = 0;
        while (!AtEnd() && std::isdigit(static_cast<unsigned char>(mText[mAt])) && mAt - start < 3)
            outNumber = outNumber * 10 + (mText[mAt++] - '0');
        return mAt > start;
    }

    const std::string& mText;
    size_t mAt = 0;
};

bool ReadFile(const std::string& inPath, std::string& outText)
{
    std::ifstream file(inPath, std::ios::binary);
    if (!file)
        return false;
    outText.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return true;
}

// A zone name as an argument, never a path out of the folder or an option.
bool IsZoneIdentifier(const std::string& inIdentifier)
{
    if (inIdentifier.empty() || inIdentifier[0] == '-' || inIdentifier[0] == '/' ||
        inIdentifier.find("..") != std::string::npos)
        return false;
    return std::all_of(inIdentifier.begin(), inIdentifier.end(),
                       [](char c)
                       {
                           return std::isalnum(static_cast<unsigned char>(c)) || c == '/' ||
                                  c == '_' || c == '-' || c == '+';
                       });
}
} // namespace

std::string Plt_ZoneFolder()
{
    const char* folder = std::getenv("TZDIR");
    return folder != nullptr && *folder != '\0' ? folder : "/usr/share/zoneinfo";
}

std::vector<std::string> Plt_ListZones(const std::string& inFolder)
{
    std::vector<std::string> zones;
    std::string table;
    if (!ReadFile(inFolder + "/zone1970.tab", table) && !ReadFile(inFolder + "/zone.tab", table))
        return zones;
    std::istringstream lines(table);
    std::string line;
    while (std::getline(lines, line))
    {
        if (line.empty() || line[0] == '#')
            continue;
        // Country codes, coordinates, the zone, a comment: tab-separated.
        std::istringstream columns(line);
        std::string codes, coordinates, zone;
        if (std::getline(columns, codes, '\t') && std::getline(columns, coordinates, '\t') &&
            std::getline(columns, zone, '\t') && IsZoneIdentifier(zone))
            zones.push_back(zone);
    }
    zones.push_back("UTC");
    return zones;
}

bool Plt_ParseZoneRule(const std::string& inRule, Plt_TimeZone& ioZone)
{
    RuleReader reader(inRule);
    Plt_TimeZone zone;
    zone.mIdentifier = ioZone.mIdentifier;
    int32_t standardOffset = 0;
    if (!reader.Name(zone.mStandardName) || !reader.Seconds(standardOffset))
        return false;
    zone.mBias = standardOffset / 60;
    if (reader.AtEnd())
    {
        zone.mDaylightName = zone.mStandardName;
        ioZone = zone;
        return true;
    }
    int32_t daylightOffset = standardOffset - 3600;
    if (!reader.Name(zone.mDaylightName) ||
        (reader.StartsOffset() && !reader.Seconds(daylightOffset)))
        return false;
    zone.mDaylightBias = daylightOffset / 60 - zone.mBias;
    // Without the switches POSIX means the United States' rules.
    if (reader.AtEnd())
    {
        zone.mDaylightDate = {3, 2, 0, 7200};
        zone.mStandardDate = {11, 1, 0, 7200};
    }
    else if (!reader.Take(',') || !reader.Switch(zone.mDaylightDate) || !reader.Take(',') ||
             !reader.Switch(zone.mStandardDate) || !reader.AtEnd())
        return false;
    ioZone = zone;
    return true;
}

bool Plt_ReadZone(const std::string& inFolder, const std::string& inIdentifier,
                  Plt_TimeZone& outZone)
{
    std::string data;
    if (!IsZoneIdentifier(inIdentifier) || !ReadFile(inFolder + "/" + inIdentifier, data))
        return false;
    // Version 2 and later end with the rule for the times after the table: "\n<rule>\n".
    if (data.size() < 6 || data.compare(0, 4, "TZif") != 0 || data[4] < '2' || data.back() != '\n')
        return false;
    const size_t start = data.rfind('\n', data.size() - 2);
    if (start == std::string::npos)
        return false;
    Plt_TimeZone zone;
    zone.mIdentifier = inIdentifier;
    if (!Plt_ParseZoneRule(data.substr(start + 1, data.size() - start - 2), zone))
        return false;
    outZone = zone;
    return true;
}

std::string Plt_CurrentZoneIdentifier()
{
    const char* tz = std::getenv("TZ");
    if (tz != nullptr && *tz != '\0')
        return *tz == ':' ? tz + 1 : tz;
    char target[4096];
    const ssize_t length = readlink(kLocalTimeLink, target, sizeof(target) - 1);
    if (length > 0)
    {
        const std::string path(target, static_cast<size_t>(length));
        const size_t at = path.find("zoneinfo/");
        if (at != std::string::npos)
            return path.substr(at + 9);
    }
    return "UTC";
}

std::string Plt_CurrentZoneName()
{
    const time_t now = time(nullptr);
    tm local{};
    if (localtime_r(&now, &local) == nullptr || local.tm_zone == nullptr)
        return "";
    return local.tm_zone;
}

int32_t Plt_DaysInMonth(int32_t inYear, int32_t inMonth)
{
    switch (inMonth)
    {
    case 2:
        return (inYear % 4 == 0 && inYear % 100 != 0) || inYear % 400 == 0 ? 29 : 28;
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
        return 31;
    default:
        return 30;
    }
}

bool Plt_IsValidTime(const Plt_SystemTime& inTime)
{
    return inTime.wYear >= 1601 && inTime.wYear <= 30827 && inTime.wMonth >= 1 &&
           inTime.wMonth <= 12 && inTime.wDay >= 1 &&
           inTime.wDay <= Plt_DaysInMonth(inTime.wYear, inTime.wMonth) && inTime.wHour < 24 &&
           inTime.wMinute < 60 && inTime.wSecond < 60 && inTime.wMilliseconds < 1000;
}

bool Plt_LocalToUTC(const Plt_SystemTime& inLocal, const Plt_TimeZone& inZone,
                    Plt_SystemTime& outUTC)
{
    if (!Plt_IsValidTime(inLocal))
        return false;
    const int64_t local =
        DaysFromCivil(inLocal.wYear, inLocal.wMonth, inLocal.wDay) * kSecondsPerDay +
        inLocal.wHour * 3600 + inLocal.wMinute * 60 + inLocal.wSecond;
    const int64_t standard = local + int64_t(inZone.mBias + inZone.mStandardBias) * 60;
    int64_t utc = standard;
    if (inZone.mDaylightDate.mMonth != 0 && inZone.mStandardDate.mMonth != 0)
    {
        const int64_t daylight = local + int64_t(inZone.mBias + inZone.mDaylightBias) * 60;
        // Daylight time begins at a standard-time moment and ends at a daylight-time one.
        const int64_t begins = SwitchMoment(inZone.mDaylightDate, inLocal.wYear) +
                               int64_t(inZone.mBias + inZone.mStandardBias) * 60;
        const int64_t ends = SwitchMoment(inZone.mStandardDate, inLocal.wYear) +
                             int64_t(inZone.mBias + inZone.mDaylightBias) * 60;
        // South of the equator daylight time spans the turn of the year.
        const bool inDaylight = begins < ends ? daylight >= begins && daylight < ends
                                              : daylight >= begins || daylight < ends;
        if (inDaylight)
            utc = daylight;
    }
    const int64_t days =
        utc >= 0 ? utc / kSecondsPerDay : (utc - kSecondsPerDay + 1) / kSecondsPerDay;
    const int64_t seconds = utc - days * kSecondsPerDay;
    int32_t year = 0, month = 0, day = 0;
    CivilFromDays(days, year, month, day);
    outUTC = {};
    outUTC.wYear = static_cast<uint16_t>(year);
    outUTC.wMonth = static_cast<uint16_t>(month);
    outUTC.wDay = static_cast<uint16_t>(day);
    outUTC.wDayOfWeek = static_cast<uint16_t>(DayOfWeek(days));
    outUTC.wHour = static_cast<uint16_t>(seconds / 3600);
    outUTC.wMinute = static_cast<uint16_t>(seconds / 60 % 60);
    outUTC.wSecond = static_cast<uint16_t>(seconds % 60);
    outUTC.wMilliseconds = inLocal.wMilliseconds;
    return true;
}

bool Plt_SetMachineZone(const std::string& inIdentifier)
{
    if (!IsZoneIdentifier(inIdentifier))
    {
        errno = EINVAL;
        return false;
    }
    return Plt_GetSystemActions().RunTool({"timedatectl", "set-timezone", inIdentifier},
                                          kTimedatectlBound);
}

bool Plt_SetMachineTime(const Plt_SystemTime& inUTC)
{
    if (!Plt_IsValidTime(inUTC))
    {
        errno = EINVAL;
        return false;
    }
    char moment[40];
    std::snprintf(moment, sizeof(moment), "%04u-%02u-%02u %02u:%02u:%02u UTC", inUTC.wYear,
                  inUTC.wMonth, inUTC.wDay, inUTC.wHour, inUTC.wMinute, inUTC.wSecond);
    return Plt_GetSystemActions().RunTool({"timedatectl", "set-time", moment}, kTimedatectlBound);
}
