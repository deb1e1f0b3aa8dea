// A radio button: one button of a group that shares one integer value behind an interface the page
// owns. The button shows column 1 while the group's value is its own, and a release over it sets
// the value. Disabling goes to the group; a button may also be forced disabled on its own.
#pragma once

#include "GUI/Toolkit/Buttons/GUI_Button.h"
#include "LSCmn/Cmn_String.h"

#include <cstdint>

// The group's value, implemented by the pages; all buttons of a group share one.
class GUI_RadioControlInterface
{
public:
    virtual int32_t GetValue() = 0;
    virtual void SetValue(int32_t inValue) = 0;
    virtual void SetDisabled(bool inDisabled) = 0;
    virtual bool IsDisabled() = 0;

    // Non-zero: every selection through a button redraws the pane that holds the group.
    uint8_t mRedrawGroup = 0;

protected:
    ~GUI_RadioControlInterface() = default;
};

class GUI_RadioButton : public GUI_Button
{
public:
    // The labelled buttons' picture: disabled, normal and hovered rows of off and on.
    static constexpr int32_t cLabelledBitmap = -766;
    static constexpr Plt_Colour cLabelColour = 0x5C5350;

    // inLabel may be null. The picture is centred vertically in the pane.
    GUI_RadioButton(CGUIPage* inOwner, GUI_Pane* inParent, Plt_Point inPosition, Plt_Size inSize,
                    int32_t inValue, GUI_RadioControlInterface* inControlInterface,
                    const char* inLabel, int32_t inBitmapID, int32_t inFlags);

    // Without an interface every use below is reported: the button is never current, selects
    // nothing and keeps its disabled state in its own flag.
    int16_t GetColumn() override { return IsCurrent() ? 1 : 0; }
    virtual Cmn_String GetLabel() { return mLabel; }
    virtual void SetLabel(const Cmn_String& inLabel);
    virtual bool IsForcedDisabled() { return mForcedDisabled; }
    virtual void SetForcedDisabled(bool inForced) { mForcedDisabled = inForced; }
    virtual bool IsCurrent();
    // With inSet the group's value becomes the button's; either way the group may be redrawn.
    virtual void Select(bool inSet);

    void SetDisabled(bool inDisabled) override;
    bool IsDisabled() override;
    // Releasing over the current button sets nothing but still redraws the group.
    void OnRelease() override { Select(!IsCurrent()); }
    void OnDraw() override;

    int32_t GetValue() const { return mValue; }

private:
    int32_t mValue;
    GUI_RadioControlInterface* mControlInterface;
    Cmn_String mLabel;
    bool mForcedDisabled = false;
};
