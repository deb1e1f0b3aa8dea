// A periodic timer that is its own event handler: every period, on the event manager's thread,
// it calls a function or another handler. A tick that falls while the manager is busy waits for
// the next wait; ticks never pile up, so a late manager sees one tick, not a backlog.
#pragma once

#include "Corekit/Corekit_API.h"
#include "LSCmn/Cmn_EventManager.h"
#include "Platform/Plt_Timer.h"

#include <cstdint>

class COREKIT_API IPC_Timer : public IF_EventHandler
{
public:
    // Calls inFunction(inArgument) every period.
    IPC_Timer(uint32_t inMilliseconds, void (*inFunction)(void*), void* inArgument);
    // Calls inHandler->RespondToEvent() every period.
    IPC_Timer(uint32_t inMilliseconds, IF_EventHandler* inHandler);
    // Stops the timer and unregisters it; allowed from inside its own callback.
    virtual ~IPC_Timer();
    IPC_Timer(const IPC_Timer&) = delete;
    IPC_Timer& operator=(const IPC_Timer&) = delete;

    // Signals the timer's event now, as a tick would (a waiting manager wakes at once).
    bool SetEvent() { return mTimer.Fire(); }

    Plt_Waitable GetEventToWaitOn() override { return mTimer.Waitable(); }
    void RespondToEvent() override;

private:
    void Start(uint32_t inMilliseconds);

    Plt_Timer mTimer;
    IF_EventHandler* mHandler = nullptr;
    void (*mFunction)(void*) = nullptr;
    void* mArgument = nullptr;
};
