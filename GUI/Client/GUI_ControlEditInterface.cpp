/*
 * Translates the operations of a numeric entry into reads of a bound DM_Control and into change
 * requests for it, with ToShown and FromShown converting between control units and shown units. A
 * nonzero GetStepSize leaves stepping to the numeric base class, while zero moves the control
 * along its position instead. The strip variants find their pointers in LookUpControls, which
 * SetStrip calls after storing the new strip. Each override looks up its own switch and then calls
 * its base, so control and switches come from the same mStrip.
 */
#include "GUI/Client/GUI_ControlEditInterface.h"

#include "GUI/Toolkit/Drawing/GUI_Utilities.h"
#include "LSCmn/Cmn_Assert.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Model/DM_IntegerControls.h"
#include "Mixcore/Public/Strips/DM_StripControlLookup.h"
#include "Mixcore/Public/Vocabulary/DM_ConsoleConversions.h"

#include <algorithm>

namespace
{
// A drag over this many pixels sweeps a control's whole travel (eight times as far when fine).
constexpr int32_t cDragTravel = 60;
// Eight times the coarse travel: 30 pixels move about half the range when coarse and a sixteenth
// when fine.
constexpr int32_t cFineDragTravel = 480;
constexpr double cFullTravel = 4294967294.0;
// Bus names are shortened to fit the entry.
constexpr int32_t cBusNameLength = 6;
// Both delay steps are in tenths of the display unit: 0.1 unit fine, 1.0 unit coarse.
constexpr int32_t cFineDelayStep = 1;
constexpr int32_t cCoarseDelayStep = 10;
} // namespace

int32_t GUI_ControlEditInterface::GetValue()
{
    return mControl != nullptr ? ToShown(mControl->GetValue()) : 0;
}

// inValue is in shown units. A disabled entry drops the change silently.
void GUI_ControlEditInterface::SetValue(int32_t inValue)
{
    if (mControl != nullptr && IsEnabled())
        mControl->RequestValue(FromShown(inValue));
}

void GUI_ControlEditInterface::Step(bool inUp, bool inFine)
{
    if (GetStepSize(inFine) != 0)
    {
        GUI_NumericEditInterface::Step(inUp, inFine);
        return;
    }
    if (!Cmn_VERIFY(mControl))
        return;
    // Held in 64 bits so that negating the step cannot overflow. The saturating add then stops at
    // the end of the range instead of wrapping round.
    const int64_t step = mControl->GetExtIntStepSize(inFine);
    const int32_t position = DM_SaturatingAdd(mControl->GetNormalizedValue(), inUp ? step : -step);
    // SetValue is virtual and expects shown units, so the value is converted here and back again
    // there. That way a derived class's own kind of request is used for these steps too.
    SetValue(ToShown(mControl->ExtIntToValue(position)));
}

Cmn_String GUI_ControlEditInterface::GetText()
{
    if (mControl == nullptr)
        return Cmn_String();
    // Read once, so that the plus sign and the text describe the same value. The control formats
    // its own units, hence no ToShown; zero and negative values get no plus.
    const int32_t value = mControl->GetValue();
    Cmn_String text = mShowPlus != 0 && value > 0 ? "+" : "";
    text += mControl->GetValueText(value);
    return text;
}

int32_t GUI_ControlEditInterface::GetMinimum()
{
    return mControl != nullptr ? ToShown(mControl->mMinimum) : 0;
}

int32_t GUI_ControlEditInterface::GetMaximum()
{
    return mControl != nullptr ? ToShown(mControl->mMaximum) : 1;
}

// Works from the value at the start of the drag, not from the current one, so rounding does not
// add up over a drag. Nothing is requested here; the result is only returned, in shown units.
int32_t GUI_ControlEditInterface::GetDragValue(int32_t inBaseValue, int32_t inDistance, bool inFine)
{
    if (!Cmn_VERIFY(mControl))
        return inBaseValue;
    const int32_t travel = inFine ? cFineDragTravel : cDragTravel;
    const int32_t distance = std::clamp(inDistance, -travel, travel);
    // Needs 64 bits: a full coarse drag gives about 4294967294, beyond int32_t. One coarse pixel
    // gives 4294967294 / 60, cut to 71582788.
    const auto delta = static_cast<int64_t>(cFullTravel / travel * distance);
    const int32_t position =
        DM_SaturatingAdd(mControl->ValueToExtInt(FromShown(inBaseValue)), delta);
    return std::clamp(ToShown(mControl->ExtIntToValue(position)), GetMinimum(), GetMaximum());
}

int32_t GUI_ControlEditInterface::GetStepSize(bool inFine)
{
    return mControl != nullptr ? mControl->GetStepSize(inFine) : 0;
}

// An entry without a control counts as highlighted; one with a control but no highlight switch
// does not.
bool GUI_ControlEditInterface::IsHighlighted()
{
    if (mMode == cLockedMode)
        return true;
    if (mControl == nullptr)
        return true;
    return mHighlightSwitch != nullptr && !mHighlightSwitch->GetValue();
}

// Locked mode overrides the enable switch. Without a switch, having a control is enough.
bool GUI_ControlEditInterface::IsEnabled()
{
    if (mMode == cLockedMode)
        return false;
    if (mControl != nullptr && mEnableSwitch != nullptr)
        return mEnableSwitch->GetValue();
    return mControl != nullptr;
}

void GUI_ScaledControlEditInterface::SetValue(int32_t inValue)
{
    if (mControl != nullptr)
        mControl->RequestValue(FromShown(inValue));
}

