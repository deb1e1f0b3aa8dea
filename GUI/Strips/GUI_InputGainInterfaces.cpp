/*
 * Turns the reads and writes of a numeric entry and a knob into a gain, or a right-side offset, of
 * the input target. Each call takes a fresh set of target and control pointers from the console
 * through the shared editor, so nothing is cached and a new target counts from the next call on.
 * Values are read straight from the controls, while changes leave as command records through the
 * shell. The knob also converts between control values and the full 32-bit position range.
 */
#include "GUI/Strips/GUI_InputGainInterfaces.h"

#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"
#include "Mixcore/Public/Model/DM_Control.h"
#include "Mixcore/Public/Model/DM_LinearRescale.h"

#include <algorithm>
#include <limits>

namespace
{
constexpr int32_t cSetGainDomain = 2;
constexpr int32_t cRightOffsetDomain = 4;
// Both ends are 64-bit because the span between them is 2^32 - 1, which 32-bit arithmetic cannot
// hold when a position is rescaled.
constexpr int64_t cGainBottom = std::numeric_limits<int32_t>::min();
constexpr int64_t cGainTop = std::numeric_limits<int32_t>::max();
constexpr int32_t cGainLimit = GUI_InputGainEditor::cOffsetLimit;
} // namespace

GUI_InputGainEditor::Controls GUI_InputGainEditor::Lookup() const
{
    // Without a console the target stays as default-built and both controls stay null, which
    // IsDisabled then reports as disabled.
    Controls controls;
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr)
        return controls;
    controls.mTarget = console->GetLastTarget(0);
    DM_PatchBayIO patch;
    controls.mLeft = console->GetInputStripGainControl(controls.mTarget, true, patch);
    if (!IsGainMode())
        controls.mRight = console->GetInputStripGainControl(controls.mTarget, false, patch);
    return controls;
}

bool GUI_InputGainEditor::IsDisabled(const Controls& inControls) const
{
    return inControls.mLeft == nullptr || (!IsGainMode() && inControls.mRight == nullptr);
}

// The offset is right minus left: a left value of 300 and a right one of 250 give -50. A disabled
// editor reads as 0 as well, so ask IsDisabled to tell the two apart.
int32_t GUI_InputGainEditor::GetGainValue(const Controls& inControls) const
{
    if (IsDisabled(inControls))
        return 0;
    const int32_t left = inControls.mLeft->GetValue();
    return IsGainMode() ? left : inControls.mRight->GetValue() - left;
}

Cmn_String GUI_InputGainEditor::GetText(const Controls& inControls) const
{
    return IsDisabled(inControls) ? Cmn_String()
                                  : inControls.mLeft->GetValueText(GetGainValue(inControls));
}

// inEvenWhenDisabled lifts only the check on the controls: without a console, or with a target
// that is no input, nothing is sent. The value goes out as given, without a range check here.
void GUI_InputGainEditor::Send(const Controls& inControls, int32_t inValue,
                               bool inEvenWhenDisabled) const
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    if (console == nullptr || (IsDisabled(inControls) && !inEvenWhenDisabled) ||
        !inControls.mTarget.IsAnInput())
        return;
    GUI_Shell::Get().SendCommand(IsGainMode() ? cSetGainDomain : cRightOffsetDomain, 0,
                                 inControls.mTarget.mValue, inValue);
}

void GUI_InputGainEditInterface::SetValue(int32_t inValue)
{
    mEditor.Send(mEditor.Lookup(), inValue);
}

Cmn_String GUI_InputGainEditInterface::GetText()
{
    return mEditor.GetText(mEditor.Lookup());
}

// In gain mode without a left control the minimum and the maximum are both 0. The offset's range
// is fixed and needs no control.
int32_t GUI_InputGainEditInterface::GetMinimum()
{
    if (!mEditor.IsGainMode())
        return -cGainLimit;
    const DM_Control* left = mEditor.Lookup().mLeft;
    return left != nullptr ? left->mMinimum : 0;
}

int32_t GUI_InputGainEditInterface::GetMaximum()
{
    if (!mEditor.IsGainMode())
        return cGainLimit;
    const DM_Control* left = mEditor.Lookup().mLeft;
    return left != nullptr ? left->mMaximum : 0;
}

int32_t GUI_InputGainRotaryInterface::GetPosition()
{
    const GUI_InputGainEditor::Controls controls = mEditor.Lookup();
    if (mEditor.IsGainMode())
        return controls.mLeft != nullptr ? controls.mLeft->GetNormalizedValue() : 0;
    // The subtraction does not hold the offset within 200 either way, so it is clamped first;
    // otherwise the rescaled position could leave the 32-bit range of the cast. An offset of 250
    // shows like 200, at the top position.
    const int32_t offset = std::clamp(mEditor.GetGainValue(controls), -cGainLimit, cGainLimit);
    return static_cast<int32_t>(
        DM_LinearRescale(-cGainLimit, cGainLimit, offset, cGainBottom, cGainTop));
}

// The inverse of GetPosition: the left control maps a gain position itself, while an offset
// position runs from -200 at the bottom to 200 at the top.
void GUI_InputGainRotaryInterface::SetPosition(int32_t inPosition)
{
    const GUI_InputGainEditor::Controls controls = mEditor.Lookup();
    if (mEditor.IsGainMode())
    {
        if (controls.mLeft != nullptr)
            mEditor.Send(controls, controls.mLeft->ExtIntToValue(inPosition));
        return;
    }
    mEditor.Send(controls, static_cast<int32_t>(DM_LinearRescale(cGainBottom, cGainTop, inPosition,
                                                                 -cGainLimit, cGainLimit)));
}

void GUI_InputGainRotaryInterface::ResetToDefault()
{
    const GUI_InputGainEditor::Controls controls = mEditor.Lookup();
    if (mEditor.IsGainMode())
    {
        if (controls.mLeft != nullptr)
            mEditor.Send(controls, controls.mLeft->mDefault);
        return;
    }
    // A mono strip's offset goes back to 0 too: the right gain then starts from the left one
    // whenever the strip is made stereo.
    mEditor.Send(controls, 0, true);
}

Cmn_String GUI_InputGainRotaryInterface::GetDefaultText()
{
    const GUI_InputGainEditor::Controls controls = mEditor.Lookup();
    const DM_Control* control = mEditor.IsGainMode() ? controls.mLeft : controls.mRight;
    return control != nullptr ? control->GetValueText(control->mDefault) : Cmn_String();
}

Cmn_String GUI_InputGainRotaryInterface::GetValueText()
{
    return mEditor.GetText(mEditor.Lookup());
}

// outNumber is written only in gain mode; an offset knob has no control number to give.
bool GUI_InputGainRotaryInterface::GetControlNumber(int32_t& outNumber)
{
    if (!mEditor.IsGainMode())
        return false;
    // The gain is the first control that the Channel Control encoders can take.
    outNumber = 0;
    return true;
}
