/*
 * A guess has two halves, both driven by the strip's flag. Start clears the held peaks, notes the
 * time, counts the strip in and records the flag as owner of the gain controls. Stop adjusts the
 * gain only after at least 500 ms, outside any preview and while the flag still owns the left
 * control; the count goes down in every case. If another strip's guess has since claimed the same
 * control, the earlier one ends without touching it.
 */
#include "Mixcore/Behaviours/DM_GainGuessBehaviours.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Time.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr uint64_t kShortestGuess = 500;     // ms
constexpr int32_t kUncountedMeterCycles = 3; // the first meter updates after the start
constexpr int32_t kTooQuiet = -700;          // 70 dB or more below the target: no guess
constexpr int32_t kPadTenths = 200;          // the pad is worth 20 dB
constexpr double kReadingsPerDoubling = 8388608.0 / 64.0;
constexpr double kTargetLevel = 20.0; // dB below full scale

DM_PatchBayIO InputAOf(const DM_InputStrip& inStrip)
{
    return inStrip.mInput[eSide_Left].GetValue();
}
} // namespace

void DM_SetIsGainGuessingValueBehavior::Attach(DM_InputStrip& inStrip)
{
    mStrips[&inStrip.mIsGuessingGain] = &inStrip;
    inStrip.mIsGuessingGain.SetSetValueBehavior(this);
}

int32_t DM_SetIsGainGuessingValueBehavior::LevelAboveTarget(int32_t inReading)
{
    // A reading of -262144 is two halvings, about -12.04 dB, which lies 7.96 dB above the target
    // and gives 79. A reading of 0, full scale, gives 200.
    const double decibels = 20.0 * std::log10(2.0) * (inReading / kReadingsPerDoubling);
    return static_cast<int32_t>(std::trunc((decibels + kTargetLevel) * 10.0));
}

bool DM_SetIsGainGuessingValueBehavior::SetRequestedValue(DM_Property<bool>* inProperty,
                                                          const bool* inValue)
{
    const auto found = mStrips.find(inProperty);
    if (!Cmn_VERIFY(found != mStrips.end()))
        return false;
    bool value = *inValue;
    // A start requested during a preview is turned into a switch-off, so it also ends a guess that
    // is already running; Stop then leaves the gain alone.
    if (value && mConsole.mPreviewMode.GetValue() != ePreviewMode_Off)
    {
        DM_PreviewRefusalNotice(mConsole).NotifyClients();
        value = false;
    }
    if (!inProperty->SetValue(value))
        return false;
    const int32_t guessing = mConsole.mNumberStripsInGainGuess.GetValue();
    if (value)
        Start(*found->second, inProperty, guessing);
    else if (guessing > 0 || Cmn_Assert::FailedVerify("numberInGuess > 0", __FILE__, __LINE__))
        Stop(*found->second, inProperty);
    return true;
}

DM_Control* DM_SetIsGainGuessingValueBehavior::GainControl(DM_InputStrip& inStrip, bool inLeft)
{
    DM_PatchBayIO patch;
    return mConsole.GetInputStripGainControl(inStrip.GetStripType(), inLeft, patch);
}

void DM_SetIsGainGuessingValueBehavior::Start(DM_InputStrip& inStrip, DM_Property<bool>* inFlag,
                                              int32_t inGuessing)
{
    for (DM_MeterReading& meter : inStrip.mSignalMeters)
    {
        meter.mHeldPeak = DM_MeterReading::cNoHeldPeak;
        meter.mHoldCountdown = kUncountedMeterCycles;
    }
    inStrip.mGainGuessStart = Cmn_Time::GetInMilliseconds();
    mConsole.mNumberStripsInGainGuess.RequestSetValue(inGuessing + 1);
    // Assigning overwrites an earlier owner, so the latest guess on a shared gain control wins.
    for (bool left : {true, false})
        if (DM_Control* gain = GainControl(inStrip, left))
            mOwners[gain] = inFlag;
}

void DM_SetIsGainGuessingValueBehavior::Stop(DM_InputStrip& inStrip, DM_Property<bool>* inFlag)
{
    DM_Control* left = GainControl(inStrip, true);
    const bool longEnough =
        Cmn_Time::GetInMilliseconds() - inStrip.mGainGuessStart >= kShortestGuess;
    const auto owner = left != nullptr ? mOwners.find(left) : mOwners.end();
    if (longEnough && mConsole.mPreviewMode.GetValue() == ePreviewMode_Off &&
        owner != mOwners.end() && owner->second == inFlag)
    {
        mOwners.erase(owner);
        if (DM_Control* right = GainControl(inStrip, false))
            mOwners.erase(right);
        // The fader moves by the difference between the control's value before and after, not by
        // the change asked for, because the control may have been limited. A gain that went from
        // 300 to 420 takes 120 off the fader.
        const int32_t before = left->GetValue();
        if (AdjustGain(inStrip, *left) > 0)
            inStrip.mFader.RequestSetValue(inStrip.mFader.GetValue() + before - left->GetValue());
    }
    mConsole.mNumberStripsInGainGuess.RequestSetValue(mConsole.mNumberStripsInGainGuess.GetValue() -
                                                      1);
}

int32_t DM_SetIsGainGuessingValueBehavior::AdjustGain(DM_InputStrip& inStrip, DM_Control& inGain)
{
    int32_t peak = inStrip.mSignalMeters[eSide_Left].mHeldPeak;
    if (inStrip.mIsStereo.GetValue())
        peak = std::max(peak, inStrip.mSignalMeters[eSide_Right].mHeldPeak);
    const int32_t level = LevelAboveTarget(peak);
    // Such a peak is at or below -90 dB full scale. Returning 0 keeps the fader where it is as
    // well.
    if (level <= kTooQuiet)
        return 0;
    const int32_t change = -level;
    const int32_t wanted = inGain.GetValue() + change;
    const DM_StripType strip = inStrip.GetStripType();
    mOperations.SetInputGain(strip, true, wanted);
    // The value is read back to see whether the control took it. Only a gain it could not reach on
    // a stage input goes on to the pad.
    const int32_t accepted = inGain.GetValue();
    const DM_PatchBayIO input = InputAOf(inStrip);
    if (accepted == wanted || !input.IsStageInput(0))
        return change;
    const bool padOn = mConsole.mPads[input.GetNthInput() - 1].GetValue();
    if (accepted > wanted && !padOn)
    {
        // Still too loud at the lowest gain: the pad takes 20 dB and the gain rises by as much.
        mConsole.SetInputStripPad(inStrip, true);
        mOperations.SetInputGain(strip, true, wanted + kPadTenths);
    }
    else if (accepted < wanted && padOn)
    {
        // The gain comes down before the pad is released, and in the branch above the pad goes in
        // before the gain rises, so between the two calls the signal is too low rather than 20 dB
        // too loud.
        mOperations.SetInputGain(strip, true, wanted - kPadTenths);
        mConsole.SetInputStripPad(inStrip, false);
    }
    return change;
}
