// Every input the console-load fuzz target found troublesome, and its seeds, read on every run; and
// the seed itself, written again as the readers see it now.
#include "tests/Mixcore/Kt_ConsoleLoadExercise.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

TEST(DM_ConsoleFuzzCases, EveryKeptInputReadsWithoutHarm)
{
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(KT_CONSOLE_FUZZ_CASES_FOLDER))
    {
        KtDM::ExerciseConsoleLoad(entry.path().string());
        ++count;
    }
    EXPECT_GE(count, 1u);
}

// KT_CONSOLE_SEED_OUT names where to write the seed instead, to renew FuzzCases/seed-console.kro.
TEST(DM_ConsoleFuzzCases, AFreshSeedReads)
{
    const char* out = getenv("KT_CONSOLE_SEED_OUT");
    const std::string path =
        out ? out : (std::filesystem::path(getenv("KESTRO_HOME")) / "console-seed.kro").string();
    ASSERT_TRUE(KtDM::WriteConsoleSeed(path));
    KtDM::ExerciseConsoleLoad(path);
}
