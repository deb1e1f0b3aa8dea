#include "LSCmn/Cmn_Time.h"

#include "LSCmn/Cmn_FS.h"
#include "LSCmn/Cmn_String.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

namespace
{
// The monotonic counter ticks in nanoseconds.
constexpr uint64_t cTicksPerMillisecond = 1000000;

std::atomic<double> sCorrectionFactor{1.0};
// Odd while the factor is being written.
std::atomic<int32_t> sCorrectionCount{0};

const char* const cDayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                  "Thursday", "Friday", "Saturday"};
const char* const cMonthNames[12] = {"January",   "February", "March",    "April",
                                     "May",       "June",     "July",     "August",
                                     "September", "October",  "November", "December"};

// Appends to a bounded buffer; remembers when something did not fit.
class Cmn_PictureWriter
{
public:
    Cmn_PictureWriter(char* outBuffer, size_t inCapacity)
        : mBuffer(outBuffer), mCapacity(inCapacity)
    {
    }

    void Put(const char* inText, size_t inLength)
    {
        if (mLength + inLength + 1 > mCapacity)
        {
            mOverflow = true;
            return;
        }
        std::memcpy(mBuffer + mLength, inText, inLength);
        mLength += inLength;
    }
    void Put(const char* inText) { Put(inText, std::strlen(inText)); }
    void PutNumber(unsigned inValue, int inDigits)
    {
        char number[16];
        Put(number,
            static_cast<size_t>(std::snprintf(number, sizeof number, "%0*u", inDigits, inValue)));
    }
    // The text's length, or -1 when it did not fit.
    int32_t Finish()
    {
        if (mOverflow || mCapacity == 0)
            return -1;
        mBuffer[mLength] = 0;
        return static_cast<int32_t>(mLength);
    }

private:
    char* mBuffer;
    size_t mCapacity;
    size_t mLength = 0;
    bool mOverflow = false;
};

void PutName(Cmn_PictureWriter& inOut, const char* inName, int inRun)
{
    if (inRun >= 4)
        inOut.Put(inName);
    else
        inOut.Put(inName, 3);
}

// One run of a picture letter (inRun repeats of inLetter); false when the letter is not one of the
// picture's letters.
bool PutDateField(Cmn_PictureWriter& inOut, const Plt_SystemTime& inTime, char inLetter, int inRun)
{
    switch (inLetter)
    {
    case 'd':
        if (inRun <= 2)
            inOut.PutNumber(inTime.wDay, inRun);
        else
            PutName(inOut, cDayNames[inTime.wDayOfWeek % 7], inRun);
        return true;
    case 'M':
        if (inRun <= 2)
            inOut.PutNumber(inTime.wMonth, inRun);
        else
            PutName(inOut, cMonthNames[(inTime.wMonth + 11) % 12], inRun);
        return true;
    case 'y':
        if (inRun <= 2)
            inOut.PutNumber(inTime.wYear % 100, inRun);
        else
            inOut.PutNumber(inTime.wYear, 4);
        return true;
    default:
        return false;
    }
}

bool PutTimeField(Cmn_PictureWriter& inOut, const Plt_SystemTime& inTime, char inLetter, int inRun)
{
    int digits = inRun >= 2 ? 2 : 1;
    switch (inLetter)
    {
    case 'h':
        inOut.PutNumber(inTime.wHour % 12 == 0 ? 12 : inTime.wHour % 12, digits);
        return true;
    case 'H':
        inOut.PutNumber(inTime.wHour, digits);
        return true;
    case 'm':
        inOut.PutNumber(inTime.wMinute, digits);
        return true;
    case 's':
        inOut.PutNumber(inTime.wSecond, digits);
        return true;
    case 't':
        inOut.Put(inTime.wHour < 12 ? "AM" : "PM", static_cast<size_t>(digits));
        return true;
    default:
        return false;
    }
}

