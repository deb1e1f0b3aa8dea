// Time codes at each frame rate: the text, which frames exist, field writes with and without the
// clamp, stepping with carry, borrow and the frame numbers that drop frame leaves out, and the
// conversions to and from milliseconds with their truncation.
#include "Mixcore/Public/Vocabulary/DM_TimeCode.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
constexpr int32_t k24 = 0, k25 = 1, kDrop = 2, k30 = 3;

// The word of the fields as given (no clamp), so that fields beyond a rate's maximum can be built.
DM_TimeCode Code(int32_t inHours, int32_t inMinutes, int32_t inSeconds, int32_t inFrames)
{
    return DM_TimeCode{
        static_cast<uint32_t>(inFrames | inSeconds << 8 | inMinutes << 16 | inHours << 24)};
}

std::string Text(const DM_TimeCode& inCode, int32_t inRate)
{
    return inCode.AsString(inRate).c_str();
}
} // namespace

TEST(DM_TimeCode, TheTextHasTwoFiguresAFieldAndASemicolonBeforeTheFramesOnlyAtDropFrame)
{
    const DM_TimeCode code = Code(1, 2, 3, 4);
    EXPECT_EQ(Text(code, k24), "01:02:03:04");
    EXPECT_EQ(Text(code, k25), "01:02:03:04");
    EXPECT_EQ(Text(code, kDrop), "01:02:03;04");
    EXPECT_EQ(Text(code, k30), "01:02:03:04");
    EXPECT_STREQ(code.Format(kDrop).c_str(), "01:02:03:04");
    EXPECT_STREQ(Code(0, 0, 0, 7).GetFieldAsString(eTimeCodeField_Frames).c_str(), "07");
    // A byte beyond two figures prints whole.
    EXPECT_EQ(Text(Code(255, 0, 0, 100), k30), "255:00:00:100");
}

TEST(DM_TimeCode, TheFieldMaximaAreATableByFieldAndRate)
{
    const int32_t frames[] = {23, 24, 29, 29};
    for (int32_t rate = 0; rate < cNumberTimeCodeFrameRates; ++rate)
    {
        EXPECT_EQ(DM_TimeCode::GetFieldMax(eTimeCodeField_Frames, rate), frames[rate]);
        EXPECT_EQ(DM_TimeCode::GetFieldMax(eTimeCodeField_Seconds, rate), 59);
        EXPECT_EQ(DM_TimeCode::GetFieldMax(eTimeCodeField_Minutes, rate), 59);
        EXPECT_EQ(DM_TimeCode::GetFieldMax(DM_TimeCode::eTimeCodeField_Last, rate), 23);
    }
}

TEST(DM_TimeCode, AFrameIsValidUpToTheRatesLastFrameAndDropFrameSkipsTheFirstTwo)
{
    struct Case
    {
        DM_TimeCode mCode;
        int32_t mRate;
        bool mValid;
    };
    const Case cases[] = {
        {Code(0, 0, 0, 23), k24, true},
        {Code(0, 0, 0, 24), k24, false},
        {Code(0, 0, 0, 24), k25, true},
        {Code(0, 0, 0, 25), k25, false},
        {Code(0, 0, 0, 29), k30, true},
        {Code(0, 0, 0, 30), k30, false},
        {Code(0, 1, 0, 0), k30, true},
        {Code(0, 1, 0, 0), kDrop, false},
        {Code(0, 1, 0, 1), kDrop, false},
        {Code(0, 1, 0, 2), kDrop, true},
        {Code(0, 1, 1, 0), kDrop, true},
        {Code(0, 10, 0, 0), kDrop, true},
        {Code(0, 0, 0, 0), kDrop, true},
        {Code(0, 0, 0, 30), kDrop, false},
        // Only the frames are checked.
        {Code(99, 99, 99, 0), k24, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Text(c.mCode, c.mRate) + " at rate " + std::to_string(c.mRate));
        EXPECT_EQ(c.mCode.IsValid(c.mRate), c.mValid);
    }
}

