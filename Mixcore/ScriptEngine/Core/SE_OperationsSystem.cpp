// The operations that read the clocks, draw random numbers or name the running script.
#include "LSCmn/Cmn_Time.h"
#include "Mixcore/ScriptEngine/Core/SE_Operation.h"
#include "Mixcore/ScriptEngine/Core/SE_ScriptEngine.h"

#include <chrono>
#include <cstdint>

namespace
{
// Milliseconds from 1 January 1601 to 1 January 1970, both UTC.
constexpr int64_t cMillisecondsBefore1970 = 11644473600000;

// A linear congruential generator of 15-bit values; its state lasts as long as the program, so a
// script that does not reseed continues the sequence of the one before.
class RandomNumbers
{
public:
    void Seed(uint32_t inSeed) { mState = inSeed; }
    int32_t Next()
    {
        mState = mState * 214013u + 2531011u;
        return static_cast<int32_t>((mState >> 16) & 0x7fff);
    }

private:
    uint32_t mState = 1;
};

RandomNumbers& Generator()
{
    static RandomNumbers sGenerator;
    return sGenerator;
}

void Random()
{
    if (gSE_ScriptEngine.GetReseedRandom())
        Generator().Seed(static_cast<uint32_t>(Cmn_Time::GetInMicroseconds()));
    gSE_ScriptEngine.PushNumber(Generator().Next());
}

void Date()
{
    gSE_ScriptEngine.PushText(Cmn_Time::GetAsString("MMM d yyyy", "H:mm:ss", ", ").c_str());
}

void Time()
{
    gSE_ScriptEngine.PushText(Cmn_Time::GetAsString(nullptr, "H:mm:ss", "").c_str());
}

void AbsoluteTime()
{
    const int64_t milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::system_clock::now().time_since_epoch())
                                     .count();
    gSE_ScriptEngine.PushNumber(static_cast<double>(milliseconds + cMillisecondsBefore1970) /
                                1000.0);
}

void TimeStamp()
{
    gSE_ScriptEngine.PushNumber(static_cast<double>(Cmn_Time::GetInMilliseconds()) / 1000.0);
}

void ScriptName()
{
    gSE_ScriptEngine.PushText(gSE_ScriptEngine.GetScriptName().c_str());
}

const SE_OperationRegistration cSystemOperations[] = {
    {"Random", "Numeric Operator", &Random, "A random whole number from 0 to 32767.",
     "Push $Random 100 %i // a whole number from 0 to 99"},
    {"Date", &Date, "The local date and time, as \"Jan 7 2008, 23:02:08\".",
     "Trace $Date \"\\n\" // Jan 7 2008, 23:02:08"},
    {"Time", &Time, "The local time, as \"23:02:08\".", "Trace $Time \"\\n\" // 23:02:08"},
    {"AbsoluteTime", &AbsoluteTime, "Seconds since 1 January 1601 (UTC), to the millisecond.",
     "Set start $AbsoluteTime<br>Wait 1<br>Trace $AbsoluteTime start - \"\\n\" // about 1"},
    {"TimeStamp", &TimeStamp, "The seconds of the clock of the trace logs.",
     "Trace $TimeStamp \" s\\n\" // the time of the trace logs' clock"},
    {"Script", &ScriptName, "The name of the running script.",
     "Trace \"running \" $Script \"\\n\""},
};
} // namespace
