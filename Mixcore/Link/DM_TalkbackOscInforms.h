// The talkback, oscillator and 2-track section on the DSPs: the test-signal generator, the masters'
// inject bits, and the mode and level words of the oscillator and 2-track feed; and the personal-
// monitor buses' limiters.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_ValueChangedBehavior.h"

#include <cstdint>

class DM_Strip;
struct DM_ZKLimiter;

// On any generator setting (type, level, variable frequency, oscillators on): the whole generator
// rewritten from the console.
template <class T> class GeneratorValueInformMixEngine final : public DM_ValueChangedBehavior<T>
{
public:
    explicit GeneratorValueInformMixEngine(uint32_t inAddress) : mAddress(inAddress) {}
    void OnValueChanged(DM_Property<T>*, const T*) override;

private:
    uint32_t mAddress;
};

// On each of the 2-track-to-masters, oscillators-to-masters and 2-track-to-headphones switches: the
// feed's mode (2 for the 2-track, 1 for the oscillators, else 0) and level words, copied to the
// effect-return DSP of the first return, and every master's oscillator bit.
class Osc2TrackToMastersInformMixEngine final : public DM_ValueChangedBehavior<bool>
{
public:
    Osc2TrackToMastersInformMixEngine(uint32_t inModeAddress, uint32_t inLevelAddress)
        : mModeAddress(inModeAddress), mLevelAddress(inLevelAddress)
    {
    }
    void OnValueChanged(DM_Property<bool>*, const bool*) override;

private:
    uint32_t mModeAddress;
    uint32_t mLevelAddress;
};

// On the talkback-to-masters switch: every master's talkback bit.
class TalkbackToMastersInformMixEngine final : public DM_ValueChangedBehavior<bool>
{
public:
    void OnValueChanged(DM_Property<bool>*, const bool*) override;
};

// On a master's 2-track and oscillator inject switches: its oscillator bit.
class Osc2TrackToAMasterInformMixEngine final : public DM_ValueChangedBehavior<bool>
{
public:
    Osc2TrackToAMasterInformMixEngine(const DM_Strip* inMaster, uint32_t inBit)
        : mMaster(inMaster), mBit(inBit)
    {
    }
    void OnValueChanged(DM_Property<bool>*, const bool*) override;

private:
    const DM_Strip* mMaster;
    uint32_t mBit;
};

// On a master's talkback inject switch: its talkback bit.
class TalkbackToAMasterInformMixEngine final : public DM_ValueChangedBehavior<bool>
{
public:
    TalkbackToAMasterInformMixEngine(const DM_Strip* inMaster, uint32_t inBit)
        : mMaster(inMaster), mBit(inBit)
    {
    }
    void OnValueChanged(DM_Property<bool>*, const bool*) override;

private:
    const DM_Strip* mMaster;
    uint32_t mBit;
};

// On a personal-monitor bus's limiter threshold and its in-circuit switch: the limiter's words.
template <class T> class ZKLimInformMixEngine final : public DM_ValueChangedBehavior<T>
{
public:
    ZKLimInformMixEngine(const DM_ZKLimiter* inLimiter, uint32_t inAddress)
        : mLimiter(inLimiter), mAddress(inAddress)
    {
    }
    void OnValueChanged(DM_Property<T>*, const T*) override;

private:
    const DM_ZKLimiter* mLimiter;
    uint32_t mAddress;
};
using ZKLimValueInformMixEngine = ZKLimInformMixEngine<int32_t>;
using ZKLimBoolInformMixEngine = ZKLimInformMixEngine<bool>;
