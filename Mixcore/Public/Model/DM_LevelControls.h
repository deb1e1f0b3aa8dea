// Controls whose external-integer mapping is a table taper: levels and gains in tenths of a
// decibel, EQ Q and dynamics ratios in hundredths. Each class shares one table (or one per mode)
// among all its controls, built by the first control constructed.
#pragma once

#include "Mixcore/Public/Model/DM_Control.h"
#include "Mixcore/Public/Model/DM_Taper.h"

class DM_TableTaperControl : public DM_Control
{
public:
    using DM_Control::DM_Control;
    int32_t ValueToExtInt(int32_t inValue) const override;
    int32_t ExtIntToValue(int32_t inExtInt) const override;
    virtual const DM_ControlTaper* GetTaper() const = 0;
};

// Tenths of a decibel: steps of 0.1 and 1 dB; changes spread over strips by decibels.
class DM_LevelControl : public DM_TableTaperControl
{
public:
    using DM_TableTaperControl::DM_TableTaperControl;
    int32_t GetStepSize(bool inFine) const override { return inFine ? 1 : 10; }
    Cmn_String GetValueText(int32_t inValue) const override { return DM_DecibelText(inValue); }
    bool IsRelativeInExtInt() const override { return false; }

protected:
    // "-INF" at or below the minimum, else the decibel text.
    Cmn_String InfinityText(int32_t inValue) const;
};

// Fader law, -144..+12 dB; the only level that cross-fades.
class DM_MainGainControl : public DM_LevelControl
{
public:
    DM_MainGainControl();
    Cmn_String GetValueText(int32_t inValue) const override { return InfinityText(inValue); }
    bool IsCrossFadeable() const override { return true; }
    const DM_ControlTaper* GetTaper() const override;
};

class DM_MonitorLevelControl : public DM_MainGainControl
{
public:
    DM_MonitorLevelControl();
    ~DM_MonitorLevelControl() override;
    bool IsCrossFadeable() const override { return false; }
    // Through the control's own 0 dB law instead of the fader law.
    int32_t ExtIntToValueByOwnTable(int32_t inExtInt) const;
    bool RequestFromExtIntByOwnTable(int32_t inExtInt);

private:
    DM_ControlTaper* mOwnTaper;
};

class DM_AuxLevelControl : public DM_MainGainControl
{
public:
    DM_AuxLevelControl();
    bool IsCrossFadeable() const override { return false; }
};

class DM_DirectOutLevelControl : public DM_MainGainControl
{
public:
    DM_DirectOutLevelControl();
    bool IsCrossFadeable() const override { return false; }
};

// 0 dB law, -144..0 dB.
class DM_0dBLevelControl : public DM_LevelControl
{
public:
    DM_0dBLevelControl();
    const DM_ControlTaper* GetTaper() const override;
};

class DM_HeadphoneLevelControl : public DM_0dBLevelControl
{
public:
    DM_HeadphoneLevelControl();
};

class DM_MatrixLevelControl : public DM_0dBLevelControl
{
public:
    DM_MatrixLevelControl();
    Cmn_String GetValueText(int32_t inValue) const override { return InfinityText(inValue); }
};

// An input gain is split between the relays of the stage preamp and a digital part.
class DM_InputGainControl : public DM_LevelControl
{
public:
    DM_InputGainControl(int32_t inMinimum, int32_t inMaximum, int32_t inDefault,
                        int32_t inLEDRingMode);
    // The control byte of the stage preamp for the current value, and the digital part in dB/10.
    // inRelayNumber selects the numbered relay form; inHub the form of the stage I/O hub.
    uint32_t GetStageGainSettings(int32_t& outDigitalGain, bool inRelayNumber, bool inHub) const;
    static uint32_t ComputeStageGain(int32_t inGain, bool inRelayNumber, bool inHub,
                                     int32_t& outDigitalGain);

protected:
    uint32_t mWord = 0;
};

class DM_MicPreInputGainControl : public DM_InputGainControl
{
public:
    DM_MicPreInputGainControl();
    const DM_ControlTaper* GetTaper() const override;
};

class DM_NonMicPreInputGainControl : public DM_InputGainControl
{
public:
    DM_NonMicPreInputGainControl();
    const DM_ControlTaper* GetTaper() const override;
};

// Levels with a linear law of their own.
#define DM_LINEAR_LEVEL_CONTROL(inName)                                                            \
    class inName : public DM_LevelControl                                                          \
    {                                                                                              \
    public:                                                                                        \
        inName();                                                                                  \
        const DM_ControlTaper* GetTaper() const override;                                          \
    };
DM_LINEAR_LEVEL_CONTROL(DM_31BandEQGainControl)
DM_LINEAR_LEVEL_CONTROL(DM_31BandEQOutputTrimControl)
DM_LINEAR_LEVEL_CONTROL(DM_InputTrimControl)
DM_LINEAR_LEVEL_CONTROL(DM_SoloBusTrimControl)
DM_LINEAR_LEVEL_CONTROL(DM_TalkbackLevelControl)
DM_LINEAR_LEVEL_CONTROL(DM_TalkbackDimLevelControl)
DM_LINEAR_LEVEL_CONTROL(DM_2TrackTrimControl)
DM_LINEAR_LEVEL_CONTROL(DM_TestSignalLevelControl)
DM_LINEAR_LEVEL_CONTROL(DM_CompLimMakeupGainControl)
DM_LINEAR_LEVEL_CONTROL(DM_ExpGateRangeControl)
#undef DM_LINEAR_LEVEL_CONTROL

// ±18 dB on the digital EQ (mode 0), ±15 dB on the analog EQ.
class DM_EQGainControl : public DM_LevelControl
{
public:
    DM_EQGainControl();
    void SetGainRangeMode(int32_t inMode);
    const DM_ControlTaper* GetTaper() const override;

private:
    int32_t mGainRangeMode = 0;
};

// Q in hundredths; on the digital EQ the law runs downwards (wider at the top of travel).
class DM_EQQControl : public DM_TableTaperControl
{
public:
    DM_EQQControl();
    void SetModeAndBand(int32_t inMode, int32_t inBand);
    int32_t GetStepSize(bool inFine) const override { return inFine ? 1 : 10; }
    bool IsInverted() const override { return mMode == 0; }
    Cmn_String GetValueText(int32_t inValue) const override;
    const DM_ControlTaper* GetTaper() const override;

private:
    int32_t mMode = 0;
    int32_t mBand = 0;
    int32_t mTaperSelector = 1;
};

// Ratios in hundredths, 1.25:1 to 100:1.
class DM_RatioControl : public DM_TableTaperControl
{
public:
    explicit DM_RatioControl(int32_t inDefault);
    int32_t GetStepSize(bool inFine) const override { return inFine ? 10 : 100; }
    Cmn_String GetValueText(int32_t inValue) const override;
    const DM_ControlTaper* GetTaper() const override;
};

class DM_CompLimRatioControl : public DM_RatioControl
{
public:
    DM_CompLimRatioControl() : DM_RatioControl(200) {}
};

class DM_ExpGateRatioControl : public DM_RatioControl
{
public:
    DM_ExpGateRatioControl() : DM_RatioControl(10000) {}
};
