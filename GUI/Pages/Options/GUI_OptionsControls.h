// The value controls that the Options panes put on console controls: decimal entries, knobs and
// the lamp switches beside them. Each entry and knob may wait for a condition (a switch that puts
// the control in circuit, a mode), and a pane keeps the bindings for as long as its controls live.
#pragma once

#include "GUI/Client/GUI_ControlEditInterface.h"
#include "GUI/Client/GUI_RotaryControlInterface.h"
#include "GUI/Pages/Options/GUI_PropertyValues.h"
#include "GUI/Toolkit/Buttons/GUI_ButtonAction.h"
#include "GUI/Toolkit/Page/GUI_HelpText.h"
#include "LSCmn/Cmn_String.h"

#include <functional>
#include <memory>
#include <vector>

class DM_Control;
class GUI_NumericTextEntry;
class GUI_RotaryPane;
class GUI_Pane;
class CGUIPage;

// Whether a control can be changed now; empty: always.
using GUI_OptionsCondition = std::function<bool()>;

// A button's action: runs its function when released, enabled while its condition holds.
class GUI_OptionsButtonAction : public GUI_ButtonAction
{
public:
    explicit GUI_OptionsButtonAction(std::function<void()> inRelease,
                                     GUI_OptionsCondition inEnabled = {})
        : mRelease(std::move(inRelease)), mEnabled(std::move(inEnabled))
    {
    }
    bool IsDisabled() override { return mEnabled && !mEnabled(); }
    void OnRelease() override
    {
        if (mRelease && !IsDisabled())
            mRelease();
    }

private:
    std::function<void()> mRelease;
    GUI_OptionsCondition mEnabled;
};

// An edit binding that also waits for its condition.
template <class Base> class GUI_ConditionalEdit : public Base
{
public:
    GUI_ConditionalEdit(DM_Control& inControl, GUI_OptionsCondition inCondition)
        : Base(false), mCondition(std::move(inCondition))
    {
        Base::SetControl(&inControl);
    }
    bool IsEnabled() override { return Base::IsEnabled() && (!mCondition || mCondition()); }

private:
    GUI_OptionsCondition mCondition;
};

// A knob binding that waits for its condition; a reversed knob shows and sets the negated value
// (the most negative value standing for the most positive).
class GUI_ConditionalKnob : public GUI_RotaryControlInterface
{
public:
    GUI_ConditionalKnob(DM_Control& inControl, GUI_OptionsCondition inCondition,
                        GUI_OptionsCondition inReversed = {});
    int32_t GetPosition() override;
    void SetPosition(int32_t inPosition) override;
    bool IsEnabled() override;

private:
    bool Reversed() const { return mReversed && mReversed(); }

    GUI_OptionsCondition mCondition;
    GUI_OptionsCondition mReversed;
};

// A help text chosen when it is asked for.
class GUI_ComputedHelpText : public GUI_HelpText
{
public:
    explicit GUI_ComputedHelpText(std::function<Cmn_String()> inText) : mText(std::move(inText)) {}
    Cmn_String GetText() const override { return mText(); }
    bool HasText() const override { return !mText().IsEmpty(); }

private:
    std::function<Cmn_String()> mText;
};

class GUI_OptionsControls
{
public:
    // The light text of the options' value entries, over the value well.
    static constexpr Plt_Colour cEntryColour = 0xFDE3BB;
    static constexpr int32_t cEntryFontHeight = 14;
    static constexpr int32_t cEntryWell = -550;
    static constexpr Plt_Size cEntrySize = {63, 22};
    static constexpr Plt_Size cKnobSize = {40, 40};
    static constexpr Plt_Size cSwitchSize = {26, 16};

    explicit GUI_OptionsControls(CGUIPage* inOwner) : mOwner(inOwner) {}

    // A level or other decimal value: the typed number times inScale is the value.
    GUI_NumericTextEntry* AddDecimalEntry(GUI_Pane* inParent, Plt_Point inAt, DM_Control& inControl,
                                          int32_t inScale, GUI_OptionsCondition inCondition = {});
    // A delay, shown and typed in the console's delay display unit.
    GUI_NumericTextEntry* AddDelayEntry(GUI_Pane* inParent, Plt_Point inAt, DM_Control& inControl,
                                        GUI_OptionsCondition inCondition = {});
    // A whole number on a dark field of the given size.
    GUI_NumericTextEntry* AddWholeEntry(GUI_Pane* inParent, Plt_Point inAt, Plt_Size inSize,
                                        DM_Control& inControl);
    GUI_RotaryPane* AddKnob(GUI_Pane* inParent, Plt_Point inAt, int32_t inRing,
                            uint16_t inPositions, DM_Control& inControl,
                            GUI_OptionsCondition inCondition = {},
                            GUI_OptionsCondition inReversed = {});
    // A lamp switch (two rows: off, on) on a bool.
    GUI_Pane* AddSwitch(GUI_Pane* inParent, Plt_Point inAt, int32_t inBitmap,
                        DM_Property<bool>& inProperty);

    // The bindings for further controls of the pane's own.
    GUI_BoolPropertyValue* OwnBool(DM_Property<bool>& inProperty);
    GUI_ControlEditInterface* OwnEdit(DM_Control& inControl, GUI_OptionsCondition inCondition);

private:
    CGUIPage* mOwner;
    std::vector<std::unique_ptr<GUI_ConditionalEdit<GUI_ControlEditInterface>>> mEdits;
    std::vector<std::unique_ptr<GUI_ConditionalEdit<GUI_ScaledControlEditInterface>>> mDelayEdits;
    std::vector<std::unique_ptr<GUI_ConditionalKnob>> mKnobs;
    std::vector<std::unique_ptr<GUI_BoolPropertyValue>> mBools;
};
