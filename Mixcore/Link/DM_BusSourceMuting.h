// The bus-source switches that change what the plug-ins of the matrix and personal-monitor buses
// are fed: the buses' source pick-offs and the masters' inserts-pre-fader switches. A change of
// one mutes the bus-source plug-ins (bit 108,975 of the master image, copied to every DSP that
// mixes), writes the switches' bits, and lets the plug-ins play again once the DSPs settled. While
// the console is still being linked the bits are written at once.
#pragma once

#include "LSCmn/Cmn_DelayedAction.h"
#include "Mixcore/Public/DM_PropertySystem/DM_ValueChangedBehavior.h"

#include <cstdint>
#include <utility>
#include <vector>

// The plug-in mute switch: on while the bus-source plug-ins play.
class DM_BusSourcePlugInsMuter final : public Cmn_SuspendableSwitch
{
public:
    // Starts in the state the master image holds.
    DM_BusSourcePlugInsMuter();

    // A switch and the 1-bit field that carries it.
    void AddBusSourcePlugInMute(const DM_Property<bool>& inSwitch, uint32_t inAddress);
    // The registered switches written where they differ from their bits, muted around it.
    void RefreshBusSourcePlugInMutes();

protected:
    // Mutes (off) or unmutes the plug-ins: 150 ms to settle, 0 when nothing changed.
    uint32_t Switch(bool inOn) override;
    // 50 ms to settle when a bit was written, else 0.
    uint32_t ChangeWhileOff() override;
    // At once while the engine holds no linked console, else around a mute.
    int32_t ChangeCondition() override;

private:
    std::vector<std::pair<const DM_Property<bool>*, uint32_t>> mMutes;
};

// On a bus-source switch: registered with the muter when made; a change has it refresh the bits,
// then the delay compensation is asked for.
class DM_BusSourceMuteInformMixEngine : public DM_ValueChangedBehavior<bool>
{
public:
    DM_BusSourceMuteInformMixEngine(DM_BusSourcePlugInsMuter& inMuter,
                                    const DM_Property<bool>& inSwitch, uint32_t inAddress);
    void OnValueChanged(DM_Property<bool>* inProperty, const bool* inValue) override;

private:
    DM_BusSourcePlugInsMuter& mMuter;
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
