// The bus-source switches that change what the plug-ins of the matrix and personal-monitor buses
// are fed: the buses' source pick-offs and the masters' inserts-pre-fader switches. Each goes into
// its bit through the mix-engine manager's plug-in mute switch, which mutes the bus-source
// plug-ins around the write once the engine holds a linked console.
#pragma once

#include "Mixcore/Public/DM_PropertySystem/DM_ValueChangedBehavior.h"

#include <cstdint>

// On a bus-source switch: registered with the manager's plug-in mute switch when made (and
// removed when the switch's chain lets it go); a change has the switch refresh the bits, then the
// delay compensation is asked for.
class DM_BusSourceMuteInformMixEngine : public DM_ValueChangedBehavior<bool>
{
public:
    DM_BusSourceMuteInformMixEngine(const DM_Property<bool>& inSwitch, uint32_t inAddress);
    ~DM_BusSourceMuteInformMixEngine() override;
    void OnValueChanged(DM_Property<bool>* inProperty, const bool* inValue) override;

private:
    const DM_Property<bool>& mSwitch;
};

// The six pick-off flags of the matrix and personal-monitor bus sources.
class MatrixBusSourcesPickoffInformMixEngine final : public DM_BusSourceMuteInformMixEngine
{
public:
    using DM_BusSourceMuteInformMixEngine::DM_BusSourceMuteInformMixEngine;
};

// The inserts-pre-fader switches of the mains, groups and auxes as bus sources.
class BusSourceMasterInsertsArePreFaderInformMixEngine final
    : public DM_BusSourceMuteInformMixEngine
{
public:
    using DM_BusSourceMuteInformMixEngine::DM_BusSourceMuteInformMixEngine;
};
