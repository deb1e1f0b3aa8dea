// Every input the script-load fuzz target found troublesome, and its seeds, loaded on every run.
#include "tests/Mixcore/ScriptEngine/Core/Kt_ScriptLoadExercise.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

TEST(SE_ScriptFuzzCases, EveryKeptInputLoadsWithoutHarm)
{
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(KT_SCRIPT_FUZZ_CASES_FOLDER))
    {
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(file)),
                               std::istreambuf_iterator<char>());
        KtSE::ExerciseScriptLoad(reinterpret_cast<const uint8_t*>(text.data()), text.size());
        ++count;
    }
    EXPECT_GE(count, 4u);
}
