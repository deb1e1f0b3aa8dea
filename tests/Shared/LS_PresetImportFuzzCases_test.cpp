// The preset import's kept fuzz inputs: each is listed and imported as its header says.
#include "tests/Shared/Kt_PresetImportExercise.h"
#include "tests/Support/Kt_TestEnv.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// Replays each stored input through the same exercise; its checks live in that helper, not here.
TEST(LS_PresetImportFuzzCases, EachKeptInputIsListedAndImportedAsItsHeaderSays)
{
    size_t count = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(Kt::SourcePath("tests/Shared/PresetImportFuzzCases")))
    {
        // Binary mode keeps the bytes exactly as stored.
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)),
                                std::istreambuf_iterator<char>());
        // Adds the input's file name to any failure reported during the exercise.
        SCOPED_TRACE(entry.path().filename().string());
        KtLS::ExercisePresetImport(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        ++count;
    }
    // An empty folder would otherwise pass without testing anything.
    EXPECT_GT(count, 0u);
}
