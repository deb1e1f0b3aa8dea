// What a rotary knob asks of the control it turns: its position on the full signed 32-bit range,
// its texts, whether it is enabled or shows its alternate row, and the requests that move or
// reset it. The base binds one integer control of the console directly; the strip bindings bind
// control number N of whichever strip the page shows, so that a change also reaches the other
// selected strips. None of them changes a value in the GUI: the knob shows what the console holds
// once the notification brings it. Main thread only.
#pragma once

#include "LSCmn/Cmn_String.h"
#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"

#include <cstdint>

class DM_Control;
class DM_Strip;
class GUI_RotaryPane;

// Owned by its page, which keeps it by its own type (no virtual destructor).
class GUI_RotaryControlInterface
{
public:
    // Mode 1: the knob shows its alternate row and cannot be turned.
    static constexpr uint8_t cLockedMode = 1;

    virtual int32_t GetPosition();
    virtual void SetPosition(int32_t inPosition);
    virtual void ResetToDefault();
    virtual Cmn_String GetDefaultText();
    virtual bool IsAlternate();
    virtual bool IsEnabled();
    virtual Cmn_String GetValueText();
    virtual Cmn_String GetResetTitle();
    virtual int32_t GetRingMode();
    // The control's number for the Channel Control encoders; false when it has none.
    virtual bool GetControlNumber(int32_t& outNumber);

    void SetControl(DM_Control* inControl) { mControl = inControl; }
    DM_Control* GetControl() const { return mControl; }
    // The alternate row shows while this switch is off.
    void SetSwitch(DM_Property<bool>* inSwitch) { mSwitch = inSwitch; }
    // The knob turns only while this switch is on.
    void SetEnableSwitch(DM_Property<bool>* inSwitch) { mEnableSwitch = inSwitch; }
    void SetMode(uint8_t inMode) { mMode = inMode; }

protected:
    DM_Control* mControl = nullptr;
    DM_Property<bool>* mSwitch = nullptr;
    DM_Property<bool>* mEnableSwitch = nullptr;
    uint8_t mMode = 0;
};

// Control number inControlNumber of the page's strip.
class GUI_PlainStripRotaryControlInterface : public GUI_RotaryControlInterface
{
public:
    explicit GUI_PlainStripRotaryControlInterface(int32_t inControlNumber)
        : mControlNumber(inControlNumber)
    {
    }

    // Moves this strip's control and the same control of the companion strips alike.
    void SetPosition(int32_t inPosition) override;
    void ResetToDefault() override;
    Cmn_String GetResetTitle() override;
    // The control number, except for the numbers the encoders cannot take.
    bool GetControlNumber(int32_t& outNumber) override;
    // Follows the page to another strip (null: none) and updates the knob at once.
    virtual void SetStrip(GUI_RotaryPane* inPane, DM_Strip* inStrip);

    DM_Strip* GetStrip() const { return mStrip; }

protected:
    // Looks the strip's controls up again (none without strip).
    virtual void LookUpControls();

    DM_Strip* mStrip = nullptr;
    int32_t mControlNumber;
};

// A strip control gated by an on/off control of the same strip: the alternate row shows while it
// is off.
class GUI_StripRotaryControlInterface : public GUI_PlainStripRotaryControlInterface
{
public:
    GUI_StripRotaryControlInterface(int32_t inControlNumber, int32_t inSwitchNumber)
        : GUI_PlainStripRotaryControlInterface(inControlNumber), mSwitchNumber(inSwitchNumber)
    {
    }

    bool IsAlternate() override;

protected:
    void LookUpControls() override;

    int32_t mSwitchNumber;
    DM_Property<bool>* mStripSwitch = nullptr;
};

// Gated by two on/off controls: the alternate row shows while either is off.
class GUI_DoubleSwitchedStripRotaryControlInterface : public GUI_StripRotaryControlInterface
{
public:
    GUI_DoubleSwitchedStripRotaryControlInterface(int32_t inControlNumber, int32_t inSwitchNumber,
                                                  int32_t inSecondSwitchNumber)
        : GUI_StripRotaryControlInterface(inControlNumber, inSwitchNumber),
          mSecondSwitchNumber(inSecondSwitchNumber)
    {
    }

    bool IsAlternate() override;

protected:
    void LookUpControls() override;

    int32_t mSecondSwitchNumber;
    DM_Property<bool>* mSecondStripSwitch = nullptr;
};
