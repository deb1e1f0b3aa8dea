// The load that CPULoad puts on every processor: one thread per processor at the lowest priority,
// spinning while the run flag is set, so that it only takes time nothing else wants. The threads
// are process-wide and outlive the script that started them.
#pragma once

#include <cstdint>

// Starts the threads unless they run already.
void SE_StartCPULoad();
// Ends the threads, if any, and waits for them.
void SE_StopCPULoad();
uint32_t SE_CPULoadThreadCount();
