/*
 * Gives the integer controls their limits, defaults, ring modes and texts, and converts delays
 * between samples and display units. Conversions to and from milliseconds, feet and metres count
 * in tenths of the unit, at 48,000 samples a second, and stay in integers; floating point enters
 * only when a text is formatted. DM_DelayControl::GetValueText takes the unit from the console and
 * leaves the rest to DelayText.
 */
#include "Mixcore/Public/Model/DM_IntegerControls.h"

#include "Mixcore/Public/Model/DM_LinearRescale.h"
#include "Mixcore/Public/Model/DM_Taper.h"

namespace
{
Cmn_String NumberText(const char* inFormat, int32_t inValue)
{
    // The format must hold exactly one %ld, which the cast to long matches.
    Cmn_String text;
    text.Printf(inFormat, static_cast<long>(inValue));
    return text;
}

// trunc(inNumerator / inDenominator + 0.5)
int32_t RoundedUpQuotient(int64_t inNumerator, int64_t inDenominator)
{
    // Doubling both sides adds the half without a fraction: 7 over 2 becomes 16 over 4, which is
    // 4. The 128-bit type keeps the doubling from overflowing.
    return static_cast<int32_t>(
        DM_Rational::Trunc(2 * static_cast<__int128>(inNumerator) + inDenominator,
                           2 * static_cast<__int128>(inDenominator)));
}
} // namespace

Cmn_String DM_IntegerControl::GetValueText(int32_t inValue) const
{
    return NumberText("%ld", inValue);
}

// The arguments are minimum, maximum, default and ring mode, so DM_ClipMarginControl runs from 0
// to 30 and starts at 6. DM_DelayControl starts with both limits at 0 and has no travel until it
// is given a range.
#define DM_INTEGER_CONTROL(inName, inMinimum, inMaximum, inDefault, inRing)                        \
    inName::inName() : DM_IntegerControl(inMinimum, inMaximum, inDefault, inRing) {}
DM_INTEGER_CONTROL(DM_PlugInRackPos, 0, 100, 0, eLEDRingMode_FromBottom)
DM_INTEGER_CONTROL(DM_MuteGroupIndexToAssignTo, 0, 7, 0, eLEDRingMode_FromBottom)
DM_INTEGER_CONTROL(DM_ClipMarginControl, 0, 30, 6, eLEDRingMode_FromBottom)
DM_INTEGER_CONTROL(DM_MeterHoldTimeOutControl, 0, 20, 2, eLEDRingMode_FromBottom)
DM_INTEGER_CONTROL(DM_MeterDecayTimeControl, 48, 5000, 48, eLEDRingMode_FromBottom)
DM_INTEGER_CONTROL(DM_DirectOutPickOffPoint, 0, 5, 0, eLEDRingMode_FromBottom)
DM_INTEGER_CONTROL(DM_AuxBusPrePickOffPoint, 0, 2, 2, eLEDRingMode_FromBottom)
DM_INTEGER_CONTROL(DM_CSACSDynamicsAccess, 0, 2, 0, eLEDRingMode_FromBottom)
DM_INTEGER_CONTROL(DM_CSScribbleViewingAngle, 0, 2, 0, eLEDRingMode_FromBottom)
DM_INTEGER_CONTROL(DM_GUIActivePage, 0, 6, 0, eLEDRingMode_FromBottom)
DM_INTEGER_CONTROL(DM_Matrix1To8Sources, 0, 3, 0, eLEDRingMode_FromBottom)
DM_INTEGER_CONTROL(DM_TBOscSectionView, 0, 2, 0, eLEDRingMode_FromBottom)
DM_INTEGER_CONTROL(DM_MIDIChannelNumber, 0, 15, 0, eLEDRingMode_FromBottom)
DM_INTEGER_CONTROL(DM_FaderBankIndex, 0, 3, 0, eLEDRingMode_FromBottom)
DM_INTEGER_CONTROL(DM_FXReturnsInBank, 0, 2, 0, eLEDRingMode_FromBottom)
DM_INTEGER_CONTROL(DM_CSMasterStripTopMode, 0, 10, 2, eLEDRingMode_FromBottom)
DM_INTEGER_CONTROL(DM_CSMasterStripBottomMode, 0, 5, 5, eLEDRingMode_FromBottom)
DM_INTEGER_CONTROL(DM_CSInputStripBottomRotaryMode, 0, 23, 4, eLEDRingMode_FromBottom)
DM_INTEGER_CONTROL(DM_CSInputStripTopRotaryMode, 0, 23, 4, eLEDRingMode_FromBottom)
DM_INTEGER_CONTROL(DM_CSMasterMeterMode, 0, 5, 0, eLEDRingMode_FromBottom)
DM_INTEGER_CONTROL(DM_CS31BandEQBankUnderControl, 0, 4, 0, eLEDRingMode_FromBottom)
DM_INTEGER_CONTROL(DM_MatrixSendSourceControl, 0, 35, 0, eLEDRingMode_FromBottom)
DM_INTEGER_CONTROL(DM_TestSignalTypeControl, 0, 5, 4, eLEDRingMode_FromBottom)
DM_INTEGER_CONTROL(DM_MTCMode, 0, 2, 0, eLEDRingMode_FromBottom)
DM_INTEGER_CONTROL(DM_MTCFrameRate, 0, 3, 3, eLEDRingMode_FromBottom)
DM_INTEGER_CONTROL(DM_CompLimKneeWidthControl, 0, 100, 0, eLEDRingMode_Narrow)
DM_INTEGER_CONTROL(DM_HWInsertPositionControl, 0, 4, 0, eLEDRingMode_FromBottom)
DM_INTEGER_CONTROL(DM_DelayCompensationMode, 0, 2, 0, eLEDRingMode_Centred)
DM_INTEGER_CONTROL(DM_DelayDisplayUnit, 0, 3, 0, eLEDRingMode_FromBottom)
DM_INTEGER_CONTROL(DM_DelayControl, 0, 0, 0, eLEDRingMode_FromBottom)
#undef DM_INTEGER_CONTROL

