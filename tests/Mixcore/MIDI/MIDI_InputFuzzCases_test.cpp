// Every kept input of the MIDI input fuzz target, replayed on every run.
#include "tests/Mixcore/MIDI/Kt_MIDIInputExercise.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace
{
TEST(MIDI_InputFuzzCases, EveryKeptInputGoesThroughWithoutHarm)
{
    size_t cases = 0;
    for (const auto& entry : std::filesystem::directory_iterator(KT_MIDI_FUZZ_CASES_FOLDER))
    {
        std::ifstream file(entry.path(), std::ios::binary);
        const std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(file), {});
        KtMIDI::ExerciseMIDIInput(bytes.data(), bytes.size());
        ++cases;
    }
    EXPECT_GT(cases, 0u);
}
} // namespace
