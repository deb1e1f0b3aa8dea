/*
 * Judges each value that a poll reads from a sensor and keeps what the status lines, the merged
 * readings and the alarms are built from. A chip's Poll hands the values to HWM_Sensor::Check with
 * the attempt's number, which must start at 1, as the first attempt resets the poll's own
 * extremes. When the last attempt of a full poll still has nothing in range, Check goes on to
 * ReportFailure, which latches the fault and asks the throttle whether to warn. The monitor class
 * walks its sensors by their EHWM_Reading index.
 */
#include "Mixcore/HWMonitor/HWM_SuperIO.h"

#include "LSCmn/Cmn_Log.h"

namespace
{
constexpr const char* cSuperIOVolt = "V";
// The literal is split because a hex escape takes in every hex digit after it: written as one
// piece, the C would become part of the escape.
constexpr const char* cSuperIOCelsius = "\xB0"
                                        "C";

Cmn_String RightAligned(const Cmn_String& inText, int32_t inWidth)
{
    Cmn_String text(inText);
    return text.Pad(inWidth);
}
} // namespace

HWM_Sensor::HWM_Sensor(const char* inName, const char* inUnit, float inNominal, float inMin,
                       float inMax)
    : mName(inName), mUnit(inUnit), mNominal(inNominal), mMin(inMin), mMax(inMax),
      mThrottle([] { return HWM_Now(); })
{
}

void HWM_Sensor::SetBogusValue(float inValue)
{
    mHasBogusValue = true;
    mBogusValue = inValue;
}

// The result speaks for the poll so far, not for this value: with a maximum of 3.6, a 3.4 on
// attempt 1 and a 3.7 on attempt 2 give true both times. Every value becomes the latest, in range
// or not.
bool HWM_Sensor::Check(float inValue, uint32_t inAttempt, uint32_t inAttempts)
{
    if (!mEnabled)
        return true;
    const Sample sample{HWM_Now(), inValue, 0};
    mLatest = sample;
    if (!mHasSample)
    {
        // The first sample seeds both extremes even when it is out of range. Otherwise the zeroed
        // records would stand as a lowest of 0 that no positive rail could go below.
        mLowest = mHighest = sample;
        mHasSample = true;
    }
    if (inAttempt == 1)
    {
        // A new poll forgets the extremes of the one before, and the sensor counts as bad until a
        // value in range clears the flag.
        mPollLowest = mPollHighest = sample;
        mNoGoodSample = true;
    }
    else if (inValue < mPollLowest.mValue)
        mPollLowest = sample;
    else if (inValue > mPollHighest.mValue)
        mPollHighest = sample;

    if (inValue < mMin)
    {
        // Once the sensor has faulted, the warnings per attempt stop and the throttled report of
        // ReportFailure takes over.
        if (!mFaulted)
            Cmn_Warning("HW Monitor alert! %s too weak: %0.2f%s (%0.2f%s min, %0.2f%s nominal) "
                        "attempt #%u",
                        mName, inValue, mUnit, mMin, mUnit, mNominal, mUnit, inAttempt);
    }
    else if (inValue > mMax)
    {
        if (!mFaulted)
            Cmn_Warning("HW Monitor alert! %s too strong: %0.2f%s (%0.2f%s max, %0.2f%s nominal) "
                        "attempt #%u",
                        mName, inValue, mUnit, mMax, mUnit, mNominal, mUnit, inAttempt);
    }
    else
    {
        mNoGoodSample = false;
        if (inValue < mLowest.mValue)
            mLowest = sample;
        if (inValue > mHighest.mValue)
            mHighest = sample;
        return true;
    }
    // Out of range: the poll fails only on its last attempt of a full poll with none in range.
    if (mNoGoodSample && inAttempt == inAttempts && inAttempts > 1 && !IsKnownBogusValue())
        return ReportFailure(inValue);
    // False here means that the poll is not clean yet no fault is latched: attempts remain, the
    // poll is a quick one, or the known bogus value explains the failure.
    return !mNoGoodSample;
}

bool HWM_Sensor::ReportFailure(float inValue)
{
    bool newExtreme = false;
    // The poll's extremes are merged only after the whole poll has failed, so a stray value that
    // another attempt made good does not widen the recorded range.
    if (mPollLowest.mValue < mLowest.mValue)
    {
        mLowest = mPollLowest;
        newExtreme = true;
    }
    if (mPollHighest.mValue > mHighest.mValue)
    {
        mHighest = mPollHighest;
        newExtreme = true;
    }
    // Nothing in this class clears the flag, so the alarms stay on after the value recovers.
    mFaulted = true;
    // Asked before the new extreme is considered, so that the throttle is consulted on each
    // failure, even one that is reported anyway.
    const bool due = mThrottle.ShouldReport();
    if (!due && !newExtreme)
        return false;
    // The report quotes the max limit, also for a value that was too low.
    Cmn_Warning("HW Monitor alert! %s failed: %0.2f%s (%0.2f%s max, %0.2f%s nominal) (%s%s)", mName,
                inValue, mUnit, mMax, mUnit, mNominal, mUnit, mThrottle.Describe().c_str(),
                newExtreme ? ", new extrema" : "");
    return false;
}

