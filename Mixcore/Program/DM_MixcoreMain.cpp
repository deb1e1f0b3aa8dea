// Mixcore: the data model of the console. Started by the launcher with "reset" or "reconnect", or
// alone, it builds the console in shared memory, serves its clients until it is told to quit, and
// ends with code 0 after a normal shutdown (1 when it cannot start, 78 when its runtime folder
// cannot be used).
#include "Mixcore/Program/DM_Mixcore.h"
#include "Platform/Plt_MemoryPolicy.h"
#include "Shared/LS_SingletonProcess.h"

// Built before main: the marker of the one instance and the program's first steps.
LS_SingletonProcess gMixcoreProcess("Kestro Process Mixcore");

int main(int argc, char** argv)
{
    // A live console's tick and its loads must not pay page faults for memory it had a moment ago
    // (a show's load frees and takes again some megabytes each time): freed memory is kept for the
    // next use. The cost is memory kept: the heap stays near its peak use, with at most 64 MiB
    // free at its top.
    Plt_KeepFreedMemory();
    DM_Mixcore program(gMixcoreProcess, DM_GetSubsystems());
    return program.Run(argc, argv);
}
