/*
 * Each step derives a period and two bounds from the console's settings, then either moves the
 * faders a little or, when the tick count wraps, sends them to the other bound. The sweep stores
 * no position: it reads one reference fader back and continues from there, so moving that fader by
 * hand shifts the sweep. Direction and next jump target stay as they were while the test is off.
 */
#include "Mixcore/Behaviours/DM_FaderTest.h"

#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Model/DM_LinearRescale.h"
#include "Mixcore/Public/Model/DM_Taper.h"

#include <algorithm>

namespace
{
constexpr int32_t kModeSweep = 1;
constexpr int32_t kModeJump = 2;
constexpr int64_t kSlowestPeriod = 5000; // ms for one travel up and down
constexpr int64_t kFastestPeriod = 500;
constexpr int64_t kTick = 20; // ms

// The fader whose position the sweep continues from.
DM_Control& ReferenceFader(DM_SharedConsole& inConsole)
{
    // The reference must be one of the faders that RequestEveryFader moves, or the sweep would
    // never advance. Without channels the first FX return takes over.
    if (inConsole.mNumberChannels.GetValue() > 0)
        return inConsole.mStrips.mMicLineStrips[0].mFader;
    return inConsole.mStrips.mFXReturnStrips[0].mFader;
}

// Every channel, FX return and output strip; the VCAs or the ZK mixes are left out as asked. Each
// fader takes the position within its own travel.
void RequestEveryFader(DM_SharedConsole& inConsole, int64_t inPosition, bool inWithVCAs,
                       bool inWithZKs)
{
    const auto request = [inPosition](DM_Strip& inStrip)
    {
        inStrip.mFader.SetNormalizedValue(static_cast<int32_t>(inPosition));
    };
    DM_ConsoleStrips& strips = inConsole.mStrips;
    std::for_each(strips.mMicLineStrips.begin(), strips.mMicLineStrips.end(), request);
    std::for_each(strips.mFXReturnStrips.begin(), strips.mFXReturnStrips.end(), request);
    std::for_each(strips.mAuxStrips.begin(), strips.mAuxStrips.end(), request);
    std::for_each(strips.mGroupStrips.begin(), strips.mGroupStrips.end(), request);
    std::for_each(strips.mMatrixStrips.begin(), strips.mMatrixStrips.end(), request);
    if (inWithZKs)
        std::for_each(strips.mZKStrips.begin(), strips.mZKStrips.end(), request);
    if (inWithVCAs)
        std::for_each(strips.mVCAStrips.begin(), strips.mVCAStrips.end(), request);
    std::for_each(strips.mLCRStrips.begin(), strips.mLCRStrips.end(), request);
}
} // namespace

void DM_FaderTest::Step(DM_SharedConsole& inConsole)
{
    const int32_t mode = inConsole.mFaderTest.GetValue();
    if (mode != kModeSweep && mode != kModeJump)
        return;
    const int64_t period =
        DM_LinearRescale(cExtIntMin, cExtIntMax, inConsole.mFaderTestSpeed.GetNormalizedValue(),
                         kSlowestPeriod, kFastestPeriod);
    // A faster speed can shrink the limit below the count already reached, hence the comparison
    // with >=. The count wraps after 250 ticks at 5000 ms and after 25 at 500 ms.
    if (++mTicks >= period / kTick)
        mTicks = 0;
    int64_t lower = cExtIntMin;
    int64_t upper = cExtIntMax;
    // Equal or crossed bounds are ignored and the full travel is used.
    if (inConsole.mFaderTestLower.GetValue() < inConsole.mFaderTestUpper.GetValue())
    {
        const int64_t a = inConsole.mFaderTestLower.GetNormalizedValue();
        const int64_t b = inConsole.mFaderTestUpper.GetNormalizedValue();
        lower = std::min(a, b);
        upper = std::max(a, b);
    }
    if (mode == kModeSweep)
        Sweep(inConsole, lower, upper, period);
    else if (mTicks == 0)
        Jump(inConsole, lower, upper);
}

void DM_FaderTest::Sweep(DM_SharedConsole& inConsole, int64_t inLower, int64_t inUpper,
                         int64_t inPeriod)
{
    // One period is one full travel up and down.
    const int64_t step = (inUpper - inLower) * 2 * kTick / inPeriod;
    DM_Control& reference = ReferenceFader(inConsole);
    const int64_t current = reference.GetNormalizedValue();
    // At a period of 5000 ms a step is 1/125 of the range, so one direction takes 125 ticks or 2.5
    // seconds.
    int64_t position = std::clamp(mSweepingDown ? current - step : current + step,
                                  int64_t{cExtIntMin}, int64_t{cExtIntMax});
    if (position < inLower)
    {
        mSweepingDown = !mSweepingDown;
        position = inLower;
    }
    else
    {
        // A step past the upper bound is cut to it, and landing on either bound turns the sweep
        // round for the next tick.
        position = std::min(position, inUpper);
        if (position == inLower || position == inUpper)
            mSweepingDown = !mSweepingDown;
    }
    RequestEveryFader(inConsole, position, false, true);
}

void DM_FaderTest::Jump(DM_SharedConsole& inConsole, int64_t inLower, int64_t inUpper)
{
    // The first jump goes to the upper bound, as the flag starts out false. With one jump per
    // period, going there and back takes two periods.
    const int64_t position = mJumpToLower ? inLower : inUpper;
    mJumpToLower = !mJumpToLower;
    RequestEveryFader(inConsole, position, true, false);
}
