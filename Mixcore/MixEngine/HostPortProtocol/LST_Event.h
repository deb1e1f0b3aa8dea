// Events of the mix engine's own threads, and waits on them in fractional milliseconds. An event
// is manual-reset (signalled until reset) or auto-reset (a wait that sees it signalled takes the
// signal). Pulse releases the threads that wait at that moment and leaves the event clear: every
// waiter of a manual-reset event, at most one of an auto-reset event; a thread that starts
// waiting after the pulse does not see it.
#pragma once

#include <cstdint>

struct LST_EventState;

// What the waits answer.
constexpr uint32_t kLST_WaitObject0 = 0; // the first (or only) event ended the wait
constexpr uint32_t kLST_WaitObject1 = 1; // the second event ended a wait for either
constexpr uint32_t kLST_WaitTimeout = 258;
// A wait of this many milliseconds or more has no limit.
constexpr double kLST_Infinite = 2147483647.0;

class LST_Event
{
public:
    LST_Event(bool inManualReset, bool inInitialState);
    ~LST_Event();
    LST_Event(const LST_Event&) = delete;
    LST_Event& operator=(const LST_Event&) = delete;

    void Set();
    void Reset();
    void Pulse();

private:
    friend uint32_t LST_Wait(LST_Event& inEvent, double inMilliseconds);
    friend uint32_t LST_WaitForTwo(bool inWaitForAll, LST_Event& inFirst, LST_Event& inSecond,
                                   double inMilliseconds);

    LST_EventState* mEvent;
};

// Waits until the event is signalled (kLST_WaitObject0) or the time is up (kLST_WaitTimeout).
// Below half a millisecond (and above 0) the wait spins on the time base instead of sleeping.
uint32_t LST_Wait(LST_Event& inEvent, double inMilliseconds);
// Waits for either event (kLST_WaitObject0 or kLST_WaitObject1, the first one when both are
// signalled) or, with inWaitForAll, for both signalled at once (kLST_WaitObject0; auto-reset
// events are then both taken); kLST_WaitTimeout when the time is up. Never spins.
uint32_t LST_WaitForTwo(bool inWaitForAll, LST_Event& inFirst, LST_Event& inSecond,
                        double inMilliseconds);