TEST(DM_TimeCode, SetFieldClampsOnlyWhenAskedAndSaysWhetherTheWordChanged)
{
    DM_TimeCode code;
    EXPECT_TRUE(code.SetField(eTimeCodeField_Frames, 40, k24, true));
    EXPECT_EQ(code.GetField(eTimeCodeField_Frames), 23);
    EXPECT_FALSE(code.SetField(eTimeCodeField_Frames, 23, k24, true));
    EXPECT_TRUE(code.SetField(eTimeCodeField_Frames, 40, k24, false));
    EXPECT_EQ(code.GetField(eTimeCodeField_Frames), 40);
    EXPECT_FALSE(code.IsValid(k24));
    EXPECT_TRUE(code.SetField(eTimeCodeField_Hours, 7, k24, false));
    EXPECT_TRUE(code.SetField(eTimeCodeField_Hours, -5, k24, true));
    EXPECT_EQ(code.mValue, 40u);
    EXPECT_TRUE(code.SetField(eTimeCodeField_Minutes, 200, k24, true));
    EXPECT_EQ(code.GetField(eTimeCodeField_Minutes), 59);
    EXPECT_TRUE(code != DM_TimeCode{});
    EXPECT_FALSE(Code(1, 2, 3, 4) != Code(1, 2, 3, 4));
}

TEST(DM_TimeCode, StepAndOffsetCarryBorrowWrapAndSkipDroppedFrames)
{
    struct Case
    {
        DM_TimeCode mFrom;
        ETimeCodeField mField;
        int32_t mCount; // 0 or more steps up, else down
        int32_t mRate;
        const char* mTo;
        bool mStepOnly = false; // one Step, without Offset's validity walk
    };
    const Case cases[] = {
        {Code(0, 0, 59, 29), eTimeCodeField_Frames, 1, kDrop, "00:01:00;02"},
        {Code(0, 1, 0, 2), eTimeCodeField_Frames, -1, kDrop, "00:00:59;29"},
        {Code(0, 9, 59, 29), eTimeCodeField_Frames, 1, kDrop, "00:10:00;00"},
        {Code(0, 0, 0, 0), eTimeCodeField_Minutes, 1, kDrop, "00:01:00;02"},
        {Code(0, 0, 59, 24), eTimeCodeField_Frames, 1, k25, "00:01:00:00", true},
        {Code(0, 0, 0, 0), eTimeCodeField_Frames, -1, k24, "23:59:59:23", true},
        {Code(23, 59, 59, 29), eTimeCodeField_Frames, 1, k30, "00:00:00:00", true},
        {Code(0, 0, 0, 23), eTimeCodeField_Frames, 1, k24, "00:00:01:00"},
        {Code(23, 59, 0, 5), eTimeCodeField_Minutes, 1, k30, "00:00:00:05"},
        {Code(23, 0, 0, 0), eTimeCodeField_Hours, 2, k30, "01:00:00:00"},
        {Code(0, 0, 10, 0), eTimeCodeField_Seconds, -12, k30, "23:59:58:00"},
        {Code(1, 2, 3, 4), eTimeCodeField_Frames, 0, k30, "01:02:03:04"},
        // A field above its maximum steps to the maximum, up or down, without carrying.
        {Code(0, 0, 0, 40), eTimeCodeField_Frames, 1, k24, "00:00:00:23", true},
        {Code(0, 0, 0, 40), eTimeCodeField_Frames, -1, k24, "00:00:00:23", true},
        {Code(0, 70, 0, 0), eTimeCodeField_Minutes, 1, k24, "00:59:00:00", true},
        // Changing to a slower rate: the first frame step down pulls the frames into range.
        {Code(0, 0, 5, 29), eTimeCodeField_Frames, -1, k24, "00:00:05:23"},
        // A step of the seconds onto a dropped frame walks the frames on.
        {Code(0, 0, 59, 0), eTimeCodeField_Seconds, 1, kDrop, "00:01:00;02"},
        {Code(0, 1, 1, 0), eTimeCodeField_Seconds, -1, kDrop, "00:00:59;29"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Text(c.mFrom, c.mRate) + " field " + std::to_string(c.mField) + " by " +
                     std::to_string(c.mCount));
        DM_TimeCode code = c.mFrom;
        if (c.mStepOnly)
            code.Step(c.mField, c.mCount >= 0, c.mRate);
        else
            code.Offset(c.mField, c.mCount, c.mRate);
        EXPECT_EQ(Text(code, c.mRate), c.mTo);
    }
    DM_TimeCode code = Code(1, 2, 3, 4);
    code.Step(static_cast<ETimeCodeField>(4), true, k30);
    EXPECT_EQ(code, Code(1, 2, 3, 4));
}

