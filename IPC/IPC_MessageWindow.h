// A hidden window of this program that other programs of the user post messages to (the
// launcher's request window, the GUI's host window). It is served where its owner waits: it is an
// event handler for the event manager, or its owner calls RespondToEvent when its descriptor is
// readable. A message of another user is refused and traced, never handed on.
#pragma once

#include "Corekit/Corekit_API.h"
#include "LSCmn/Cmn_EventManager.h"
#include "LSCmn/Cmn_String.h"
#include "Platform/Plt_WindowEndpoint.h"

#include <cstdint>

class COREKIT_API IPC_MessageWindow : public IF_EventHandler
{
public:
    IPC_MessageWindow() = default;
    virtual ~IPC_MessageWindow();
    IPC_MessageWindow(const IPC_MessageWindow&) = delete;
    IPC_MessageWindow& operator=(const IPC_MessageWindow&) = delete;

    // Makes the window; false (traced) when it cannot be made. A window made before is
    // destroyed first.
    bool Create(const char* inClass, const char* inTitle, bool inVisible = false);
    void Destroy();
    Plt_WindowHandle GetHandle() const { return mEndpoint.Handle(); }
    bool SetVisible(bool inVisible) { return mEndpoint.SetVisible(inVisible); }

    Plt_Waitable GetEventToWaitOn() override { return mEndpoint.Waitable(); }
    // Hands every message that waits to OnMessage, in the order they came.
    void RespondToEvent() override;

protected:
    virtual void OnMessage(uint32_t inMessage, uint32_t inWParam, int32_t inLParam) = 0;

private:
    Plt_WindowEndpoint mEndpoint;
    Cmn_String mClass;
};
