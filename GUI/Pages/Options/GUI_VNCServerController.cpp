/*
 * Ties the remote-control server's life to the GUI and to the user's setting, and tracks its state
 * for display. Requests go through PostToServer, which first checks that the server answers and
 * corrects mState on the way. A status request is answered by a deferred call on the GUI's message
 * queue, so the state stays at checking until a status is passed to SetStateFromServer. The server
 * object must not be null, since the constructor already uses it.
 */
#include "GUI/Pages/Options/GUI_VNCServerController.h"

#include "GUI/Pages/Options/GUI_EthernetControlSection.h"
#include "GUI/Settings/GUI_Mixcore.h"
#include "LSCmn/Cmn_Log.h"
#include "Platform/GUI/Plt_MessageQueue.h"
#include "Platform/GUI/Plt_WindowSystem.h"
#include "Shared/LS_NetworkConfig.h"

#include <cerrno>
#include <cstring>

GUI_VNCServerController::GUI_VNCServerController(std::unique_ptr<Plt_RemoteControlServer> inServer,
                                                 bool inStandAlone)
    : mServer(std::move(inServer)), mInstalled(Plt_RemoteControlServer::IsInstalled())
{
    mEnabled = gGUIMixcore != nullptr && gGUIMixcore->mRemoteControlEnabled.Get() && !inStandAlone;
    // Probes for a server that is already running; one that answers is left alone, and the start
    // below is skipped.
    mState = PostToServer(eGUI_VNCMessage_GetStatus) ? eState_Checking : eState_Stopped;
    if (mInstalled && mEnabled && mState == eState_Stopped)
        StartServer();
}

bool GUI_VNCServerController::StartServer()
{
    // The port is opened only for a server that will run: one with a password.
    if (!mFirewallOpened && mServer->HasPassword())
    {
        // Set before the call, so the port is requested once in this object's life, however often
        // the server restarts.
        mFirewallOpened = true;
        LS_NetworkConfig::OpenFirewallPort(LS_NetworkConfig::eLS_FirewallProtocol_TCP,
                                           cFirewallPort, "VNC Server");
    }
    // errno is read straight after Start, before another call can change it.
    if (mServer->Start() || errno == EACCES)
        return true;
    Cmn_Trace("The VNC server could not be started: %s.\n", std::strerror(errno));
    return false;
}

GUI_VNCServerController::~GUI_VNCServerController()
{
    mServer->Stop(cStopWaitMs);
}

bool GUI_VNCServerController::FindServerWindow()
{
    return mServer->IsAnswering();
}

bool GUI_VNCServerController::PostToServer(EGUI_VNCMessage inMessage)
{
    if (!FindServerWindow())
    {
        mState = eState_Stopped;
        return false;
    }
    switch (inMessage)
    {
    case eGUI_VNCMessage_GetStatus:
        // The server's answer comes as its status message would: later, on the main thread.
        if (Plt_WindowSystem* system = Plt_WindowSystem::Get())
            system->Queue().Defer(
                [status = static_cast<int32_t>(mServer->GetStatus())]
                { GUI_EthernetControlSection::OnRemoteControlStatus(status, 0); });
        // The status is captured now and delivered later. Without a window system there is no
        // queue and no answer is delivered.
        break;
    case eGUI_VNCMessage_Disable:
        mServer->Stop(cStopWaitMs);
        break;
    case eGUI_VNCMessage_SetPassword:
        // The server reads the password file for each viewer that connects.
        break;
    }
    if (mState == eState_Stopped)
        mState = eState_Checking;
    return true;
}

void GUI_VNCServerController::ApplyEnabled()
{
    if (mEnabled)
    {
        // Switching on restarts the server.
        if (FindServerWindow())
            PostToServer(eGUI_VNCMessage_Disable);
        // Checked again after the stop: a server that still runs is not started a second time.
        if (!mServer->IsRunning())
            StartServer();
        return;
    }
    PostToServer(eGUI_VNCMessage_Disable);
    // Overrides the stopped state that PostToServer sets when no server answers.
    mState = eState_Checking;
}

void GUI_VNCServerController::SetStateFromServer(int32_t inStatus)
{
    switch (inStatus)
    {
    case ePlt_RemoteControlStatus_Waiting:
        mState = eState_WaitingForConnection;
        break;
    case ePlt_RemoteControlStatus_NeedsPassword:
        mState = eState_WaitingForPassword;
        break;
    case ePlt_RemoteControlStatus_Connected:
        mState = eState_Connected;
        break;
    case ePlt_RemoteControlStatus_Stopped:
        mState = eState_Stopped;
        break;
    default:
        // An unknown status leaves the state as it was.
        break;
    }
}

bool GUI_VNCServerController::SetPassword(const Cmn_String& inPassword)
{
    // Asked before the password is stored, since storing it may end the waiting that the restart
    // below depends on.
    const bool awaiting = mServer->IsAwaitingPassword();
    if (!mServer->SetPassword(inPassword.c_str()))
    {
        Cmn_Trace("The remote-control password could not be stored in '%s': %s.\n",
                  mServer->GetPasswordFile().c_str(), std::strerror(errno));
        return false;
    }
    // With a password now present, StartServer can also open the firewall port it held back
    // before.
    if (awaiting)
        StartServer();
    PostToServer(eGUI_VNCMessage_SetPassword);
    return true;
}
