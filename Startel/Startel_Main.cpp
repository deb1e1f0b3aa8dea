// The launcher program. Its command line is one word (see Startel_RunMode.h): the arguments are
// joined with blanks into the command line it handles.
#include "LSCmn/Cmn_String.h"
#include "Platform/Plt_Runtime.h"
#include "Platform/Plt_StopSignals.h"

#include "Startel/Startel_StartUp.h"
#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (const std::string problem = Plt_RuntimeFolderProblem(); !problem.empty())
    {
        std::fprintf(stderr, "%s\n", problem.c_str());
        return kPlt_ExitRuntimeFolder;
    }
    // Before any thread starts, so that only the stop-signal thread receives them.
    Plt_BlockStopSignals();
    Cmn_String commandLine;
    for (int i = 1; i < argc; ++i)
    {
        if (i > 1)
            commandLine += " ";
        commandLine += argv[i];
    }
    // Ctrl+C and the system's termination request close the console in order.
    Plt_TakeStopSignals([](EPlt_StopSignal) { OnLauncherStopRequest(); });
    return RunLauncher(commandLine);
}
