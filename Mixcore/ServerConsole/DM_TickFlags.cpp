/*
 * Gives the flags their storage, constant-initialised before any dynamic initialiser runs.
 */
#include "Mixcore/ServerConsole/DM_TickFlags.h"

std::atomic<bool> gPairLinksDirty{true};
std::atomic<bool> gStageRack1Dirty{true};
std::atomic<bool> gStageRack2Dirty{true};
std::atomic<bool> gEffectRefreshPending{false};
