// The calibration of the program's millisecond clock against the mix engine's 48 kHz sample
// counter (a 24-bit word that wraps), which the MIDI time-code generator times its frames with.
// A first sample pairs a counter value with a clock reading taken within 0.9 ms; each later
// calibration, at growing intervals (3,000 ms, then x 1.25 up to 60,000 ms), measures the
// counter's rate against the clock since that first sample and averages it with the factor in
// force. After two hours the factor is left alone.
//
// The clock, the counter and the factor's store are injectable, so that tests run it on a clock
// of their own; by default they are Cmn_Time's.
#pragma once

#include <cstdint>
#include <functional>

class DM_ClockCalibration
{
public:
    struct Sources
    {
        std::function<double()> mClock;          // milliseconds
        std::function<uint32_t()> mCounter;      // the sample counter, 24 bits
        std::function<bool(double&)> mGetFactor; // false while a change is in progress
        std::function<void(double)> mSetFactor;
    };
    // Sources left empty take Cmn_Time's clock and factor; the counter must be given.
    explicit DM_ClockCalibration(Sources inSources);

    // One attempt at the first sample; true once calibrated.
    bool TryFirstSample();
    // A later pass: calibrates when the next calibration time has come.
    void Step();

    bool IsCalibrated() const { return mCalibrated; }
    // The interval before the calibration after the next one.
    double GetInterval() const { return mInterval; }
    double GetNextTime() const { return mNextTime; }

    static constexpr double kExactReadMilliseconds = 0.9;
    static constexpr double kFirstInterval = 3000;
    static constexpr double kLongestInterval = 60000;
    static constexpr double kCalibrationPeriod = 7200000;

private:
    Sources mSources;
    bool mCalibrated = false;
    double mStartTime = 0;
    uint32_t mFirstSample = 0;
    uint32_t mLastRawSample = 0;
    uint64_t mWraps = 0;
    double mInterval = kFirstInterval;
    double mNextTime = 0;
};
