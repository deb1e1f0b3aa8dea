// The bytes of a MIDI input as whole messages: running status, real-time bytes wherever they fall,
// system-exclusive messages cut short or longer than a buffer, and bytes that belong to nothing.
#include "Mixcore/MIDI/MIDI_InputParser.h"

#include "tests/Mixcore/MIDI/Kt_MIDIRecordingReceiver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace
{
using testing::ElementsAreArray;

struct ParseCase
{
    const char* mName;
    std::vector<std::vector<uint8_t>> mEvents; // as the system hands them over
    std::vector<std::string> mSeen;
};

TEST(MIDI_InputParser, BytesBecomeWholeMessages)
{
    const ParseCase cases[] = {
        {"a note on and a program change",
         {{0x90, 0x3C, 0x40}, {0xC5, 0x07}},
         {"S 403C90", "S 0007C5"}},
        {"running status", {{0x90, 0x3C, 0x40, 0x3E, 0x00}}, {"S 403C90", "S 003E90"}},
        {"a message split over two events", {{0xB3, 0x07}, {0x64}}, {"S 6407B3"}},
        {"a clock inside a note", {{0x90, 0x3C, 0xF8, 0x40}}, {"S 0000F8", "S 403C90"}},
        {"active sensing is delivered here (the services drop it)",
         {{0xFE, 0xFE}},
         {"S 0000FE", "S 0000FE"}},
        {"a quarter frame does not run", {{0xF1, 0x23, 0x45}}, {"S 0023F1"}},
        {"a system exclusive message", {{0xF0, 0x7F, 0x01, 0x01, 0xF7}}, {"L F0 7F 01 01 F7"}},
        {"a clock inside an exclusive message",
         {{0xF0, 0x7E, 0xF8, 0x01, 0xF7}},
         {"S 0000F8", "L F0 7E 01 F7"}},
        {"an exclusive message cut by a note",
         {{0xF0, 0x7E, 0x01, 0x90, 0x3C, 0x40}},
         {"LE F0 7E 01", "S 403C90"}},
        {"a note cut by the next note",
         {{0x90, 0x3C, 0x91, 0x3D, 0x41}},
         {"SE 003C90", "S 413D91"}},
        {"data bytes with no status before them", {{0x3C, 0x40, 0xC0, 0x05}}, {"S 0005C0"}},
        {"a stray end of exclusive", {{0xF7, 0x90, 0x3C, 0x40}}, {"SE 0000F7", "S 403C90"}},
        {"a system common status ends running status",
         {{0x90, 0x3C, 0x40, 0xF6, 0x3E, 0x00}},
         {"S 403C90", "S 0000F6"}},
    };
    for (const ParseCase& test : cases)
    {
        Kt::MIDIRecordingReceiver receiver;
        MIDI_InputParser parser(receiver);
        parser.SetLongBufferSize(128);
        for (const std::vector<uint8_t>& event : test.mEvents)
            parser.Parse(event.data(), event.size(), 0);
        EXPECT_THAT(receiver.mSeen, ElementsAreArray(test.mSeen)) << test.mName;
    }
}

// A message longer than a buffer goes out in full buffers, the rest with its end; nothing is kept
// beyond one buffer. Without buffers, exclusive messages are dropped and the rest goes on.
TEST(MIDI_InputParser, AnExclusiveMessageTakesOneBufferAtATime)
{
    Kt::MIDIRecordingReceiver receiver;
    MIDI_InputParser parser(receiver);
    parser.SetLongBufferSize(4);
    const uint8_t bytes[] = {0xF0, 1, 2, 3, 4, 5, 6, 0xF7};
    parser.Parse(bytes, sizeof bytes, 0);
    EXPECT_THAT(receiver.mSeen, ElementsAreArray({"L F0 01 02 03", "L 04 05 06 F7"}));

    receiver.mSeen.clear();
    parser.SetLongBufferSize(0);
    const uint8_t more[] = {0xF0, 1, 2, 0xF7, 0xC1, 0x02};
    parser.Parse(more, sizeof more, 0);
    EXPECT_THAT(receiver.mSeen, ElementsAreArray({"S 0002C1"}));
}
} // namespace
