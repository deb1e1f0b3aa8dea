// kt_reg_writer <first batch> <count> [<pause batch> <pause index>]
// Writes the batches of Kt_RegPattern, each as one registry batch, and prints "committed <n>"
// after each. At the pause place, in the middle of that batch, it prints "paused <n>" and waits
// for its standard input (a line or its end) before it goes on.
// kt_reg_writer failure-at-exit
// Records a registry failure, and another one while the program ends (as a library global that
// flushes its key then does), and prints the second one's detail.
#include "Platform/Plt_Registry.h"
#include "tests/Platform/Kt_RegPattern.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace Reg = Plt_Registry;

namespace
{
// A handle that names no open key.
constexpr Reg::HKey kNotOpen{0x7FFF0000};

void FailAtExit()
{
    Reg::CloseKey(kNotOpen);
    std::printf("at exit: %s\n", Reg::LastErrorDetail().c_str());
    std::fflush(stdout);
}
} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::string_view(argv[1]) == "failure-at-exit")
    {
        Reg::CloseKey(kNotOpen);
        std::atexit(FailAtExit);
        return 0;
    }
    if (argc != 3 && argc != 5)
        return 2;
    const uint32_t first = static_cast<uint32_t>(std::atol(argv[1]));
    const uint32_t count = static_cast<uint32_t>(std::atol(argv[2]));
    const long pauseBatch = argc == 5 ? std::atol(argv[3]) : -1;
    const int pauseIndex = argc == 5 ? std::atoi(argv[4]) : -1;

    Reg::HKey key;
    if (Reg::CreateKey(Reg::kCurrentUser, Kt_RegPattern::kKey, true, key) != Reg::eStatus_Ok)
    {
        std::fprintf(stderr, "kt_reg_writer: %s\n", Reg::LastErrorDetail().c_str());
        return 3;
    }
    for (uint32_t n = first; n < first + count; ++n)
    {
        Reg::Batch batch;
        for (int i = 0; i < Kt_RegPattern::kValueCount; ++i)
        {
            if (n == pauseBatch && i == pauseIndex)
            {
                std::printf("paused %u\n", n);
                std::fflush(stdout);
                char c;
                if (read(0, &c, 1) < 0)
                    return 4;
            }
            std::vector<uint8_t> data = Kt_RegPattern::Encode(i, n);
            if (Reg::SetValue(key, Kt_RegPattern::Name(i), Kt_RegPattern::Type(i), data.data(),
                              static_cast<uint32_t>(data.size())) != Reg::eStatus_Ok)
            {
                std::fprintf(stderr, "kt_reg_writer: %s\n", Reg::LastErrorDetail().c_str());
                return 3;
            }
        }
        if (batch.Commit() != Reg::eStatus_Ok)
        {
            std::fprintf(stderr, "kt_reg_writer: %s\n", Reg::LastErrorDetail().c_str());
            return 3;
        }
        std::printf("committed %u\n", n);
        std::fflush(stdout);
    }
    Reg::CloseKey(key);
    return 0;
}
