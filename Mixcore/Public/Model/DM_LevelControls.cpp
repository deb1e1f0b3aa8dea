/*
 * Maps level, gain, Q and ratio values to and from external integers through taper tables. The
 * base class does both conversions on whatever table GetTaper returns, so a derived class only
 * picks its law, limits and text. Tables shared between controls are static, built on first
 * request and then reused; constructors request them so that later conversions find them ready.
 * The monitor control also owns a second, private table. Apart from the tables, ComputeStageGain
 * splits an input gain into a relay control byte and a digital remainder.
 */
#include "Mixcore/Public/Model/DM_LevelControls.h"

#include "LSCmn/Cmn_Assert.h"
#include "LSCmn/Cmn_Log.h"

namespace TT = DM_TableTaperMapping;

namespace
{
// One table per law, built from the limits of the first control that asks and kept for the life
// of the process.
template <class TLaw>
const DM_ControlTaper* SharedLaw(DM_ControlTaper* (*inBuild)(int32_t, int32_t), int32_t inMinimum,
                                 int32_t inMaximum)
{
    // Each tag type instantiates its own static, so TLaw, not the limits, selects the table.
    // Limits passed after the first call with the same tag are ignored, so a tag must not be
    // shared by controls that need different ranges.
    static const DM_ControlTaper* sTaper = inBuild(inMinimum, inMaximum);
    return sTaper;
}

// Tags only: they are never defined, and serve to tell one SharedLaw instantiation from another.
struct FaderLaw;
struct ZeroDBLaw;
struct RatioLaw;
struct EQGain18Law;
struct EQGain15Law;

// Integer division truncates towards zero, so a negative quotient with a remainder is lowered by
// one: -118 / 30 gives -3, corrected to -4. The denominator must be positive.
int32_t FloorDivide(int32_t inNumerator, int32_t inDenominator)
{
    int32_t quotient = inNumerator / inDenominator;
    if (inNumerator % inDenominator != 0 && inNumerator < 0)
        --quotient;
    return quotient;
}
} // namespace

int32_t DM_TableTaperControl::ValueToExtInt(int32_t inValue) const
{
    return TT::ValueToExtInt(*GetTaper(), inValue);
}

int32_t DM_TableTaperControl::ExtIntToValue(int32_t inExtInt) const
{
    return TT::ExtIntToValue(*GetTaper(), inExtInt);
}

Cmn_String DM_LevelControl::InfinityText(int32_t inValue) const
{
    // Compares with the current minimum, so a change of limits also moves the point where "-INF"
    // appears.
    if (inValue <= mMinimum)
        return Cmn_String("-INF");
    return DM_DecibelText(inValue);
}

DM_MainGainControl::DM_MainGainControl() : DM_LevelControl(-1440, 120, 0, eLEDRingMode_FromBottom)
{
    // The result is dropped; the call builds the shared fader table. Inside a constructor it
    // resolves to this class's own GetTaper, with the limits just passed, even when a derived
    // control is being constructed.
    GetTaper();
}

const DM_ControlTaper* DM_MainGainControl::GetTaper() const
{
    return SharedLaw<FaderLaw>(TT::BuildFaderLaw, mMinimum, mMaximum);
}

// The base constructor has already run, so mMinimum is -1440 here. The private table is built for
// -1440 to 0, while the control itself keeps its maximum of 120.
DM_MonitorLevelControl::DM_MonitorLevelControl() : mOwnTaper(TT::Build0dBLaw(mMinimum, 0))
{
    SetLimits(mMinimum, mMaximum, 0);
}

// Deviation from a table that lives as long as the process: the control frees its own table so
// that a control built and dropped (as tests and copies do) leaves nothing behind.
DM_MonitorLevelControl::~DM_MonitorLevelControl()
{
    delete mOwnTaper;
}

// Bypasses GetTaper, so the result may differ from ExtIntToValue, which still uses the fader table
// for the same integer.
int32_t DM_MonitorLevelControl::ExtIntToValueByOwnTable(int32_t inExtInt) const
{
    return TT::ExtIntToValue(*mOwnTaper, inExtInt);
}

