// The behaviours of the time-code settings: the chase switch and the time-code mode hand their
// requests to the server console, which keeps the chase place and the generator's transport; and
// the spies hand every change of the settings to the time-code generator.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"
#include "Mixcore/Public/Vocabulary/DM_TimeCode.h"

class DM_ServerConsole;

// Switching the chase on places it behind the entries already passed, so the next time code does
// not recall them.
class DM_SetIsChasingTimeCode : public DM_SetValueBehavior<bool>
{
public:
    explicit DM_SetIsChasingTimeCode(DM_ServerConsole& inConsole) : mConsole(inConsole) {}
    bool SetRequestedValue(DM_Property<bool>* inProperty, const bool* inValue) override;

private:
    DM_ServerConsole& mConsole;
};

// Leaving the generate mode stops the generator first, so it does not go on running unseen.
class DM_SetMTCMode : public DM_SetValueBehavior<int32_t>
{
public:
    explicit DM_SetMTCMode(DM_ServerConsole& inConsole) : mConsole(inConsole) {}
    bool SetRequestedValue(DM_Property<int32_t>* inProperty, const int32_t* inValue) override;

private:
    DM_ServerConsole& mConsole;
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
