/*
 * Passes a control's text and both directions of its external-integer mapping on to the formula
 * taper that GetTaper returns, so the classes differ in limits, default, ring mode and law. For
 * the macro-defined classes the law is a constant object local to GetTaper. The EQ frequency
 * control instead picks one of eight laws on each call from its stored mode and band.
 * SetModeAndBand changes that choice together with the control's limits, so that both describe the
 * same range.
 */
#include "Mixcore/Public/Model/DM_TaperControls.h"

Cmn_String DM_TaperControl::GetValueText(int32_t inValue) const
{
    return GetTaper()->GetValueText(inValue);
}

int32_t DM_TaperControl::ValueToExtInt(int32_t inValue) const
{
    return GetTaper()->ValueToExtInt(inValue);
}

int32_t DM_TaperControl::ExtIntToValue(int32_t inExtInt) const
{
    return GetTaper()->ExtIntToValue(inExtInt);
}

// Each class's law is built by its first control and shared for the life of the process.
#define DM_FORMULA_TAPER_CONTROL(inName, inMinimum, inMaximum, inDefault, inRing, inTaper)         \
    inName::inName() : DM_TaperControl(inMinimum, inMaximum, inDefault, inRing)                    \
    {                                                                                              \
        GetTaper();                                                                                \
    }                                                                                              \
    const DM_TaperIF* inName::GetTaper() const                                                     \
    {                                                                                              \
        static const inTaper;                                                                      \
        return &sTaper;                                                                            \
    }
// The range stands twice in each entry, for the control's limits and for its taper, and both must
// change together or the ends of travel miss the limits. Thresholds are in tenths of a decibel:
// the first one runs from -40 dB at the bottom through -20 dB at P1 and 0 dB at P2 to +20 dB at
// the top.
DM_FORMULA_TAPER_CONTROL(DM_HPFFrequencyControl, 20, 500, 80, eLEDRingMode_FromBottom,
                         DM_FreqTaperIF sTaper(20, 500))
DM_FORMULA_TAPER_CONTROL(DM_VariableTestToneControl, 10, 20000, 1000, eLEDRingMode_FromBottom,
                         DM_FreqTaperIF sTaper(10, 20000))
DM_FORMULA_TAPER_CONTROL(DM_SidechainHPFControl, 10, 20000, 10, eLEDRingMode_FromBottom,
                         DM_SidechainFreqTaper sTaper(10, 20000, 450))
DM_FORMULA_TAPER_CONTROL(DM_SidechainLPFControl, 10, 20000, 20000, eLEDRingMode_FromTop,
                         DM_SidechainFreqTaper sTaper(10, 20000, 450))
DM_FORMULA_TAPER_CONTROL(DM_CompLimThresholdControl, -400, 200, 0, eLEDRingMode_Centred,
                         DM_2AnchorPointdBTaper sTaper(-400, 200, cTaperAnchorP1, -200,
                                                       cTaperAnchorP2, 0))
DM_FORMULA_TAPER_CONTROL(DM_ExpGateThresholdControl, -600, 200, 0, eLEDRingMode_Centred,
                         DM_2AnchorPointdBTaper sTaper(-600, 200, cTaperAnchorP1, -200,
                                                       cTaperAnchorP2, 0))
DM_FORMULA_TAPER_CONTROL(DM_CompLimAttackTimeControl, 100, 200000, 10000, eLEDRingMode_Centred,
                         DM_DynAttackTimeTaper sTaper(100, 200000))
DM_FORMULA_TAPER_CONTROL(DM_ExpGateAttackTimeControl, 20, 500000, 1000, eLEDRingMode_Centred,
                         DM_DynAttackTimeTaper sTaper(20, 500000))
DM_FORMULA_TAPER_CONTROL(DM_CompLimReleaseTimeControl, 10, 4000, 100, eLEDRingMode_Centred,
                         DM_DynReleaseTimeTaper sTaper(10, 4000))
DM_FORMULA_TAPER_CONTROL(DM_ExpGateReleaseTimeControl, 10, 4000, 250, eLEDRingMode_Centred,
                         DM_DynReleaseTimeTaper sTaper(10, 4000))
DM_FORMULA_TAPER_CONTROL(DM_ExpGateHoldTimeControl, 10, 4000, 100, eLEDRingMode_Centred,
                         DM_LogTimeTaper sTaper(10, 4000, true))
#undef DM_FORMULA_TAPER_CONTROL

namespace
{
// Band limits: minimum, maximum and default per mode and band.
constexpr int32_t sBandMinimum[2][4] = {{20, 20, 20, 20}, {2000, 400, 100, 30}};
constexpr int32_t sBandMaximum[2][4] = {{20000, 20000, 20000, 20000}, {20000, 8000, 2000, 200}};
constexpr int32_t sBandDefault[2][4] = {{10000, 5000, 1000, 200}, {6000, 2000, 450, 80}};

// Any mode other than 0 reads row 1, which keeps the index inside the two-row tables.
int32_t ModeIndex(int32_t inMode)
{
    return inMode == 0 ? 0 : 1;
}

// Clamps to the four columns: -1 gives band 0 and 7 gives band 3.
int32_t BandIndex(int32_t inBand)
{
    return inBand < 0 ? 0 : inBand > 3 ? 3 : inBand;
}

// The ranges repeat sBandMinimum and sBandMaximum cell by cell, so an edit to one needs the same
// edit to the other. The first call builds all eight laws.
const DM_FreqTaperIF* BandLaw(int32_t inMode, int32_t inBand)
{
    static const DM_FreqTaperIF sLaws[2][4] = {
        {{20, 20000}, {20, 20000}, {20, 20000}, {20, 20000}},
        {{2000, 20000}, {400, 8000}, {100, 2000}, {30, 200}}};
    return &sLaws[ModeIndex(inMode)][BandIndex(inBand)];
}
} // namespace

DM_EQFrequencyControl::DM_EQFrequencyControl()
    : DM_TaperControl(20, 20000, 200, eLEDRingMode_Centred)
{
    SetModeAndBand(0, 3);
}

// Mode and band are stored as given and clamped at each lookup, the same way for limits and law.
// Mode 1 with band 2 gives 100 to 2000 Hz, default 450.
void DM_EQFrequencyControl::SetModeAndBand(int32_t inMode, int32_t inBand)
{
    mMode = inMode;
    mBand = inBand;
    const int32_t mode = ModeIndex(inMode);
    const int32_t band = BandIndex(inBand);
    SetLimits(sBandMinimum[mode][band], sBandMaximum[mode][band], sBandDefault[mode][band]);
}

// A pointer kept across a change of mode or band still refers to the earlier law.
const DM_TaperIF* DM_EQFrequencyControl::GetTaper() const
{
    return BandLaw(mMode, mBand);
}
