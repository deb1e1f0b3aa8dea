// The console's hardware on a console with stage hardware: the stage I/O reaches the stage racks
// and hubs through the stage helper functions, and the stage-output enable bits the master image.
// The MIDI output and the hub's input slot blocks are left to the stand-alone form, which says in
// the run log what is not sent.
#pragma once

#include "Mixcore/ServerConsole/DM_IF_ConsoleHardware.h"

DM_IF_ConsoleHardware& DM_GetStageConsoleHardware();