bool DM_MonitorLevelControl::RequestFromExtIntByOwnTable(int32_t inExtInt)
{
    return RequestSetValue(ExtIntToValueByOwnTable(inExtInt));
}

DM_AuxLevelControl::DM_AuxLevelControl()
{
    // Keeps the inherited range and replaces only the 0 given by the base class with -1440, which
    // this control shows as "-INF".
    SetLimits(mMinimum, mMaximum, -1440);
}

DM_DirectOutLevelControl::DM_DirectOutLevelControl() = default;

DM_0dBLevelControl::DM_0dBLevelControl() : DM_LevelControl(-1440, 0, 0, eLEDRingMode_FromBottom)
{
    GetTaper();
}

const DM_ControlTaper* DM_0dBLevelControl::GetTaper() const
{
    return SharedLaw<ZeroDBLaw>(TT::Build0dBLaw, mMinimum, mMaximum);
}

DM_HeadphoneLevelControl::DM_HeadphoneLevelControl()
{
    SetLimits(mMinimum, mMaximum, -1440);
}

DM_MatrixLevelControl::DM_MatrixLevelControl()
{
    SetLimits(mMinimum, mMaximum, -1440);
}

DM_InputGainControl::DM_InputGainControl(int32_t inMinimum, int32_t inMaximum, int32_t inDefault,
                                         int32_t inLEDRingMode)
    : DM_LevelControl(inMinimum, inMaximum, inDefault, inLEDRingMode)
{
}

uint32_t DM_InputGainControl::GetStageGainSettings(int32_t& outDigitalGain, bool inRelayNumber,
                                                   bool inHub) const
{
    return ComputeStageGain(GetValue(), inRelayNumber, inHub, outDigitalGain);
}

// The relays switch the preamp in steps of 3 dB (6 dB with the hub), each step either odd
// (9 dB of attenuation) or even (12 dB, 15 with the hub); the digital part makes up the rest.
uint32_t DM_InputGainControl::ComputeStageGain(int32_t inGain, bool inRelayNumber, bool inHub,
                                               int32_t& outDigitalGain)
{
    const int32_t cMinMicPreAnalogGain = inHub ? -150 : -120;
    // The check below needs a gain of at least 98 without the hub, or 8 with it. The lower limit
    // of DM_MicPreInputGainControl, 100, meets both.
    const int32_t biasedGain = inGain - (inHub ? 158 : 218);
    Cmn_VERIFY(biasedGain >= cMinMicPreAnalogGain);

    int32_t analog = 0;
    bool odd = false;
    int32_t relay = 0;
    int32_t attenuate = 0;
    uint32_t control = 0;
    if (!inHub)
    {
        // Gain 300 gives biasedGain 82, analog 60 (even), relay 180 and n 3, leaving 22 for the
        // digital part. The numbered form is then 3 | 8 = 0xB, the other 0x10 | 0x80 = 0x90. The
        // cap of 330 holds n to 7; an 8 would collide with the even flag in the numbered form and
        // shift the bit out in the other.
        analog = std::min(30 * FloorDivide(biasedGain, 30), 330);
        odd = analog % 60 != 0;
        // The two offsets make relay a multiple of 60, so n is exact. Neighbouring steps share a
        // relay and differ in attenuation: analog 30 and 60 give relay 120 and 180, but 0 and 30
        // both give 120.
        relay = odd ? analog + 90 : analog + 120;
        const int32_t n = relay / 60;
        if (inRelayNumber)
            control = static_cast<uint32_t>(odd ? n : n | 8);
        else
            control = (n <= 0 ? 0u : (64u >> (n - 1))) | (odd ? 0u : 0x80u);
        attenuate = odd ? 9 : 12;
    }
    else
    {
        // The added 30 puts analog in the middle of its 6 dB step, so below the cap the digital
        // part runs from -30 to 29 and may be negative. Gain 300 gives biasedGain 142, analog 150
        // (odd), relay 240, n 2, control 0x10 and digital -8.
        analog = std::min(60 * FloorDivide(biasedGain, 60) + 30, 390);
        odd = (analog + 30) % 120 != 0;
        relay = odd ? analog + 90 : analog + 150;
        const int32_t n = relay / 120;
        // Shifting by n rather than n - 1 starts the relay bits at 0x20 and leaves 0x40 free for
        // the even flag. inRelayNumber has no effect in this branch.
        control = (n <= 0 ? 0u : (n >= 32 ? 0u : 64u >> n)) | (odd ? 0u : 0x40u);
        attenuate = odd ? 9 : 15;
    }
    // Analog and digital always add up to biasedGain, so a gain above the analog cap goes wholly
    // to the digital part: 600 without the hub gives 382 - 330 = 52.
    outDigitalGain = biasedGain - analog;
    Cmn_TestTrace("User: %.1f = Digital: %.1f, Relay: %.1f, Attenuate: %ld, Value: 0x%x\n",
                  (inGain - 200) / 10.0, outDigitalGain / 10.0, relay / 10.0,
                  static_cast<long>(attenuate), control);
    return control;
}

