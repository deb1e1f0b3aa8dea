// The console's hardware on a console with stage hardware: the stage I/O reaches the stage racks
// and hubs through the stage helper functions, and the stage-output enable bits the master image.
// MIDI goes out through the MIDI services; the hub's input slot blocks, whose address is not
// known, are named in the run log instead of written.
#pragma once

#include "Mixcore/ServerConsole/DM_IF_ConsoleHardware.h"

DM_IF_ConsoleHardware& DM_GetStageConsoleHardware();
