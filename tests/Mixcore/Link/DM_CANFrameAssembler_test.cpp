// A control-surface frame from its packets: a front-of-house 30 Hz frame of 410 values in seven
// packets, the packets that end an assembly early, and a run past the frame's end, which is
// reported and not copied.
#include "Mixcore/Link/DM_CANFrameAssembler.h"

#include "Mixcore/MixEngine/HostPortProtocol/HostPortPacket.h"

#include "tests/LSCmn/Kt_LogSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
constexpr uint32_t kFrameBytes = 820;

using Step = DM_CANFrameAssembler::EStep;

// A packet of the frame: its header, then (for sequence 0) the start position and the unused
// word, then inValues values counting up from inFirstValue.
HostPortPacket Packet(uint32_t inSequence, uint32_t inIdentifier, uint32_t inFirstValue,
                      uint32_t inValues, uint32_t inStart = 0)
{
    const uint32_t words = inValues + (inSequence == 0 ? 2 : 0);
    HostPortPacket packet((13u << 20) | (inSequence << 12) | (inIdentifier << 6) | words);
    if (inSequence == 0)
    {
        packet.Append(inStart);
        packet.Append(0xABCDEF);
    }
    for (uint32_t i = 0; i < inValues; ++i)
        packet.Append(0x7F0000 | (inFirstValue + i)); // only the low 16 bits are the frame's
    return packet;
}

uint32_t ValueAt(const std::vector<uint8_t>& inFrame, uint32_t inIndex)
{
    return inFrame[2 * inIndex] | uint32_t(inFrame[2 * inIndex + 1]) << 8;
}
} // namespace

TEST(DM_CANFrameAssembler, SevenPacketsMakeAWholeFrontOfHouseFrame)
{
    std::vector<uint8_t> frame(kFrameBytes + 2, 0xEE);
    DM_CANFrameAssembler assembler(frame.data(), kFrameBytes);
    EXPECT_EQ(Step::eStep_More, assembler.Take(Packet(0, 5, 0, 60)));
    for (uint32_t sequence = 1; sequence <= 5; ++sequence)
        EXPECT_EQ(Step::eStep_More,
                  assembler.Take(Packet(sequence, 5, 60 + 63 * (sequence - 1), 63)))
            << sequence;
    EXPECT_EQ(Step::eStep_Complete, assembler.Take(Packet(6, 5, 375, 35)));
    for (uint32_t i = 0; i < 410; ++i)
        ASSERT_EQ(i, ValueAt(frame, i)) << i;
    EXPECT_EQ(0xEEEEu, ValueAt(frame, 410)) << "nothing past the frame";
}

// A frame whose data start further in: the start word places the first packet's values.
TEST(DM_CANFrameAssembler, TheStartWordPlacesTheFirstValues)
{
    std::vector<uint8_t> frame(kFrameBytes, 0);
    DM_CANFrameAssembler assembler(frame.data(), kFrameBytes);
    EXPECT_EQ(Step::eStep_Complete, assembler.Take(Packet(0, 1, 7, 10, 400)));
    EXPECT_EQ(7u, ValueAt(frame, 400));
    EXPECT_EQ(16u, ValueAt(frame, 409));
    EXPECT_EQ(0u, ValueAt(frame, 399));
}

TEST(DM_CANFrameAssembler, APacketOutOfTurnEndsTheAssembly)
{
    struct Case
    {
        const char* mWhat;
        HostPortPacket mSecond;
    };
    const Case cases[] = {
        {"sequence 2 after sequence 0", Packet(2, 5, 60, 63)},
        {"a packet of another frame", Packet(1, 6, 60, 63)},
        {"a new first packet", Packet(0, 5, 0, 60)},
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> frame(kFrameBytes, 0);
        DM_CANFrameAssembler assembler(frame.data(), kFrameBytes);
        ASSERT_EQ(Step::eStep_More, assembler.Take(Packet(0, 5, 0, 60))) << c.mWhat;
        EXPECT_EQ(Step::eStep_Incomplete, assembler.Take(c.mSecond)) << c.mWhat;
        EXPECT_EQ(0u, ValueAt(frame, 60)) << c.mWhat;
    }
}

TEST(DM_CANFrameAssembler, AFirstPacketThatIsNotSequenceZeroIsDropped)
{
    std::vector<uint8_t> frame(kFrameBytes, 0);
    DM_CANFrameAssembler assembler(frame.data(), kFrameBytes);
    EXPECT_EQ(Step::eStep_NotFirst, assembler.Take(Packet(3, 5, 1, 63)));
    EXPECT_EQ(0u, ValueAt(frame, 0));
    // A first packet without its start word cannot be placed.
    HostPortPacket bare((13u << 20) | 1);
    bare.Append(0);
    EXPECT_EQ(Step::eStep_Incomplete, assembler.Take(bare));
}

// A DSP's packet that would run past the frame (or starts beyond it) is reported and left out;
// the frame stays unfinished.
TEST(DM_CANFrameAssembler, ARunPastTheFrameIsReportedAndNotCopied)
{
    for (uint32_t start : {400u, 5000u})
    {
        std::vector<uint8_t> frame(kFrameBytes + 40, 0);
        DM_CANFrameAssembler assembler(frame.data(), kFrameBytes);
        KtLog::Mark mark;
        EXPECT_EQ(Step::eStep_More, assembler.Take(Packet(0, 5, 1, 20, start))) << start;
        EXPECT_NE(std::string::npos, mark.Since().find("finalOffset <= imageSize")) << start;
        for (uint32_t i = 0; i < 430; ++i)
            ASSERT_EQ(0u, ValueAt(frame, i)) << start << " " << i;
    }
}
