// The alerts of show and preset files that could not be saved or loaded: the data model opens the
// one of what went wrong, and "OK" closes it. Main thread only.
#pragma once

class DM_SharedConsole;

// Builds the eight file alerts on the console's properties (start-up).
void GUI_InstallFileAlerts(DM_SharedConsole& inConsole);
