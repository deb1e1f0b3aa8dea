// The edit modes before the select-button modes are built: each operation says in the run log
// what it does not do.
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"

bool DM_ServerConsole::CancelEditModes(bool inConfigMode)
{
    Cmn_Trace("Cancelling the edit modes is not built yet: the modes stay and config mode %d was "
              "not entered.\n",
              inConfigMode ? 1 : 0);
    return DM_ConfigModeSwitch(*this).GetValue();
}

void DM_ServerConsole::ExecuteCancelCommand(int32_t inKind)
{
    Cmn_Trace("The cancel command is not built yet: kind %d cancelled nothing.\n", inKind);
}
