// The value objects that bind the toolkit's check boxes and radio groups to console properties:
// they read the property's value as the GUI sees it and send a change as a value request, so the
// control shows the new value once the data model has taken it.
#pragma once

#include "GUI/Toolkit/Buttons/GUI_Button.h"
#include "GUI/Toolkit/Buttons/GUI_RadioButton.h"
#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"

#include <cstdint>

// A check box on a bool property: ticked while it is true; a press sends the opposite byte.
class GUI_BoolPropertyValue : public GUI_CheckboxControlInterface
{
public:
    explicit GUI_BoolPropertyValue(DM_Property<bool>& inProperty) : mProperty(inProperty) {}

    bool GetValue() override { return mProperty.GetValue(); }
    void SetValue(bool inValue) override { mProperty.RequestValue(inValue); }
    DM_Property<bool>& GetProperty() const { return mProperty; }

private:
    DM_Property<bool>& mProperty;
};

// A radio group on a 32-bit property: each button carries one value, a press sends it.
class GUI_LongPropertyValue : public GUI_RadioControlInterface
{
public:
    explicit GUI_LongPropertyValue(DM_Property<int32_t>& inProperty) : mProperty(inProperty) {}

    int32_t GetValue() override { return mProperty.GetValue(); }
    void SetValue(int32_t inValue) override { mProperty.RequestValue(inValue); }
    void SetDisabled(bool inDisabled) override { mDisabled = inDisabled; }
    bool IsDisabled() override { return mDisabled; }

private:
    DM_Property<int32_t>& mProperty;
    bool mDisabled = false;
};

// A radio group on a bool property: a button carries 1 for true or 0 for false, and a press sends
// the byte. Which of the two a button stands for is the owner's reading of the property.
class GUI_BoolRadioPropertyValue : public GUI_RadioControlInterface
{
public:
    explicit GUI_BoolRadioPropertyValue(DM_Property<bool>& inProperty) : mProperty(inProperty) {}

    int32_t GetValue() override { return mProperty.GetValue() ? 1 : 0; }
    void SetValue(int32_t inValue) override { mProperty.RequestValue(inValue != 0); }
    void SetDisabled(bool inDisabled) override { mDisabled = inDisabled; }
    bool IsDisabled() override { return mDisabled; }
    DM_Property<bool>& GetProperty() const { return mProperty; }

private:
    DM_Property<bool>& mProperty;
    bool mDisabled = false;
};