Cmn_String DM_ClipMarginControl::GetValueText(int32_t inValue) const
{
    return NumberText("%ld dB", inValue);
}

Cmn_String DM_MeterHoldTimeOutControl::GetValueText(int32_t inValue) const
{
    return NumberText("%ld sec", inValue);
}

Cmn_String DM_MIDIChannelNumber::GetValueText(int32_t inValue) const
{
    // Channels are stored from 0 but shown from 1, so 0 to 15 read as 1 to 16.
    return NumberText("%ld", inValue + 1);
}

Cmn_String DM_MTCFrameRate::GetValueText(int32_t inValue) const
{
    static const char* const sRates[] = {"24 fps", "25 fps", "30 fps drop", "30 fps non-drop"};
    // A value outside the table gives an empty text instead of an index past its ends.
    if (inValue < 0 || inValue > 3)
        return Cmn_String();
    return Cmn_String(sRates[inValue]);
}

int32_t DM_DelayControl::ValueToExtInt(int32_t inValue) const
{
    // The flag picks the linear mapping or the one in DM_DelayMapping. ExtIntToValue must make the
    // same choice, or a position would not lead back to its value.
    if (mTwoSegment == 0)
        return DM_Control::ValueToExtInt(inValue);
    return DM_DelayMapping::ValueToExtInt(mMinimum, mMaximum, inValue);
}

int32_t DM_DelayControl::ExtIntToValue(int32_t inExtInt) const
{
    if (mTwoSegment == 0)
        return DM_Control::ExtIntToValue(inExtInt);
    return DM_DelayMapping::ExtIntToValue(mMinimum, mMaximum, inExtInt);
}

int32_t DM_DelayControl::GetDisplayUnit()
{
    const DM_IF_ControlConsole* console = DM_IF_ControlConsole::sConsole;
    // Without a console, delays read in milliseconds.
    return console != nullptr ? console->GetDelayDisplayUnit() : 0;
}

// Sound travels 1,130 feet or 344.424 metres a second; the metre factor is kept in millionths so
// that the conversion stays in integers.
int32_t DM_DelayControl::SamplesToDisplayTenths(int32_t inSamples, int32_t inUnit)
{
    // For 4,800 samples the results are 1,000 tenths of a millisecond, 1,130 tenths of a foot and
    // 344 tenths of a metre. The products need 64 bits: in feet, 190,043 samples already pass the
    // 32-bit limit. Other units return the sample count itself, not tenths.
    switch (inUnit)
    {
    case 0:
        return RoundedUpQuotient(int64_t{inSamples} * 10000, 48000);
    case 1:
        return RoundedUpQuotient(int64_t{inSamples} * 11300, 48000);
    case 2:
        return RoundedUpQuotient(int64_t{inSamples} * 3444240, 48000000);
    default:
        return inSamples;
    }
}

int32_t DM_DelayControl::DisplayTenthsToSamples(int32_t inTenths, int32_t inUnit)
{
    // These are the ratios of SamplesToDisplayTenths turned over, but rounding means a round trip
    // may not be exact: 100 samples show as 21 tenths of a millisecond, and 21 tenths give 101
    // samples.
    switch (inUnit)
    {
    case 0:
        return RoundedUpQuotient(int64_t{inTenths} * 48000, 10000);
    case 1:
        return RoundedUpQuotient(int64_t{inTenths} * 48000, 11300);
    case 2:
        return RoundedUpQuotient(int64_t{inTenths} * 48000000, 3444240);
    default:
        return inTenths;
    }
}

Cmn_String DM_DelayControl::DelayText(int32_t inSamples, int32_t inUnit)
{
    const int32_t tenths = SamplesToDisplayTenths(inSamples, inUnit);
    Cmn_String text;
    switch (inUnit)
    {
    case 0:
        // From 100 ms on the decimal is cut off, not rounded: 999 tenths read "99.9 ms" and 1,239
        // read "123 ms".
        if (tenths < 1000)
            text.Printf("%.1lf ms", tenths / 10.0);
        else
            text.Printf("%ld ms", static_cast<long>(tenths / 10));
        break;
    case 1:
        text.Printf("%.1lf f", tenths / 10.0);
        break;
    case 2:
        text.Printf("%.1lf m", tenths / 10.0);
        break;
    default:
        // Samples are printed as they came, without a unit.
        text.Printf("%d", inSamples);
        break;
    }
    return text;
}

Cmn_String DM_DelayControl::GetValueText(int32_t inValue) const
{
    return DelayText(inValue, GetDisplayUnit());
}

Cmn_String DM_TenthsOfAMillisecondText(int32_t inTenths)
{
    Cmn_String text;
    // Unlike DelayText, this changes to seconds at 100 ms: 1,000 tenths read "0.10 s" and 12,345
    // read "1.23 s".
    if (inTenths < 1000)
        text.Printf("%.1lf ms", inTenths / 10.0);
    else
        text.Printf("%.2lf s", inTenths / 10000.0);
    return text;
}
