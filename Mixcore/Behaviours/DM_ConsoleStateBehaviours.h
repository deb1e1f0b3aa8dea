// What follows a change of a console-wide setting or state: a text for the GUI, a new mapping of
// the surface's plug-in sections, a tempo for the plug-ins, an alert, a trigger that makes the
// clients read a display again, the output-pair links refreshed on the next tick.
#pragma once

#include "Mixcore/Behaviours/DM_ObserverBases.h"
#include "Mixcore/Public/Model/DM_StripType.h"

class DM_ServerConsole;

// The safe buttons' mode: the GUI is told which safe they now switch, unless a bulk change runs.
class DM_SafeSwitchModeValueChange : public DM_ValueChangedBehavior<int32_t>
{
public:
    explicit DM_SafeSwitchModeValueChange(DM_ServerConsole& inConsole) : mConsole(inConsole) {}
    void OnValueChanged(DM_Property<int32_t>*, const int32_t* inValue) override;

private:
    DM_ServerConsole& mConsole;
};

// The core control mode (0 every section, 3 the EQ, 4 and 5 the dynamics): the mapping of the
// sections the change leaves or enters is worked out again. Attaches itself.
class DM_CoreControlModeValueChangedBehavior
    : public DM_CachedValueChangedBehavior<ECoreControlMode>
{
public:
    explicit DM_CoreControlModeValueChangedBehavior(DM_ServerConsole& inConsole);
    void Changed(DM_Property<ECoreControlMode>*, const ECoreControlMode& inNew,
                 const ECoreControlMode& inPrevious) override;

private:
    DM_ServerConsole& mConsole;
};

// The tempo goes to the plug-ins: the tap tempo while tap tempo is on, else 0.
class DM_TapTempoValueChangedBehavior : public DM_ValueChangedBehavior<int32_t>
{
public:
    explicit DM_TapTempoValueChangedBehavior(DM_ServerConsole& inConsole) : mConsole(inConsole) {}
    void OnValueChanged(DM_Property<int32_t>*, const int32_t*) override;

private:
    DM_ServerConsole& mConsole;
};

// Tap tempo switched on or off gives the plug-ins the tempo again.
class DM_TapTempoEnabledValueChangedBehavior : public DM_ValueChangedBehavior<bool>
{
public:
    explicit DM_TapTempoEnabledValueChangedBehavior(DM_ServerConsole& inConsole)
        : mConsole(inConsole)
    {
    }
    void OnValueChanged(DM_Property<bool>*, const bool*) override;

private:
    DM_ServerConsole& mConsole;
};

// A modifier key of the GUI or the surface: the console's modifier-change switch is requested.
class DM_ModifierStateValueChange : public DM_ValueChangedBehavior<bool>
{
public:
    explicit DM_ModifierStateValueChange(DM_ServerConsole& inConsole) : mConsole(inConsole) {}
    void OnValueChanged(DM_Property<bool>*, const bool*) override;

private:
    DM_ServerConsole& mConsole;
};

// The count of selected input (inInputs) or output strips: the side's multi-selection alert.
class DM_NumberStripsSelectedValueChange : public DM_ValueChangedBehavior<int32_t>
{
public:
    DM_NumberStripsSelectedValueChange(DM_ServerConsole& inConsole, bool inInputs)
        : mConsole(inConsole), mInputs(inInputs)
    {
    }
    void OnValueChanged(DM_Property<int32_t>*, const int32_t*) override;

private:
    DM_ServerConsole& mConsole;
    bool mInputs;
};

// The output assignments: the output-pair links are refreshed on the next tick.
class DM_OutputsValueChangeBehavior : public DM_ValueChangedBehavior<DM_OutputAssignments>
{
public:
    void OnValueChanged(DM_Property<DM_OutputAssignments>*, const DM_OutputAssignments*) override;
};

// The mains fader on the monitoring: its alert is shown while it is on.
class DM_CueOnMainsValueChangedBehavior : public DM_ValueChangedBehavior<bool>
{
public:
    explicit DM_CueOnMainsValueChangedBehavior(DM_ServerConsole& inConsole) : mConsole(inConsole) {}
    void OnValueChanged(DM_Property<bool>*, const bool* inValue) override;

private:
    DM_ServerConsole& mConsole;
};

// A row selection of the Snapshots page's MIDI and plug-in lists: every client reads the snapshot
// displays again.
template <class T>
class DM_SnapshotHaveChangedValueChangedBehavior : public DM_ValueChangedBehavior<T>
{
public:
    explicit DM_SnapshotHaveChangedValueChangedBehavior(DM_ServerConsole& inConsole)
        : mConsole(inConsole)
    {
    }
    void OnValueChanged(DM_Property<T>*, const T*) override;

private:
    DM_ServerConsole& mConsole;
};
using DM_SnapshotHaveChangedValueChangedBehavior_int32 =
    DM_SnapshotHaveChangedValueChangedBehavior<int32_t>;
using DM_SnapshotHaveChangedValueChangedBehavior_bool =
    DM_SnapshotHaveChangedValueChangedBehavior<bool>;

// An input strip's map-EQ-plug-in switch: the EQ section's mapping is worked out again while the
// targeted strip has such a switch.
class DM_StripEQShowPlugInValueChangedBehavior : public DM_ValueChangedBehavior<bool>
{
public:
    explicit DM_StripEQShowPlugInValueChangedBehavior(DM_ServerConsole& inConsole)
        : mConsole(inConsole)
    {
    }
    void OnValueChanged(DM_Property<bool>*, const bool*) override;

private:
    DM_ServerConsole& mConsole;
};

// A strip's compressor-over-gate mapping: the dynamics sections' mapping is worked out again when
// the strip is the one the surface shows.
class DM_StripMapCompOverGatePlugInValueChangedBehavior : public DM_ValueChangedBehavior<bool>
{
public:
    DM_StripMapCompOverGatePlugInValueChangedBehavior(DM_ServerConsole& inConsole,
                                                      DM_StripType inStrip)
        : mConsole(inConsole), mStrip(inStrip)
    {
    }
    void OnValueChanged(DM_Property<bool>*, const bool*) override;

private:
    DM_ServerConsole& mConsole;
    DM_StripType mStrip;
};
