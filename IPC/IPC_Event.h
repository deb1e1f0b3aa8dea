// Events shared by the programs of the console (named) or by the threads of one program
// (unnamed), manual or auto reset. A named event lives while some process holds it.
#pragma once

#include "Corekit/Corekit_API.h"
#include "Platform/Plt_Event.h"

#include <cstdint>

class COREKIT_API IPC_Event
{
public:
    // The results of GrabAndTest: the system's wait results.
    static constexpr uint32_t kSignalled = 0;
    static constexpr uint32_t kTimeout = 258;
    static constexpr uint32_t kFailed = 0xFFFFFFFFu;

    // Creates the event, or opens the existing event of that name (the flags then have no
    // effect). A failure raises the assertion's exception.
    explicit IPC_Event(const char* inName = nullptr, bool inManualReset = false,
                       bool inInitialState = false);
    ~IPC_Event();
    IPC_Event(const IPC_Event&) = delete;
    IPC_Event& operator=(const IPC_Event&) = delete;

    bool SetEvent() { return mEvent.Set(); }
    bool ResetEvent() { return mEvent.Reset(); }
    // What an event manager waits on; it stays the same for the event's life.
    Plt_Waitable GetHandle() const { return mEvent.Waitable(); }
    // True unless the wait timed out.
    bool WaitForEvent(uint32_t inMilliseconds);

    // Sets (true) or resets (false) the existing named event; false when there is none or the
    // change failed.
    static bool GrabAndSet(const char* inName, bool inSet);
    // Waits up to the time on the existing named event: kSignalled, kTimeout, or kFailed when
    // there is no such event.
    static uint32_t GrabAndTest(const char* inName, uint32_t inMilliseconds);

private:
    Plt_Event mEvent;
};
