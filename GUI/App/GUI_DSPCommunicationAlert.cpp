/*
 * Warns of lost contact with the DSPs and lets the user restart the data model. The installed
 * watcher builds and opens the alert at the first change of the failure property; pressing the
 * right button then ends the data-model process, if a running one is found.
 */
#include "GUI/App/GUI_DSPCommunicationAlert.h"

#include "GUI/Client/GUI_ValueCallback.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Shared/LS_RemoteProcess.h"

GUI_DSPCommunicationAlert::GUI_DSPCommunicationAlert()
    : GUI_Alert(1, "Critical DSP Communication Error",
                "The system is having problems communicating with one or more DSPs.\nTry to Reset "
                "and if the problem persists the FOH may need to be serviced.\n",
                "", "Reset")
{
}

void GUI_DSPCommunicationAlert::OnRightButton()
{
    LS_RemoteProcess dataModel("Mixcore", "Kestro Process Mixcore");
    if (dataModel.LocateRunningInstance())
        dataModel.Kill();
}

void GUI_InstallDSPCommunicationWatcher(DM_SharedConsole& inConsole)
{
    GUI_OnValueChanged(DM_DSPCommunicationFailure(inConsole),
                       [alert = static_cast<GUI_Alert*>(nullptr)](const bool&) mutable
                       {
                           // The pointer lives in the mutable lambda itself, so it persists from
                           // call to call and marks that the alert was already made.
                           if (alert != nullptr)
                               return;
                           alert = new GUI_DSPCommunicationAlert;
                           alert->Open();
                       });
}
