// A client of the data model that does not behave, so that the tests and the benchmark can watch
// the data model keep its tick and serve its other clients all the same. It writes the request
// pipes' frames itself, or uses the pipes as no client of the console does.
//   kt_hostile_client squat <pipe name>...  as the user nobody, tries to take each pipe name
//       first; prints "taken <name>" or "refused <name>" and holds them until its input ends
//   kt_hostile_client squat-memory <block name>...  as the user nobody, tries to make each block
//       (and its access mutex) first, where this user's console keeps it and under the
//       machine-wide shared-memory name that it once used; prints "taken <file>" or
//       "refused <file>" for each and holds them until its input ends
//   kt_hostile_client <client>  (GUI, CS, QLnk, QAT) reads commands, one a line:
//     raw               connects the request pipe itself (service word, greeting): "connected"
//     silent            connects the request pipe's socket and sends nothing: "connected"
//     frame <k> [hex]   writes one frame of kind k ('M' message, 'P' packed, 'F' piece, 'L' last
//                       piece) holding the bytes
//     closed            "closed" once the data model has closed that connection, "open" when it
//                       has not within the bound
//     drop              closes that connection: "dropped"
//     listen <size>     serves the reply pipe, declaring a read size of size bytes, and will never
//                       read it: "listening"
//     connect           connects the request pipe as a client does: "connected", and when the
//                       reply pipe listens, "served" once the data model has connected it
//     send <n> <hex>    writes the request n times on it: "sent"
//     reply             "reply dropped" when the data model has let the served reply pipe go,
//                       else "reply connected"
//     flood <hex>...    writes the requests in turn on the request pipe without pause, packed,
//                       until stop
//     steady <us> <n> <hex>...  writes n requests (0: any number) in turn on the request pipe,
//                       one message every us microseconds: "streaming", then "streamed <n>"
//                       when all n went; until stop
//     reannounce <client>...  connects each client's request pipe, announces itself and leaves,
//                       again and again, never serving a reply pipe, until stop
//     slow <size> <hex> again and again: serves the reply pipe (declaring size, never reading),
//                       connects, writes the request until the data model drops the reply pipe,
//                       and leaves; until stop
//     stop              ends the running attack: "stopped <rounds>"
#include "IPC/IPC_NamedPipe.h"
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/Public/Client/DM_Clients.h"
#include "Platform/Plt_Pipe.h"
#include "Platform/Plt_Runtime.h"

// The frames are this program's own making: it talks to the kernel directly.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr uint32_t kBound = 30000;
constexpr int32_t kRequestReadSize = 64;

void Print(const std::string& inLine)
{
    std::printf("%s\n", inLine.c_str());
    std::fflush(stdout);
}

std::string FromHex(const std::string& inHex)
{
    std::string bytes;
    for (size_t i = 0; i + 1 < inHex.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(inHex.substr(i, 2), nullptr, 16)));
    return bytes;
}

const DM_ClientNames* ClientOf(const std::string& inName)
{
    constexpr const char* kNames[eDM_Client_Count] = {"GUI", "CS", "QLnk", "QAT"};
    for (int32_t client = 0; client < eDM_Client_Count; ++client)
        if (inName == kNames[client])
            return &cDMClients[client];
    return nullptr;
}

// A request pipe connected by hand, its socket only; -1 when it could not connect.
int SocketConnect(const char* inPipe)
{
    const std::string path = Plt_Pipe::Address(inPipe);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof addr.sun_path)
        return -1;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    const timeval bound = {kBound / 1000, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0)
        return fd;
    close(fd);
    return -1;
}

// A request pipe connected by hand: the service word, then the server's greeting. -1 when the
// data model did not take it.
int RawConnect(const char* inPipe)
{
    const int fd = SocketConnect(inPipe);
    char word[5] = {'M'};
    std::memcpy(word + 1, &IPC_NamedPipe::kClientServiceWord, 4);
    char greeting[8];
    if (fd < 0 || send(fd, word, sizeof word, MSG_NOSIGNAL) != sizeof word ||
        recv(fd, greeting, sizeof greeting, 0) != 5 || greeting[0] != 'H')
    {
        if (fd >= 0)
            close(fd);
        return -1;
    }
    return fd;
}

// Whether the peer of a raw connection closes it within the bound (what it sent is dropped).
bool ClosedByPeer(int inFd)
{
    char buffer[512];
    ssize_t n;
    while ((n = recv(inFd, buffer, sizeof buffer, 0)) > 0)
    {
    }
    return n == 0 || (n < 0 && errno == ECONNRESET);
}

// The request pipe as a client of the console connects it.
std::unique_ptr<IPC_NamedPipe> ConnectRequests(const DM_ClientNames& inClient)
{
    auto pipe = std::make_unique<IPC_NamedPipe>(eReconnectMode_None);
    pipe->InitClient(inClient.mRequestPipe, kRequestReadSize);
    return pipe->Connect(kBound) ? std::move(pipe) : nullptr;
}

