// The set-value behaviours of the control surface's master section and channel-control encoders,
// and of the surface's hardware status: modes the bus configuration has no buses for are refused,
// a control type is bound to one encoder at most, and the power supplies' status is kept from the
// hardware monitor's reports.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"

class DM_ServerConsole;

// The master strip's top mode: mode 1 needs a bus configuration other than 0, mode 4 needs 0.
class DM_SetCSMasterStripTopModeValueBehavior : public DM_SetValueBehavior<int32_t>
{
public:
    explicit DM_SetCSMasterStripTopModeValueBehavior(DM_ServerConsole& inConsole)
        : mConsole(inConsole)
    {
    }
    bool SetRequestedValue(DM_Property<int32_t>* inProperty, const int32_t* inValue) override;

private:
    DM_ServerConsole& mConsole;
};

// The master strip's bottom mode: auxes 9-16 (mode 1) only with 16 auxes, else the GUI is told.
class DM_SetCSMasterStripBottomModeValueBehavior : public DM_SetValueBehavior<int32_t>
{
public:
    explicit DM_SetCSMasterStripBottomModeValueBehavior(DM_ServerConsole& inConsole)
        : mConsole(inConsole)
    {
    }
    bool SetRequestedValue(DM_Property<int32_t>* inProperty, const int32_t* inValue) override;

private:
    DM_ServerConsole& mConsole;
};

// The master meters: auxes 9-16 (mode 2) only with 16 auxes.
class DM_SetCSMasterMeterModeValueBehavior : public DM_SetValueBehavior<int32_t>
{
public:
    explicit DM_SetCSMasterMeterModeValueBehavior(DM_ServerConsole& inConsole) : mConsole(inConsole)
    {
    }
    bool SetRequestedValue(DM_Property<int32_t>* inProperty, const int32_t* inValue) override;

private:
    DM_ServerConsole& mConsole;
};

// Which dynamics the assignable channel section reaches: the surface's plug-in mapping of the
// dynamics sections is worked out again.
class DM_SetCSACSDynamicsAccess : public DM_SetValueBehavior<int32_t>
{
public:
    explicit DM_SetCSACSDynamicsAccess(DM_ServerConsole& inConsole) : mConsole(inConsole) {}
    bool SetRequestedValue(DM_Property<int32_t>* inProperty, const int32_t* inValue) override;

private:
    DM_ServerConsole& mConsole;
};

// The control type of one channel-control encoder: types 70-81 stand for 47, 49 .. 69, and a
// type taken here leaves the encoder (or the index of the encoder being bound) that held it.
class DM_SetChannelControlActionBehavior : public DM_SetValueBehavior<EExtIntControlType>
{
public:
    explicit DM_SetChannelControlActionBehavior(DM_ServerConsole& inConsole) : mConsole(inConsole)
    {
    }
    bool SetRequestedValue(DM_Property<EExtIntControlType>* inProperty,
                           const EExtIntControlType* inValue) override;

private:
    DM_ServerConsole& mConsole;
};

// The clear-all command of the Channel Control assignments: a request of 1 asks the user to
// confirm, whose answer clears them (with a history comment) and resets the target encoder. The
// command keeps no value.
class DM_ClearAllChannelControlBehavior : public DM_SetValueBehavior<int32_t>
{
public:
    explicit DM_ClearAllChannelControlBehavior(DM_ServerConsole& inConsole) : mConsole(inConsole) {}
    bool SetRequestedValue(DM_Property<int32_t>* inProperty, const int32_t* inValue) override;

private:
    DM_ServerConsole& mConsole;
};

// A front-of-house power supply's status mask; it installs itself on its property. Requests are
// stored; a text of a supply's number n and whether it is fine (pushed in that order) clears or
// sets bit n.
class DM_FOHPSUStatusSetBehavior : public DM_SetValueBehavior<DM_FOHPSUStatus>
{
public:
    explicit DM_FOHPSUStatusSetBehavior(DM_Property<DM_FOHPSUStatus>& inProperty);
    bool SetRequestedValue(DM_Property<DM_FOHPSUStatus>* inProperty,
                           const DM_FOHPSUStatus* inValue) override;
    bool OnText(const Cmn_String& inText) override;

private:
    DM_Property<DM_FOHPSUStatus>& mProperty;
};

// The front-of-house AE unit is present only on hardware that can have one (stand-alone mode).
class DM_SetFOHAEValueBehavior : public DM_SetValueBehavior<bool>
{
public:
    explicit DM_SetFOHAEValueBehavior(DM_ServerConsole& inConsole) : mConsole(inConsole) {}
    bool SetRequestedValue(DM_Property<bool>* inProperty, const bool* inValue) override;

private:
    DM_ServerConsole& mConsole;
};
