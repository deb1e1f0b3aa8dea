// The installation of the data model's behaviours: in one pass at start-up, every side effect of a
// console setting is hung on the setting's property, as its set-value behaviour (what a request
// for a new value does) or at the end of its value-changed chain (what follows a change). The
// order of the steps is the order in which a property's chain runs its behaviours.
//
// The start-up calls it once, after the console and its update blocks exist and before the client
// notifier, the script engines and the pipes, so no client hears of what it sets.
#pragma once

class DM_ServerConsole;

// Installs nothing without a console (reported); the run log says once that it is done.
void DM_InstallBehaviours(DM_ServerConsole* inConsole);
