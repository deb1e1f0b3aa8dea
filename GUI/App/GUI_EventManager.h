// The GUI's event manager: the requests that a handler makes while it is served (the behaviours of
// a notification, a timer's work) go to the data model together, packed, once it has been served,
// as the data model's notifications do for each event it serves.
#pragma once

#include "LSCmn/Cmn_EventManager.h"
#include "Mixcore/Public/Client/DM_ClientConnection.h"

class GUI_EventManager : public Cmn_EventManager
{
public:
    // The connection whose requests each event holds; null (as until the GUI has one): none.
    void HoldRequestsOf(DM_ClientConnection* inConnection) { mConnection = inConnection; }

protected:
    void Serve(IF_EventHandler* inHandler) override
    {
        DM_HeldRequests held(mConnection);
        inHandler->RespondToEvent();
    }

private:
    DM_ClientConnection* mConnection = nullptr;
};
