// The behaviours of the time-code settings: the chase switch and the time-code mode hand their
// requests to the server console, which keeps the chase place and the generator's transport; a
// frame rate chosen while reading counts as the rate found; a start time set while the generator
// stands is the console's time code; the generator's state is its own. And the spies hand every
// change of the settings to the time-code generator.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"
#include "Mixcore/Public/Vocabulary/DM_TimeCode.h"
#include "Mixcore/ServerConsole/Interfaces/DM_IF_TimeCodeOperations.h"

// Switching the chase on places it behind the entries already passed, so the next time code does
// not recall them.
class DM_SetIsChasingTimeCode : public DM_SetValueBehavior<bool>
{
public:
    explicit DM_SetIsChasingTimeCode(DM_IF_TimeCodeOperations& inOperations)
        : mOperations(inOperations), mConsole(inOperations.GetSharedConsole())
    {
    }
    bool SetRequestedValue(DM_Property<bool>* inProperty, const bool* inValue) override;

private:
    DM_IF_TimeCodeOperations& mOperations;
    DM_SharedConsole& mConsole;
};

// Leaving the generate mode stops the generator first, so it does not go on running unseen.
class DM_SetMTCMode : public DM_SetValueBehavior<int32_t>
{
public:
    explicit DM_SetMTCMode(DM_IF_TimeCodeOperations& inOperations)
        : mOperations(inOperations), mConsole(inOperations.GetSharedConsole())
    {
    }
    bool SetRequestedValue(DM_Property<int32_t>* inProperty, const int32_t* inValue) override;

private:
    DM_IF_TimeCodeOperations& mOperations;
    DM_SharedConsole& mConsole;
};

// In read mode a frame rate the user chooses stands as the rate detected, so the incoming time code
// does not replace it.
class DM_SetMTCFrameRate : public DM_SetValueBehavior<int32_t>
{
public:
    explicit DM_SetMTCFrameRate(DM_IF_TimeCodeOperations& inOperations)
        : mOperations(inOperations), mConsole(inOperations.GetSharedConsole())
    {
    }
    bool SetRequestedValue(DM_Property<int32_t>* inProperty, const int32_t* inValue) override;

private:
    DM_IF_TimeCodeOperations& mOperations;
    DM_SharedConsole& mConsole;
};

// While the generator does not run, a new start time is where the console's time code stands.
class DM_SetMTCGenerateStartTime : public DM_SetValueBehavior<DM_TimeCode>
{
public:
    explicit DM_SetMTCGenerateStartTime(DM_IF_TimeCodeOperations& inOperations)
        : mOperations(inOperations), mConsole(inOperations.GetSharedConsole())
    {
    }
    bool SetRequestedValue(DM_Property<DM_TimeCode>* inProperty,
                           const DM_TimeCode* inValue) override;

private:
    DM_IF_TimeCodeOperations& mOperations;
    DM_SharedConsole& mConsole;
};

// The generator publishes its state itself: no request changes it.
class DM_SetMTCGenerateState : public DM_SetValueBehavior<EMTCGenerateState>
{
public:
    bool SetRequestedValue(DM_Property<EMTCGenerateState>*, const EMTCGenerateState*) override
    {
        return false;
    }
};

// A change of one time-code setting, handed to the process's generator (gMTCGenerator).
class DM_MTCModeSpy : public DM_ValueChangedBehavior<int32_t>
{
public:
    void OnValueChanged(DM_Property<int32_t>*, const int32_t* inValue) override;
};
class DM_MTCRateSpy : public DM_ValueChangedBehavior<int32_t>
{
public:
    void OnValueChanged(DM_Property<int32_t>*, const int32_t* inValue) override;
};
class DM_MTCGenerateStateSpy : public DM_ValueChangedBehavior<EMTCGenerateState>
{
public:
    void OnValueChanged(DM_Property<EMTCGenerateState>*, const EMTCGenerateState* inValue) override;
};
class DM_MTCGenerateStartTimeSpy : public DM_ValueChangedBehavior<DM_TimeCode>
{
public:
    void OnValueChanged(DM_Property<DM_TimeCode>*, const DM_TimeCode* inValue) override;
};
class DM_MTCChaseSpy : public DM_ValueChangedBehavior<bool>
{
public:
    void OnValueChanged(DM_Property<bool>*, const bool* inValue) override;
};
