// The engine heartbeat: a counter in the master image that advances at most every 500 ms, by
// which the DSPs see that a data model drives them. The event thread's periodic work and the meter
// pass both call it, from their own threads.
#pragma once

#include <cstdint>

// Called by the periodic work; nothing while no mix engine runs.
void SendEngineHeartbeat();
// The same at the time given (milliseconds of the monotonic clock).
void SendEngineHeartbeatAt(uint64_t inNowMs);
// The keep-alive that the event manager runs before each trigger it processes at once.
inline void DM_TickMixEngineKeepAlive()
{
    SendEngineHeartbeat();
}
