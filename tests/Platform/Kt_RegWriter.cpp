// kt_reg_writer <first batch> <count> [<pause batch> <pause index>]
// Writes the batches of Kt_RegPattern, each as one registry batch, and prints "committed <n>"
// after each. At the pause place, in the middle of that batch, it prints "paused <n>" and waits
// for its standard input (a line or its end) before it goes on.
// kt_reg_writer failure-at-exit
// Records a registry failure, and another one while the program ends (as a library global that
// flushes its key then does), and prints the second one's detail.
// kt_reg_writer at-exit
// Writes one value, and again while the program ends, after its threads' own data is gone (as a
// registry flushed by a static's destructor does), and prints what the registry answered each time.
// kt_reg_writer flush-at-exit DATABASE
// Writes a value to a key of DATABASE, removes the database's folder (as a benchmark removes its
// home at its end) and flushes the key after the registry was closed at the exit, as a library
// global does; prints what the flush answered.
#include "Platform/Plt_Registry.h"
#include "tests/Platform/Kt_RegPattern.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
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

// Writes one value and prints what the registry answered.
void WriteOne()
{
    Reg::SetBusyTimeout(50);
    const Reg::EStatus status =
        Reg::SetValue(Reg::kCurrentUser, "At Exit", Reg::eType_DWord, "1234", 4);
    std::printf("%s\n", status == Reg::eStatus_Ok ? "written" : Reg::LastErrorDetail().c_str());
    std::fflush(stdout);
}

Reg::HKey gFlushedAtExit = Reg::kNoKey;

void FlushAtExit()
{
    const Reg::EStatus status = Reg::FlushKey(gFlushedAtExit);
    std::printf("flushed: %s\n", Reg::DescribeStatus(status));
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
    if (argc == 3 && std::string_view(argv[1]) == "flush-at-exit")
    {
        // Registered before the registry's own exit handler, so it runs after that one.
        std::atexit(FlushAtExit);
        Reg::UseDatabase(argv[2]);
        if (Reg::CreateKey(Reg::kCurrentUser, "Software\\Flushed", true, gFlushedAtExit) !=
                Reg::eStatus_Ok ||
            Reg::SetValue(gFlushedAtExit, "Value", Reg::eType_DWord, "1234", 4) != Reg::eStatus_Ok)
            return 3;
        std::error_code ignored;
        std::filesystem::remove_all(std::filesystem::path(argv[2]).parent_path(), ignored);
        return 0;
    }
    if (argc == 2 && std::string_view(argv[1]) == "at-exit")
    {
        WriteOne();
        std::atexit(WriteOne);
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
