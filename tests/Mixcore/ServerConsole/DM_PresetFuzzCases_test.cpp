// Every input the preset-load fuzz target found troublesome, and its seeds, loaded on every run;
// and fresh seeds, loaded as the loaders see them now.
#include "tests/Mixcore/Kt_PresetLoadExercise.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

TEST(DM_PresetFuzzCases, EveryKeptInputLoadsWithoutHarm)
{
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(KT_PRESET_FUZZ_CASES_FOLDER))
    {
        KtDM::ExercisePresetLoad(entry.path().string());
        ++count;
    }
    EXPECT_GE(count, 2u);
}

// KT_PRESET_SEED_OUT names a folder to write the seeds into instead, to renew PresetFuzzCases.
TEST(DM_PresetFuzzCases, FreshSeedsLoad)
{
    const char* out = getenv("KT_PRESET_SEED_OUT");
    const std::string folder = out ? out : Kt::HomeFolder();
    ASSERT_TRUE(KtDM::WritePresetSeeds(folder));
    KtDM::ExercisePresetLoad(folder + "/seed.scs");
    KtDM::ExercisePresetLoad(folder + "/seed.ich");
}
