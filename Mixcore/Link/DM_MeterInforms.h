// The master DSP's metering: the master strip's meter and bottom-row modes as the DSP's codes, and
// the meter ballistics block rewritten whole from the console's meter settings.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_ValueChangedBehavior.h"

#include <cstdint>

// Installed on both the bottom-row mode and the meter mode (each 0 to 5). The DSP's bottom-row code
// is the mode with 4 and 5 exchanged; its meter code is the meter mode, or while that is 0 the
// code the bottom-row mode implies. On a resync both modes are taken from the DSP.
class MasterMeterModeInformMixEngine final : public DM_ValueChangedBehavior<int32_t>
{
public:
    MasterMeterModeInformMixEngine(uint32_t inMeterModeAddress, uint32_t inBottomModeAddress,
                                   DM_Property<int32_t>& inMeterMode,
                                   DM_Property<int32_t>& inBottomMode)
        : mMeterModeAddress(inMeterModeAddress), mBottomModeAddress(inBottomModeAddress),
          mMeterMode(inMeterMode), mBottomMode(inBottomMode)
    {
    }
    void OnValueChanged(DM_Property<int32_t>* inProperty, const int32_t* inValue) override;

private:
    void Write() const;
    void ReadBack() const;

    uint32_t mMeterModeAddress;
    uint32_t mBottomModeAddress;
    DM_Property<int32_t>& mMeterMode;
    DM_Property<int32_t>& mBottomMode;
};

// The console's meter settings the ballistics block is made from; the linker names the members.
struct DM_MeterSettings
{
    const DM_Property<bool>& mRMSNotPeak;
    const DM_Property<int32_t>& mInputClipMargin;  // dB below full scale
    const DM_Property<int32_t>& mOutputClipMargin; // dB
    const DM_Property<int32_t>& mClipHoldTime;
    const DM_Property<int32_t>& mPeakHoldTime;
    const DM_Property<int32_t>& mDecay; // dB per second
    // Above 0 with peak ballistics: no peak hold, and every rewrite restarts the hold.
    const DM_Property<int32_t>& mSixthSetting;
};

// Rewrites the ballistics block of the master image from the settings' values. The hold-restart
// bit flips when the peak hold time changed (or a restart is forced), so that the DSP restarts it.
void SendMeterBallistics(const DM_MeterSettings& inSettings);

// On any of the six long meter settings.
class MeterBallisticsInformMixEngine final : public DM_ValueChangedBehavior<int32_t>
{
public:
    explicit MeterBallisticsInformMixEngine(const DM_MeterSettings& inSettings)
        : mSettings(inSettings)
    {
    }
    void OnValueChanged(DM_Property<int32_t>*, const int32_t*) override
    {
        SendMeterBallistics(mSettings);
    }

private:
    const DM_MeterSettings& mSettings;
};

// On the RMS-not-peak switch.
class MeterBallistics2InformMixEngine final : public DM_ValueChangedBehavior<bool>
{
public:
    explicit MeterBallistics2InformMixEngine(const DM_MeterSettings& inSettings)
        : mSettings(inSettings)
    {
    }
    void OnValueChanged(DM_Property<bool>*, const bool*) override
    {
        SendMeterBallistics(mSettings);
    }

private:
    const DM_MeterSettings& mSettings;
};
