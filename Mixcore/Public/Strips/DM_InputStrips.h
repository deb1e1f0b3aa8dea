// The input strips: channels (mic/line inputs) and effects returns. Besides the audio strip they
// hold the group-bus assignments, two EQ sets of four bands, the input patches and gains, and the
// sends to the aux buses; a channel adds its high-pass filter and dynamics.
#pragma once

#include "Mixcore/Public/Strips/DM_Strip.h"

class DM_InputStrip : public DM_AudioStrip
{
public:
    explicit DM_InputStrip(EStripType inType);

    void Reset(bool inKeepLevels) override;
    bool IsMutedBySoloInPlace() const override;
    bool IsSoloedImplicitly() const override;
    // Slot 0 is the rack position that feeds the strip.
    int32_t GetSWInsertRackPos(int32_t inSlot) const override;

    // Both EQ sets: each band in, every control at its default.
    void ResetEQBands();
    // True when any aux-send pair has its first send on; mode 1 reads the live values during a
    // preview.
    bool AnyAuxSendPairOn(int32_t inMode) const;

    static constexpr int32_t cNumberEQBands = cNumberEQSets * eEQBand_TotalNumber;

    DM_NotPreviewable<DM_Property<bool>> mInputDirect;
    DM_BusAssigns mBusAssigns;
    DM_Property<bool> mEQIsIn;
    DM_Property<bool> mEQIsAnalog;
    DM_Property<bool> mMapEQPlugIn;
    DM_Property<bool> mMapCompLimPlugIn;
    DM_Property<bool> mMapExpGatePlugIn;
    // Bands 0..3 the digital EQ (Hi, HiMid, LoMid, Lo), 4..7 the analog EQ.
    DM_EQBand mEQBands[cNumberEQBands];
    DM_NonMicPreInputGainControl mInputGain[cNumberSides];
    DM_Property<DM_PatchBayIO> mInput[cNumberSides];
    // When the running automatic gain guess started (milliseconds of the common clock).
    uint64_t mGainGuessStart = 0;
    DM_NotPreviewable<DM_Property<bool>> mIsGuessingGain;
    // Processing delay of the strip's path in samples.
    int32_t mPathDelay = 0;
    DM_Property<int32_t> mCompensationDelay;
    DM_PlugInRackPos mFXInputSourceRackPos;
    // Bank-safe state, cached for saving.
    uint8_t mIsBankSafe = 0;
    DM_AuxSendPair mAuxSends[cMaxNumberAuxSendBusPairs];

protected:
    ~DM_InputStrip();
};

class DM_MicLineInputStrip : public DM_InputStrip
{
public:
    DM_MicLineInputStrip();
    ~DM_MicLineInputStrip();

    void Reset(bool inKeepLevels) override;

    DM_HPFSection mHPF;
    DM_CompLimSection mCompLim;
    DM_ExpGateSection mExpGate;
    DM_NotPreviewable<DM_Property<bool>> mDynamicsPreEQ;
    DM_Property<bool> mIsActive;
    DM_MeterReading mDynamicsMeters[2];         // gain reduction of the compressor and of the gate
    DM_MeterReading mInputMeters[cNumberSides]; // the left and the right input's levels
};

// An effects return: stereo, with a two-band EQ (the mid bands are switched out).
class DM_FXReturnInputStrip : public DM_InputStrip
{
public:
    DM_FXReturnInputStrip();
    ~DM_FXReturnInputStrip();
};
