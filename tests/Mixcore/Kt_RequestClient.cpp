// A client of the data model's request pipe: connects, writes the messages of its arguments in
// order and says "sent". Each message argument is the message's bytes in hex. With "bench <count>"
// it writes count set requests over a thousand properties and a closing text instead.
#include "IPC/IPC_NamedPipe.h"
#include "Mixcore/DM_RequestChangeValueReader.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
constexpr uint32_t kBound = 10000;

std::vector<char> FromHex(const std::string& inHex)
{
    std::vector<char> bytes;
    for (size_t i = 0; i + 1 < inHex.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(inHex.substr(i, 2), nullptr, 16)));
    return bytes;
}

bool Send(IPC_NamedPipe& ioPipe, const std::vector<char>& inMessage)
{
    int32_t written = 0;
    return ioPipe.Write(inMessage.data(), static_cast<int32_t>(inMessage.size()), written, kBound);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    IPC_NamedPipe pipe(eReconnectMode_None);
    pipe.InitClient(argv[1], 64);
    if (!pipe.Connect(kBound))
        return 3;
    if (argc == 4 && std::strcmp(argv[2], "bench") == 0)
    {
        long count = std::atol(argv[3]);
        std::vector<char> message(8);
        for (long i = 0; i < count; ++i)
        {
            uint32_t header = static_cast<uint32_t>(i % 1000 + 1) | (eClientRequestKind_Set << 24);
            int32_t value = static_cast<int32_t>(i);
            std::memcpy(message.data(), &header, 4);
            std::memcpy(message.data() + 4, &value, 4);
            if (!Send(pipe, message))
                return 4;
        }
        const char done[] = "\x01\x00\x00\x0D\x01"
                            "done";
        if (!Send(pipe, std::vector<char>(done, done + sizeof(done))))
            return 4;
    }
    else
    {
        for (int i = 2; i < argc; ++i)
            if (!Send(pipe, FromHex(argv[i])))
                return 4;
    }
    pipe.FlushBuffers();
    std::printf("sent\n");
    std::fflush(stdout);
    return 0;
}
