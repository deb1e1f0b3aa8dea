// The console's system settings as clients request them: the oscillator and the 2-track never feed
// the masters together, the talkback/oscillator section's view keeps the route-to-selected mode,
// the GPI names reach the event descriptions, the mute-group lockout shows its alert, the core
// control mode leaves the variable groups on the rotaries, and a stand-alone console takes the
// hardware it is given (restarting into a smaller configuration when it must).
#pragma once

#include "LSCmn/Cmn_SimpleBitMask.h"
#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ValueTypes.h"
#include "Mixcore/Public/Engine/CME_HWEnvironment.h"

class DM_ServerConsole;

// The oscillator (tOscillator) or the 2-track switched to the masters switches the other off first.
template <bool tOscillator>
class DM_SetMastersSourceValueBehavior : public DM_SetValueBehavior<bool>
{
public:
    explicit DM_SetMastersSourceValueBehavior(DM_ServerConsole& inConsole) : mConsole(inConsole) {}
    bool SetRequestedValue(DM_Property<bool>* inProperty, const bool* inValue) override;

private:
    DM_ServerConsole& mConsole;
};
using DM_SetOscillatorToMastersOnValueBehavior = DM_SetMastersSourceValueBehavior<true>;
using DM_Set2TrackToMastersOnValueBehavior = DM_SetMastersSourceValueBehavior<false>;

// The section's view (0 talkback, 1 oscillator, 2 2-track): the source it shows stops feeding the
// masters; a route-to-selected mode is left for the change and entered again after it.
class DM_SetTBOscSectionViewValueBehavior : public DM_SetValueBehavior<int32_t>
{
public:
    explicit DM_SetTBOscSectionViewValueBehavior(DM_ServerConsole& inConsole) : mConsole(inConsole)
    {
    }
    bool SetRequestedValue(DM_Property<int32_t>* inProperty, const int32_t* inValue) override;

private:
    DM_ServerConsole& mConsole;
};

// A GPI or foot-switch name: the events that show it are told of the new name.
class DM_SetGPINameBehavior : public DM_SetValueBehavior<DM_Name<8>>
{
public:
    explicit DM_SetGPINameBehavior(DM_ServerConsole& inConsole) : mConsole(inConsole) {}
    bool SetRequestedValue(DM_Property<DM_Name<8>>* inProperty, const DM_Name<8>* inValue) override;

private:
    DM_ServerConsole& mConsole;
};

// The mute-group lockout shows (minimised) or closes its alert as it changes.
class DM_SetMuteGroupLockoutEnabledBehavior : public DM_SetValueBehavior<bool>
{
public:
    explicit DM_SetMuteGroupLockoutEnabledBehavior(DM_ServerConsole& inConsole)
        : mConsole(inConsole)
    {
    }
    bool SetRequestedValue(DM_Property<bool>* inProperty, const bool* inValue) override;

private:
    DM_ServerConsole& mConsole;
};

// A mute group switched while the lockout is on reminds the user of the lockout.
class DM_SetMuteGroupStateBehavior : public DM_SetValueBehavior<Cmn_SimpleBitMask<8, unsigned char>>
{
public:
    explicit DM_SetMuteGroupStateBehavior(DM_ServerConsole& inConsole) : mConsole(inConsole) {}
    bool SetRequestedValue(DM_Property<Cmn_SimpleBitMask<8, unsigned char>>* inProperty,
                           const Cmn_SimpleBitMask<8, unsigned char>* inValue) override;

private:
    DM_ServerConsole& mConsole;
};

// Mode 7 takes the input rotaries, so the variable groups shown there (bus mode 2) give way first.
class DM_CoreControlModeSetValueBehavior : public DM_SetValueBehavior<ECoreControlMode>
{
public:
    explicit DM_CoreControlModeSetValueBehavior(DM_ServerConsole& inConsole) : mConsole(inConsole)
    {
    }
    bool SetRequestedValue(DM_Property<ECoreControlMode>* inProperty,
                           const ECoreControlMode* inValue) override;

private:
    DM_ServerConsole& mConsole;
};

// The stand-alone editor's hardware: another main rack is told in the run log and the history; a
// configuration the new hardware cannot carry is shrunk, written and restarted into (the request
// then stores nothing); otherwise the console takes the hardware, follows it and lets go of the
// strips it lacks.
class DM_HWConfigurationSetValueBehavior : public DM_SetValueBehavior<CME_HWEnvironment>
{
public:
    explicit DM_HWConfigurationSetValueBehavior(DM_ServerConsole& inConsole) : mConsole(inConsole)
    {
    }
    bool SetRequestedValue(DM_Property<CME_HWEnvironment>* inProperty,
                           const CME_HWEnvironment* inValue) override;

private:
    // Steps 3 and 4: true when the software restarts into a smaller configuration.
    bool RestartsIntoBestConfig(const CME_HWEnvironment& inEnvironment) const;

    DM_ServerConsole& mConsole;
};
