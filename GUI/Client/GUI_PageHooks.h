// The console options whose changes the pages hear as page commands: each option's property gets
// one page-command behaviour with the option's event code, some of them also for the footer.
#pragma once

class DM_SharedConsole;

void GUI_InstallPageHookBehaviors(DM_SharedConsole& inConsole);
