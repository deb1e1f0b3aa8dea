#include "IPC/IPC_MessageWindow.h"

#include "LSCmn/Cmn_FS.h"
#include "LSCmn/Cmn_Log.h"

IPC_MessageWindow::~IPC_MessageWindow() = default;

bool IPC_MessageWindow::Create(const char* inClass, const char* inTitle, bool inVisible)
{
    mClass = inClass;
    if (mEndpoint.Create(inClass, inTitle, inVisible))
        return true;
    Cmn_Trace("IPC_MessageWindow '%s' could not be made: %s\n", inClass,
              Cmn_FS::GetLastErrorDescription().c_str());
    return false;
}

void IPC_MessageWindow::Destroy()
{
    mEndpoint.Close();
}

void IPC_MessageWindow::RespondToEvent()
{
    // OnMessage may destroy the window.
    while (mEndpoint.IsOpen())
    {
        Plt_PostedMessage message;
        Plt_WindowSender sender;
        switch (mEndpoint.Receive(message, sender))
        {
        case ePlt_WindowReceive_Message:
            OnMessage(message.mMessage, message.mWParam, message.mLParam);
            break;
        case ePlt_WindowReceive_Refused:
            Cmn_Trace("IPC_MessageWindow '%s' refused a message of another user (user %u, "
                      "process %d)\n",
                      mClass.c_str(), sender.mUid, sender.mPid);
            break;
        case ePlt_WindowReceive_Empty:
            return;
        case ePlt_WindowReceive_Error:
            Cmn_Trace("IPC_MessageWindow '%s' could not take a message: %s\n", mClass.c_str(),
                      Cmn_FS::GetLastErrorDescription().c_str());
            return;
        }
    }
}
