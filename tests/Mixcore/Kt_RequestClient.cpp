// A client of the data model's request pipe: connects, writes the messages of its arguments in
// order and says "sent". Each message argument is the message's bytes in hex.
#include "IPC/IPC_NamedPipe.h"

#include <cstdio>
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
    for (int i = 2; i < argc; ++i)
        if (!Send(pipe, FromHex(argv[i])))
            return 4;
    pipe.FlushBuffers();
    std::printf("sent\n");
    std::fflush(stdout);
    return 0;
}
