/*
 * Supplies limits, steps and texts for pan, width, time, tempo, test, temperature and user-level
 * controls. Pan cross-fading and the tempo format are read from the global console at each call,
 * so they follow its settings without the controls being told, and fall back to fixed answers when
 * there is no console. DM_CSUserControl also converts its percentage to and from a hardware level
 * by linear rescaling.
 */
#include "Mixcore/Public/Model/DM_OtherControls.h"

#include "Mixcore/Public/Model/DM_LinearRescale.h"

#include <cmath>

namespace
{
bool PanFollows()
{
    // Without a console the answer is false, so main pan and width do not cross-fade.
    const DM_IF_ControlConsole* console = DM_IF_ControlConsole::sConsole;
    return console != nullptr && console->IsPanFollowOn();
}

int32_t TapTempoFormat()
{
    const DM_IF_ControlConsole* console = DM_IF_ControlConsole::sConsole;
    // Format 0, the fallback, shows beats per minute; format 1 shows milliseconds per beat.
    return console != nullptr ? console->GetTapTempoFormat() : 0;
}

// inFormat must take exactly one long. The parameter type widens the callers' int32_t values, so
// "%ld" matches on platforms where long has 64 bits.
Cmn_String LongNumberText(const char* inFormat, long inValue)
{
    Cmn_String text;
    text.Printf(inFormat, inValue);
    return text;
}
} // namespace

DM_PanBalanceControl::DM_PanBalanceControl() : DM_Control(-100, 100, 0, eLEDRingMode_Centred) {}

Cmn_String DM_PanBalanceControl::GetValueText(int32_t inValue) const
{
    if (inValue == 0)
        return Cmn_String("<0>");
    // The arrow replaces the sign: -25 reads "<25" and 25 reads "25>".
    if (inValue < 0)
        return LongNumberText("<%ld", -static_cast<long>(inValue));
    return LongNumberText("%ld>", inValue);
}

bool DM_MainPanBalanceControl::IsCrossFadeable() const
{
    return PanFollows();
}

DM_PanWidthControl::DM_PanWidthControl() : DM_Control(-100, 100, 100, eLEDRingMode_Width) {}

Cmn_String DM_PanWidthControl::GetValueText(int32_t inValue) const
{
    if (inValue == 0)
        return Cmn_String("Mono");
    if (inValue == 100)
        return Cmn_String("Stereo");
    if (inValue == -100)
        return Cmn_String("RvrStr");
    if (inValue > 0)
        return LongNumberText("+%ld", inValue);
    // The minus comes from the format, so the value is negated first; -50 gives "-50", not "--50".
    return LongNumberText("-%ld", -static_cast<long>(inValue));
}

bool DM_PanWidthControl::IsCrossFadeable() const
{
    return PanFollows();
}

DM_PanCenterPercentControl::DM_PanCenterPercentControl()
    : DM_Control(0, 100, 100, eLEDRingMode_Centred)
{
}

Cmn_String DM_PanCenterPercentControl::GetValueText(int32_t inValue) const
{
    return LongNumberText("%ld%%", inValue);
}

DM_TenthsOfASecondTimeControl::DM_TenthsOfASecondTimeControl(int32_t inMinimum, int32_t inMaximum,
                                                             int32_t inDefault)
    : DM_Control(inMinimum, inMaximum, inDefault, eLEDRingMode_FromBottom)
{
}

Cmn_String DM_TenthsOfASecondTimeControl::GetValueText(int32_t inValue) const
{
    Cmn_String text;
    text.Printf("%.1f sec", inValue / 10.0);
    return text;
}

DM_TapTempoControl::DM_TapTempoControl()
    : DM_Control(20000, 300000, 120000, eLEDRingMode_FromBottom)
{
}

int32_t DM_TapTempoControl::GetStepSize(bool inFine) const
{
    // The stored value is in thousandths of a BPM in both formats, so these steps are 0.067 and 1
    // BPM, not milliseconds, and stepping up shortens the time shown.
    if (TapTempoFormat() == 1)
        return inFine ? 67 : 1000;
    return inFine ? 1000 : 10000;
}

Cmn_String DM_TapTempoControl::GetValueText(int32_t inValue) const
{
    const int32_t format = TapTempoFormat();
    float shown = static_cast<float>(inValue) / 1000.0f;
    // 120000 is 120 BPM, or 60000 / 120 = 500 ms. The division needs a value other than 0, which
    // the lower limit of 20000 provides.
    if (format == 1)
        shown = 60.0f * 1000.0f / shown;
    Cmn_String text;
    text.Printf("%i%s", static_cast<int>(DM_RoundHalfUp(shown)), format == 0 ? " BPM" : " ms");
    return text;
}

DM_FaderTestControl::DM_FaderTestControl(int32_t inDefault)
    : DM_Control(0, 100, inDefault, eLEDRingMode_FromBottom)
{
}

Cmn_String DM_FaderTestControl::GetValueText(int32_t inValue) const
{
    Cmn_String text;
    text.Printf("%d%%", inValue);
    return text;
}

DM_HWMonTempControl::DM_HWMonTempControl() : DM_Control(0, 1000, 400, eLEDRingMode_FromBottom) {}

Cmn_String DM_HWMonTempControl::GetValueText(int32_t inValue) const
{
    Cmn_String text;
    text.Printf("%.1f", inValue / 10.0);
    return text;
}

// The control's value is a percentage; inLowLevel and inHighLevel are the hardware levels at 0 and
// 100.
DM_CSUserControl::DM_CSUserControl(int32_t inLowLevel, int32_t inHighLevel)
    : DM_Control(0, 100, 100, eLEDRingMode_FromBottom), mLowLevel(inLowLevel),
      mHighLevel(inHighLevel)
{
}

Cmn_String DM_CSUserControl::GetValueText(int32_t inValue) const
{
    return LongNumberText("%ld%%", inValue);
}

int32_t DM_CSUserControl::GetHardwareLevel() const
{
    // With levels 0 to 255, a value of 50 gives 127.5, rounded to 128.
    return static_cast<int32_t>(
        DM_LinearRescale(mMinimum, mMaximum, GetValue(), mLowLevel, mHighLevel));
}

bool DM_CSUserControl::RequestFromHardwareLevel(int32_t inLevel)
{
    // A coarse hardware range does not round-trip: with levels 0 to 31, 50 goes out as 16 and
    // comes back as 52. If both levels are equal, the request is for mMinimum whatever inLevel is.
    return RequestSetValue(
        static_cast<int32_t>(DM_LinearRescale(mLowLevel, mHighLevel, inLevel, mMinimum, mMaximum)));
}