bool Write(IPC_NamedPipe& inPipe, const std::string& inBytes)
{
    int32_t written = 0;
    return inPipe.Write(inBytes.data(), static_cast<int32_t>(inBytes.size()), written, kBound);
}

// A reply pipe served and never read, declaring the read size.
std::unique_ptr<Plt_Pipe> ServeReplies(const DM_ClientNames& inClient, int32_t inDeclared)
{
    auto pipe = std::make_unique<Plt_Pipe>();
    if (!pipe->Listen(Plt_Pipe::Address(inClient.mReplyPipe), inDeclared, inDeclared))
        return nullptr;
    return pipe;
}

// One attack at a time, on a thread of its own until it is stopped.
class Attack
{
public:
    ~Attack() { Stop(); }
    template <class Body> void Start(Body inBody)
    {
        Stop();
        mStop = false;
        mRounds = 0;
        mThread = std::thread(inBody);
    }
    uint64_t Stop()
    {
        mStop = true;
        if (mThread.joinable())
            mThread.join();
        return mRounds;
    }
    std::atomic<bool> mStop{false};
    std::atomic<uint64_t> mRounds{0};

private:
    std::thread mThread;
};

void Flood(Attack& ioAttack, const DM_ClientNames& inClient,
           const std::vector<std::string>& inRequests)
{
    std::unique_ptr<IPC_NamedPipe> pipe = ConnectRequests(inClient);
    if (!pipe)
        return Print("flood failed");
    Print("flooding");
    pipe->HoldWrites(); // packed frames, as fast as the data model reads
    while (!ioAttack.mStop && Write(*pipe, inRequests[ioAttack.mRounds % inRequests.size()]))
        ++ioAttack.mRounds;
    pipe->ReleaseWrites();
}

// A client that behaves but never pauses for long: one request per interval, each a message of
// its own, until stopped.
void Steady(Attack& ioAttack, const DM_ClientNames& inClient, std::chrono::microseconds inInterval,
            uint64_t inCount, const std::vector<std::string>& inRequests)
{
    std::unique_ptr<IPC_NamedPipe> pipe = ConnectRequests(inClient);
    if (!pipe)
        return Print("stream failed");
    Print("streaming");
    auto next = std::chrono::steady_clock::now();
    while (!ioAttack.mStop && (inCount == 0 || ioAttack.mRounds < inCount) &&
           Write(*pipe, inRequests[ioAttack.mRounds % inRequests.size()]))
    {
        ++ioAttack.mRounds;
        next += inInterval;
        std::this_thread::sleep_until(next);
    }
    if (inCount != 0 && ioAttack.mRounds == inCount)
        Print("streamed " + std::to_string(inCount));
}

void Reannounce(Attack& ioAttack, const std::vector<const DM_ClientNames*>& inClients)
{
    std::vector<std::thread> threads;
    for (const DM_ClientNames* client : inClients)
        threads.emplace_back(
            [&ioAttack, client]
            {
                while (!ioAttack.mStop)
                {
                    const int fd = RawConnect(client->mRequestPipe);
                    if (fd >= 0)
                    {
                        close(fd);
                        ++ioAttack.mRounds;
                    }
                }
            });
    for (std::thread& thread : threads)
        thread.join();
}

void Slow(Attack& ioAttack, const DM_ClientNames& inClient, int32_t inDeclared,
          const std::string& inRequest)
{
    while (!ioAttack.mStop)
    {
        std::unique_ptr<Plt_Pipe> reply = ServeReplies(inClient, inDeclared);
        std::unique_ptr<IPC_NamedPipe> requests = ConnectRequests(inClient);
        if (!reply || !requests || reply->Accept(kBound) != ePlt_Pipe_Ok)
            return Print("slow failed");
        while (!ioAttack.mStop && !reply->HasPeerGone() && Write(*requests, inRequest))
        {
        }
        ++ioAttack.mRounds;
    }
}

bool BecomeNobody()
{
    return geteuid() == 0 && setgid(65534) == 0 && setuid(65534) == 0;
}

