// A host-port fault (a DSP that does not answer) that reaches the event thread fails the work it
// interrupted and nothing else: it is warned about and marked for the tick.
#pragma once

#include <atomic>

class CHostPortException;

// Set once a host-port exception was caught on any thread; never cleared. From then on every
// tick tells the clients again that the engine is in trouble.
extern std::atomic<bool> gHostPortExceptionSeen;

// Warned (unless the port was off already) and marked in gHostPortExceptionSeen.
void DM_AbsorbHostPortException(const CHostPortException& inException);
