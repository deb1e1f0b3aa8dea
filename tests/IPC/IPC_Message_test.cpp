// The checksum of plug-in host messages, against a direct reading of its rule.
#include "IPC/IPC_Message.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
std::vector<uint8_t> MakeMessage(int32_t inSize, uint8_t inLastByte)
{
    std::vector<uint8_t> message(static_cast<size_t>(std::max(inSize, 12)));
    for (size_t i = 4; i < message.size(); ++i)
        message[i] = static_cast<uint8_t>(0x11 * i + 3);
    const auto size = static_cast<uint32_t>(inSize);
    for (size_t i = 0; i < 4; ++i)
        message[8 + i] = static_cast<uint8_t>(size >> (8 * i));
    if (inSize > 12)
        message[static_cast<size_t>(inSize) - 1] = inLastByte;
    return message;
}

struct SChecksumCase
{
    int32_t mSize;
    uint8_t mLastByte;
    uint32_t mExpected;
};

// Worked by hand from the rule: words XOR-ed in and shifted right keeping and refilling the top
// bit; a tail of 16 and 8 bits, each sign-extended, XOR-ed in unshifted.
class IPC_MessageChecksum : public testing::TestWithParam<SChecksumCase>
{
};

TEST_P(IPC_MessageChecksum, MatchesTheRule)
{
    const SChecksumCase& test = GetParam();
    std::vector<uint8_t> message = MakeMessage(test.mSize, test.mLastByte);
    EXPECT_EQ(IPC_Message::ComputeChecksum(message.data(), test.mSize), test.mExpected);

    EXPECT_EQ(IPC_Message::CheckIntegrity(message.data(), message.size()), test.mExpected == 0);
    ASSERT_TRUE(IPC_Message::StoreChecksum(message.data(), message.size()));
    EXPECT_TRUE(IPC_Message::CheckIntegrity(message.data(), message.size()));
    // Damage to any byte behind the checksum word is seen, except where the rule itself hides it:
    // in a 3-byte tail whose last byte is 0x80 or more, the sign-extended byte covers the two bytes
    // before it.
    const bool hidesTwoTailBytes = test.mSize % 4 == 3 && test.mLastByte >= 0x80;
    for (int32_t i = 4; i < test.mSize; ++i)
    {
        if (hidesTwoTailBytes && i >= test.mSize - 3 && i < test.mSize - 1)
        {
            std::vector<uint8_t> damaged = message;
            damaged[static_cast<size_t>(i)] ^= 0x01;
            EXPECT_TRUE(IPC_Message::CheckIntegrity(damaged.data(), damaged.size())) << i;
            continue;
        }
        std::vector<uint8_t> damaged = message;
        damaged[static_cast<size_t>(i)] ^= 0x01;
        EXPECT_FALSE(IPC_Message::CheckIntegrity(damaged.data(), damaged.size())) << i;
    }
}

// Bytes 4..7 are 0x47 0x58 0x69 0x7A; bytes 8..11 the size. Size 12 by hand: 0x7A695847 shifts
// (bit out 1) to 0xBD34AC23; XOR 0x0C gives 0xBD34AC2F, which shifts to 0xDE9A5617 (top bit kept
// and refilled). Longer sizes change the size word too; their tails (byte 12 is 0xCF, 13 is 0xE0)
// were worked the same way.
INSTANTIATE_TEST_SUITE_P(
    Sizes, IPC_MessageChecksum,
    testing::Values(SChecksumCase{4, 0, 0}, SChecksumCase{12, 0, 0xDE9A5617},
                    SChecksumCase{13, 0x7F, 0xDE9A5668}, SChecksumCase{13, 0x80, 0x2165A997},
                    SChecksumCase{14, 0xC8, 0x21659ED9}, SChecksumCase{14, 0x12, 0xDE9A44D9},
                    SChecksumCase{15, 0x90, 0x2165A986}, SChecksumCase{15, 0x05, 0x3E555613}));

TEST(IPC_Message, SizeFieldsOfFourOrLessPassOnlyWithAZeroChecksum)
{
    for (int32_t size : {4, 0, -7})
    {
        std::vector<uint8_t> message = MakeMessage(size, 0);
        EXPECT_TRUE(IPC_Message::CheckIntegrity(message.data(), message.size())) << size;
        message[0] = 1;
        EXPECT_FALSE(IPC_Message::CheckIntegrity(message.data(), message.size())) << size;
    }
}

TEST(IPC_Message, ASizeFieldBeyondTheBytesHeldFails)
{
    std::vector<uint8_t> message = MakeMessage(64, 0);
    EXPECT_FALSE(IPC_Message::CheckIntegrity(message.data(), 63));
    EXPECT_FALSE(IPC_Message::CheckIntegrity(message.data(), 8));
    EXPECT_FALSE(IPC_Message::StoreChecksum(message.data(), 63));
}
} // namespace
