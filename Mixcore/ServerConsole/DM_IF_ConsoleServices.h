// What command records and event actions ask of the services beside the console object: tap
// tempo and the patch list text export (both the server console's), the stage output pair links,
// clearing the console, the stage hub's peripheral value and the script engine. The server
// console's own services do the first three; without the program they clear nothing (saying so
// in the run log) and reach no stage hub, and with no script engine built a script command finds
// none current. The program installs its services, which add the clearing and the stage hub.
#pragma once

#include "LSCmn/Cmn_String.h"

#include <cstdint>

class DM_IF_ConsoleServices
{
public:
    // One tap of the tempo.
    virtual void TapTempo() = 0;
    // The patch list as a text file.
    virtual void WritePatchListText() = 0;
    // The stereo links of the stage output pairs, worked out again now.
    virtual void RefreshOutputPairLinks() = 0;
    // The console is cleared at the launcher's restart; inByScript: a script asked.
    virtual void ClearConsole(bool inByScript) = 0;
    // Peripheral value 41 of the first stage I/O hub, when the mix engine has one.
    virtual void SetStageHubValue(int32_t inA1, int32_t inA2, int32_t inA3) = 0;
    // Script-engine command inCommand (0-11) with its text (a file name, for some).
    virtual void ExecuteScriptCommand(int32_t inCommand, const Cmn_String& inText) = 0;

protected:
    ~DM_IF_ConsoleServices() = default;
};

// The services installed (the server console's own while none is); null gives the server console's
// own back.
DM_IF_ConsoleServices& DM_GetConsoleServices();
DM_IF_ConsoleServices& DM_GetServerConsoleServices();
void DM_SetConsoleServices(DM_IF_ConsoleServices* inServices);
