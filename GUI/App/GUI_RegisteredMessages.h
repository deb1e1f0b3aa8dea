// The window messages that the GUI exchanges with other programs by name, registered while the
// program's globals are built. (The remote-control server's disable and password messages and the
// plug-in host's thumbnail message are registered by the panes that send them, on first use.)
#pragma once

#include <cstdint>

// The remote-control server's state, posted to the host window: codes 1 to 4.
enum EVNC_IntegrationProtocol : uint32_t
{
    eVNC_IntegrationProtocol_First = 1,
    eVNC_IntegrationProtocol_WaitingForConnection = 1,
    eVNC_IntegrationProtocol_WaitingForPassword = 2,
    eVNC_IntegrationProtocol_Connected = 3,
    eVNC_IntegrationProtocol_Stopped = 4,
    eVNC_IntegrationProtocol_Limit = 5,
};

// "VNC Integration Protocol Message" and "KAZ WinVNC Get Status".
extern const uint32_t gVNCIntegrationProtocolMessage;
extern const uint32_t gWinVNCGetStatusMessage;
