// The platform layer's own service threads (exit requests, the crash watchdog).
#pragma once

#include <span>

// Starts a detached thread named inName that blocks every signal but inTakenSignals, so that no
// signal meant for the program lands on it. False when it could not be started.
bool Plt_StartSignalFreeThread(void* (*inEntry)(void*), const char* inName,
                               std::span<const int> inTakenSignals = {});
