// The data model's event manager: one thread serves the request pipes, the timers, the deferred
// tasks and every other handler, each under the console lock. Its loop survives failures of the
// DSP host-port protocol, so that a transient fault on one DSP never stops the console from
// serving its clients; any other exception is reported and ends the thread.
#pragma once

#include "LSCmn/Cmn_EventManager.h"
#include "Mixcore/Clients/DM_HostPortFaults.h"

class DM_EventManager : public Cmn_EventManager
{
public:
    // Serves its handlers in turn: no client, however busy, keeps the tick or another client
    // waiting beyond its own bounded step.
    DM_EventManager() { ServeInTurn(true); }
    ~DM_EventManager() override;

protected:
    // The common loop, entered again after each host-port exception.
    int32_t EventLoop(void* inArgument) override;
    void Serve(IF_EventHandler* inHandler) override;
};
