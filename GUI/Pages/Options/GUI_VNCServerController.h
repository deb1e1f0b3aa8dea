// The GUI's side of the remote-control server: it follows the user's "Remote Control Enabled"
// setting by starting and stopping the server, asks it for its state (the answer arrives later on
// the main thread, through the same entry as the server's status message), and hands it a new
// password. Its state: 5 stopped (the server does not answer), 0 checking (it answered, or remote
// control was just switched off), and 1 waiting for a viewer, 2 connected, 3 waiting for a
// password as the server reports them. The server ends with the GUI and comes back at its next
// start.
#pragma once

#include "LSCmn/Cmn_String.h"
#include "Platform/Plt_RemoteControl.h"

#include <cstdint>
#include <memory>

// What the GUI asks of the server.
enum EGUI_VNCMessage : int32_t
{
    eGUI_VNCMessage_GetStatus = 0,
    eGUI_VNCMessage_Disable = 1,
    eGUI_VNCMessage_SetPassword = 2,
};

class GUI_VNCServerController
{
public:
    enum EState : int32_t
    {
        eState_Checking = 0,
        eState_WaitingForConnection = 1,
        eState_Connected = 2,
        eState_WaitingForPassword = 3,
        eState_Stopped = 5,
    };
    static constexpr uint32_t cStopWaitMs = 5000;
    static constexpr uint16_t cFirewallPort = Plt_RemoteControlServer::cDefaultPort;

    // Reads "Remote Control Enabled" and starts the server when remote control is on.
    GUI_VNCServerController(std::unique_ptr<Plt_RemoteControlServer> inServer, bool inStandAlone);
    ~GUI_VNCServerController();
    GUI_VNCServerController(const GUI_VNCServerController&) = delete;
    GUI_VNCServerController& operator=(const GUI_VNCServerController&) = delete;

    // False, and the state becomes stopped, when the server does not answer; an answer in the
    // stopped state makes it checking.
    bool PostToServer(EGUI_VNCMessage inMessage);
    // Whether the server answers.
    bool FindServerWindow();
    // After the flag changed: on restarts the server, off stops it.
    void ApplyEnabled();
    // A status of the server's message (1-4).
    void SetStateFromServer(int32_t inStatus);
    // Stores the password for the server and tells it; false (traced, without the password) when
    // it could not be stored.
    bool SetPassword(const Cmn_String& inPassword);

    // Starts the server (opening its port in the firewall before its first start); false
    // (traced) when it could not be started, but not while it waits for a password.
    bool StartServer();

    bool IsInstalled() const { return mInstalled; }
    bool IsEnabled() const { return mEnabled; }
    void SetEnabled(bool inEnabled) { mEnabled = inEnabled; }
    EState GetState() const { return mState; }
    Plt_RemoteControlServer& GetServer() { return *mServer; }

private:
    std::unique_ptr<Plt_RemoteControlServer> mServer;
    bool mInstalled = false;
    bool mEnabled = false;
    bool mFirewallOpened = false;
    EState mState = eState_Stopped;
};
