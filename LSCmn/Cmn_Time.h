// The system's monotonic clock, read many times a second by every program (time-outs, repeat
// filters, meters), and the text of dates and times in the Windows picture syntax.
#pragma once

#include "Corekit/Corekit_API.h"
#include "Platform/Plt_File.h"
#include "Platform/Plt_Time.h"

#include <cstdint>

class Cmn_String;

class COREKIT_API Cmn_Time
{
public:
    // A time that never comes.
    static constexpr uint64_t kInfiniteTime = UINT64_MAX;

    // Milliseconds and microseconds since an arbitrary start.
    static uint64_t GetInMilliseconds();
    static uint64_t GetInMicroseconds();
    // Fractional milliseconds for measuring intervals; the zero point is not defined.
    static double GetInMillisecondsFloat();

    // One process-wide factor that one writer publishes and readers take without a lock.
    static void SetCorrectionFactor(double inFactor);
    // Copies the factor out; false when a write was in progress (the copy may then be torn).
    static bool GetCorrectionFactor(double& outFactor);

    // The date in the picture inDateFormat, then inSeparator (only when both parts are asked
    // for), then the time in the picture inTimeFormat. Null pictures leave their part out; a null
    // time means now, local. Pictures:
    //   date: d dd ddd dddd (day, with zero, short and full day name), M MM MMM MMMM (month),
    //         y yy yyyy (year); time: h hh (12-hour), H HH, m mm, s ss, t tt (A / AM);
    //   text in single quotes is copied as it stands ('' is one quote); other characters too.
    // Names are English whatever the machine's locale. A part that does not fit is empty.
    static Cmn_String GetAsString(const char* inDateFormat, const char* inTimeFormat,
                                  const char* inSeparator, const Plt_SystemTime* inTime = nullptr);
    static Cmn_String GetAsString(const Plt_SystemTime& inTime, const char* inDateFormat,
                                  const char* inTimeFormat, const char* inSeparator);
    // A file time (UTC), shown as local time.
    static Cmn_String GetAsString(const Plt_File::FileTime& inTime, const char* inDateFormat,
                                  const char* inTimeFormat, const char* inSeparator);
};
