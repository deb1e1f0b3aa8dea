// Pans, times, the tap tempo, temperatures and the control-surface brightness controls: linear
// controls with texts of their own.
#pragma once

#include "Mixcore/Public/Model/DM_Control.h"

// -100 (left) to 100 (right); changes spread over strips by pan steps.
class DM_PanBalanceControl : public DM_Control
{
public:
    DM_PanBalanceControl();
    Cmn_String GetValueText(int32_t inValue) const override;
    bool IsRelativeInExtInt() const override { return false; }
};

// Cross-fades with snapshots when the console's pan-follow option is on.
class DM_MainPanBalanceControl : public DM_PanBalanceControl
{
public:
    bool IsCrossFadeable() const override;
};

// -100 (reversed stereo) through 0 (mono) to 100 (stereo).
class DM_PanWidthControl : public DM_Control
{
public:
    DM_PanWidthControl();
    Cmn_String GetValueText(int32_t inValue) const override;
    bool IsRelativeInExtInt() const override { return false; }
    bool IsCrossFadeable() const override;
};

class DM_PanCenterPercentControl : public DM_Control
{
public:
    DM_PanCenterPercentControl();
    Cmn_String GetValueText(int32_t inValue) const override;
};

// Tenths of a second: "2.5 sec".
class DM_TenthsOfASecondTimeControl : public DM_Control
{
public:
    DM_TenthsOfASecondTimeControl(int32_t inMinimum, int32_t inMaximum, int32_t inDefault);
    Cmn_String GetValueText(int32_t inValue) const override;
};

class DM_XFadeTimeControl : public DM_TenthsOfASecondTimeControl
{
public:
    DM_XFadeTimeControl() : DM_TenthsOfASecondTimeControl(0, 999, 0) {}
};

// Thousandths of a beat per minute, shown as beats per minute or as the beat period in
// milliseconds by the console's tap-tempo format.
class DM_TapTempoControl : public DM_Control
{
public:
    DM_TapTempoControl();
    int32_t GetStepSize(bool inFine) const override;
    Cmn_String GetValueText(int32_t inValue) const override;
};

// A percentage of travel for the fader test's speed and bounds: its position over the whole
// 32-bit range is what the test reads.
class DM_FaderTestControl : public DM_Control
{
public:
    explicit DM_FaderTestControl(int32_t inDefault);
    Cmn_String GetValueText(int32_t inValue) const override;
};

// Tenths of a degree.
class DM_HWMonTempControl : public DM_Control
{
public:
    DM_HWMonTempControl();
    int32_t GetStepSize(bool inFine) const override { return inFine ? 1 : 10; }
    Cmn_String GetValueText(int32_t inValue) const override;
};

// A percentage that the control surface applies as a hardware level between two numbers.
class DM_CSUserControl : public DM_Control
{
public:
    DM_CSUserControl(int32_t inLowLevel, int32_t inHighLevel);
    Cmn_String GetValueText(int32_t inValue) const override;
    int32_t GetHardwareLevel() const;
    bool RequestFromHardwareLevel(int32_t inLevel);

private:
    int32_t mLowLevel;
    int32_t mHighLevel;
};

class DM_LEDBrightnessControl : public DM_CSUserControl
{
public:
    DM_LEDBrightnessControl() : DM_CSUserControl(15, 255) {}
};

class DM_LittliteBrightnessControl : public DM_CSUserControl
{
public:
    DM_LittliteBrightnessControl() : DM_CSUserControl(0, 255) {}
};
