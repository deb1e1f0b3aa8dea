/*
 * Builds the entries, knobs and switches of an options pane and ties each to a console control or
 * property. An Add method first creates the binding, stores it in one of the owner's lists, then
 * passes a plain pointer to it to the new widget. The widgets therefore depend on this object
 * staying alive as long as they do. The conditions are kept as functions and asked anew at each
 * query, so a widget follows a changed mode without being rebuilt.
 */
#include "GUI/Pages/Options/GUI_OptionsControls.h"

#include "GUI/Client/GUI_NumericTextEntry.h"
#include "GUI/Client/GUI_RotaryPane.h"
#include "GUI/Toolkit/Buttons/GUI_Button.h"

#include <limits>

namespace
{
constexpr GUI_TextMargins cEntryMargins = {2, 0, 2, 0};
constexpr Plt_Colour cWholeEntryBackground = 0x3C3A38;

// The most negative position has no opposite: it stands for the most positive.
int32_t Opposite(int32_t inPosition)
{
    // Negating the minimum would overflow a signed 32-bit integer. Here -2147483648 gives
    // 2147483647, which in turn gives -2147483647, so this one value does not survive a round
    // trip.
    return inPosition == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max()
                                                             : -inPosition;
}
} // namespace

GUI_ConditionalKnob::GUI_ConditionalKnob(DM_Control& inControl, GUI_OptionsCondition inCondition,
                                         GUI_OptionsCondition inReversed)
    : mCondition(std::move(inCondition)), mReversed(std::move(inReversed))
{
    SetControl(&inControl);
}

// Mirrors the base position while the reversed condition holds: 300 reads as -300. An empty
// condition means not reversed.
int32_t GUI_ConditionalKnob::GetPosition()
{
    const int32_t position = GUI_RotaryControlInterface::GetPosition();
    return Reversed() ? Opposite(position) : position;
}

void GUI_ConditionalKnob::SetPosition(int32_t inPosition)
{
    // Must mirror exactly as GetPosition does: turning a reversed knob to -300 passes 300 to the
    // base, and a base position of 300 shows as -300 again.
    GUI_RotaryControlInterface::SetPosition(Reversed() ? Opposite(inPosition) : inPosition);
}

bool GUI_ConditionalKnob::IsEnabled()
{
    // The condition can only restrict the base further, not enable what the base reports as
    // disabled. It is tested for being empty first, since calling an empty std::function throws.
    return GUI_RotaryControlInterface::IsEnabled() && (!mCondition || mCondition());
}

GUI_NumericTextEntry* GUI_OptionsControls::AddDecimalEntry(GUI_Pane* inParent, Plt_Point inAt,
                                                           DM_Control& inControl, int32_t inScale,
                                                           GUI_OptionsCondition inCondition)
{
    // The list holds the binding through a unique_ptr, so when the vector grows only the pointers
    // move and the address given to the entry stays valid.
    mEdits.push_back(std::make_unique<GUI_ConditionalEdit<GUI_ControlEditInterface>>(
        inControl, std::move(inCondition)));
    return new GUI_DecimalTextEntry(mOwner, inParent, inAt, cEntrySize, cEntryFontHeight,
                                    mEdits.back().get(), cEntryColour, cEntryWell, cEntryMargins, 1,
                                    inScale);
}

GUI_NumericTextEntry* GUI_OptionsControls::AddDelayEntry(GUI_Pane* inParent, Plt_Point inAt,
                                                         DM_Control& inControl,
                                                         GUI_OptionsCondition inCondition)
{
    // A list of its own, because the scaled binding is a different template instance that mEdits
    // cannot hold.
    mDelayEdits.push_back(std::make_unique<GUI_ConditionalEdit<GUI_ScaledControlEditInterface>>(
        inControl, std::move(inCondition)));
    return new GUI_ModeDecimalTextEntry(mOwner, inParent, inAt, cEntrySize, cEntryFontHeight,
                                        mDelayEdits.back().get(), cEntryColour, cEntryWell,
                                        cEntryMargins, 1);
}

GUI_NumericTextEntry* GUI_OptionsControls::AddWholeEntry(GUI_Pane* inParent, Plt_Point inAt,
                                                         Plt_Size inSize, DM_Control& inControl)
{
    // The null condition becomes an empty function, so the base binding alone decides whether this
    // entry is enabled.
    return new GUI_NumericTextEntry(mOwner, inParent, inAt, inSize, cEntryFontHeight,
                                    OwnEdit(inControl, nullptr), cEntryColour,
                                    cWholeEntryBackground);
}

GUI_RotaryPane* GUI_OptionsControls::AddKnob(GUI_Pane* inParent, Plt_Point inAt, int32_t inRing,
                                             uint16_t inPositions, DM_Control& inControl,
                                             GUI_OptionsCondition inCondition,
                                             GUI_OptionsCondition inReversed)
{
    mKnobs.push_back(std::make_unique<GUI_ConditionalKnob>(inControl, std::move(inCondition),
                                                           std::move(inReversed)));
    return new GUI_RotaryPane(mOwner, inParent, inAt, inRing, inPositions, mKnobs.back().get(),
                              false);
}

GUI_Pane* GUI_OptionsControls::AddSwitch(GUI_Pane* inParent, Plt_Point inAt, int32_t inBitmap,
                                         DM_Property<bool>& inProperty)
{
    return new GUI_CheckboxButton(mOwner, inParent, inAt, cSwitchSize, OwnBool(inProperty), nullptr,
                                  inBitmap);
}

// Makes a new binding at each call, even for a property bound before. This object keeps ownership,
// so the caller must not delete the result.
GUI_BoolPropertyValue* GUI_OptionsControls::OwnBool(DM_Property<bool>& inProperty)
{
    mBools.push_back(std::make_unique<GUI_BoolPropertyValue>(inProperty));
    return mBools.back().get();
}

GUI_ControlEditInterface* GUI_OptionsControls::OwnEdit(DM_Control& inControl,
                                                       GUI_OptionsCondition inCondition)
{
    mEdits.push_back(std::make_unique<GUI_ConditionalEdit<GUI_ControlEditInterface>>(
        inControl, std::move(inCondition)));
    return mEdits.back().get();
}
