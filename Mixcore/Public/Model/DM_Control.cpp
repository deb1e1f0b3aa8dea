/*
 * Moves a control through its external integer, so that encoder steps and cross-fades work on
 * shares of travel. A direct change goes through SetValue, which stores through SetClampedValue
 * and then cancels the fade; StepXFade calls SetClampedValue itself so that a fade does not cancel
 * itself. StartXFade and RetimeXFade fill a record obtained from the console, which later calls of
 * StepXFade turn into values. Without a record, both set the final value at once.
 */
#include "Mixcore/Public/Model/DM_Control.h"

#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Model/DM_LinearRescale.h"
#include "Mixcore/Public/Model/DM_Taper.h"

#include <algorithm>
#include <cmath>

DM_IF_ControlConsole* DM_IF_ControlConsole::sConsole = nullptr;

DM_Control::DM_Control(int32_t inMinimum, int32_t inMaximum, int32_t inDefault,
                       int32_t inLEDRingMode)
    : DM_RangeValue<int32_t>(inMinimum, inMaximum, inDefault), mLEDRingMode(inLEDRingMode)
{
}

void DM_Control::SetLimits(int32_t inMinimum, int32_t inMaximum, int32_t inDefault)
{
    mMinimum = inMinimum;
    mMaximum = inMaximum;
    mDefault = inDefault;
    SetStoredValue(inDefault);
}

int32_t DM_Control::LinearValueToExtInt(int32_t inMinimum, int32_t inMaximum, int32_t inValue)
{
    return static_cast<int32_t>(
        DM_LinearRescale(inMinimum, inMaximum, inValue, cExtIntMin, cExtIntMax));
}

int32_t DM_Control::LinearExtIntToValue(int32_t inMinimum, int32_t inMaximum, int32_t inExtInt)
{
    return static_cast<int32_t>(
        DM_LinearRescale(cExtIntMin, cExtIntMax, inExtInt, inMinimum, inMaximum));
}

int32_t DM_Control::ValueToExtInt(int32_t inValue) const
{
    return LinearValueToExtInt(mMinimum, mMaximum, inValue);
}

int32_t DM_Control::ExtIntToValue(int32_t inExtInt) const
{
    return LinearExtIntToValue(mMinimum, mMaximum, inExtInt);
}

int32_t DM_Control::GetExtIntStepSize(bool inFine) const
{
    // The span is taken in 64 bits because the full one, 4,294,967,295, does not fit in 32. It
    // gives a coarse step of 214,748,364 and a fine one of 42,949,672.
    const int64_t span = int64_t{ValueToExtInt(mMaximum)} - ValueToExtInt(mMinimum);
    const int64_t step = span / (inFine ? 100 : 20);
    return step < 0 ? 1 : static_cast<int32_t>(step);
}

bool DM_Control::SetClampedValue(int32_t inValue)
{
    DM_IF_ControlConsole* console = DM_IF_ControlConsole::sConsole;
    // The first change in a pass stamps the property and goes through; a later one finds the stamp
    // and is dropped. The stamp is asked for only while a pass runs, since asking also sets it.
    if (console != nullptr && console->IsInStripModifierPass() &&
        console->StampPropertyOnce(GetPropertyID()))
        return false;
    // The qualified call matters: the virtual SetValue would lead back into this method without
    // end.
    return DM_Property<int32_t>::SetValue(DM_PropertyRange::Clamp(inValue, mMinimum, mMaximum));
}

bool DM_Control::SetValue(const int32_t& inValue)
{
    // The fade is cancelled even when the value stays the same or the pass refuses the change.
    const bool changed = SetClampedValue(inValue);
    DM_IF_ControlConsole* console = DM_IF_ControlConsole::sConsole;
    if (console != nullptr && IsCrossFadeable())
        console->CancelXFade(this);
    return changed;
}

void DM_Control::ApplyExtIntDelta(int32_t inDelta, bool inOnline)
{
    // The scope opens before the value is read, so that the step starts from the same value that
    // the request below changes.
    DM_ForceOnlineScope online(inOnline);
    const int32_t current = GetValue();
    // The sum is made in 64 bits and clamped, so a step near either end stops there instead of
    // wrapping round.
    const int64_t moved = std::clamp(int64_t{ValueToExtInt(current)} + inDelta, int64_t{cExtIntMin},
                                     int64_t{cExtIntMax});
    int32_t value = ExtIntToValue(static_cast<int32_t>(moved));
    // A step too small to change the value still moves it by one unit.
    if (inDelta != 0 && value == current)
    {
        // With limits 0 to 7 one unit is about 613 million external integers, so a step of 100
        // million from 3 maps back to 3 and is raised to 4 here. The comparisons with the 32-bit
        // limits keep the unit step from overflowing.
        if (inDelta > 0 && value != INT32_MAX)
            ++value;
        else if (inDelta < 0 && value != INT32_MIN)
            --value;
    }
    RequestSetValue(value);
}

