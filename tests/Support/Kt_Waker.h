// A handler whose only job is to end an event manager's wait, so that its thread sees a stop
// request at once: the loop looks at the request only when one of its handles is signalled.
#pragma once

#include "LSCmn/Cmn_EventManager.h"
#include "Platform/Plt_Event.h"

namespace Kt
{
class Kt_Waker : public IF_EventHandler
{
public:
    Kt_Waker() { mEvent.CreateUnnamed(false, false); }
    Plt_Waitable GetEventToWaitOn() override { return mEvent.Waitable(); }
    void RespondToEvent() override {}
    void Wake() { mEvent.Set(); }

private:
    Plt_Event mEvent;
};
} // namespace Kt