DM_MicPreInputGainControl::DM_MicPreInputGainControl()
    : DM_InputGainControl(100, 600, 100, eLEDRingMode_FromBottom)
{
    GetTaper();
}

const DM_ControlTaper* DM_MicPreInputGainControl::GetTaper() const
{
    return SharedLaw<DM_MicPreInputGainControl>(TT::BuildLinearLaw, mMinimum, mMaximum);
}

DM_NonMicPreInputGainControl::DM_NonMicPreInputGainControl()
    : DM_InputGainControl(-200, 180, 0, eLEDRingMode_FromBottom)
{
    GetTaper();
}

const DM_ControlTaper* DM_NonMicPreInputGainControl::GetTaper() const
{
    return SharedLaw<DM_NonMicPreInputGainControl>(TT::BuildLinearLaw, mMinimum, mMaximum);
}

// The class is its own tag, so controls with equal limits, such as the two for the 31-band EQ,
// still get separate tables.
#define DM_LINEAR_LEVEL_CONTROL(inName, inMinimum, inMaximum, inDefault, inRing)                   \
    inName::inName() : DM_LevelControl(inMinimum, inMaximum, inDefault, inRing)                    \
    {                                                                                              \
        GetTaper();                                                                                \
    }                                                                                              \
    const DM_ControlTaper* inName::GetTaper() const                                                \
    {                                                                                              \
        return SharedLaw<inName>(TT::BuildLinearLaw, mMinimum, mMaximum);                          \
    }
DM_LINEAR_LEVEL_CONTROL(DM_31BandEQGainControl, -120, 120, 0, eLEDRingMode_CentredGain)
DM_LINEAR_LEVEL_CONTROL(DM_31BandEQOutputTrimControl, -120, 120, 0, eLEDRingMode_CentredGain)
DM_LINEAR_LEVEL_CONTROL(DM_InputTrimControl, -200, 200, 0, eLEDRingMode_CentredGain)
DM_LINEAR_LEVEL_CONTROL(DM_SoloBusTrimControl, -200, 200, 0, eLEDRingMode_CentredGain)
DM_LINEAR_LEVEL_CONTROL(DM_TalkbackLevelControl, -200, 600, 0, eLEDRingMode_FromBottom)
DM_LINEAR_LEVEL_CONTROL(DM_TalkbackDimLevelControl, -600, 0, 0, eLEDRingMode_FromBottom)
DM_LINEAR_LEVEL_CONTROL(DM_2TrackTrimControl, -600, 200, -180, eLEDRingMode_FromBottom)
DM_LINEAR_LEVEL_CONTROL(DM_TestSignalLevelControl, -600, 200, -600, eLEDRingMode_FromBottom)
DM_LINEAR_LEVEL_CONTROL(DM_CompLimMakeupGainControl, -400, 200, 0, eLEDRingMode_Centred)
DM_LINEAR_LEVEL_CONTROL(DM_ExpGateRangeControl, -800, 0, -200, eLEDRingMode_Centred)
#undef DM_LINEAR_LEVEL_CONTROL

