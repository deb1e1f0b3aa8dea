// The launcher's request thread. Every program of the console asks the launcher for system-level
// work by posting a launcher request (WM_APP with an EStartelCommand and a parameter,
// LS_Startel::Request) to this thread's hidden window, which senders find by its class and title.
// The thread serves the requests one at a time, in the order they came: it sets the events and
// flags of the launcher's ShellShared, which the launcher's main thread reads.
//
// Every command is checked first: a code without a command and a parameter the command does not
// take are refused with a trace (a message of another user never reaches the thread). Commands
// that only pass a GUI request on do so; the shut-down and restart prompts, the version report
// and the updater search fall back to the launcher's own when the GUI cannot be reached. The
// first platform's desktop tools have no counterpart here and are traced as such, and so is every
// command whose service is not built yet. The preferences are flushed after each request. Off the
// stand-alone editor the thread also notes every start of the plug-in host, every 2 s.
#pragma once

#include "Hookvane/Hookvane_API.h"
#include "Platform/Plt_Thread.h"

#include <cstdint>

class ShellShared;

// Starts the request thread for the launcher's shared state and returns once its window takes
// requests (or could not be made); outThreadID takes its id. The result is the thread's handle
// (null when it could not be started), which the launcher waits on (Plt_WaitForThread) after
// StopKeyBoardFilterThread and then closes. A second thread started while one serves ends at
// once.
HOOKVANE_API Plt_ThreadHandle CreateKeyBoardFilterThread(ShellShared& inShared,
                                                         uint32_t& outThreadID);
// Asks the request thread to end after the request it serves. When it ends it sets the quit-all
// and pause events, so that nothing waits for a request that can no longer come.
HOOKVANE_API void StopKeyBoardFilterThread();
