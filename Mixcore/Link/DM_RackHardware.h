// The effect rack's view of the mix engine on the DSP cards: the TDM ports of the effect sends
// and returns, the console's counts of free ports, the rack positions the hardware offers, the
// plug-in mute (the mix-engine manager's), the rerouting once a lost plug-in host is back, and the
// tempo for a newly started host. Chosen when a mix-engine manager runs; a machine without
// one uses the stand-alone form (FX_GetStandAloneRackHardware).
#pragma once

#include "Mixcore/FXMgr/FX_RackTypes.h"

#include <functional>

// The rack on the mix engine. It lasts as long as the rack it serves, which outlives the program
// object: what it reaches of the running program (the link that reroutes the rack when its frozen
// view is released) is attached with DM_SetRackReroute.
FX_IF_RackHardware& DM_GetMixEngineRackHardware();

// What rerouting the rack does: the running program's link; empty (at teardown) the release of
// the frozen view says in the run log that nothing reroutes the rack.
void DM_SetRackReroute(std::function<void()> inReroute);

// The count of effect sends left to the rack's plug-ins once the configuration's graphic EQs
// have theirs: 155 less two per graphic EQ.
int32_t DM_NumAvailableFXSendsForPlugins(int32_t inNumGEQs);
