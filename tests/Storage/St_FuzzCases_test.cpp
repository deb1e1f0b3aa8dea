// Every input the fuzz target found troublesome, and its seeds, loaded on every run.
#include "tests/Storage/Kt_LoadExercise.h"
#include "tests/Storage/Kt_StorageSupport.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(St_FuzzCases, EveryKeptInputLoadsWithoutHarm)
{
    KtSt::InitFolders();
    size_t count = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(Kt::SourcePath("tests/Storage/FuzzCases")))
    {
        KtSt::ExerciseLoad(entry.path().string());
        ++count;
    }
    EXPECT_GE(count, 3u);
}
