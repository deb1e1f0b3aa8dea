// The peer process of the named-pipe tests: one end of a pipe, driven by its arguments. It says
// on its standard output what it did, and never outlives its fixed bound.
#include "IPC/IPC_NamedPipe.h"
#include "LSCmn/Cmn_Log.h"
#include "Platform/Plt_Event.h"
#include "Platform/Plt_Pipe.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
constexpr uint32_t kLifetime = 30000;
constexpr uint32_t kBound = 10000;
constexpr int kCannotChangeUser = 77;

void Hold()
{
    Plt_Event never;
    never.CreateUnnamed(true, false);
    never.Wait(kLifetime);
}

void Say(const char* inLine)
{
    std::printf("%s\n", inLine);
    std::fflush(stdout);
}

// client <name> <step>...: connects, then runs the steps in order:
//   burst:<count>:<ms>  count 4-byte messages holding 0, 1, 2 ... each written within ms
//   probe               an empty message
//   fill:<length>       one message of length bytes
//   text:<text>         one message holding the text
//   hold                waits to be killed
//   held / release      holds the writes that follow, which go packed at the release
//   close               destroys the pipe and leaves main at once (no flush)
//   exit                calls exit() at once, the pipe never destroyed (no flush)
// Without close or exit it waits until the server has read everything, says "done" and leaves.
int Client(const char* inName, const std::vector<std::string>& inSteps)
{
    // On the heap, so that an exit leaves it undestroyed, as a program's long-lived pipes are.
    auto* pipe = new IPC_NamedPipe(eReconnectMode_None);
    pipe->InitClient(inName, 64);
    if (!pipe->Connect(kBound))
        return 2;
    Say("connected");
    for (const std::string& step : inSteps)
    {
        int32_t written = 0;
        bool ok = true;
        if (step.rfind("burst:", 0) == 0)
        {
            uint32_t count = 0, ms = 0;
            std::sscanf(step.c_str(), "burst:%u:%u", &count, &ms);
            for (uint32_t i = 0; ok && i < count; ++i)
                ok = pipe->Write(&i, sizeof i, written, ms);
        }
        else if (step == "probe")
            ok = pipe->Write(nullptr, 0, written, kBound);
        else if (step.rfind("fill:", 0) == 0)
        {
            std::string bytes(std::strtoul(step.c_str() + 5, nullptr, 10), 'f');
            ok = pipe->Write(bytes.data(), static_cast<int32_t>(bytes.size()), written, kBound);
        }
        else if (step.rfind("text:", 0) == 0)
            ok = pipe->Write(step.c_str() + 5, static_cast<int32_t>(step.size() - 5), written,
                             kBound);
        else if (step == "held")
            pipe->HoldWrites();
        else if (step == "release")
            pipe->ReleaseWrites();
        else if (step == "hold")
        {
            Say("holding");
            Hold();
        }
        else if (step == "close")
        {
            Say("closing");
            delete pipe;
            return 0;
        }
        else if (step == "exit")
        {
            Say("exiting");
            std::exit(0);
        }
        if (!ok)
        {
            std::printf("failed %s: %s\n", step.c_str(), std::strerror(errno));
            return 1;
        }
    }
    // Everything has reached the server before the peer reports and leaves.
    if (!pipe->FlushBuffers())
        return 1;
    Say("done");
    delete pipe;
    return 0;
}

// rawclient <name> <text>...: a client that does not announce itself.
int RawClient(const char* inName, const std::vector<std::string>& inTexts)
{
    Plt_Pipe pipe;
    if (pipe.Connect(Plt_Pipe::Address(inName), kBound) != ePlt_Pipe_Ok)
        return 2;
    for (const std::string& text : inTexts)
        if (pipe.Send(text.data(), text.size(), kBound) != ePlt_Pipe_Ok)
            return 1;
    Say("sent");
    Hold();
    return 0;
}

// otheruser <name> [open]: connects as the user nobody; 0 when the connection was refused. With
// "open" the pipe's folders and socket file are first opened to everyone, as a careless setup
// might leave them, so that it is the server that must refuse.
int OtherUser(const char* inName, bool inOpen)
{
    // The address is this user's; the user changes after it was made.
    const std::string address = Plt_Pipe::Address(inName);
    if (inOpen)
    {
        const std::string folder = address.substr(0, address.rfind('/'));
        const std::string base = folder.substr(0, folder.rfind('/'));
        if (chmod(base.c_str(), 0711) != 0 || chmod(folder.c_str(), 0711) != 0 ||
            chmod(address.c_str(), 0777) != 0)
            return 2;
    }
    if (geteuid() != 0 || setgid(65534) != 0 || setuid(65534) != 0)
        return kCannotChangeUser;
    Plt_Pipe pipe;
    EPlt_PipeResult result = pipe.Connect(address, kBound);
    Say(result == ePlt_Pipe_Refused ? "refused" : "not refused");
    return result == ePlt_Pipe_Refused ? 0 : 1;
}

// A server end that writes every message back, or drops it.
class EchoPipe : public IPC_NamedPipe
{
public:
    explicit EchoPipe(bool inEcho) : mEcho(inEcho) {}
    void ProcessARead(IPC_Buffer* inBuffer) override
    {
        int32_t written = 0;
        if (mEcho)
            Write(inBuffer->Data(), inBuffer->GetUsedSize(), written, kBound);
        inBuffer->Recycle();
    }

private:
    bool mEcho;
};

// server <name> <read size> <echo|idle|noread> <ready event>: a server end, serviced by the event
// manager's thread (echo: writes every message back; idle: drops them), or connected once and
// never read (noread).
int Server(const char* inName, int32_t inReadSize, const std::string& inMode, const char* inReady)
{
    EchoPipe pipe(inMode == "echo");
    pipe.InitServer(inName, inReadSize);
    Plt_Event ready;
    if (!ready.OpenNamed(inReady) || !ready.Set())
        return 2;
    if (inMode == "noread")
    {
        if (!pipe.Connect(kBound))
            return 2;
        Hold();
        return 0;
    }
    Cmn_EventManager manager;
    manager.RegisterHandler(&pipe);
    manager.StartEventThread(Cmn_ThreadPriority());
    Hold();
    std::_Exit(0); // the event thread never ends by itself
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    // Standard output is the peer's report to the test; traces go to the run log only.
    Cmn_Log::TraceInTerminal = false;
    const std::string command = argv[1];
    const std::vector<std::string> rest(argv + 3, argv + argc);
    if (command == "client")
        return Client(argv[2], rest);
    if (command == "rawclient")
        return RawClient(argv[2], rest);
    if (command == "otheruser")
        return OtherUser(argv[2], argc > 3 && std::strcmp(argv[3], "open") == 0);
    if (command == "server" && argc == 6)
        return Server(argv[2], std::atoi(argv[3]), argv[4], argv[5]);
    return 2;
}