int32_t DM_Control::ValueAt(double inExtInt) const
{
    return ExtIntToValue(static_cast<int32_t>(std::trunc(inExtInt)));
}

void DM_Control::StartXFade(DM_StripType inStrip, int32_t inControlNumber, int32_t inTarget,
                            uint64_t inStartTime, uint64_t inEndTime)
{
    DM_IF_ControlConsole* console = DM_IF_ControlConsole::sConsole;
    DM_XFadeInfo* info = nullptr;
    // GetXFadeInfo creates a record when there is none, so it is asked for only after every other
    // condition for a fade holds.
    if (IsCrossFadeable() && inStartTime < inEndTime && inTarget != GetValue() &&
        console != nullptr)
        info = console->GetXFadeInfo(this);
    if (info == nullptr)
    {
        SetValue(inTarget);
        return;
    }
    info->mStrip = inStrip;
    info->mControlNumber = inControlNumber;
    info->mStartExtInt = GetNormalizedValue();
    info->mEndExtInt = ValueToExtInt(DM_PropertyRange::Clamp(inTarget, mMinimum, mMaximum));
    info->mStartTime = inStartTime;
    info->mEndTime = inEndTime;
    if (inControlNumber == 0)
        SendTextMessage(Cmn_String("xfade"), kClientMask_ControlSurface);
}

bool DM_Control::StepXFade(uint64_t inNow, DM_XFadeInfo& inXFadeInfo)
{
    // A record whose start is not before its end goes straight to the end value, which also keeps
    // the division below from a zero span.
    if (inNow >= inXFadeInfo.mEndTime || !Cmn_VERIFY(inXFadeInfo.mStartTime < inXFadeInfo.mEndTime))
    {
        SetClampedValue(ValueAt(inXFadeInfo.mEndExtInt));
        return false;
    }
    // The signed casts make a time before the start give a negative t rather than a huge one. A
    // fade from 1,000 to 3,000 ms has t = 0.25 at 1,500, so positions -1,000 and 1,000 blend to
    // -500.
    const double t =
        static_cast<double>(static_cast<int64_t>(inNow - inXFadeInfo.mStartTime)) /
        static_cast<double>(static_cast<int64_t>(inXFadeInfo.mEndTime - inXFadeInfo.mStartTime));
    SetClampedValue(ValueAt((1 - t) * inXFadeInfo.mStartExtInt + t * inXFadeInfo.mEndExtInt));
    return true;
}

void DM_Control::RetimeXFade(const DM_XFadeInfo& inXFadeInfo, uint64_t inAtTime,
                             uint64_t inNewStartTime)
{
    DM_IF_ControlConsole* console = DM_IF_ControlConsole::sConsole;
    DM_XFadeInfo* info = nullptr;
    if (IsCrossFadeable() && inAtTime >= inXFadeInfo.mStartTime &&
        inAtTime < inXFadeInfo.mEndTime && console != nullptr)
        info = console->GetXFadeInfo(this);
    if (info == nullptr)
    {
        SetValue(ValueAt(inXFadeInfo.mEndExtInt));
        return;
    }
    // The saved record may be the table's own; read it before writing.
    const DM_XFadeInfo saved = inXFadeInfo;
    const double t = static_cast<double>(static_cast<int64_t>(inAtTime - saved.mStartTime)) /
                     static_cast<double>(static_cast<int64_t>(saved.mEndTime - saved.mStartTime));
    info->mStrip = saved.mStrip;
    info->mControlNumber = saved.mControlNumber;
    // The fade restarts from the position it had reached, with only its remaining time. Saved at
    // 2,000 in a fade from 1,000 to 5,000, it starts a quarter of the way along; resumed at 9,000,
    // it ends at 12,000 and so keeps its speed.
    info->mStartExtInt = (1 - t) * saved.mStartExtInt + t * saved.mEndExtInt;
    info->mEndExtInt = saved.mEndExtInt;
    info->mStartTime = inNewStartTime;
    info->mEndTime = (saved.mEndTime - inAtTime) + inNewStartTime;
}
