// The peer of the window tests: it owns windows that the tests post to, or posts to theirs, and
// says what happens on its standard output, one line each. It never outlives its fixed bound.
#include "IPC/IPC_MessageWindow.h"
#include "IPC/IPC_SingletonProcess.h"
#include "LSCmn/Cmn_OrderedInit.h"
#include "Platform/GUI/Plt_WindowMessages.h"
#include "Platform/Plt_Process.h"
#include "Platform/Plt_Thread.h"
#include "Platform/Plt_WindowEndpoint.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr uint32_t kLifetime = 30000;
constexpr int kCannotChangeUser = 77;

void Say(const std::string& inLine)
{
    std::printf("%s\n", inLine.c_str());
    std::fflush(stdout);
}

// Says every message; a close or quit message ends the peer, as it ends a program's main window.
class Kt_PeerWindow : public IPC_MessageWindow
{
protected:
    void OnMessage(uint32_t inMessage, uint32_t inWParam, int32_t inLParam) override
    {
        Say("message " + std::to_string(inMessage) + " " + std::to_string(inWParam) + " " +
            std::to_string(inLParam));
        if (inMessage == kWM_Close || inMessage == kWM_Quit)
            std::exit(0);
    }
};

// window <delay ms> (<class> <title> <visible 0|1>)...: after the delay makes the windows, says
// "ready <pid> <handle>..." and serves them.
int Windows(int inCount, char** inArgs)
{
    Plt_Sleep(static_cast<uint32_t>(std::atoi(inArgs[0])));
    std::vector<std::unique_ptr<Kt_PeerWindow>> windows;
    std::string line = "ready " + std::to_string(getpid());
    for (int i = 1; i + 2 < inCount; i += 3)
    {
        windows.push_back(std::make_unique<Kt_PeerWindow>());
        if (!windows.back()->Create(inArgs[i], inArgs[i + 1], std::atoi(inArgs[i + 2]) != 0))
            return 2;
        line += " " + std::to_string(windows.back()->GetHandle());
    }
    Say(line);
    std::vector<Plt_Waitable> waits;
    for (const auto& window : windows)
        waits.push_back(window->GetEventToWaitOn());
    for (;;)
    {
        int ready = Plt_WaitAny(waits.data(), static_cast<int>(waits.size()), kLifetime);
        if (ready < 0)
            return 3;
        windows[static_cast<size_t>(ready)]->RespondToEvent();
    }
}

// exitable: accepts exit requests as every program of the console does, and says "orderly
// exit" when it leaves through its exit.
int Exitable()
{
    Cmn_OrderedInit(nullptr, EOrderedInitPriority_Run);
    std::atexit([] { Say("orderly exit"); });
    Say("ready " + std::to_string(getpid()));
    Plt_Sleep(kLifetime);
    return 3;
}

// otheruser <window>: opens a way to the window, becomes the user nobody and posts launcher
// request 6 with parameter 9 through it.
int OtherUser(const char* inWindow)
{
    Plt_WindowPoster poster;
    if (!poster.Open(static_cast<Plt_WindowHandle>(std::strtoul(inWindow, nullptr, 10))))
        return 2;
    if (geteuid() != 0 || setgid(65534) != 0 || setuid(65534) != 0)
        return kCannotChangeUser;
    return poster.Post({kWM_App, 6, 9}) ? 0 : 1;
}
// post <window> <count>: posts {kWM_App, i, -i} for i from 0 through one way to the window and
// says "posted <n>", n the posts that succeeded before the first that failed.
int Post(const char* inWindow, const char* inCount)
{
    Plt_WindowPoster poster;
    if (!poster.Open(static_cast<Plt_WindowHandle>(std::strtoul(inWindow, nullptr, 10))))
        return 2;
    const uint32_t count = static_cast<uint32_t>(std::strtoul(inCount, nullptr, 10));
    uint32_t posted = 0;
    while (posted < count && poster.Post({kWM_App, posted, -static_cast<int32_t>(posted)}))
        ++posted;
    Say("posted " + std::to_string(posted));
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    std::string command = argv[1];
    // marker <name> <command...>: holds the single-instance marker while it runs the command.
    std::unique_ptr<IPC_SingletonProcess> marker;
    if (command == "marker" && argc >= 4)
    {
        marker = std::make_unique<IPC_SingletonProcess>(argv[2]);
        argc -= 2;
        argv += 2;
        command = argv[1];
    }
    if (command == "window" && argc >= 3)
        return Windows(argc - 2, argv + 2);
    if (command == "exitable")
        return Exitable();
    if (command == "otheruser" && argc == 3)
        return OtherUser(argv[2]);
    if (command == "post" && argc == 4)
        return Post(argv[2], argv[3]);
    return 2;
}
