#include "Mixcore/ServerConsole/DM_IF_ConsoleServices.h"

#include "LSCmn/Cmn_Log.h"
#include "Mixcore/ServerConsole/DM_OutputPairLinks.h"
#include "Mixcore/ServerConsole/DM_ServerConsole.h"

namespace
{
// What the server console gives by itself: the working tap tempo, the patch list and the output
// pair links. Clearing the console, the stage hub and the script commands need the program
// (DM_ProgramServices), whose script engines the commands drive.
class DM_ServerConsoleServices : public DM_IF_ConsoleServices
{
public:
    void TapTempo() override
    {
        if (DM_ServerConsole* console = DM_ServerConsole::Get())
            console->TapTempo();
    }
    void WritePatchListText() override
    {
        DM_ServerConsole* console = DM_ServerConsole::Get();
        if (console != nullptr && !console->ExportPatchList())
            Cmn_Trace("The patch list could not be written or opened.\n");
    }
    void RefreshOutputPairLinks() override
    {
        if (DM_ServerConsole* console = DM_ServerConsole::Get())
            DM_RefreshOutputPairLinks(*console);
    }
    void ClearConsole(bool) override
    {
        Cmn_Trace("Clearing the console needs the data-model program: nothing cleared.\n");
    }
    // A console without a mix engine has no stage hub.
    void SetStageHubValue(int32_t, int32_t, int32_t) override {}
    void ExecuteScriptCommand(int32_t inCommand, const Cmn_String&) override
    {
        Cmn_Trace("Script command %d: no script engine is current.\n", inCommand);
    }
};

DM_ServerConsoleServices sServerConsole;
DM_IF_ConsoleServices* sServices = &sServerConsole;
} // namespace

DM_IF_ConsoleServices& DM_GetConsoleServices()
{
    return *sServices;
}

DM_IF_ConsoleServices& DM_GetServerConsoleServices()
{
    return sServerConsole;
}

void DM_SetConsoleServices(DM_IF_ConsoleServices* inServices)
{
    sServices = inServices != nullptr ? inServices : &sServerConsole;
}
