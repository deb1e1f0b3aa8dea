// The monitor and headphone outputs on the master DSP: their delay (0 while out of circuit), their
// levels (the level's minimum while the shared monitor mute is on), and the read-back of these
// settings when the data model reconnects to running DSPs.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_RangeValue.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ValueChangedBehavior.h"

#include <cstdint>

// The console's monitor settings that the behaviours read and the read-back sets; the linker
// names the console's members.
struct DM_MonitorProperties
{
    DM_Property<int32_t>& mSoloBusTrim;
    DM_Property<int32_t>& mHeadphoneLevel;
    DM_Property<int32_t>& mMonitorLevel;
    DM_Property<int32_t>& mMonitorDelay;
    DM_Property<bool>& mMonitorMute;
    DM_Property<bool>& mMonitorDelayIsInCircuit;
};

// On the monitor delay: the new delay while the delay is in circuit, else 0.
class MonitorDelayInformMixEngine final : public DM_ValueChangedBehavior<int32_t>
{
public:
    MonitorDelayInformMixEngine(uint32_t inAddress, const DM_Property<bool>& inIsInCircuit)
        : mAddress(inAddress), mIsInCircuit(inIsInCircuit)
    {
    }
    void OnValueChanged(DM_Property<int32_t>* inProperty, const int32_t* inValue) override;

private:
    uint32_t mAddress;
    const DM_Property<bool>& mIsInCircuit;
};

// On the delay's in-circuit switch: the console's monitor delay while on, else 0.
class MonitorDelayIsInCircuitInformMixEngine final : public DM_ValueChangedBehavior<bool>
{
public:
    MonitorDelayIsInCircuitInformMixEngine(uint32_t inAddress, const DM_Property<int32_t>& inDelay)
        : mAddress(inAddress), mDelay(inDelay)
    {
    }
    void OnValueChanged(DM_Property<bool>* inProperty, const bool* inValue) override;

private:
    uint32_t mAddress;
    const DM_Property<int32_t>& mDelay;
};

// On a level control: its online value, or its minimum while the mute is on. The mute's own
// behaviour (created here, appended to the mute's online chain unprimed and deleted with that
// chain) writes the same field.
class LevelAndMuteInformMixEngine final : public DM_ValueChangedBehavior<int32_t>
{
public:
    class MuteMonitor final : public DM_ValueChangedBehavior<bool>
    {
    public:
        explicit MuteMonitor(const LevelAndMuteInformMixEngine* inOwner) : mOwner(inOwner) {}
        void OnValueChanged(DM_Property<bool>*, const bool*) override { mOwner->Write(); }

    private:
        const LevelAndMuteInformMixEngine* mOwner;
    };

    LevelAndMuteInformMixEngine(const DM_RangeValue<int32_t>& inLevel, DM_Property<bool>& inMute,
                                uint32_t inAddress);
    void OnValueChanged(DM_Property<int32_t>* inProperty, const int32_t* inValue) override;

private:
    void Write() const;

    const DM_RangeValue<int32_t>& mLevel;
    const DM_Property<bool>& mMute;
    uint32_t mAddress;
};

// Reconnect: the solo-bus trim, headphone level, monitor level and monitor delay as the master
// image holds them at inBase + 24, + 72, + 96 and + 48; the mute off and the delay in circuit, as
// the values read already carry both.
void ReadBackMonitorSettings(uint32_t inBase, const DM_MonitorProperties& inProperties);