// The comparison is exact, so the bogus value must equal what the chip's conversion yields to the
// last bit. A match with either extreme excuses the whole poll, whatever its other values were.
// Check tests this last, so the warning comes only when a fault was about to be reported.
bool HWM_Sensor::IsKnownBogusValue()
{
    if (!mHasBogusValue ||
        (mBogusValue != mPollHighest.mValue && mBogusValue != mPollLowest.mValue))
        return false;
    Cmn_Warning("HW Monitor alert! Detected known bogus value for %s: %0.2f%s. Fault NOT reported "
                "to user.\n",
                mName, mBogusValue, mUnit);
    return true;
}

void HWM_Sensor::TraceStatus()
{
    if (!mEnabled)
        return;
    Cmn_String line;
    // The padded strings are temporaries that live until this statement ends, so their c_str()
    // pointers must not be kept beyond it. Times are divided by 1000: 12345 prints as 12.345.
    line.Printf("%s (%s) %s  Min: %s @ %s  Max: %s @ %s", RightAligned(mName, 9).c_str(),
                RightAligned(Cmn_String().Printf("%2.1f%s", mNominal, mUnit), 6).c_str(),
                RightAligned(Cmn_String().Printf("%2.2f%s", mLatest.mValue, mUnit), 9).c_str(),
                RightAligned(Cmn_String().Printf("%2.2f%s", mLowest.mValue, mUnit), 9).c_str(),
                RightAligned(Cmn_String().Printf("%3.3f", mLowest.mTime / 1000.0), 6).c_str(),
                RightAligned(Cmn_String().Printf("%2.2f%s", mHighest.mValue, mUnit), 9).c_str(),
                RightAligned(Cmn_String().Printf("%3.3f", mHighest.mTime / 1000.0), 6).c_str());
    if (mFaulted)
        line += " faulted";
    const uint32_t faults = mThrottle.GetCount();
    if (faults != 0)
        line.AppendPrintf(", %u fault%s", faults, faults > 1 ? "s" : "");
    Cmn_Trace("%s.\n", line.c_str());
}

HWM_Reading HWM_Sensor::GetReading() const
{
    return HWM_Reading{mLowest.mValue, mHighest.mValue, mLatest.mValue, mFaulted, mHasSample};
}

HWM_SuperIOMonitor::HWM_SuperIOMonitor(const HWM_SensorRange (&inRanges)[cSensors])
    : mSensors{
          {"CPU Core", cSuperIOVolt, inRanges[0].mNominal, inRanges[0].mMin, inRanges[0].mMax},
          {"CPU IO", cSuperIOVolt, inRanges[1].mNominal, inRanges[1].mMin, inRanges[1].mMax},
          {"3.3V", cSuperIOVolt, inRanges[2].mNominal, inRanges[2].mMin, inRanges[2].mMax},
          {"5V", cSuperIOVolt, inRanges[3].mNominal, inRanges[3].mMin, inRanges[3].mMax},
          {"12V", cSuperIOVolt, inRanges[4].mNominal, inRanges[4].mMin, inRanges[4].mMax},
          {"-5V", cSuperIOVolt, inRanges[5].mNominal, inRanges[5].mMin, inRanges[5].mMax},
          {"-12V", cSuperIOVolt, inRanges[6].mNominal, inRanges[6].mMin, inRanges[6].mMax},
          {"CPU Temp", cSuperIOCelsius, inRanges[7].mNominal, inRanges[7].mMin, inRanges[7].mMax},
          {"MB Temp", cSuperIOCelsius, inRanges[8].mNominal, inRanges[8].mMin, inRanges[8].mMax},
      }
{
}

void HWM_SuperIOMonitor::GetReadings(HWM_Readings& ioReadings, bool inSmoothing)
{
    // A disabled sensor leaves its slot of the record as the caller passed it.
    for (int32_t index = 0; index < cSensors; ++index)
        if (mSensors[index].IsEnabled())
            ioReadings[index].Merge(mSensors[index].GetReading(), inSmoothing);
}

void HWM_SuperIOMonitor::TraceStatus(bool inQuick)
{
    // Polling first makes the lines show fresh values, and it can also raise warnings and latch
    // faults when the poll is a full one.
    Poll(inQuick);
    for (EHWM_Reading index : {eHWM_Reading_3V3, eHWM_Reading_5V, eHWM_Reading_12V,
                               eHWM_Reading_Minus5V, eHWM_Reading_Minus12V, eHWM_Reading_CPUCore,
                               eHWM_Reading_CPUIO, eHWM_Reading_CPUTemp, eHWM_Reading_SecondTemp})
        mSensors[index].TraceStatus();
}

bool HWM_SuperIOMonitor::GetAlarms(bool& outVoltageAlarm, bool& outTemperatureAlarm)
{
    outVoltageAlarm = false;
    // The loop relies on the voltages standing together in the enumeration, from the CPU core to
    // -12V.
    for (int32_t index = eHWM_Reading_CPUCore; index <= eHWM_Reading_Minus12V; ++index)
        outVoltageAlarm = outVoltageAlarm || mSensors[index].HasFaulted();
    outTemperatureAlarm = mSensors[eHWM_Reading_CPUTemp].HasFaulted() ||
                          mSensors[eHWM_Reading_SecondTemp].HasFaulted();
    return true;
}

void HWM_SuperIOMonitor::TraceDrift()
{
    HWM_Sensor& rail = mSensors[eHWM_Reading_3V3];
    if (Has3V3Drifted(rail.LatestValue()))
        rail.TraceStatus();
}
