// The data model's report that it lost contact with one or more DSPs: the first report opens the
// alert, later ones leave it as the user left it. "Reset" ends the data-model program, whose end
// the launcher answers by starting the console's programs again. Main thread only.
#pragma once

#include "GUI/Toolkit/Alerts/GUI_Alert.h"

class DM_SharedConsole;

class GUI_DSPCommunicationAlert : public GUI_Alert
{
public:
    GUI_DSPCommunicationAlert();
    void OnRightButton() override;
};

// Puts the watcher on the console's DSP-communication-failure trigger.
void GUI_InstallDSPCommunicationWatcher(DM_SharedConsole& inConsole);
