// The GUI's two pipes to the data model. Requests leave through the writer, the GUI's client
// connection on "Kestro Pipe GUI->DM", which the properties reach once it is their request writer.
// Notifications arrive on the reader, the GUI's server of "Kestro Pipe DM->GUI", serviced by the
// GUI's event manager a bounded burst at a time so that window messages are served between bursts.
#pragma once

#include "Mixcore/Public/Client/DM_ClientConnection.h"
#include "Mixcore/Public/Client/DM_ValueChangedReader.h"

class GUI_GUItoDMPipe : public DM_ClientConnection
{
public:
    GUI_GUItoDMPipe() : DM_ClientConnection(eDM_Client_GUI) {}

    // Tries to connect every 100 ms until the data model answers (true) or every process is asked
    // to quit (false). Once connected, the pipe's own thread reconnects it after a loss; the data
    // model then connects the reply pipe and syncs the GUI again.
    bool ConnectUntilQuit();
};

class GUI_DMtoGUIPipe : public DM_ValueChangedReader
{
public:
    // Service steps per wake of the pipe at most.
    static constexpr int32_t cMaxServiceSteps = 11;

    // inWriterPipe: the request pipe, probed when the data model goes (null: none).
    GUI_DMtoGUIPipe(DM_UpdateBits* inInProgress, IPC_NamedPipe* inWriterPipe);

    // One service step, then more while each takes a message and another waits behind it,
    // cMaxServiceSteps in all at most.
    void RespondToEvent() override;
    // The data model is gone: the probe disconnects the request pipe (waiting a moment for an
    // ending data model to close it), whose own thread then reconnects it.
    void ConnectionLost() override;

private:
    IPC_NamedPipe* mWriterPipe;
};
