#include "GUI/Pages/Options/GUI_PlugInRacks.h"

#include "GUI/Toolkit/Page/GUI_Shell.h"
#include "IPC/IPC_RemoteProcess.h"
#include "Mixcore/Public/Console/DM_ConsoleRoles.h"
#include "Mixcore/Public/Console/DM_SharedConsole.h"

namespace GUI_PlugInRacks
{
void SetRackOn(bool inOn)
{
    if (DM_SharedConsole* console = DM_SharedConsole::GetConsole())
        DM_PlugInRacksOn(*console).RequestValue(inOn);
    if (!inOn)
    {
        // The data model ends the host when the racks go off; without one registered, nothing
        // to wait for. A host that hangs must not hold the file work up for ever.
        IPC_RemoteProcess host;
        if (host.FindSingleInstance(cHostProcessName))
            host.WaitGone(cHostExitWait);
    }
    // The racks' start-up progress would stand in the footer while they are off.
    GUI_Shell::Get().ClearFooterProgress();
}
} // namespace GUI_PlugInRacks
