// The kept host messages, replayed on every run through a running rack (as they are, and with
// their size and checksum made right): none may crash it or break its invariants.
#include "tests/Mixcore/FXMgr/Kt_RackMessageExercise.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace
{
TEST(FX_RackMessageFuzzCases, EveryKeptInputReachesARunningRackWithoutHarm)
{
    size_t replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(KT_HOST_MESSAGE_FUZZ_CASES_FOLDER))
    {
        std::ifstream file(entry.path(), std::ios::binary);
        const std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(file), {});
        KtFX::ExerciseRackMessage(bytes.data(), bytes.size());
        ++replayed;
    }
    EXPECT_GE(replayed, 5u);
}
} // namespace
