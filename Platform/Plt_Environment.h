// The process environment that the programs a process starts inherit.
#pragma once

#include "Corekit/Corekit_API.h"

// Sets (or replaces) the variable; false when the system refuses the name or runs out of room.
COREKIT_API bool Plt_SetEnvironment(const char* inName, const char* inValue);
