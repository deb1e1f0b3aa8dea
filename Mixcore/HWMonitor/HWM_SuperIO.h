// What the monitoring blocks of the boards' Super-I/O chips share: one record per sensor, with
// its limit check over a poll's attempts, its alerts and its status line, and the monitor of nine
// such sensors in the order of the readings record. A sensor faults only when a full poll gives
// it no value in range at all.
#pragma once

#include "LSCmn/Cmn_String.h"
#include "Mixcore/HWMonitor/HWM_FaultThrottle.h"
#include "Mixcore/HWMonitor/HWM_Monitor.h"

#include <cstdint>

class HWM_Sensor
{
public:
    struct Sample
    {
        uint64_t mTime;
        float mValue;
        uint32_t mSpare;
    };

    HWM_Sensor(const char* inName, const char* inUnit, float inNominal, float inMin, float inMax);

    // One attempt (inAttempt of inAttempts) of a poll with the value read; true when the sensor
    // is disabled or has had a value in range in this poll.
    bool Check(float inValue, uint32_t inAttempt, uint32_t inAttempts);
    // Whether the poll's lowest or highest is the value the chip is known to report falsely
    // (warned when it is).
    bool IsKnownBogusValue();
    void TraceStatus();

    void SetBogusValue(float inValue);
    void Disable() { mEnabled = false; }
    bool IsEnabled() const { return mEnabled; }
    bool HasFaulted() const { return mHasSample && mFaulted; }
    bool HasSample() const { return mHasSample; }
    float LatestValue() const { return mLatest.mValue; }
    HWM_Reading GetReading() const;

private:
    bool ReportFailure(float inValue);

    const char* mName;
    const char* mUnit;
    float mNominal;
    float mMin;
    float mMax;
    Sample mLatest{};
    Sample mPollLowest{};
    Sample mPollHighest{};
    Sample mLowest{};
    Sample mHighest{};
    bool mNoGoodSample = false;
    bool mHasSample = false;
    bool mFaulted = false;
    bool mEnabled = true;
    HWM_FaultThrottle mThrottle;
    bool mHasBogusValue = false;
    float mBogusValue = 0;
};

// A sensor's nominal value and range on one chip.
struct HWM_SensorRange
{
    float mNominal;
    float mMin;
    float mMax;
};

// The nine sensors of a Super-I/O chip, each at its index of the readings record ("CPU Core",
// "CPU IO", "3.3V", "5V", "12V", "-5V", "-12V", "CPU Temp", "MB Temp").
class HWM_SuperIOMonitor : public HWM_Monitor
{
public:
    void GetReadings(HWM_Readings& ioReadings, bool inSmoothing) override;
    void TraceStatus(bool inQuick) override;
    bool GetAlarms(bool& outVoltageAlarm, bool& outTemperatureAlarm) override;

protected:
    static constexpr int32_t cSensors = 9;
    explicit HWM_SuperIOMonitor(const HWM_SensorRange (&inRanges)[cSensors]);
    HWM_Sensor& Sensor(EHWM_Reading inIndex) { return mSensors[inIndex]; }
    // After a full poll: the 3.3 V status line when the rail has drifted.
    void TraceDrift();

private:
    HWM_Sensor mSensors[cSensors];
};
