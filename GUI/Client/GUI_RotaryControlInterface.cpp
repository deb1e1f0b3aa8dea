/*
 * Reads a knob's position, texts and states from the control bound to it, and turns moves and
 * resets into requests. The base asks the control itself, while the strip bindings go through the
 * console with the strip and the control number. A strip binding gets its pointers from SetStrip:
 * until that has run with a strip, the knob stands at position 0, has empty value texts and is
 * disabled.
 */
#include "GUI/Client/GUI_RotaryControlInterface.h"

#include "GUI/Client/GUI_RotaryPane.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Model/DM_Control.h"
#include "Mixcore/Public/Strips/DM_StripControlLookup.h"

namespace
{
// A missing switch counts as on, so a strip that lacks the control shows its normal row.
bool IsSwitchedOff(const DM_Property<bool>* inSwitch)
{
    return inSwitch != nullptr && !inSwitch->GetValue();
}
} // namespace

int32_t GUI_RotaryControlInterface::GetPosition()
{
    return mControl != nullptr ? mControl->GetNormalizedValue() : 0;
}

void GUI_RotaryControlInterface::SetPosition(int32_t inPosition)
{
    if (mControl != nullptr)
        mControl->RequestValue(mControl->ExtIntToValue(inPosition));
}

void GUI_RotaryControlInterface::ResetToDefault()
{
    if (mControl != nullptr)
        mControl->RequestValue(mControl->mDefault);
}

Cmn_String GUI_RotaryControlInterface::GetDefaultText()
{
    return mControl != nullptr ? mControl->GetValueText(mControl->mDefault) : Cmn_String();
}

// Locked mode wins, then comes the switch. A bound control without a switch shows the normal row,
// and a knob without a control the alternate one.
bool GUI_RotaryControlInterface::IsAlternate()
{
    if (mMode == cLockedMode)
        return true;
    if (mControl != nullptr && mSwitch != nullptr)
        return !mSwitch->GetValue();
    return mControl == nullptr;
}

bool GUI_RotaryControlInterface::IsEnabled()
{
    if (mMode == cLockedMode)
        return false;
    if (mControl != nullptr && mEnableSwitch != nullptr)
        return mEnableSwitch->GetValue();
    return mControl != nullptr;
}

Cmn_String GUI_RotaryControlInterface::GetValueText()
{
    return mControl != nullptr ? mControl->GetValueText(mControl->GetValue()) : Cmn_String();
}

Cmn_String GUI_RotaryControlInterface::GetResetTitle()
{
    return "Reset to ";
}

int32_t GUI_RotaryControlInterface::GetRingMode()
{
    return mControl != nullptr ? mControl->GetLEDRingMode() : 0;
}

bool GUI_RotaryControlInterface::GetControlNumber(int32_t& outNumber)
{
    return false;
}

void GUI_PlainStripRotaryControlInterface::SetPosition(int32_t inPosition)
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (mControl == nullptr || console == nullptr)
        return;
    // Passes the value this strip should reach, not a difference.
    console->RequestStripControlRelative(mStrip, mControl, mControlNumber,
                                         mControl->ExtIntToValue(inPosition));
}

void GUI_PlainStripRotaryControlInterface::ResetToDefault()
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (mControl == nullptr || console == nullptr)
        return;
    console->RequestStripControlAbsolute(mStrip, mControl, mControlNumber, mControl->mDefault);
}

Cmn_String GUI_PlainStripRotaryControlInterface::GetResetTitle()
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    // A lone selected strip counts 1 and keeps the short title; from 2 on the title tells that
    // other strips are reset too.
    if (mStrip != nullptr && console != nullptr && console->GetImageValue(mStrip->mIsSelected) &&
        console->CountSelectedStrips(mStrip->GetStripType().IsAnInput()) > 1)
        return "Reset Control for Selected Strips to ";
    return "Reset to ";
}

bool GUI_PlainStripRotaryControlInterface::GetControlNumber(int32_t& outNumber)
{
    // The Channel Control encoders cannot take the matrix levels.
    if (mControlNumber >= eExtIntControlType_FirstMatrixLevel &&
        mControlNumber <= eExtIntControlType_LastMatrixLevel)
        return false;
    outNumber = mControlNumber;
    return true;
}

void GUI_PlainStripRotaryControlInterface::SetStrip(GUI_RotaryPane* inPane, DM_Strip* inStrip)
{
    mStrip = inStrip;
    LookUpControls();
    if (inPane != nullptr)
    {
        // Caching first makes the new strip's value the known one. Otherwise Update could take the
        // difference between the two strips for a value change and light the knob.
        inPane->CacheValue();
        inPane->Update(false);
    }
}

void GUI_PlainStripRotaryControlInterface::LookUpControls()
{
    mControl = mStrip != nullptr ? DM_GetStripIntControl(*mStrip, mControlNumber) : nullptr;
}

// Unlike the base, this looks at neither the mode nor the control: with no strip the switch is
// null and the normal row shows.
bool GUI_StripRotaryControlInterface::IsAlternate()
{
    return IsSwitchedOff(mStripSwitch);
}

// Each level looks up its own switch and then calls its parent, so one SetStrip renews every
// pointer. A level that skipped this would go on reading the former strip.
void GUI_StripRotaryControlInterface::LookUpControls()
{
    mStripSwitch = mStrip != nullptr ? DM_GetStripBoolControl(*mStrip, mSwitchNumber) : nullptr;
    GUI_PlainStripRotaryControlInterface::LookUpControls();
}

bool GUI_DoubleSwitchedStripRotaryControlInterface::IsAlternate()
{
    return IsSwitchedOff(mStripSwitch) || IsSwitchedOff(mSecondStripSwitch);
}

void GUI_DoubleSwitchedStripRotaryControlInterface::LookUpControls()
{
    mSecondStripSwitch =
        mStrip != nullptr ? DM_GetStripBoolControl(*mStrip, mSecondSwitchNumber) : nullptr;
    GUI_StripRotaryControlInterface::LookUpControls();
}