using Cmn_FieldWriter = bool (*)(Cmn_PictureWriter&, const Plt_SystemTime&, char, int);

int32_t FormatPicture(const Plt_SystemTime& inTime, const char* inPicture, Cmn_FieldWriter inField,
                      char* outBuffer, size_t inCapacity)
{
    Cmn_PictureWriter out(outBuffer, inCapacity);
    for (const char* p = inPicture; *p;)
    {
        if (*p == '\'')
        {
            // A quoted literal; two quotes in a row stand for one quote.
            for (++p; *p; ++p)
            {
                if (*p == '\'')
                {
                    if (p[1] != '\'')
                    {
                        ++p;
                        break;
                    }
                    ++p;
                }
                out.Put(p, 1);
            }
            continue;
        }
        int run = 1;
        while (p[run] == *p)
            ++run;
        if (inField(out, inTime, *p, run))
            p += run;
        else
            out.Put(p++, 1);
    }
    return out.Finish();
}
} // namespace

uint64_t Cmn_Time::GetInMilliseconds()
{
    return Plt_MonotonicNanoseconds() / cTicksPerMillisecond;
}

uint64_t Cmn_Time::GetInMicroseconds()
{
    // Ticks * 200 / ((ticks per ms + 3) / 5) for the nanosecond counter, without its overflow.
    return Plt_MonotonicNanoseconds() / 1000;
}

double Cmn_Time::GetInMillisecondsFloat()
{
    return static_cast<double>(Plt_MonotonicNanoseconds()) /
           static_cast<double>(cTicksPerMillisecond);
}

void Cmn_Time::SetCorrectionFactor(double inFactor)
{
    sCorrectionCount.fetch_add(1);
    sCorrectionFactor.store(inFactor);
    sCorrectionCount.fetch_add(1);
}

bool Cmn_Time::GetCorrectionFactor(double& outFactor)
{
    int32_t before = sCorrectionCount.load();
    outFactor = sCorrectionFactor.load();
    return (before & 1) == 0 && sCorrectionCount.load() == before;
}

Cmn_String Cmn_Time::GetAsString(const char* inDateFormat, const char* inTimeFormat,
                                 const char* inSeparator, const Plt_SystemTime* inTime)
{
    return GetAsString(inTime ? *inTime : Plt_GetLocalTime(), inDateFormat, inTimeFormat,
                       inSeparator);
}

Cmn_String Cmn_Time::GetAsString(const Plt_SystemTime& inTime, const char* inDateFormat,
                                 const char* inTimeFormat, const char* inSeparator)
{
    constexpr int32_t cCapacity = 200;
    Cmn_String result;
    char* buffer = result.AsArray(cCapacity);
    buffer[0] = 0;
    int32_t length = 0;
    if (inDateFormat)
    {
        length = std::max(0, FormatPicture(inTime, inDateFormat, PutDateField, buffer, cCapacity));
        buffer[length] = 0;
        if (inSeparator && inTimeFormat)
        {
            size_t separator = std::strlen(inSeparator);
            if (length + separator < static_cast<size_t>(cCapacity))
            {
                std::memcpy(buffer + length, inSeparator, separator + 1);
                length += static_cast<int32_t>(separator);
            }
        }
    }
    if (inTimeFormat)
    {
        int32_t time = FormatPicture(inTime, inTimeFormat, PutTimeField, buffer + length,
                                     static_cast<size_t>(cCapacity - length));
        if (time < 0)
            buffer[length] = 0;
    }
    result.UpdateLength();
    return result;
}

Cmn_String Cmn_Time::GetAsString(const Plt_File::FileTime& inTime, const char* inDateFormat,
                                 const char* inTimeFormat, const char* inSeparator)
{
    Plt_SystemTime local{};
    Cmn_FS::ConvertFileTime(inTime, local);
    return GetAsString(local, inDateFormat, inTimeFormat, inSeparator);
}
