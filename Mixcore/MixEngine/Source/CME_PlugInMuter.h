// The plug-in mute switch of the mix-engine manager: on while the bus-source plug-ins play. A
// change of a bus-source switch (what feeds the plug-ins of the matrix and personal-monitor
// buses) mutes them (bit 108,975 of the master image, copied to every DSP that mixes), writes the
// switches' bits once the DSPs settled, and lets the plug-ins play again. While the console is
// still being linked the bits are written at once. The manager also holds the switch off while it
// mutes every plug-in around a change of the plug-in host. Event-manager thread.
#pragma once

#include "LSCmn/Cmn_DelayedAction.h"
#include "Mixcore/Public/DM_PropertySystem/DM_Property.h"

#include <cstdint>
#include <utility>
#include <vector>

class BusSourcePlugInsMuter final : public Cmn_SuspendableSwitch
{
public:
    // Starts in the state the master image holds (local copy).
    BusSourcePlugInsMuter();

    // A bus-source switch and the 1-bit field that carries it; removed when the switch goes.
    void AddBusSourcePlugInMute(const DM_Property<bool>& inSwitch, uint32_t inAddress);
    void RemoveBusSourcePlugInMute(const DM_Property<bool>& inSwitch);
    // The registered switches written where they differ from their bits, muted around it.
    void RefreshBusSourcePlugInMutes();
    // The state asked for (on: the plug-ins play), switched when nothing holds the output.
    void SetRequested(bool inOn);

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
