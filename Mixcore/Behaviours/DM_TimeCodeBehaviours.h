// The set-value behaviours of the time-code settings: the chase switch and the time-code mode hand
// their requests to the server console, which keeps the chase place and the generator.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"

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
