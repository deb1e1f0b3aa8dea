// The one routine that ties the console's properties to the DSP mix engine, run once at start
// after the mix-engine manager has attached its DSPs and before the event thread starts: each
// property a DSP needs gets its inform behaviour, primed with the current value, so the images hold
// the console's state when linking ends. Rows whose behaviours or console members do not exist
// yet are named once in the run log as not linked.
#pragma once

class DM_SharedConsole;

// inConsole null: "gConsole!=NULL" is reported and nothing is linked. Ends by marking the engine
// as holding a linked console and clearing the reconnect flag.
void LinkPropertiesToMixEngine(DM_SharedConsole* inConsole);
