// When an outgoing section goes to the DSP, and how long a stage section 0 is.
#include "Mixcore/Link/DM_OutgoingSections.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace DM_OutgoingSections;

// The value at byte 6 of a stage image decides its section 0's length.
TEST(DM_OutgoingSections, TheStageImageSaysHowLongItsSectionZeroIs)
{
    struct Case
    {
        uint16_t mValue;
        uint32_t mWords;
    };
    const Case cases[] = {{0x4000, 36}, {0x7FFE, 36}, {0x3FFE, 34}, {0xBFFE, 34},
                          {0x3FFF, 22}, {0x0000, 22}, {0x8000, 22}};
    for (const Case& c : cases)
    {
        uint8_t image[DM_RingBuffer::kStageOutgoingSize] = {};
        image[6] = static_cast<uint8_t>(c.mValue);
        image[7] = static_cast<uint8_t>(c.mValue >> 8);
        EXPECT_EQ(c.mWords, StageSection0Words(image)) << std::hex << c.mValue;
        EXPECT_EQ(c.mWords, WordsOf(kScheduled[2], image));
        EXPECT_EQ(16u, WordsOf(kScheduled[3], image));
    }
}

// A marked section goes no sooner than its spacing after its last send: marked 5 ms after a
// send, FOH section 0 (20 ms apart) waits 15 ms and then goes. An unmarked one waits for its
// deadline.
TEST(DM_OutgoingSections, AMarkedSectionWaitsForItsSpacing)
{
    const uint64_t sent = 100000;
    uint64_t wait = kResendInterval;
    EXPECT_FALSE(IsDue(sent + 5, 0, sent + 20, wait));
    EXPECT_EQ(15u, wait);
    wait = kResendInterval;
    EXPECT_TRUE(IsDue(sent + 20, 0, sent + 20, wait));
    EXPECT_EQ(kResendInterval, wait);

    wait = 50;
    EXPECT_FALSE(IsDue(sent + 30, sent + kResendInterval, sent + 20, wait));
    EXPECT_EQ(50u, wait) << "a wait already shorter stays";
    wait = kResendInterval;
    EXPECT_FALSE(IsDue(sent + 30, sent + kResendInterval, sent + 20, wait));
    EXPECT_EQ(kResendInterval - 30, wait);
    EXPECT_TRUE(IsDue(sent + kResendInterval, sent + kResendInterval, sent + 20, wait));
}

// The sections' places: each run of the ring buffer's image maps onto its words, the stage
// sections end where the second image ends, and each group's deadlines are its own.
TEST(DM_OutgoingSections, TheSectionsCoverTheirImagesWithoutOverlap)
{
    for (const DM_OutgoingSection& section : kScheduled)
    {
        const uint32_t words = section.mWords != 0 ? section.mWords : 36;
        const uint32_t size = DM_IsFOHType(section.mGroup) ? DM_RingBuffer::kFOHOutgoingSize
                                                           : DM_RingBuffer::kStageOutgoingSize;
        EXPECT_LE(section.mRingStart + 2 * words, size);
        EXPECT_LE((section.mImageAddress & 0xFFFFFF) + 24 * words, 42000u);
    }
    EXPECT_EQ(1052u, kFOHMeters.mRingStart);
    EXPECT_EQ(912u + 8 * 3 + 8 * 2, DM_RingBuffer::DeadlineOffset(eCanGroup_Stage, 2));
    EXPECT_EQ(984u, DM_RingBuffer::DeadlineOffset(eCanGroup_StageExpansion, 0));
}
