// kt_console_program <mode> [<ready event>]: a program of the console as the launcher starts it.
//   crash           dies at start-up (exit 1) before it reports that it runs;
//   report          registers its marker, reports that it runs (ends its start count) and exits 0;
//   report-hold     the same, then sets the ready event and runs until it is ended;
//   hold            sets the ready event and runs, never reporting.
// A program that runs never outlives its fixed bound.
#include "IPC/IPC_Event.h"
#include "IPC/IPC_SingletonProcess.h"
#include "LSCmn/Cmn_CrashMonitor.h"
#include "LSCmn/Cmn_Registry.h"

#include <string>

namespace
{
constexpr const char* cMarker = "Kestro Process KtProgram";
constexpr uint32_t cLifetime = 30000;

int Hold(const char* inReadyEvent)
{
    if (!inReadyEvent || !IPC_Event::GrabAndSet(inReadyEvent, true))
        return 2;
    IPC_Event never(nullptr, true, false);
    never.WaitForEvent(cLifetime);
    return 3;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const std::string mode = argv[1];
    const char* readyEvent = argc > 2 ? argv[2] : nullptr;
    if (mode == "crash")
        return 1;
    if (mode == "hold")
        return Hold(readyEvent);

    Cmn_Preferences::SetRoot("Software\\Halvorn\\Kestro");
    IPC_SingletonProcess marker(cMarker);
    if (marker.IsAlreadyRunning())
        return 4;
    Cmn_CrashMonitor(Cmn_String("Launching ") + cMarker).Complete();
    if (mode == "report")
        return 0;
    return mode == "report-hold" ? Hold(readyEvent) : 2;
}
