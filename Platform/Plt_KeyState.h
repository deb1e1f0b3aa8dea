// The keys held on the console's keyboard while a program starts, which choose start-up paths
// (clear the console, pause the start-up script, ...). Without a keyboard of its own to ask, this
// platform reports no key held, unless the environment variable KESTRO_KEYS_HELD names the key:
// its letters are the keys held, in either case ("C" or "pc"). Tests and service staff use it to
// start a program as if the keys were down.
#pragma once

#include "Corekit/Corekit_API.h"

// True when the letter key inKey ('A' to 'Z', either case) is held now.
COREKIT_API bool Plt_IsKeyHeld(char inKey);
