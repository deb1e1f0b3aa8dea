/*
 * Obtains two message numbers during static initialisation, so other files' global constructors
 * must not use them.
 */
#include "GUI/App/GUI_RegisteredMessages.h"

#include "Platform/Plt_WindowMessageNames.h"

const uint32_t gVNCIntegrationProtocolMessage =
    Plt_RegisterWindowMessage("VNC Integration Protocol Message");
const uint32_t gWinVNCGetStatusMessage = Plt_RegisterWindowMessage("KAZ WinVNC Get Status");
