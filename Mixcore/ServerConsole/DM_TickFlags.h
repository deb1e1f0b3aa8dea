// Requests for the console-wide follow-up work on the server console that the 20 ms tick does:
// behaviours and notifications only set a flag (expensive work is never done inside a request),
// and the tick does the work once and clears it, so several requests between two ticks cost one
// pass. The dirty flags start set, so that the first tick does each job once. The link's own
// flags (strip latency, delay compensation) are in Mixcore/Link/DM_LinkFlags.h.
#pragma once

#include <atomic>

// The output pair links are refreshed (the refresh clears it).
extern std::atomic<bool> gPairLinksDirty;
// The output mutes of stage 1 and stage 2 are written to the stage hardware.
extern std::atomic<bool> gStageRack1Dirty;
extern std::atomic<bool> gStageRack2Dirty;
// The effect rack changed: the availability of everything is updated (clear at start).
extern std::atomic<bool> gEffectRefreshPending;
