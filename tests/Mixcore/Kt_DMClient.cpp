// A client of the data model, as the GUI or another client program connects: it opens its update
// block, serves its reply pipe, connects its request pipe and prints every message it receives,
// one line each:
//   plain <id> | value <id> <change 0/1> <online 0/1> <hex bytes> | text <id> '<text>'
// It reads commands, one a line:
//   send <hex>    writes a request message (its bytes in hex)
//   burst <hex>...  writes the request messages held, so that they go in one packed frame
//   serve         starts serving the reply pipe (with --late: only now)
//   hold          plain notifications no longer clear their bits (a client that has not read yet)
//   clear <id>    clears the property's bit
//   bit <id>      prints "bit <id> <0/1>"
// Arguments: the client (GUI, CS, QLnk, QAT), then --late (the request pipe connects before the
// reply pipe is served) and --keep-bits (the client leaves its block alone when the data model
// connects, so that only the data model can clear what an earlier client left). It prints "ready"
// once its request pipe is connected.
#include "LSCmn/Cmn_EventManager.h"
#include "LSCmn/Cmn_Log.h"
#include "Mixcore/Public/Client/DM_ClientConnection.h"
#include "Mixcore/Public/Client/DM_ValueChangedReader.h"
#include "tests/Support/Kt_Waker.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <mutex>
#include <string>

namespace
{
constexpr uint32_t kBound = 30000;
std::mutex sPrintLock;

void Print(const std::string& inLine)
{
    std::lock_guard lock(sPrintLock);
    std::fwrite(inLine.data(), 1, inLine.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

std::string Hex(const char* inBytes, uint32_t inSize)
{
    std::string hex;
    char pair[3];
    for (uint32_t i = 0; i < inSize; ++i)
    {
        std::snprintf(pair, sizeof(pair), "%02x", static_cast<unsigned char>(inBytes[i]));
        hex += pair;
    }
    return hex;
}

std::string FromHex(const std::string& inHex)
{
    std::string bytes;
    for (size_t i = 0; i + 1 < inHex.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(inHex.substr(i, 2), nullptr, 16)));
    return bytes;
}

class Kt_PrintingReader : public DM_ValueChangedReader
{
public:
    Kt_PrintingReader(DM_UpdateBits* inBits, bool inKeepBits)
        : DM_ValueChangedReader(inBits), mKeepBits(inKeepBits)
    {
    }
    void ConnectionEstablished(bool inAnnounced) override
    {
        if (!mKeepBits)
            DM_ValueChangedReader::ConnectionEstablished(inAnnounced);
    }
    std::atomic<bool> mHold{false};

protected:
    void OnNotification(const DM_Notification& inNotification) override
    {
        const std::string id = std::to_string(inNotification.mPropertyID);
        switch (inNotification.mKind)
        {
        case eDM_Notification_Plain:
            // Held: the bit stays set, as for a client that has not read the value yet.
            if (!mHold)
                ClearPending(inNotification.mPropertyID);
            Print("plain " + id);
            break;
        case eDM_Notification_Value:
            Print("value " + id + (inNotification.mChange ? " 1 " : " 0 ") +
                  (inNotification.mOnline ? "1 " : "0 ") +
                  Hex(inNotification.mPayload, inNotification.mPayloadSize));
            break;
        case eDM_Notification_Text:
            Print("text " + id + " '" +
                  std::string(inNotification.mPayload,
                              strnlen(inNotification.mPayload, inNotification.mPayloadSize)) +
                  "'");
            break;
        }
    }

private:
    bool mKeepBits;
};

EDM_Client ClientOf(const std::string& inName)
{
    constexpr const char* kNames[eDM_Client_Count] = {"GUI", "CS", "QLnk", "QAT"};
    for (int32_t client = 0; client < eDM_Client_Count; ++client)
        if (inName == kNames[client])
            return EDM_Client(client);
    return eDM_Client_Count;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || ClientOf(argv[1]) == eDM_Client_Count)
        return 2;
    // Standard output carries the messages only.
    Cmn_Log::TraceInTerminal = false;
    bool late = false;
    bool keepBits = false;
    for (int i = 2; i < argc; ++i)
    {
        late = late || std::strcmp(argv[i], "--late") == 0;
        keepBits = keepBits || std::strcmp(argv[i], "--keep-bits") == 0;
    }

    // Started once the data model runs: its blocks are there.
    DM_ClientConnection connection(ClientOf(argv[1]));
    if (!connection.OpenUpdateBlock())
        return 4;
    Cmn_EventManager manager;
    Kt::Kt_Waker waker;
    manager.RegisterHandler(&waker);
    Kt_PrintingReader reader(connection.GetUpdateBits(), keepBits);
    // Handlers are registered before the event thread runs.
    auto serve = [&]
    {
        connection.ServeReplies(reader);
        manager.RegisterHandler(&reader);
        manager.StartEventThread(Cmn_ThreadPriority());
    };
    if (!late)
        serve();
    {
        // The re-send can arrive while the request pipe connects: "ready" comes first all the same.
        std::unique_lock printing(sPrintLock);
        if (!connection.ConnectRequests(kBound))
            return 3;
        std::puts("ready");
        std::fflush(stdout);
    }

    std::string line;
    while (std::getline(std::cin, line))
    {
        const std::string command = line.substr(0, line.find(' '));
        const std::string argument =
            line.find(' ') == std::string::npos ? std::string() : line.substr(line.find(' ') + 1);
        if (command == "send")
        {
            const std::string bytes = FromHex(argument);
            int32_t written = 0;
            if (!connection.GetRequestPipe().Write(bytes.data(), int32_t(bytes.size()), written,
                                                   kBound))
                Print("send failed");
        }
        else if (command == "burst")
        {
            // Held and released together: the requests reach the data model in one frame.
            IPC_NamedPipe& pipe = connection.GetRequestPipe();
            pipe.HoldWrites();
            for (size_t at = 0; at < argument.size();)
            {
                const size_t end = std::min(argument.find(' ', at), argument.size());
                const std::string bytes = FromHex(argument.substr(at, end - at));
                int32_t written = 0;
                if (!pipe.Write(bytes.data(), int32_t(bytes.size()), written, kBound))
                    Print("send failed");
                at = end + 1;
            }
            pipe.ReleaseWrites();
        }
        else if (command == "serve")
            serve();
        else if (command == "hold")
            reader.mHold = true;
        else if (command == "clear")
            connection.GetUpdateBits()->Set(uint32_t(std::stoul(argument)) - 1, false);
        else if (command == "bit")
            Print(
                "bit " + argument + " " +
                (connection.GetUpdateBits()->Get(uint32_t(std::stoul(argument)) - 1) ? "1" : "0"));
    }
    manager.StopEventThread();
    waker.Wake();
    manager.WaitForEventThread(kBound);
    manager.UnregisterHandler(&reader);
    return 0;
}