TEST(DM_TimeCode, MillisecondsTruncateTowardsZeroAndDropFrameCountsOnlyTheFramesThatExist)
{
    struct Case
    {
        DM_TimeCode mCode;
        int32_t mRate;
        uint64_t mMilliseconds;
    };
    const Case cases[] = {
        {Code(0, 0, 1, 12), k25, 1480},
        {Code(0, 0, 0, 23), k24, 958},
        {Code(0, 0, 0, 29), k30, 966},
        {Code(1, 2, 3, 4), k30, 3723133},
        {Code(23, 59, 59, 29), k30, 86399966},
        {Code(0, 0, 1, 0), kDrop, 1001},
        {Code(0, 0, 0, 1), kDrop, 33},
        {Code(0, 1, 0, 2), kDrop, 60060},
        {Code(0, 10, 0, 0), kDrop, 599999},
        {Code(1, 0, 0, 0), kDrop, 3599996},
        // The dropped frame numbers count as the first frame that exists.
        {Code(0, 1, 0, 0), kDrop, 60060},
        // Bytes beyond the maxima still convert, in 64 bits.
        {Code(255, 255, 255, 255), k24, 255 * 3600000ull + 255 * 60000ull + 255 * 1000ull + 10625},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Text(c.mCode, c.mRate) + " at rate " + std::to_string(c.mRate));
        EXPECT_EQ(c.mCode.ToMilliseconds(c.mRate), c.mMilliseconds);
    }
}

TEST(DM_TimeCode, FromMillisecondsTruncatesToTheFrameWrapsTheDayAndSaysWhetherItChanged)
{
    struct Case
    {
        uint64_t mMilliseconds;
        int32_t mRate;
        const char* mText;
    };
    const Case cases[] = {
        {1999, k25, "00:00:01:24"},
        {958, k24, "00:00:00:22"}, // 0.958 s x 24 = 22.99
        {0, k30, "00:00:00:00"},
        {3723133, k30, "01:02:03:03"},
        {86400000, k24, "00:00:00:00"},         // a day wraps to midnight
        {90061040, k25, "01:01:01:01"},         // and a day and a bit to the bit
        {2147483648000ull, k30, "00:00:00:00"}, // beyond 2^31 s the low 32 bits turn negative
        {60060, kDrop, "00:01:00;02"},
        {599999, kDrop, "00:09:59;29"},
        {3599996, kDrop, "00:59:59;29"},
        {3600000, kDrop, "01:00:00;00"},
        {1001, kDrop, "00:00:01;00"},
        {33, kDrop, "00:00:00;00"},
        // The drop-frame day is 86,399,913 ms long.
        {86399913, kDrop, "23:59:59;29"},
        {86399914, kDrop, "00:00:00;00"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.mMilliseconds) + " ms at rate " + std::to_string(c.mRate));
        DM_TimeCode code{0xFFFFFFFF};
        EXPECT_TRUE(code.FromMilliseconds(c.mMilliseconds, c.mRate));
        EXPECT_EQ(Text(code, c.mRate), c.mText);
        EXPECT_TRUE(code.IsValid(c.mRate));
        EXPECT_FALSE(code.FromMilliseconds(c.mMilliseconds, c.mRate));
    }
}

TEST(DM_TimeCode, EveryFrameOfAnHourSurvivesTheTripThroughMillisecondsAtEachRate)
{
    // From a frame's own start time (its milliseconds, rounded up to the frame) back to the frame:
    // the text and the word come back the same at every rate, across drop frame's gaps.
    for (int32_t rate = 0; rate < cNumberTimeCodeFrameRates; ++rate)
    {
        // Two minutes that drop frames on either side of the hour, which does not.
        DM_TimeCode code = Code(0, 58, 0, rate == kDrop ? 2 : 0);
        for (int32_t frame = 0; frame < 30 * 180; ++frame)
        {
            const uint64_t start = code.ToMilliseconds(rate);
            DM_TimeCode back;
            back.FromMilliseconds(start + 1, rate);
            if (back != code)
            {
                ADD_FAILURE() << Text(code, rate) << " at rate " << rate << " came back as "
                              << Text(back, rate);
                break;
            }
            code.Offset(eTimeCodeField_Frames, 1, rate);
            EXPECT_GT(code.ToMilliseconds(rate), start) << Text(code, rate);
        }
    }
}
