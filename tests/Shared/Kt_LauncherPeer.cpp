// kt_launcher_peer <program> <signature, "-" for none> <steps...>: starts a program of the console
// as the launcher does and prints what happened, one line a step, then one line per question
// shown. Questions are answered from a queue (the default button when it is empty).
//   answer=<button>     queues the answer to the next question (0 "Try Again", 1 "Continue")
//   level=<n>           the test level from now on
//   start=<arguments>   monitored start: "start ok" or "start none"
//   unmonitored=<arguments>
//   ready=<event>       creates the named event before the next start and waits for it after
//   wait                waits until the started program has ended: "ended"
//   reset               forgets the started program
//   kill                "kill 1" or "kill 0"
//   locate              a second handle looks for the running instance: "locate 1 same" when it
//                       found the started program
//   count               "count <n>": the program's unreported starts in the registry
//   launch-count        "launch-count <n>": the same, read under the name "Launching "
//   clear               forgets every count
#include "IPC/IPC_Event.h"
#include "LSCmn/Cmn_CrashMonitor.h"
#include "LSCmn/Cmn_FolderFinder.h"
#include "LSCmn/Cmn_Log.h"
#include "LSCmn/Cmn_Registry.h"
#include "LSCmn/Cmn_TestSupport.h"
#include "Platform/Plt_MessageBox.h"
#include "Shared/LS_RemoteProcess.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace
{
std::string OneLine(const std::string& inText)
{
    std::string line;
    for (char c : inText)
        line += c == '\n' ? std::string("\\n") : std::string(1, c);
    return line;
}

int32_t Count(const Cmn_String& inOperation)
{
    return Cmn_CrashMonitor(inOperation).GetAttemptsCount();
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    Cmn_FolderFinder::Get()->Init(false, "Kestro");
    Cmn_Preferences::SetRoot("Software\\Halvorn\\Kestro");
    Cmn_Log::TraceInTerminal = false;
    Plt_ScriptedMessageBox box;
    Plt_SetMessageBoxBackend(&box);

    const std::string signature = argv[2];
    LS_RemoteProcess process(argv[1], signature == "-" ? "" : signature.c_str());
    std::unique_ptr<IPC_Event> ready;
    for (int i = 3; i < argc; ++i)
    {
        const std::string step = argv[i];
        const size_t equals = step.find('=');
        const std::string name = step.substr(0, equals);
        const std::string value = equals == std::string::npos ? "" : step.substr(equals + 1);
        if (name == "answer")
            box.QueueAnswer(std::atoi(value.c_str()));
        else if (name == "level")
            Cmn_TestSupport::SetTestModeLevel(std::atoi(value.c_str()));
        else if (name == "ready")
            ready = std::make_unique<IPC_Event>(value.c_str(), true, false);
        else if (name == "start" || name == "unmonitored")
        {
            const Plt_Waitable handle =
                process.StartProcess(value.c_str(), 0x08000000, name == "unmonitored");
            std::printf("start %s\n", handle.mFd == -1 ? "none" : "ok");
            if (handle.mFd != -1 && ready && !ready->WaitForEvent(20000))
                return 3;
            ready.reset();
        }
        else if (name == "wait")
            std::printf(process.WaitGone(20000) ? "ended\n" : "running\n");
        else if (name == "reset")
            process.Reset();
        else if (name == "kill")
            std::printf("kill %d\n", process.Kill());
        else if (name == "locate")
        {
            LS_RemoteProcess other(process.ProcessName(), process.ProcessSignature());
            const bool found = other.LocateRunningInstance();
            std::printf("locate %d%s\n", found,
                        found && other.GetProcessID() == process.GetProcessID() ? " same" : "");
        }
        else if (name == "count")
            std::printf("count %d\n", Count(process.LaunchOperation()));
        else if (name == "clear")
            Cmn_CrashMonitor::ClearAll();
        else if (name == "launch-count")
            std::printf("launch-count %d\n", Count("Launching "));
        else
            return 2;
        std::fflush(stdout);
    }
    for (const Plt_ScriptedMessageBox::Shown& shown : box.GetShown())
    {
        std::printf("box %s|%s|%x|", shown.mCaption.c_str(), OneLine(shown.mText).c_str(),
                    shown.mFlags);
        for (const std::string& label : shown.mLabels)
            std::printf("%s,", label.c_str());
        std::printf("|%d\n", shown.mDefaultButton);
    }
    Plt_SetMessageBoxBackend(nullptr);
    return 0;
}