int Squat(int argc, char** argv)
{
    // The addresses are this user's; the user changes after they were made.
    std::vector<std::string> addresses;
    for (int i = 2; i < argc; ++i)
        addresses.push_back(Plt_Pipe::Address(argv[i]));
    if (!BecomeNobody())
        return 77;
    std::vector<std::unique_ptr<Plt_Pipe>> taken;
    for (int i = 2; i < argc; ++i)
    {
        auto pipe = std::make_unique<Plt_Pipe>();
        const bool took = pipe->Listen(addresses[size_t(i - 2)], 64, 64);
        Print((took ? "taken " : "refused ") + std::string(argv[i]));
        if (took)
            taken.push_back(std::move(pipe));
    }
    std::string line;
    while (std::getline(std::cin, line))
    {
    }
    return 0;
}
int SquatMemory(int argc, char** argv)
{
    // The files are this user's, with the machine-wide names beside them; the user changes after
    // they were named.
    std::vector<std::string> files;
    for (int i = 2; i < argc; ++i)
    {
        for (const std::string& name : {std::string(argv[i]), std::string(argv[i]) + " - Mutex"})
        {
            const EPlt_ObjectKind kind =
                name == argv[i] ? ePlt_ObjectKind_Block : ePlt_ObjectKind_Mutex;
            files.push_back(Plt_NamedObjectPath(kind, name));
            files.push_back("/dev/shm/kestro-" + std::to_string(geteuid()) + "-n-" +
                            Plt_EscapeName(std::getenv("KESTRO_NAMESPACE")) + "-" +
                            static_cast<char>(kind) + "." + Plt_EscapeName(name));
        }
    }
    if (!BecomeNobody())
        return 77;
    // Open to all, as a squatter that wants the console to use its object would make it.
    umask(0);
    std::vector<int> taken;
    for (const std::string& file : files)
    {
        const int fd = open(file.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC, 0666);
        Print((fd >= 0 ? "taken " : "refused ") + file);
        if (fd >= 0)
            taken.push_back(fd);
    }
    std::string line;
    while (std::getline(std::cin, line))
    {
    }
    for (const std::string& file : files)
        unlink(file.c_str());
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    // Standard output is the report to the test; traces go to the run log only.
    Cmn_Log::TraceInTerminal = false;
    if (argc > 1 && std::strcmp(argv[1], "squat") == 0)
        return Squat(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "squat-memory") == 0)
        return SquatMemory(argc, argv);
    const DM_ClientNames* client = argc == 2 ? ClientOf(argv[1]) : nullptr;
    if (client == nullptr)
        return 2;

    int raw = -1;
    std::unique_ptr<IPC_NamedPipe> requests;
    std::unique_ptr<Plt_Pipe> reply;
    Attack attack;
    std::string line;
    while (std::getline(std::cin, line))
    {
        std::vector<std::string> words;
        for (size_t at = 0; at < line.size();)
        {
            const size_t end = std::min(line.find(' ', at), line.size());
            words.push_back(line.substr(at, end - at));
            at = end + 1;
        }
        const std::string command = words.empty() ? std::string() : words[0];
        const std::string last = words.size() > 1 ? words.back() : std::string();
        if (command == "raw")
        {
            raw = RawConnect(client->mRequestPipe);
            Print(raw >= 0 ? "connected" : "not connected");
        }
        else if (command == "silent")
        {
            raw = SocketConnect(client->mRequestPipe);
            Print(raw >= 0 ? "connected" : "not connected");
        }
        else if (command == "frame" && words.size() >= 2)
        {
            const std::string frame = words[1].substr(0, 1) + FromHex(words.size() > 2 ? last : "");
            send(raw, frame.data(), frame.size(), MSG_NOSIGNAL);
        }
        else if (command == "closed")
            Print(ClosedByPeer(raw) ? "closed" : "open");
        else if (command == "drop")
        {
            if (raw >= 0)
                close(raw);
            raw = -1;
            Print("dropped");
        }
        else if (command == "listen" && words.size() == 2)
        {
            reply = ServeReplies(*client, static_cast<int32_t>(std::stol(last)));
            Print(reply ? "listening" : "not listening");
        }
        else if (command == "connect")
        {
            requests = ConnectRequests(*client);
            Print(requests ? "connected" : "not connected");
            if (requests && reply)
                Print(reply->Accept(kBound) == ePlt_Pipe_Ok ? "served" : "not served");
        }
        else if (command == "send" && words.size() == 3 && requests)
        {
            const std::string bytes = FromHex(last);
            for (long n = std::stol(words[1]); n > 0 && Write(*requests, bytes); --n)
            {
            }
            Print("sent");
        }
        else if (command == "reply")
            Print(reply && !reply->HasPeerGone() ? "reply connected" : "reply dropped");
        else if (command == "flood" && words.size() >= 2)
        {
            std::vector<std::string> requests;
            for (size_t i = 1; i < words.size(); ++i)
                requests.push_back(FromHex(words[i]));
            attack.Start([&, requests] { Flood(attack, *client, requests); });
        }
        else if (command == "steady" && words.size() >= 4)
        {
            std::vector<std::string> requests;
            for (size_t i = 3; i < words.size(); ++i)
                requests.push_back(FromHex(words[i]));
            attack.Start([&, requests, interval = std::chrono::microseconds(std::stol(words[1])),
                          count = std::stoull(words[2])]
                         { Steady(attack, *client, interval, count, requests); });
        }
        else if (command == "reannounce")
        {
            std::vector<const DM_ClientNames*> targets;
            for (size_t i = 1; i < words.size(); ++i)
                if (const DM_ClientNames* target = ClientOf(words[i]))
                    targets.push_back(target);
            attack.Start([&, targets] { Reannounce(attack, targets); });
        }
        else if (command == "slow" && words.size() == 3)
            attack.Start([&, declared = static_cast<int32_t>(std::stol(words[1])),
                          request = FromHex(last)] { Slow(attack, *client, declared, request); });
        else if (command == "stop")
            Print("stopped " + std::to_string(attack.Stop()));
    }
    attack.Stop();
    if (raw >= 0)
        close(raw);
    return 0;
}
