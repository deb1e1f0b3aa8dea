// Small objects of the GUI's client that tie console values to the screen: a watcher that only
// learns that a bool property changed, and the display that shows the value of one of two paired
// controls as a message without letting either crowd the other out.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"

#include <cstdint>

class DM_Control;

// A behaviour that only needs to know that its property changed: the value and the texts are not
// read. It attaches itself to its property (which then owns it) without marking it changed.
class GUI_BoolWatcher : public DM_ValueChangedBehavior<bool>
{
public:
    explicit GUI_BoolWatcher(DM_Property<bool>& inProperty);

    void OnValueChanged(DM_Property<bool>*, const bool*) final { OnChange(); }
    virtual void OnChange() = 0;
};

// Shows the value text of the first or the second of two controls through the console's message
// property (to this GUI only). When both move together each is shown in turn: a control whose
// partner was shown at most 300 ms ago is skipped, but never more than three times running.
class GUI_PairedControlDisplay
{
public:
    using Clock = uint64_t (*)();

    // Both controls and the message property belong to the console; the two watchers that call
    // Show are appended to the controls' chains here. inClock: milliseconds, for tests.
    GUI_PairedControlDisplay(DM_Control& inFirst, DM_Control& inSecond,
                             DM_PropertyBase& inMessageProperty, Clock inClock = nullptr);

    void Show(bool inFirst);
    DM_Control& GetControl(bool inFirst) const { return *mControls[inFirst ? 1 : 0]; }

private:
    static constexpr uint64_t cPartnerWindowMs = 300;
    static constexpr int32_t cMostSkips = 3;

    // Index 1 is the first control, 0 the second.
    DM_Control* mControls[2];
    DM_PropertyBase& mMessageProperty;
    Clock mClock;
    uint64_t mLastShown[2] = {0, 0};
    int32_t mSkipped[2] = {0, 0};
};
