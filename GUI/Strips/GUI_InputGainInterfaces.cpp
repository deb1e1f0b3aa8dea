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
constexpr int64_t cGainBottom = std::numeric_limits<int32_t>::min();
constexpr int64_t cGainTop = std::numeric_limits<int32_t>::max();
constexpr int32_t cGainLimit = GUI_InputGainEditor::cOffsetLimit;
} // namespace

DM_StripType GUI_InputGainEditor::GetTarget() const
{
    const DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    return console != nullptr ? console->GetLastTarget(0) : DM_StripType();
}

DM_Control* GUI_InputGainEditor::GetLeftControl() const
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    DM_PatchBayIO patch;
    return console != nullptr ? console->GetInputStripGainControl(GetTarget(), true, patch)
                              : nullptr;
}

DM_Control* GUI_InputGainEditor::GetRightControl() const
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    DM_PatchBayIO patch;
    return console != nullptr ? console->GetInputStripGainControl(GetTarget(), false, patch)
                              : nullptr;
}

bool GUI_InputGainEditor::IsDisabled() const
{
    if (IsGainMode())
        return GetLeftControl() == nullptr;
    return GetLeftControl() == nullptr || GetRightControl() == nullptr;
}

int32_t GUI_InputGainEditor::GetGainValue() const
{
    const DM_Control* left = GetLeftControl();
    if (IsGainMode())
        return left != nullptr ? left->GetValue() : 0;
    const DM_Control* right = GetRightControl();
    return left != nullptr && right != nullptr ? right->GetValue() - left->GetValue() : 0;
}

void GUI_InputGainEditor::Send(int32_t inValue, bool inEvenWhenDisabled) const
{
    DM_SharedConsole* console = DM_SharedConsole::GetConsole();
    const DM_StripType target = GetTarget();
    if (console == nullptr || (IsDisabled() && !inEvenWhenDisabled) || !target.IsAnInput())
        return;
    GUI_Shell::Get().SendCommand(IsGainMode() ? cSetGainDomain : cRightOffsetDomain, 0,
                                 target.mValue, inValue);
}

void GUI_InputGainEditInterface::SetValue(int32_t inValue)
{
    mEditor.Send(inValue);
}

Cmn_String GUI_InputGainEditInterface::GetText()
{
    const DM_Control* left = mEditor.GetLeftControl();
    return left != nullptr && !mEditor.IsDisabled() ? left->GetValueText(mEditor.GetGainValue())
                                                    : Cmn_String();
}

int32_t GUI_InputGainEditInterface::GetMinimum()
{
    const DM_Control* left = mEditor.GetLeftControl();
    if (!mEditor.IsGainMode())
        return -cGainLimit;
    return left != nullptr ? left->mMinimum : 0;
}

int32_t GUI_InputGainEditInterface::GetMaximum()
{
    const DM_Control* left = mEditor.GetLeftControl();
    if (!mEditor.IsGainMode())
        return cGainLimit;
    return left != nullptr ? left->mMaximum : 0;
}

int32_t GUI_InputGainRotaryInterface::GetPosition()
{
    if (mEditor.IsGainMode())
    {
        const DM_Control* left = mEditor.GetLeftControl();
        return left != nullptr ? left->GetNormalizedValue() : 0;
    }
    const int32_t offset = std::clamp(mEditor.GetGainValue(), -cGainLimit, cGainLimit);
    return static_cast<int32_t>(
        DM_LinearRescale(-cGainLimit, cGainLimit, offset, cGainBottom, cGainTop));
}

void GUI_InputGainRotaryInterface::SetPosition(int32_t inPosition)
{
    if (mEditor.IsGainMode())
    {
        const DM_Control* left = mEditor.GetLeftControl();
        if (left != nullptr)
            mEditor.Send(left->ExtIntToValue(inPosition));
        return;
    }
    mEditor.Send(static_cast<int32_t>(
        DM_LinearRescale(cGainBottom, cGainTop, inPosition, -cGainLimit, cGainLimit)));
}

void GUI_InputGainRotaryInterface::ResetToDefault()
{
    const DM_Control* left = mEditor.GetLeftControl();
    if (mEditor.IsGainMode())
    {
        if (left != nullptr)
            mEditor.Send(left->mDefault);
        return;
    }
    // A mono strip's offset goes back to 0 too: the right gain then starts from the left one
    // whenever the strip is made stereo.
    mEditor.Send(0, true);
}

Cmn_String GUI_InputGainRotaryInterface::GetDefaultText()
{
    const DM_Control* control =
        mEditor.IsGainMode() ? mEditor.GetLeftControl() : mEditor.GetRightControl();
    return control != nullptr ? control->GetValueText(control->mDefault) : Cmn_String();
}

Cmn_String GUI_InputGainRotaryInterface::GetValueText()
{
    const DM_Control* left = mEditor.GetLeftControl();
    return left != nullptr && !mEditor.IsDisabled() ? left->GetValueText(mEditor.GetGainValue())
                                                    : Cmn_String();
}

bool GUI_InputGainRotaryInterface::GetControlNumber(int32_t& outNumber)
{
    if (!mEditor.IsGainMode())
        return false;
    // The gain is the first control that the Channel Control encoders can take.
    outNumber = 0;
    return true;
}
