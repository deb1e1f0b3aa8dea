// The requests to stop that reach a program from outside its windows: the interrupt key of its
// terminal (Ctrl+C), a hang-up of that terminal and the system's request to terminate. A program
// that must end in order (the launcher closes every program of the console first) takes them
// instead of being ended by them.
#pragma once

#include "Corekit/Corekit_API.h"

// From now on each such request calls inHandler on a service thread of its own ("Stop Request"),
// once per request, instead of ending the process. The handler must not block for long: further
// requests wait for it. A later call replaces the handler. False when the thread or the signal
// handlers could not be installed.
COREKIT_API bool Plt_OnStopRequest(void (*inHandler)());
