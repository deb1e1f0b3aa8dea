// The launcher program. Its command line is one word (see Startel_RunMode.h): the arguments are
// joined with blanks into the command line it handles.
#include "LSCmn/Cmn_String.h"
#include "Platform/Plt_StopRequest.h"
#include "Startel/Startel_StartUp.h"

int main(int argc, char** argv)
{
    Cmn_String commandLine;
    for (int i = 1; i < argc; ++i)
    {
        if (i > 1)
            commandLine += " ";
        commandLine += argv[i];
    }
    // Ctrl+C and the system's termination request close the console in order.
    Plt_OnStopRequest(OnLauncherStopRequest);
    return RunLauncher(commandLine);
}
