// The sections of a channel strip: plain aggregates of properties and controls that the strip
// classes hold by value. Their members are built in declaration order, which is also the order of
// their property numbers and of their place in the shared console block, so the order must not
// change. The initial values are raw-assigned by the constructors: no behaviour runs and nothing
// is published.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"
#include "Mixcore/Public/Model/DM_IntegerControls.h"
#include "Mixcore/Public/Model/DM_LevelControls.h"
#include "Mixcore/Public/Model/DM_OtherControls.h"
#include "Mixcore/Public/Model/DM_TaperControls.h"

#include <cstdint>

// Builds its T with the register-as-previewable switch off, then puts the switch back as it
// found it: for the members that must not keep an online copy. Strips are built on one thread,
// one member at a time, so one saved state serves every use.
class DM_PreviewSwitchOff
{
protected:
    DM_PreviewSwitchOff()
    {
        sWasOn = gRegisterAsPreviewable != 0;
        DM_PropertyBase::SetRegisterAsPreviewable(false);
    }
    static void Restore() { DM_PropertyBase::SetRegisterAsPreviewable(sWasOn); }

private:
    static inline bool sWasOn = false;
};

template <class T> class DM_NotPreviewable : private DM_PreviewSwitchOff, public T
{
public:
    DM_NotPreviewable() { Restore(); }
};

// A meter record, filled by the mix-engine link. Levels are shifted left by 12.
struct DM_MeterReading
{
    // The held peak of a restarted hold: below every reading, so the first one counted raises it.
    static constexpr int32_t cNoHeldPeak = INT32_MIN;

    int32_t mLevel = 0;
    int32_t mPeak = 0;
    int32_t mHeldPeak = 0;
    int32_t mHoldCountdown = 0;
    uint8_t mIsOver = 0;
    uint8_t mPadding[3] = {};
};
static_assert(sizeof(DM_MeterReading) == 20);

struct DM_StripDelay
{
    DM_StripDelay() { mIsIn.SetStoredValue(false); }

    DM_Property<bool> mIsIn;
    DM_DelayControl mTime;
};

constexpr int32_t cNumberGroupBuses = 8;
constexpr int32_t cNumberGroupBusPairs = 4;

struct DM_BusAssigns
{
    DM_BusAssigns();

    DM_Property<bool> mIsAssigned[cNumberGroupBuses];
    DM_Property<bool> mIsStereo[cNumberGroupBuses];
    DM_Property<bool> mIsLinked[cNumberGroupBusPairs]; // buses 1-2, 3-4, 5-6, 7-8
};

// EQ sets: 0 the digital EQ, 1 the analog-modelled one. Bands run from the highest to the lowest.
enum EEQBand : int32_t
{
    eEQBand_Hi = 0,
    eEQBand_HiMid = 1,
    eEQBand_LoMid = 2,
    eEQBand_Lo = 3,
    eEQBand_TotalNumber = 4,
};
constexpr int32_t cNumberEQSets = 2;

struct DM_EQBand
{
    DM_EQBand();
    // Gives the band its EQ set and place: ranges, defaults and tapers of its three controls.
    void SetModeAndBand(int32_t inMode, int32_t inBand);
    // Requests the band in and every control at its default.
    void RequestDefaults();

    DM_Property<bool> mIsIn;
    DM_Property<bool> mIsBell; // bell rather than shelf
    DM_EQGainControl mGain;
    DM_EQFrequencyControl mFrequency;
    DM_EQQControl mQ;
};

struct DM_AuxSend
{
    DM_AuxSend();
    // Off, post-fader, level at its default.
    void RequestReset();

    DM_Property<bool> mIsOn;
    DM_Property<bool> mIsPre;
    DM_AuxLevelControl mLevel;
};

// The sends of an input strip to two neighbouring aux buses (the odd one first) and their pan.

struct DM_AuxSendPair
{
    // Pan to its default and both sends reset.
    void RequestReset();

    DM_PanBalanceControl mPan;
    DM_AuxSend mSends[2];
};

struct DM_HPFSection
{
    DM_HPFSection() { mIsIn.SetStoredValue(false); }

    DM_Property<bool> mIsIn;
    DM_HPFFrequencyControl mFrequency;
};

struct DM_SidechainFilters
{
    DM_SidechainFilters();
    // Both filters out at their default frequencies, key and listen off, no key source.
    void RequestReset();

    DM_Property<bool> mHPFIsIn;
    DM_SidechainHPFControl mHPFFrequency;
    DM_Property<bool> mLPFIsIn;
    DM_SidechainLPFControl mLPFFrequency;
    DM_Property<bool> mKeyIsIn; // external key in use
    DM_NotPreviewable<DM_Property<bool>> mListen;
    DM_Property<DM_ExternalSource> mKeySource;
};

struct DM_CompLimSection
{
    DM_CompLimSection() { mIsIn.SetStoredValue(false); }
    // Out, every control at its default, side chain reset.
    void RequestReset();

    DM_Property<bool> mIsIn;
    DM_CompLimThresholdControl mThreshold;
    DM_CompLimRatioControl mRatio;
    DM_CompLimAttackTimeControl mAttackTime;
    DM_CompLimReleaseTimeControl mReleaseTime;
    DM_CompLimKneeWidthControl mKneeWidth;
    DM_CompLimMakeupGainControl mMakeupGain;
    DM_SidechainFilters mSidechain;
};

struct DM_ExpGateSection
{
    DM_ExpGateSection() { mIsIn.SetStoredValue(false); }
    void RequestReset();

    DM_Property<bool> mIsIn;
    DM_ExpGateThresholdControl mThreshold;
    DM_ExpGateRatioControl mRatio;
    DM_ExpGateAttackTimeControl mAttackTime;
    DM_ExpGateReleaseTimeControl mReleaseTime;
    DM_ExpGateHoldTimeControl mHoldTime;
    DM_ExpGateRangeControl mRange;
    DM_SidechainFilters mSidechain;
};

// One of the 12 sources of a matrix or personal-monitor mix.
constexpr int32_t cNumberMatrixSends = 12;

struct DM_MatrixSend
{
    DM_MatrixSend();
    // Off and not soloed, level and pan at their defaults; the source stays.
    void RequestReset();

    DM_Property<bool> mIsOn;
    DM_MatrixLevelControl mLevel;
    DM_PanBalanceControl mPan;
    DM_MatrixSendSourceControl mSource; // 0..35
    DM_Property<bool> mIsSoloed;
    DM_MeterReading mMeter;
};

struct DM_ZKLimiter
{
    DM_ZKLimiter() { mIsIn.SetStoredValue(false); }
    void RequestReset();

    DM_Property<bool> mIsIn;
    DM_CompLimThresholdControl mLevel;
};

// Requests a control's default through its request path.
inline void DM_RequestDefault(DM_Control& inControl)
{
    inControl.RequestSetValue(inControl.mDefault);
}