// The display unit is asked for at each conversion, so a change of unit takes effect without any
// state to update here.
int32_t GUI_ScaledControlEditInterface::ToShown(int32_t inSamples)
{
    return DM_DelayControl::SamplesToDisplayTenths(inSamples, DM_DelayControl::GetDisplayUnit());
}

int32_t GUI_ScaledControlEditInterface::FromShown(int32_t inTenths)
{
    return DM_DelayControl::DisplayTenthsToSamples(inTenths, DM_DelayControl::GetDisplayUnit());
}

// Passes the new absolute value together with the control number, by which the console can find
// the same control on other strips.
void GUI_StripControlEditInterface::SetValue(int32_t inValue)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (mControl != nullptr && mStrip != nullptr && console != nullptr)
        console->RequestStripControlRelative(mStrip, mControl, mControlNumber, FromShown(inValue));
}

void GUI_StripControlEditInterface::SetStrip(GUI_NumericEditEntry* inEntry, DM_Strip* inStrip)
{
    // EndEdit must come before mStrip and mControl change, because a commit goes through SetValue,
    // which reads both. Setting the same strip again leaves a running edit alone.
    if (mControl != nullptr && inStrip != mStrip && inEntry != nullptr)
        inEntry->EndEdit();
    mStrip = inStrip;
    LookUpControls();
    if (inEntry != nullptr)
        inEntry->Refresh(false);
}

void GUI_StripControlEditInterface::LookUpControls()
{
    mControl = mStrip != nullptr ? DM_GetStripIntControl(*mStrip, mControlNumber) : nullptr;
}

// Replaces the base rule: only the switch counts, and a strip without that switch is not
// highlighted.
bool GUI_SwitchedStripControlEditInterface::IsHighlighted()
{
    return mSwitch != nullptr && !mSwitch->GetValue();
}

void GUI_SwitchedStripControlEditInterface::LookUpControls()
{
    mSwitch = mStrip != nullptr ? DM_GetStripBoolControl(*mStrip, mSwitchNumber) : nullptr;
    GUI_StripControlEditInterface::LookUpControls();
}

// The fixed nonzero size makes Step take the numeric path, in shown tenths, instead of moving by
// position.
int32_t GUI_ScaledStripControlEditInterface::GetStepSize(bool inFine)
{
    if (mControl == nullptr)
        return 0;
    return inFine ? cFineDelayStep : cCoarseDelayStep;
}

int32_t GUI_ScaledStripControlEditInterface::ToShown(int32_t inSamples)
{
    return DM_DelayControl::SamplesToDisplayTenths(inSamples, DM_DelayControl::GetDisplayUnit());
}

int32_t GUI_ScaledStripControlEditInterface::FromShown(int32_t inTenths)
{
    return DM_DelayControl::DisplayTenthsToSamples(inTenths, DM_DelayControl::GetDisplayUnit());
}

// A switch the strip lacks counts as on.
bool GUI_DoubleSwitchedStripControlEditInterface::IsHighlighted()
{
    return GUI_SwitchedStripControlEditInterface::IsHighlighted() ||
           (mSecondSwitch != nullptr && !mSecondSwitch->GetValue());
}

void GUI_DoubleSwitchedStripControlEditInterface::LookUpControls()
{
    mSecondSwitch =
        mStrip != nullptr ? DM_GetStripBoolControl(*mStrip, mSecondSwitchNumber) : nullptr;
    GUI_SwitchedStripControlEditInterface::LookUpControls();
}

// Starting at the current time lets the name show at once, with no initial wait.
GUI_NamedStripControlEditInterface::GUI_NamedStripControlEditInterface(int32_t inControlNumber,
                                                                       int32_t inSwitchNumber)
    : GUI_SwitchedStripControlEditInterface(inControlNumber, inSwitchNumber),
      mNameTime(GUI_Utilities::GetTimeInMilliseconds())
{
}

bool GUI_NamedStripControlEditInterface::IsNameMode() const
{
    // With a name time of 10500 the value still shows at 10499 and the name returns at 10500.
    return !mHovering && !mEditing && GUI_Utilities::GetTimeInMilliseconds() >= mNameTime;
}

Cmn_String GUI_NamedStripControlEditInterface::GetText()
{
    return IsNameMode() ? GetBusName() : GUI_SwitchedStripControlEditInterface::GetText();
}

Cmn_String GUI_NamedStripControlEditInterface::GetBusName() const
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (!Cmn_VERIFY(console))
        return Cmn_String();
    DM_ConsoleStrips& strips = console->mStrips;
    // Sends are numbered auxes first, then groups. With 8 auxes, control 46 is bus 0, the first
    // aux, and control 54 is bus 8, the first group. The aux count is read on each call because
    // the border moves with the configuration.
    const int32_t bus = mControlNumber - eExtIntControlType_FirstAuxLevel;
    const int32_t auxes = console->mConfiguration.GetValue().GetNumberAuxes();
    const DM_Strip* strip = nullptr;
    if (bus >= 0 && bus < auxes)
        strip = &strips.mAuxStrips[bus];
    else if (bus >= auxes && bus - auxes < cMaxNumberGroupOutputStrips)
        strip = &strips.mGroupStrips[bus - auxes];
    if (!Cmn_VERIFY(strip))
        return Cmn_String();
    Cmn_String name = strip->GetDisplayName();
    name.Shrink(cBusNameLength);
    return name;
}
