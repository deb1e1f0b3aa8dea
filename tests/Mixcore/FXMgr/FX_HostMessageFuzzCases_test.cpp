// Every kept input of the host-message fuzz target, replayed on every run. The seeds are whole,
// checksummed messages, so that the fuzzer starts from messages the handlers accept.
#include "IPC/IPC_MessageCheck.h"
#include "tests/Mixcore/FXMgr/Kt_HostMessageExercise.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace
{
std::vector<uint8_t> ReadAll(const std::filesystem::path& inPath)
{
    std::ifstream file(inPath, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
}

TEST(FX_HostMessageFuzzCases, EveryKeptInputIsHandledWithoutHarmAndTheSeedsPassTheCheck)
{
    size_t seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(KT_HOST_MESSAGE_FUZZ_CASES_FOLDER))
    {
        const std::vector<uint8_t> bytes = ReadAll(entry.path());
        if (entry.path().extension() == ".msg")
        {
            ++seeds;
            EXPECT_EQ(IPC_CheckMessage(bytes.data(), static_cast<int32_t>(bytes.size())),
                      eIPC_Message_Valid)
                << entry.path();
        }
        KtFX::ExerciseHostMessage(bytes.data(), bytes.size());
    }
    EXPECT_GE(seeds, 5u);
}
} // namespace
