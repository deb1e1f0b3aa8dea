// The requests to stop that reach a program as signals: interrupt (Ctrl+C in its terminal),
// terminate (a plain kill, a supervisor, the system going down) and hang-up (its terminal or its
// session ended). A program that takes them blocks them before it starts any thread, so that no
// thread of it is ended by one, and receives them on a thread of their own. That thread is an
// ordinary thread, not a signal handler: what it calls may lock, allocate and trace. A broken pipe,
// which would end a program as abruptly, is ignored instead.
#pragma once

#include "Corekit/Corekit_API.h"

#include <cstdint>

enum EPlt_StopSignal : int32_t
{
    ePlt_StopSignal_Interrupt = 0,
    ePlt_StopSignal_Terminate = 1,
    ePlt_StopSignal_HangUp = 2,
};

using Plt_StopSignalHandler = void (*)(EPlt_StopSignal inSignal);

// Blocks the three signals in the calling thread; threads started afterwards inherit the mask
// (programs started by Plt_Process do not). Call it first in main. False when refused.
COREKIT_API bool Plt_BlockStopSignals();
// A write to a pipe or socket whose reader has gone raises SIGPIPE, which ends a program at once,
// without its shutdown: one whose output's reader ended (its terminal closed, a "| head") would
// leave its shared memory behind and lose what it had not saved at its next trace line. Ignored,
// such a write fails with EPIPE instead. Programs started by Plt_Process get the default back.
// False when refused.
COREKIT_API bool Plt_IgnoreBrokenPipes();
// Starts the thread "Stop Signals", which calls inHandler for each stop signal that reaches the
// process, one at a time, for the rest of the process's life. Once per process: a second call
// changes nothing and returns false, as does a failure to start the thread.
COREKIT_API bool Plt_TakeStopSignals(Plt_StopSignalHandler inHandler);
