// The processing delay of the strips' inserts, worked out again after a change of an insert, a
// plug-in or a graphic EQ: the delay compensation takes it from the strips' delay properties.
#pragma once

class DM_SharedConsole;

// Every audio strip the configuration uses (channels, FX returns and the output strips) requests
// its inserts' delay on its delay property, so the masters' behaviours see a change.
void DM_RefreshStripDelays(DM_SharedConsole& ioConsole);
