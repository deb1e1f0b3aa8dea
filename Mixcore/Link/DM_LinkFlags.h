// The flags the link shares with the data model's start-up and its 20 ms tick. Behaviours (inform
// behaviours and the data model's own) raise the dirty flags; the tick does the work once and
// clears them. They start set, so that the first tick does each job once, unless a flag says
// otherwise.
#pragma once

#include <atomic>

// Set while a data model that found the DSPs already linked links again: behaviours of the resync
// kind then read their field back into the property instead of writing it.
extern bool gResyncWithMixEngine;
// Every audio strip works out its processing latency again.
extern std::atomic<bool> gStripLatencyDirty;
// The group routing (with the strips' delay compensation towards the buses) and the matrix and
// personal-monitor delay compensation run again.
extern std::atomic<bool> gDelayCompDirty;
// A channel's stereo switch changed: the channels are laid out on the DSP inputs again. Clear at
// start, where the linker lays them out itself.
extern std::atomic<bool> gMonoStereoDirty;
// New meters are in the console's records: the control-surface targets' behaviours run again,
// on the event thread like every other behaviour, so that the targets' meters follow. Clear at
// start, set by every meter pass.
extern std::atomic<bool> gTargetMetersDirty;
