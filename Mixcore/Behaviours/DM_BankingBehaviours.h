// What keeps the fader banking in step with the surface: a change of the input strip layout or of
// the channels in use works the banking out again, a change of the surface's units asks for it a
// little later, and the banking-update delay gathers the requests of a burst into one update.
#pragma once

#include "LSCmn/Cmn_DelayedAction.h"
#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"

class DM_ServerConsole;

class DM_InputStripLayoutChanged : public DM_ValueChangedBehavior<DM_InputStripLayout>
{
public:
    explicit DM_InputStripLayoutChanged(DM_ServerConsole& inConsole) : mConsole(inConsole) {}
    void OnValueChanged(DM_Property<DM_InputStripLayout>*, const DM_InputStripLayout*) override;

private:
    DM_ServerConsole& mConsole;
};

class DM_NumberActiveMicLineStripsValueChange : public DM_ValueChangedBehavior<int32_t>
{
public:
    explicit DM_NumberActiveMicLineStripsValueChange(DM_ServerConsole& inConsole)
        : mConsole(inConsole)
    {
    }
    void OnValueChanged(DM_Property<int32_t>*, const int32_t*) override;

private:
    DM_ServerConsole& mConsole;
};

// Asks for the banking 50 ms after the units changed.
class DM_FOHUnitsLayoutChanged : public DM_ValueChangedBehavior<DM_FOHUnitsLayout>
{
public:
    explicit DM_FOHUnitsLayoutChanged(DM_ServerConsole& inConsole) : mConsole(inConsole) {}
    void OnValueChanged(DM_Property<DM_FOHUnitsLayout>*, const DM_FOHUnitsLayout*) override;

private:
    DM_ServerConsole& mConsole;
};

// The set-value behaviour of the banking-update delay, which it installs itself on, asking for
// 10 ms. A request of d milliseconds puts the update no earlier than d from now and keeps its due
// time in the property (no notification); when the time comes the property goes back to 0 and the
// banking is worked out.
class DM_FOHBankingInfoUpdateDelaySetBehavior : public DM_SetValueBehavior<uint64_t>,
                                                public Cmn_DelayedAction
{
public:
    explicit DM_FOHBankingInfoUpdateDelaySetBehavior(DM_ServerConsole& inConsole);
    bool SetRequestedValue(DM_Property<uint64_t>* inProperty, const uint64_t* inValue) override;

protected:
    void Action() override;

private:
    DM_ServerConsole& mConsole;
};
