// The rack's link to the plug-in host beside the server pipe that the rack itself is: the client
// pipe to the host, and the host process, watched through the event manager. Both tell the rack
// when the host is lost.
#pragma once

#include "IPC/IPC_MessagePipe.h"
#include "IPC/IPC_RemoteProcess.h"
#include "LSCmn/Cmn_EventManager.h"
#include "LSCmn/Cmn_String.h"

class FX_Rack;

// "Kestro Pipe DM->PH": the data model is its client.
class FX_PaliskPipe : public IPC_MessagePipe
{
public:
    explicit FX_PaliskPipe(FX_Rack& inRack);
    void ConnectionEstablished(bool inAnnounced) override;
    void ConnectionLost() override;

private:
    FX_Rack& mRack;
};

// The host program, found by its process name; registered with the event manager while held, so
// that its end reaches the rack on the event-manager thread.
class FX_PaliskProcess : public IPC_RemoteProcess, public IF_EventHandler
{
public:
    static constexpr const char* cProcessName = "Kestro Process Palisk";

    explicit FX_PaliskProcess(FX_Rack& inRack);
    ~FX_PaliskProcess() override;

    // A full path, or a program beside ours.
    void SetProgram(const Cmn_String& inExecutable, const Cmn_String& inArguments);
    // Runs, or a running host was found by its process name (and is now held).
    bool IsRunningOrLocate();
    bool Start();
    // Adopts the host that reported its process ID; true when it is the one held already.
    bool UseProcessID(int32_t inProcessID);
    // Kills the host and waits for it without limit; the rack then handles a death.
    void KillAndWait();

    Plt_Waitable GetEventToWaitOn() override { return GetProcessHandle(); }
    // The process ended.
    void RespondToEvent() override;

private:
    void Register();
    void Unregister();

    FX_Rack& mRack;
    Cmn_String mExecutable = "Palisk";
    Cmn_String mArguments;
    bool mRegistered = false;
};
