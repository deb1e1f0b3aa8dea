// The named events that the GUI's run loop serves beside the data model's pipe: each handler owns
// its event and calls its action when the event is set.
#pragma once

#include "IPC/IPC_Event.h"
#include "LSCmn/Cmn_EventManager.h"

#include <functional>

class GUI_NamedEventHandler : public IF_EventHandler
{
public:
    // An auto-reset event of the name, made when missing.
    GUI_NamedEventHandler(const char* inName, std::function<void()> inAction)
        : mEvent(inName, false, false), mAction(std::move(inAction))
    {
    }
    Plt_Waitable GetEventToWaitOn() override { return mEvent.GetHandle(); }
    void RespondToEvent() override { mAction(); }

private:
    IPC_Event mEvent;
    std::function<void()> mAction;
};
using GUI_TimeCodeChangedHandler = GUI_NamedEventHandler;
using GUI_MeterDataHandler = GUI_NamedEventHandler;
