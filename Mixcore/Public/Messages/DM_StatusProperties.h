// Console properties that signal or report state rather than hold settings: triggers, sync flags,
// module states, power-supply states, bools that clients may only read, the watcher of the support
// mode, and the mono/stereo suffix of strip display names.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_EngineValueTypes.h"
#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"
#include "Mixcore/Public/DM_PropertySystem/DM_RangeValue.h"

#include <cstdint>

// A signal: every setting is published, even an unchanged one, and none dirties the show.
class DM_TriggerProperty : public DM_Property<bool>
{
public:
    DM_TriggerProperty() { SetAlwaysPublish(true); }
    // A client fires it by requesting false; the result is the request writer's.
    bool Fire() const
    {
        constexpr bool kFired = false;
        return RequestRawValue(&kFired, sizeof(kFired));
    }
};

// A flag whose value travels with its notification to every client; not saved.
class DM_SyncFlag : public DM_Property<bool>
{
public:
    DM_SyncFlag() : DM_Property<bool>(false)
    {
        SetSentInline();
        SetNotCounted();
    }
};

class DM_ModuleStateInformationProperty : public DM_Property<SModuleStateInformation>
{
public:
    DM_ModuleStateInformationProperty() { SetNotCounted(); }

    Cmn_String GetModuleStateText() const { return GetModuleStateText(GetValue()); }
    // "Reserved", "Available", "No Information Available" for a percentage outside 0..100, or the
    // percentage and "% " (unless the state is text only) followed by the text.
    static Cmn_String GetModuleStateText(const SModuleStateInformation& inState);
};

class DM_FOHPSUStatusProperty : public DM_Property<DM_FOHPSUStatus>
{
};

// Installed on the console's support-mode property: once support mode is on, every trace also goes
// to the terminal for the rest of the run.
class SupportModeMonitor : public DM_ValueChangedBehavior<bool>
{
public:
    void OnValueChanged(DM_Property<bool>* inProperty, const bool* inValue) override;
};

// The suffix that names how a source of one channel format (1 mono, 2 stereo) feeds a destination:
// " (mono)", " (m/s)", " (stereo)", " (s/ms)".
Cmn_String DM_GetChannelFormatSuffix(int32_t inSourceFormat, int32_t inDestinationFormat);
// The same names for a plug-in's channel counts: one input or none reads as mono, as does one
// output or none.
Cmn_String DM_ChannelFormatText(int32_t inInputs, int32_t inOutputs);
