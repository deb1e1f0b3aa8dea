// Every input the script-load and expression fuzz targets found troublesome, and their seeds, put
// through again on every run.
#include "tests/Mixcore/ScriptEngine/Core/Kt_ExpressionExercise.h"
#include "tests/Mixcore/ScriptEngine/Core/Kt_ScriptLoadExercise.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
// Reads each entry whole, in binary so that no byte is translated, and passes its bytes and size
// to the given exercise function. The count it returns lets the tests below tell a filled folder
// from an empty one; a folder that can't be opened makes the iterator throw, which also fails the
// test.
size_t ExerciseEachKeptInput(const char* inFolder, void (*inExercise)(const uint8_t*, size_t))
{
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(inFolder))
    {
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(file)),
                               std::istreambuf_iterator<char>());
        inExercise(reinterpret_cast<const uint8_t*>(text.data()), text.size());
        ++count;
    }
    return count;
}
} // namespace

TEST(SE_ScriptFuzzCases, EveryKeptInputLoadsWithoutHarm)
{
    // An empty folder would give 0 and fail here.
    EXPECT_GE(ExerciseEachKeptInput(KT_SCRIPT_FUZZ_CASES_FOLDER, KtSE::ExerciseScriptLoad), 4u);
}

TEST(SE_ScriptFuzzCases, EveryKeptExpressionCompilesAndEvaluatesWithoutHarm)
{
    EXPECT_GE(ExerciseEachKeptInput(KT_EXPRESSION_FUZZ_CASES_FOLDER, KtSE::ExerciseExpression), 4u);
}
