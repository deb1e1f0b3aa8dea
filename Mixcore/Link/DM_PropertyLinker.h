// The one routine that ties the console's properties to the DSP mix engine, run once at start
// after the mix-engine manager has attached its DSPs and before the event thread starts: each
// property a DSP needs gets its inform behaviour, primed with the current value, so the images hold
// the console's state when linking ends. Rows whose behaviours or console members do not exist
// yet are named once in the run log as not linked.
#pragma once

#include <cstdint>
#include <functional>

class DM_SharedConsole;

// Mutes or un-mutes the stage outputs after the delay in milliseconds (the server console's).
using DM_StageMuting = std::function<void(bool inMuted, uint32_t inDelayMilliseconds)>;

// inConsole null: "gConsole!=NULL" is reported and nothing is linked. Ends by un-muting the stage
// through inStageMuting (after 1,000 ms on a fresh start, at once after a reconnect), marking the
// engine as holding a linked console and clearing the reconnect flag.
void LinkPropertiesToMixEngine(DM_SharedConsole* inConsole, const DM_StageMuting& inStageMuting);
