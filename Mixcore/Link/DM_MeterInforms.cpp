/*
 * Turns the console's meter modes and ballistics settings into fields of the master DSP's image.
 * The two modes depend on each other, so a change of either writes both codes, while a resync runs
 * the other way and sets both modes from the image. The ballistics block is computed afresh from
 * the settings on each send, whichever setting changed. Its hold-restart bit is written after the
 * words it concerns and signals by changing, not by its value.
 */
#include "Mixcore/Link/DM_MeterInforms.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Link/DM_LinkHelpers.h"
#include "Mixcore/Link/DM_LinkToMixEngine.h"
#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"

#include <cmath>

namespace
{
// Bit offsets in the master image: five adjacent 24-bit words, and two single-bit flags that lie
// before them.
constexpr uint32_t kInputClipLevel = 109800;
constexpr uint32_t kOutputClipLevel = 109824;
constexpr uint32_t kClipHoldTicks = 109848;
constexpr uint32_t kPeakHoldTicks = 109872;
constexpr uint32_t kDecayStep = 109896;
constexpr uint32_t kRMSBallisticsBit = 108966;
constexpr uint32_t kHoldRestartBit = 108976;
constexpr int32_t kTicksPerSecond = 70;
constexpr int32_t kTicksPerDecayStep = 64;
constexpr double kFullScale = 8388607.0;

// 4 and 5 trade places between the bottom-row mode and its DSP code, both ways.
int32_t SwapFourAndFive(int32_t inMode)
{
    return inMode == 4 ? 5 : inMode == 5 ? 4 : inMode;
}

bool IsMeterModeCode(int32_t inCode)
{
    return inCode >= 0 && inCode <= 5;
}

// The linear clip threshold inMargin dB below full scale, truncated toward zero.
int32_t ClipLevel(int32_t inMargin)
{
    // The divisor is a double, so single dB steps count: a margin of 0 gives 8388607, the largest
    // signed 24-bit value, and 20 gives 838860.
    return static_cast<int32_t>(std::pow(10.0, -inMargin / 20.0) * kFullScale);
}

void WriteMeterWord(uint32_t inBit, int32_t inValue)
{
    CME_ImageTypes::WriteImageField(MasterAddress(inBit), 24, false,
                                    static_cast<uint32_t>(inValue));
}
} // namespace

void MasterMeterModeInformMixEngine::OnValueChanged(DM_Property<int32_t>*, const int32_t*)
{
    DM_InformScope scope;
    if (scope.ShouldReadBack())
        ReadBack();
    else
        Write();
}

void MasterMeterModeInformMixEngine::Write() const
{
    // The meter code that a meter mode of 0 takes from each bottom-row mode.
    static constexpr int32_t kMeterCodeOfBottomMode[] = {1, 2, 3, 4, 0, 5};
    const int32_t bottomMode = mBottomMode.GetValue();
    const int32_t meterMode = mMeterMode.GetValue();
    int32_t bottomCode = 0;
    int32_t meterCode = 0;
    if (IsMeterModeCode(bottomMode))
        bottomCode = SwapFourAndFive(bottomMode);
    else
        Cmn_VERIFY(false);
    // A meter mode from 1 to 5 is its own code. With meter mode 0 and bottom mode 4 the bottom
    // code is 5 and the meter code 0; with a bad bottom mode the meter code stays 0 and only the
    // check above reports.
    if (meterMode >= 1 && meterMode <= 5)
        meterCode = meterMode;
    else if (meterMode == 0 && IsMeterModeCode(bottomMode))
        meterCode = kMeterCodeOfBottomMode[bottomMode];
    else if (meterMode != 0)
        Cmn_VERIFY(false);
    CME_ImageTypes::WriteImageField(mBottomModeAddress, 24, false, uint32_t(bottomCode));
    CME_ImageTypes::WriteImageField(mMeterModeAddress, 24, false, uint32_t(meterCode));
}

void MasterMeterModeInformMixEngine::ReadBack() const
{
    auto fetch = [](uint32_t inAddress, const char* inComplaint)
    {
        const auto code =
            static_cast<int32_t>(CME_ImageTypes::ReadImageField(inAddress, 24, false, true));
        if (IsMeterModeCode(code))
            return code;
        Cmn_Assert::FailedVerify(inComplaint, __FILE__, __LINE__);
        return 0;
    };
    // The exchange is its own inverse, so the same function decodes: code 5 gives mode 4. Both
    // codes are fetched before either mode is set, so nothing that a set triggers can alter the
    // second one.
    const int32_t bottomMode =
        SwapFourAndFive(fetch(mBottomModeAddress, "Got bad mMasterStripBottomMode during resync."));
    const int32_t meterMode = fetch(mMeterModeAddress, "Got bad mMasterMeterMode during resync.");
    mMeterMode.SetValue(meterMode);
    mBottomMode.SetValue(bottomMode);
}

void SendMeterBallistics(const DM_MeterSettings& inSettings)
{
    const bool rms = inSettings.mRMSNotPeak.GetValue();
    const int32_t clipHold = inSettings.mClipHoldTime.GetValue() * kTicksPerSecond;
    int32_t peakHold = inSettings.mPeakHoldTime.GetValue() * kTicksPerSecond;
    bool restart = false;
    if (inSettings.mSixthSetting.GetValue() > 0 && !rms)
    {
        peakHold = 0;
        restart = true;
    }
    // Integer division: 20 dB per second gives 3 and a step of 5617, while settings from 0 to 5
    // give 0 and take 0.5 instead, a step of 936, so that the step does not become 0.
    const int32_t decaySixths = inSettings.mDecay.GetValue() / 6;
    const double decay = decaySixths != 0 ? double(decaySixths) : 0.5;
    const auto decayStep =
        static_cast<int32_t>(decay / kTicksPerSecond / kTicksPerDecayStep * 8388608.0);
    // Read before the block is rewritten; afterwards the image would hold the new time and no
    // change could be seen.
    const auto heldBefore = static_cast<int32_t>(
        CME_ImageTypes::ReadImageField(MasterAddress(kPeakHoldTicks), 24, true, true));

    WriteMeterWord(kInputClipLevel, ClipLevel(inSettings.mInputClipMargin.GetValue()));
    WriteMeterWord(kOutputClipLevel, ClipLevel(inSettings.mOutputClipMargin.GetValue()));
    WriteMeterWord(kClipHoldTicks, clipHold);
    WriteMeterWord(kPeakHoldTicks, peakHold);
    WriteMeterWord(kDecayStep, decayStep);
    CME_ImageTypes::WriteImageField(MasterAddress(kRMSBallisticsBit), 1, false, rms ? 1 : 0);
    if (peakHold != heldBefore || restart)
    {
        const uint32_t bit = MasterAddress(kHoldRestartBit);
        CME_ImageTypes::WriteImageField(bit, 1, false,
                                        CME_ImageTypes::ReadImageField(bit, 1, true, false) ^ 1);
    }
}
