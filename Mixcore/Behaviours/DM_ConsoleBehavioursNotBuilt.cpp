// The stand-ins of the console's rules whose subsystems are not built: each says in the run log
// what it does not do, and does nothing else.
#include "Mixcore/Behaviours/DM_ConsoleBehaviours.h"

#include "LSCmn/Cmn_Log.h"

// No script engine runs, so no script option has an engine to reach.
void DM_ConsoleBehaviours::InstallScriptObservers()
{
    Cmn_Trace("Installing the script-engine observers is not built yet.\n");
}
