// Controls whose external-integer mapping and text come from a formula taper: frequencies, times
// and dynamics thresholds. Steps are left to the external integer (step size 0).
#pragma once

#include "Mixcore/Public/Model/DM_Control.h"
#include "Mixcore/Public/Model/DM_Taper.h"

class DM_TaperControl : public DM_Control
{
public:
    using DM_Control::DM_Control;
    Cmn_String GetValueText(int32_t inValue) const override;
    int32_t ValueToExtInt(int32_t inValue) const override;
    int32_t ExtIntToValue(int32_t inExtInt) const override;
    virtual const DM_TaperIF* GetTaper() const = 0;
};

#define DM_FORMULA_TAPER_CONTROL(inName)                                                           \
    class inName : public DM_TaperControl                                                          \
    {                                                                                              \
    public:                                                                                        \
        inName();                                                                                  \
        const DM_TaperIF* GetTaper() const override;                                               \
    };
DM_FORMULA_TAPER_CONTROL(DM_HPFFrequencyControl)
DM_FORMULA_TAPER_CONTROL(DM_VariableTestToneControl)
DM_FORMULA_TAPER_CONTROL(DM_SidechainHPFControl)
DM_FORMULA_TAPER_CONTROL(DM_SidechainLPFControl)
DM_FORMULA_TAPER_CONTROL(DM_CompLimThresholdControl)
DM_FORMULA_TAPER_CONTROL(DM_ExpGateThresholdControl)
DM_FORMULA_TAPER_CONTROL(DM_CompLimAttackTimeControl)
DM_FORMULA_TAPER_CONTROL(DM_ExpGateAttackTimeControl)
DM_FORMULA_TAPER_CONTROL(DM_CompLimReleaseTimeControl)
DM_FORMULA_TAPER_CONTROL(DM_ExpGateReleaseTimeControl)
DM_FORMULA_TAPER_CONTROL(DM_ExpGateHoldTimeControl)
#undef DM_FORMULA_TAPER_CONTROL

// One of eight frequency laws by EQ mode (0 digital, 1 analog) and band (0 highest to 3 lowest).
class DM_EQFrequencyControl : public DM_TaperControl
{
public:
    DM_EQFrequencyControl();
    void SetModeAndBand(int32_t inMode, int32_t inBand);
    const DM_TaperIF* GetTaper() const override;

private:
    int32_t mMode = 0;
    int32_t mBand = 3;
};
