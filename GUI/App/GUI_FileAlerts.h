// The alerts of files that could not be saved or loaded: the auto-save of the console's settings,
// and the shows and presets, for which the data model opens the one of what went wrong. "OK"
// closes each. Main thread only.
#pragma once

class DM_SharedConsole;

// Builds the auto-save alert and the eight file alerts on the console's properties (start-up).
void GUI_InstallFileAlerts(DM_SharedConsole& inConsole);
