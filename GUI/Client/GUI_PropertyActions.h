// The button actions bound to console properties: a strip's on/off control (mute, solo, a matrix
// send, an assignment) or one console flag. None of them changes a value in the GUI: a press or
// release sends a request to the data model, and the button shows the console's value, which the
// data model's notification brings back. With a strip, control or property missing a press does
// nothing and the state is 0.
//
// A strip request (request kind 12) switches the control on the strip and on the other strips the
// data model carries the change to (selected and linked ones); a target selector names the
// input-targeted strip (0), the output-targeted strip (1) or whichever the console's target side
// names (2). Main thread only.
#pragma once

#include "GUI/Toolkit/Buttons/GUI_ButtonAction.h"
#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"
#include "Mixcore/Public/Model/DM_StripType.h"
#include "Mixcore/Public/Strips/DM_StripControlTypes.h"

#include <cstdint>

class DM_SharedConsole;
class DM_Strip;

// The console's blinking flag (on during every other 200 ms) that lit states follow.
bool GUI_IsConsoleLit(const DM_SharedConsole& inConsole);

// Switches one on/off control of one strip; shows its value.
class GUI_FixedStripBoolControlAction : public GUI_ButtonAction
{
public:
    GUI_FixedStripBoolControlAction(DM_Strip* inStrip, int32_t inControlType)
        : mStrip(inStrip), mControlType(inControlType)
    {
    }

    void OnPress(uint32_t inFlags) override;
    int32_t GetState() override;
    // Rebinds the action (a place of the input strip layout showing another strip, or none).
    void SetStrip(DM_Strip* inStrip) { mStrip = inStrip; }
    DM_Strip* GetStrip() const { return mStrip; }

protected:
    DM_Strip* mStrip;
    int32_t mControlType;
};

// A strip's solo: a short press latches it, a press that switched it on and is held more than a
// second switches it off at the release. Shift makes the data model's solo exclusive.
class GUI_FixedStripHoldBoolAction : public GUI_FixedStripBoolControlAction
{
public:
    static constexpr uint64_t cHoldTime = 1000;

    explicit GUI_FixedStripHoldBoolAction(DM_Strip* inStrip)
        : GUI_FixedStripBoolControlAction(inStrip, eBoolControlType_Solo)
    {
    }

    void OnPress(uint32_t inFlags) override;
    void OnRelease() override;
    // Also lit while the strip is soloed through another strip, in step with the console's blink.
    int32_t GetState() override;

private:
    bool mStateSent = false;
    uint64_t mPressTime = 0;
};

// Switches one on/off control of the targeted strip; shows its value.
class GUI_StripBoolControlAction : public GUI_ButtonAction
{
public:
    GUI_StripBoolControlAction(int32_t inControlType, int32_t inTargetSelector)
        : mControlType(inControlType), mTargetSelector(inTargetSelector)
    {
    }

    void OnPress(uint32_t inFlags) override;
    int32_t GetState() override;

protected:
    // The targeted strip (null when none) and its control (null when it has none).
    DM_Strip* GetTargetStrip() const;
    DM_Property<bool>* GetTargetControl() const;

    int32_t mControlType;
    int32_t mTargetSelector;
};

// The targeted strip's solo, latching or held as GUI_FixedStripHoldBoolAction's.
class GUI_StripHoldBoolAction : public GUI_StripBoolControlAction
{
public:
    explicit GUI_StripHoldBoolAction(int32_t inTargetSelector)
        : GUI_StripBoolControlAction(eBoolControlType_Solo, inTargetSelector)
    {
    }

    void OnPress(uint32_t inFlags) override;
    void OnRelease() override;

private:
    bool mStateSent = false;
    uint64_t mPressTime = 0;
};

// Send N (0 to 11) of the output-targeted matrix or ZK mix. A press switches the send on or off;
// a press with Shift holds it on (the data model solos it) until the release, wherever that is.
class GUI_MatrixSendAction : public GUI_ButtonAction
{
public:
    explicit GUI_MatrixSendAction(int32_t inSend) : mSend(inSend) {}

    void OnPress(uint32_t inFlags) override;
    void OnRelease() override;
    int32_t GetState() override;
    bool FiresOnReleaseOutside() override { return true; }

private:
    int32_t mSend;
    bool mMomentaryPress = false;
};

// One console flag, shown inverted when asked; toggled at the press, or at the release when
// momentary.
class GUI_BoolPropertyAction : public GUI_ButtonAction
{
public:
    GUI_BoolPropertyAction(DM_Property<bool>* inProperty, bool inMomentary, bool inInvert)
        : mProperty(inProperty), mMomentary(inMomentary), mInvert(inInvert)
    {
    }

    void OnPress(uint32_t inFlags) override;
    void OnRelease() override;
    int32_t GetState() override;

protected:
    void Toggle();

    DM_Property<bool>* mProperty;
    bool mMomentary;
    bool mInvert;
};

// A control of the input-targeted strip alone (the change goes to no other strip); lit (column
// 2) while on, in step with the console's blink.
class GUI_SingleStripBoolControlAction : public GUI_StripBoolControlAction
{
public:
    explicit GUI_SingleStripBoolControlAction(int32_t inControlType)
        : GUI_StripBoolControlAction(inControlType, 0)
    {
    }

    void OnPress(uint32_t inFlags) override;
    int32_t GetState() override;
};

// Control 12 of the input-targeted channel or FX return, on while the button is held; disabled
// during a preview.
class GUI_InputStripMomentaryAction : public GUI_BoolPropertyAction
{
public:
    GUI_InputStripMomentaryAction() : GUI_BoolPropertyAction(nullptr, false, false) {}

    bool IsDisabled() override;
    void OnPress(uint32_t inFlags) override;
    void OnRelease() override;
    int32_t GetState() override;

private:
    DM_StripType mLastStrip;
};
using GUI_GuessGainAction = GUI_InputStripMomentaryAction;

// The left-right (control 91) or centre/mono (92) assignment of the targeted strip; while the
// select buttons assign to the main buses (select-button mode 1) it switches the console's own
// assignment flag instead.
class GUI_StripBoolControlOrConsoleAction : public GUI_StripBoolControlAction
{
public:
    explicit GUI_StripBoolControlOrConsoleAction(bool inLeftRight, int32_t inTargetSelector = 0)
        : GUI_StripBoolControlAction(inLeftRight ? 91 : 92, inTargetSelector),
          mLeftRight(inLeftRight)
    {
    }

    void OnPress(uint32_t inFlags) override;
    int32_t GetState() override;

private:
    // The console's flag while the select buttons assign, else null.
    DM_Property<bool>* GetConsoleFlag() const;

    bool mLeftRight;
};
using GUI_MainBusAssignAction = GUI_StripBoolControlOrConsoleAction;
