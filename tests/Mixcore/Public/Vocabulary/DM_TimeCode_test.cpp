// Time codes at each frame rate: the text, which frames exist, and stepping with carry, borrow and
// the frame numbers that drop frame leaves out.
#include "Mixcore/Public/Vocabulary/DM_TimeCode.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
DM_TimeCode Code(int32_t inHours, int32_t inMinutes, int32_t inSeconds, int32_t inFrames)
{
    // Rate 3 keeps every field as given (frames up to 29).
    return DM_TimeCode::Make(inHours, inMinutes, inSeconds, inFrames, 3);
}

std::string Text(const DM_TimeCode& inCode, int32_t inRate)
{
    return inCode.AsString(inRate).c_str();
}
} // namespace

TEST(DM_TimeCode, TheTextHasTwoFiguresAFieldAndASemicolonBeforeTheFramesOnlyAtDropFrame)
{
    const DM_TimeCode code = Code(1, 2, 3, 4);
    EXPECT_EQ(Text(code, 0), "01:02:03:04");
    EXPECT_EQ(Text(code, 1), "01:02:03:04");
    EXPECT_EQ(Text(code, 2), "01:02:03;04");
    EXPECT_EQ(Text(code, 3), "01:02:03:04");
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
        {Code(0, 0, 0, 23), 0, true},  {Code(0, 0, 0, 24), 0, false}, {Code(0, 0, 0, 24), 1, true},
        {Code(0, 0, 0, 25), 1, false}, {Code(0, 0, 0, 29), 3, true},  {Code(0, 1, 0, 0), 3, true},
        {Code(0, 1, 0, 0), 2, false},  {Code(0, 1, 0, 1), 2, false},  {Code(0, 1, 0, 2), 2, true},
        {Code(0, 1, 1, 0), 2, true},   {Code(0, 10, 0, 0), 2, true},  {Code(0, 0, 0, 0), 2, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Text(c.mCode, c.mRate) + " at rate " + std::to_string(c.mRate));
        EXPECT_EQ(c.mCode.IsValid(c.mRate), c.mValid);
    }
}

TEST(DM_TimeCode, OffsetCarriesBorrowsWrapsTheHoursAndSkipsDroppedFrames)
{
    struct Case
    {
        DM_TimeCode mFrom;
        ETimeCodeField mField;
        int32_t mCount;
        int32_t mRate;
        const char* mTo;
    };
    const Case cases[] = {
        {Code(0, 1, 0, 0), eTimeCodeField_Frames, -1, 2, "00:00:59;29"},
        {Code(0, 0, 59, 29), eTimeCodeField_Frames, 1, 2, "00:01:00;02"},
        {Code(0, 9, 59, 29), eTimeCodeField_Frames, 1, 2, "00:10:00;00"},
        {Code(0, 0, 0, 23), eTimeCodeField_Frames, 1, 0, "00:00:01:00"},
        {Code(0, 0, 0, 29), eTimeCodeField_Frames, -1, 0, "00:00:00:28"},
        {Code(0, 0, 0, 0), eTimeCodeField_Frames, -1, 1, "23:59:59:24"},
        {Code(23, 59, 0, 5), eTimeCodeField_Minutes, 1, 3, "00:00:00:05"},
        {Code(23, 0, 0, 0), eTimeCodeField_Hours, 2, 3, "01:00:00:00"},
        {Code(0, 0, 10, 0), eTimeCodeField_Seconds, -12, 3, "23:59:58:00"},
        {Code(1, 2, 3, 4), eTimeCodeField_Frames, 0, 3, "01:02:03:04"},
        // Stepping a minute onto a dropped frame moves on to the next frame that exists.
        {Code(0, 0, 0, 0), eTimeCodeField_Minutes, 1, 2, "00:01:00;02"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Text(c.mFrom, c.mRate) + " by " + std::to_string(c.mCount));
        DM_TimeCode code = c.mFrom;
        code.Offset(c.mField, c.mCount, c.mRate);
        EXPECT_EQ(Text(code, c.mRate), c.mTo);
    }
}
