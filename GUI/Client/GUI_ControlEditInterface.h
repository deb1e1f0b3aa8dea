// Numeric edit interfaces bound to console controls: a fixed control, a numbered control of
// whichever strip the page shows, one gated by on/off switches of that strip, delays shown in the
// console's delay display unit, and a send level that shows its bus name while idle.
//
// None of them changes a value in the GUI: a change is a request to the data model, and the entry
// shows what the console holds once the notification brings it. Without a control (no strip set,
// or a strip that lacks it) every operation gives its safe answer: value 0, range 0..1, no text,
// not enabled, nothing sent. Controls whose value step is 0 step and drag along their full-range
// position, so that they follow their taper. Main thread only.
#pragma once

#include "GUI/Toolkit/Text/GUI_NumericEditInterface.h"
#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"

#include <cstdint>

class DM_Control;
class DM_Strip;

class GUI_ControlEditInterface : public GUI_NumericEditInterface
{
public:
    // Mode 1: the value shows highlighted and cannot be edited.
    static constexpr uint8_t cLockedMode = 1;

    explicit GUI_ControlEditInterface(bool inShowPlus) : mShowPlus(inShowPlus ? 1 : 0) {}

    int32_t GetValue() override;
    void SetValue(int32_t inValue) override;
    void Step(bool inUp, bool inFine) override;
    Cmn_String GetText() override;
    int32_t GetMinimum() override;
    int32_t GetMaximum() override;
    int32_t GetDragValue(int32_t inBaseValue, int32_t inDistance, bool inFine) override;
    int32_t GetStepSize(bool inFine) override;
    bool IsHighlighted() override;
    bool IsEnabled() override;

    void SetControl(DM_Control* inControl) { mControl = inControl; }
    DM_Control* GetControl() const { return mControl; }
    // Highlighted while this switch is false.
    void SetHighlightSwitch(DM_Property<bool>* inSwitch) { mHighlightSwitch = inSwitch; }
    // Editable only while this switch is true.
    void SetEnableSwitch(DM_Property<bool>* inSwitch) { mEnableSwitch = inSwitch; }
    void SetMode(uint8_t inMode) { mMode = inMode; }

protected:
    // Between the control's units and the units shown and edited (identical but for delays).
    virtual int32_t ToShown(int32_t inValue) { return inValue; }
    virtual int32_t FromShown(int32_t inValue) { return inValue; }

    DM_Control* mControl = nullptr;
    DM_Property<bool>* mHighlightSwitch = nullptr;
    DM_Property<bool>* mEnableSwitch = nullptr;
    uint8_t mShowPlus;
    uint8_t mMode = 0;
};

// A delay control not bound to a strip, shown in tenths of the delay display unit.
class GUI_ScaledControlEditInterface : public GUI_ControlEditInterface
{
public:
    using GUI_ControlEditInterface::GUI_ControlEditInterface;

    // With a control: a plain value request in samples, whatever the enable switch says.
    void SetValue(int32_t inValue) override;

protected:
    int32_t ToShown(int32_t inSamples) override;
    int32_t FromShown(int32_t inTenths) override;
};

// Control number inControlNumber (the strip-control kind) of the page's strip. A change moves the
// same control of the companion strips by the same difference.
class GUI_StripControlEditInterface : public GUI_ControlEditInterface
{
public:
    explicit GUI_StripControlEditInterface(int32_t inControlNumber)
        : GUI_ControlEditInterface(false), mControlNumber(inControlNumber)
    {
    }

    void SetValue(int32_t inValue) override;
    // Follows the page to another strip (null: none). An edit in progress is committed to the old
    // strip first; the entry is refreshed afterwards.
    virtual void SetStrip(GUI_NumericEditEntry* inEntry, DM_Strip* inStrip);

    DM_Strip* GetStrip() const { return mStrip; }

protected:
    // Looks the strip's controls up again (none without strip).
    virtual void LookUpControls();

    DM_Strip* mStrip = nullptr;
    int32_t mControlNumber;
};

// A strip control gated by an on/off control of the same strip: highlighted while it is off.
class GUI_SwitchedStripControlEditInterface : public GUI_StripControlEditInterface
{
public:
    GUI_SwitchedStripControlEditInterface(int32_t inControlNumber, int32_t inSwitchNumber)
        : GUI_StripControlEditInterface(inControlNumber), mSwitchNumber(inSwitchNumber)
    {
    }

    bool IsHighlighted() override;

protected:
    void LookUpControls() override;

    int32_t mSwitchNumber;
    DM_Property<bool>* mSwitch = nullptr;
};

// A strip's delay, shown and edited in tenths of the delay display unit.
class GUI_ScaledStripControlEditInterface : public GUI_SwitchedStripControlEditInterface
{
public:
    using GUI_SwitchedStripControlEditInterface::GUI_SwitchedStripControlEditInterface;

    int32_t GetStepSize(bool inFine) override;

protected:
    int32_t ToShown(int32_t inSamples) override;
    int32_t FromShown(int32_t inTenths) override;
};

// Gated by two on/off controls: highlighted while either is off.
class GUI_DoubleSwitchedStripControlEditInterface : public GUI_SwitchedStripControlEditInterface
{
public:
    GUI_DoubleSwitchedStripControlEditInterface(int32_t inControlNumber, int32_t inSwitchNumber,
                                                int32_t inSecondSwitchNumber)
        : GUI_SwitchedStripControlEditInterface(inControlNumber, inSwitchNumber),
          mSecondSwitchNumber(inSecondSwitchNumber)
    {
    }

    bool IsHighlighted() override;

protected:
    void LookUpControls() override;

    int32_t mSecondSwitchNumber;
    DM_Property<bool>* mSecondSwitch = nullptr;
};

// A send level (controls 46 on are the sends to the buses) that shows the bus's name while the
// pointer is away, nothing is edited and the value's own showing time has passed.
class GUI_NamedStripControlEditInterface : public GUI_SwitchedStripControlEditInterface
{
public:
    // How long a changed value stays visible before the name comes back.
    static constexpr uint64_t cShowValueTime = 500;

    GUI_NamedStripControlEditInterface(int32_t inControlNumber, int32_t inSwitchNumber);

    Cmn_String GetText() override;

    bool IsNameMode() const;
    void SetHovering(bool inHovering) { mHovering = inHovering; }
    void SetEditing(bool inEditing) { mEditing = inEditing; }
    // The value stays visible until inTime (milliseconds of the GUI's clock).
    void SetNameTime(uint64_t inTime) { mNameTime = inTime; }

private:
    Cmn_String GetBusName() const;

    uint64_t mNameTime;
    bool mHovering = false;
    bool mEditing = false;
};
