// The status polling's own parts: the clock calibration against the 48 kHz counter on a clock of
// the test's own, the decoding of the hub and main I/O status words, and the names of the DSP
// error bits.
#include "Mixcore/HWMonitor/DM_ClockCalibration.h"
#include "Mixcore/HWMonitor/DM_StatusPollingThread.h"
#include "tests/LSCmn/Kt_LogSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// A clock of the test's, a sample counter running at a rate of its own, and the factor's store.
class Kt_CalibrationBench
{
public:
    explicit Kt_CalibrationBench(double inSamplesPerMillisecond)
        : mRate(inSamplesPerMillisecond),
          mCalibration(DM_ClockCalibration::Sources{[this] { return Read(); },
                                                    [this] { return Counter(); },
                                                    [this](double& outFactor)
                                                    {
                                                        if (!mHasFactor)
                                                            return false;
                                                        outFactor = mFactor;
                                                        return true;
                                                    },
                                                    [this](double inFactor)
                                                    {
                                                        mFactor = inFactor;
                                                        mHasFactor = true;
                                                        mFactors.push_back(inFactor);
                                                        mTimes.push_back(mNow);
                                                    }})
    {
    }

    double Read()
    {
        const double now = mNow;
        mNow += mReadCost;
        return now;
    }
    uint32_t Counter() const
    {
        return static_cast<uint32_t>(std::llround(mNow * mRate)) & 0xFFFFFF;
    }

    double mRate;
    double mNow = 1000;
    double mReadCost = 0; // what each clock reading moves the clock on by
    double mFactor = 0;
    bool mHasFactor = false;
    std::vector<double> mFactors;
    std::vector<double> mTimes;
    DM_ClockCalibration mCalibration;
};
} // namespace

TEST(DM_ClockCalibration, ACounterRunningOnePerMilleFastDrivesTheFactorThereAtGrowingIntervals)
{
    Kt_CalibrationBench bench(48.048);
    ASSERT_TRUE(bench.mCalibration.TryFirstSample());
    EXPECT_DOUBLE_EQ(bench.mCalibration.GetNextTime(), 4000);
    // Passes every 100 ms for three hours, the counter wrapping every 349 s.
    while (bench.mNow < 1000 + 3 * 3600000.0)
    {
        bench.mNow += 100;
        bench.mCalibration.Step();
    }
    ASSERT_GE(bench.mFactors.size(), 20u);
    // Each calibration averages the measured 1.001 with the factor before it (1.0 at first).
    double expected = 1.0;
    for (double factor : bench.mFactors)
    {
        expected = (1.001 + expected) * 0.5;
        EXPECT_NEAR(factor, expected, 1e-6); // the counter counts whole samples
    }
    EXPECT_NEAR(bench.mFactors.back(), 1.001, 1e-7);
    // The first calibration comes at the first pass after 3,000 ms, then the intervals grow by
    // 1.25 (3,750, 4,687.5, ...) to one step above 60,000 ms, then stay at 60,000 ms; nothing
    // after two hours.
    EXPECT_DOUBLE_EQ(bench.mTimes[0], 4100);
    EXPECT_NEAR(bench.mTimes[1] - bench.mTimes[0], 3800, 1e-6);
    EXPECT_NEAR(bench.mTimes[2] - bench.mTimes[1], 4700, 1e-6);
    double interval = 3000;
    size_t steps = 0;
    while (interval < 60000)
    {
        interval *= 1.25;
        ++steps;
    }
    for (size_t i = steps + 2; i < bench.mTimes.size(); ++i)
        EXPECT_NEAR(bench.mTimes[i] - bench.mTimes[i - 1], 60000, 100.001) << i;
    EXPECT_LT(bench.mTimes.back(), 1000 + 7200000.0);
    EXPECT_GT(bench.mTimes.back(), 1000 + 7200000.0 - 60100);
}

TEST(DM_ClockCalibration, OnlyReadsTakenWithinAFractionOfAMillisecondCount)
{
    Kt_CalibrationBench bench(48.0);
    bench.mReadCost = 1.0; // each clock reading lasts a millisecond: no sample is exact
    EXPECT_FALSE(bench.mCalibration.TryFirstSample());
    EXPECT_FALSE(bench.mCalibration.IsCalibrated());
    bench.mReadCost = 0.25;
    ASSERT_TRUE(bench.mCalibration.TryFirstSample());
    bench.mReadCost = 1.0;
    bench.mNow += 5000;
    bench.mCalibration.Step();
    EXPECT_TRUE(bench.mFactors.empty());
    bench.mReadCost = 0;
    bench.mCalibration.Step();
    ASSERT_EQ(bench.mFactors.size(), 1u);
    EXPECT_NEAR(bench.mFactors[0], 1.0, 1e-4);
}

TEST(DM_StatusPolling, TheHubAndMainIOWordsDecodeIntoTheirRecords)
{
    const DM_HubStatusRecord hub = DM_HubStatusRecord::Decode(0x800000 | 0x400 | 0x40 | 0x8 | 3);
    EXPECT_FALSE(hub.mPowerAGood);
    EXPECT_TRUE(hub.mPowerBGood);
    EXPECT_TRUE(hub.mPLLLocked);
    EXPECT_EQ(hub.mWordClockState, 3u);
    EXPECT_FALSE(hub.mWordClockLost);
    EXPECT_TRUE(hub.mWordClockSelected);
    const CME_Brel48Status value = hub.AsValue();
    EXPECT_EQ(value.mWords[0], 0u);
    EXPECT_EQ(value.mWords[1], 1u);
    EXPECT_EQ(DM_HubStatusRecord::Decode(0x204).AsValue().mWords[2], 8u);

    const DM_MainIOStatusRecord io = DM_MainIOStatusRecord::Decode(0x800000 | 4 | 3);
    EXPECT_TRUE(io.mPLLLocked);
    EXPECT_TRUE(io.mPLLLockLost);
    EXPECT_EQ(io.mWordClockState, 3u);
}

TEST(DM_StatusPolling, DSPErrorBitsAreNamedInOrderJoinedWithAndBeforeTheLast)
{
    EXPECT_STREQ(DM_DescribeDSPErrors(0x09).c_str(), "stack error and Critical thread too late");
    EXPECT_STREQ(DM_DescribeDSPErrors(0x130).c_str(),
                 "unhandled error, rogue SPI interrupt error and Non-critical thread too late");
    EXPECT_STREQ(DM_DescribeDSPErrors(0x80).c_str(), "CAN manager fault");
    const KtLog::Mark mark;
    EXPECT_STREQ(DM_DescribeDSPErrors(0x201).c_str(), "stack error and unnamed error(s)");
    EXPECT_EQ(KtLog::Count(mark.Since(), "(inErrors & ~allErrorsMask) == 0"), 1u);
}
