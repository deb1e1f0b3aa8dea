/*
 * Corrects the clock's factor by comparing elapsed clock time with elapsed counter samples.
 * TryFirstSample must succeed before Step does anything; both bracket the counter read with two
 * clock readings and discard a read that took too long.
 */
#include "Mixcore/HWMonitor/DM_ClockCalibration.h"

#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Time.h"

DM_ClockCalibration::DM_ClockCalibration(Sources inSources) : mSources(std::move(inSources))
{
    if (!mSources.mClock)
        mSources.mClock = &Cmn_Time::GetInMillisecondsFloat;
    if (!mSources.mGetFactor)
        mSources.mGetFactor = &Cmn_Time::GetCorrectionFactor;
    if (!mSources.mSetFactor)
        mSources.mSetFactor = &Cmn_Time::SetCorrectionFactor;
}

bool DM_ClockCalibration::TryFirstSample()
{
    if (mCalibrated)
        return true;
    const double before = mSources.mClock();
    const uint32_t sample = mSources.mCounter();
    const double after = mSources.mClock();
    if (after - before > kExactReadMilliseconds)
        return false;
    mStartTime = before;
    mFirstSample = mLastRawSample = sample;
    mInterval = kFirstInterval;
    mNextTime = before + kFirstInterval;
    mCalibrated = true;
    Cmn_Trace("First sample/time calibration done in %.3fus!\n", after - before);
    return true;
}

void DM_ClockCalibration::Step()
{
    if (!mCalibrated)
        return;
    const double now = mSources.mClock();
    if (now <= mNextTime || now - mStartTime >= kCalibrationPeriod)
        return;
    const uint32_t sample = mSources.mCounter();
    // A smaller value than last time means one wrap: 0xFFFFF0 followed by 0x10 adds 0x1000000. At
    // 48 kHz a wrap takes about 349 seconds, so readings must come more often than that.
    if (sample < mLastRawSample)
        mWraps += 0x1000000;
    mLastRawSample = sample;
    const double after = mSources.mClock();
    // The next time stays unchanged, so the following Step tries again.
    if (after - now >= kExactReadMilliseconds)
        return;
    const double sampleTime =
        static_cast<double>(static_cast<int64_t>(mWraps + sample) - int64_t{mFirstSample}) *
        1000.0 / 48000.0;
    double factor = 1.0;
    double stored = 0;
    if (mSources.mGetFactor(stored))
        factor = stored;
    // 144,014.4 samples' worth, 3000.3 ms, over 3000 ms gives 1.0001; averaged with 1.0 it stores
    // 1.00005.
    mSources.mSetFactor((sampleTime / (now - mStartTime) + factor) * 0.5);
    if (mInterval < kLongestInterval)
    {
        mInterval *= 1.25;
        mNextTime = after + mInterval;
    }
    else
        mNextTime = after + kLongestInterval;
}
