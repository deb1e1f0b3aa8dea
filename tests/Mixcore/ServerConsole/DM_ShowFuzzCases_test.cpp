// Every input the show-load fuzz target found troublesome, and its seeds, loaded on every run;
// and fresh seeds, loaded as the load sees them now.
#include "tests/Mixcore/ServerConsole/Kt_ShowLoadExercise.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

TEST(DM_ShowFuzzCases, EveryKeptInputLoadsWithoutHarm)
{
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(KT_SHOW_FUZZ_CASES_FOLDER))
    {
        SCOPED_TRACE(entry.path().string());
        KtDM::ExerciseShowLoad(entry.path().string());
        ++count;
    }
    EXPECT_GE(count, 2u);
}

// KT_SHOW_SEED_OUT names a folder to write the seeds into instead, to renew ShowFuzzCases.
TEST(DM_ShowFuzzCases, FreshSeedsLoad)
{
    const char* out = getenv("KT_SHOW_SEED_OUT");
    const std::string folder = out ? out : Kt::HomeFolder();
    ASSERT_TRUE(KtDM::WriteShowSeeds(folder));
    EXPECT_EQ(KtDM::ExerciseShowLoad(folder + "/seed-show.kro"), 0);
    EXPECT_EQ(KtDM::ExerciseShowLoad(folder + "/seed-show-2.6.kro"), 0);
}
