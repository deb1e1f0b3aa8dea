/*
 * Keeps the monitor and headphone words of the master image in step with pairs of console
 * settings, a value and the switch that gates it. Either half of a pair writes the same word from
 * both current values, so it does not matter which of the two changes first. The read-back goes
 * the opposite way, from image words to properties.
 */
#include "Mixcore/Link/DM_MonitorInforms.h"

#include "Mixcore/MixEngine/Source/CME_ImageTypes.h"

namespace
{
void WriteMonitorWord(uint32_t inAddress, int32_t inValue)
{
    CME_ImageTypes::WriteImageField(inAddress, 24, false, static_cast<uint32_t>(inValue));
}

int32_t ReadMonitorWord(uint32_t inAddress)
{
    return static_cast<int32_t>(CME_ImageTypes::ReadImageField(inAddress, 24, true, true));
}
} // namespace

void MonitorDelayInformMixEngine::OnValueChanged(DM_Property<int32_t>*, const int32_t* inValue)
{
    WriteMonitorWord(mAddress, mIsInCircuit.GetValue() ? *inValue : 0);
}

void MonitorDelayIsInCircuitInformMixEngine::OnValueChanged(DM_Property<bool>*, const bool* inValue)
{
    WriteMonitorWord(mAddress, *inValue ? mDelay.GetValue() : 0);
}

LevelAndMuteInformMixEngine::LevelAndMuteInformMixEngine(const DM_RangeValue<int32_t>& inLevel,
                                                         DM_Property<bool>& inMute,
                                                         uint32_t inAddress)
    : mLevel(inLevel), mMute(inMute), mAddress(inAddress)
{
    // The new behaviour holds a bare pointer to this object, which must therefore outlive every
    // change of the mute.
    inMute.AddOnlineValueChangedBehavior(new MuteMonitor(this));
}

void LevelAndMuteInformMixEngine::OnValueChanged(DM_Property<int32_t>*, const int32_t*)
{
    Write();
}

void LevelAndMuteInformMixEngine::Write() const
{
    WriteMonitorWord(mAddress, mMute.GetOnlineValue() ? mLevel.mMinimum : mLevel.GetOnlineValue());
}

void ReadBackMonitorSettings(uint32_t inBase, const DM_MonitorProperties& inProperties)
{
    inProperties.mSoloBusTrim.SetValue(ReadMonitorWord(inBase + 24));
    inProperties.mHeadphoneLevel.SetValue(ReadMonitorWord(inBase + 72));
    inProperties.mMonitorLevel.SetValue(ReadMonitorWord(inBase + 96));
    inProperties.mMonitorDelay.SetValue(ReadMonitorWord(inBase + 48));
    // A muted level reads back as its minimum and a delay out of circuit as 0, so these switch
    // positions reproduce the same words.
    inProperties.mMonitorMute.SetValue(false);
    inProperties.mMonitorDelayIsInCircuit.SetValue(true);
}