DM_EQGainControl::DM_EQGainControl() : DM_LevelControl(-180, 180, 0, eLEDRingMode_CentredGain)
{
    // Both ranges are built up front from literal limits, so a later mode change only switches
    // between finished tables.
    SharedLaw<EQGain18Law>(TT::BuildLinearLaw, -180, 180);
    SharedLaw<EQGain15Law>(TT::BuildLinearLaw, -150, 150);
    SetLimits(mMinimum, mMaximum, 0);
}

// Mode 0 selects ±180 and any other mode ±150. The mode also steers GetTaper, so limits and table
// have to change together, as they do here.
void DM_EQGainControl::SetGainRangeMode(int32_t inMode)
{
    mGainRangeMode = inMode;
    const int32_t range = inMode == 0 ? 180 : 150;
    SetLimits(-range, range, 0);
}

const DM_ControlTaper* DM_EQGainControl::GetTaper() const
{
    if (mGainRangeMode == 0)
        return SharedLaw<EQGain18Law>(TT::BuildLinearLaw, -180, 180);
    return SharedLaw<EQGain15Law>(TT::BuildLinearLaw, -150, 150);
}

namespace
{
const DM_ControlTaper* EQQLaw(int32_t inSelector)
{
    // The first call builds all three tables, whichever is asked for. inSelector must be 0, 1 or
    // 2, as it indexes the array unchecked.
    static const DM_ControlTaper* sTapers[] = {TT::BuildEQQLaw(0), TT::BuildEQQLaw(1),
                                               TT::BuildEQQLaw(2)};
    return sTapers[inSelector];
}
} // namespace

DM_EQQControl::DM_EQQControl() : DM_TableTaperControl(10, 1000, 100, eLEDRingMode_Narrow)
{
    EQQLaw(0);
    SetModeAndBand(0, 0);
}

void DM_EQQControl::SetModeAndBand(int32_t inMode, int32_t inBand)
{
    mMode = inMode;
    mBand = inBand;
    // In mode 0, band 3 has a table of its own and starts at Q 0.50 instead of 0.10. Other modes
    // ignore the band and stop at Q 2.00.
    if (inMode == 0)
    {
        mTaperSelector = inBand == 3 ? 0 : 1;
        SetLimits(inBand == 3 ? 50 : 10, 1000, 100);
    }
    else
    {
        mTaperSelector = 2;
        SetLimits(10, 200, 20);
    }
}

Cmn_String DM_EQQControl::GetValueText(int32_t inValue) const
{
    Cmn_String text;
    text.Printf("%.2f", inValue / 100.0);
    return text;
}

const DM_ControlTaper* DM_EQQControl::GetTaper() const
{
    return EQQLaw(mTaperSelector);
}

DM_RatioControl::DM_RatioControl(int32_t inDefault)
    : DM_TableTaperControl(125, 10000, inDefault, eLEDRingMode_Centred)
{
    GetTaper();
}

Cmn_String DM_RatioControl::GetValueText(int32_t inValue) const
{
    Cmn_String text;
    // Whole ratios drop their decimals, and from 10 upwards one decimal is enough: 200 gives
    // "2:1", 125 "1.25:1" and 1250 "12.5:1".
    if (inValue % 100 == 0)
        text.Printf("%ld:1", static_cast<long>(inValue / 100));
    else if (inValue / 100 < 10)
        text.Printf("%.2f:1", inValue / 100.0);
    else
        text.Printf("%.1f:1", inValue / 100.0);
    return text;
}

const DM_ControlTaper* DM_RatioControl::GetTaper() const
{
    // Compressor and expander ratios differ only in their default, so one table serves both.
    return SharedLaw<RatioLaw>(TT::BuildRatioLaw, mMinimum, mMaximum);
}
