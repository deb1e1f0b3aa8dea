// Where each physical fader sits on the control-surface network, as the mix-engine link last sent
// the fader banking tables: the main unit's faders are network strips 0 to M - 1 (M the main
// unit's faders), fader t of the sidecar module kind 3 + s is strip M + 16 s + t. Readers that do
// not reach the link (the script commands) ask here; the link publishes each table it sends.
#pragma once

#include "Mixcore/Public/Vocabulary/DM_FOHCS.h"

#include <array>
#include <cstdint>

class DM_FaderBankingTables
{
public:
    using Slots = std::array<int32_t, cMaxNumberPhysicalFaders>;

    // The network strip of physical fader inFader (0-based, left to right across the units);
    // -1 for a fader on no unit, beyond the physical faders, or before the link sent a table.
    static int32_t GetCANStripIndex(int32_t inFader);
    // The link's slots, each time it sends the tables; -1 marks a fader without a slot.
    static void Publish(const Slots& inSlots);
};
