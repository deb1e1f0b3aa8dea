// The small conversions and values that both programs share: encoder rings, steps, saturating
// sums, rack slot names, pick-off points, stage hub words, graphic-EQ assignments and the
// emptiness and pick-off place of an external source.
#include "Mixcore/Public/Model/DM_Control.h"
#include "Mixcore/Public/Vocabulary/DM_ConsoleConversions.h"
#include "Mixcore/Public/Vocabulary/DM_ExternalSource.h"
#include "Mixcore/Public/Vocabulary/DM_StageHub.h"

#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Mixcore/Public/DM_PropertySystem/Kt_PropertyFakes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

namespace
{
using testing::HasSubstr;
using DM_ConsoleConversions = KtLog::ReportTest<>;

// Full scale for the int32 values below. The two ends are uneven: negating kMin would overflow.
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// The expected numbers have two parts when the mode is included: 72 is 64 for the narrow mode plus
// position 8, and the last row is 80 for the width mode plus position 15.
TEST_F(DM_ConsoleConversions, EncoderRingPositionsFollowTheModesRange)
{
    const struct
    {
        int32_t mValue;
        int32_t mMode;
        // Reversal swaps the ends of the range, so kMax gives 0 on the from-top ring and kMin
        // gives 15 on the width ring.
        bool mReverse;
        // True returns the mode bits with the position itself; false returns the distance from the
        // range's first position. Narrow at kMax is thus 72 or 7.
        bool mWithMode;
        uint16_t mPosition;
    } cases[] = {
        {kMax, eLEDRingMode_Narrow, false, true, 72}, // position 8 of 1..8
        {kMin, eLEDRingMode_Narrow, false, true, 65},
        {kMax, eLEDRingMode_Narrow, false, false, 7}, // counted from the first position
        {kMin, eLEDRingMode_Narrow, false, false, 0},
        {0, eLEDRingMode_Centred, false, false, 7}, // the middle of 1..15, halves upward
        {kMax, eLEDRingMode_FromBottom, false, false, 15},
        {kMax, eLEDRingMode_FromTop, true, false, 0}, // mirrored
        {kMin, eLEDRingMode_Width, true, true, 80 | 15},
    };
    for (const auto& test : cases)
        EXPECT_EQ(DM_GetEncoderRingPosition(test.mWithMode, test.mValue, test.mMode, test.mReverse),
                  test.mPosition)
            << test.mValue << " mode " << test.mMode;
    // Checked before the unknown mode below, whose report would otherwise be mixed with those of
    // the valid modes.
    EXPECT_EQ(mMark.Since(), "");

    // The caller's range replaces the mode's own: kMax reaches position 5, counted from 3, so 2.
    // The narrow range 1..8 would have given 7.
    const DM_RingRange range{3, 5};
    EXPECT_EQ(DM_GetEncoderRingPosition(false, kMax, eLEDRingMode_Narrow, false, &range), 2);
    // An unknown mode is reported and rings over 0..15.
    EXPECT_EQ(DM_GetEncoderRingPosition(false, kMax, 7, false), 15);
    EXPECT_THAT(mMark.Since(), HasSubstr("'false' failed"));
}

TEST_F(DM_ConsoleConversions, StepsAndSaturatingSumsCoverTheWholeRange)
{
    // Zero belongs to the upper half: of 36 steps it selects 18. kMax selects 35, not 36, so the
    // result can index an array of that many entries. With two steps the border lies between -4
    // and 1.
    const struct
    {
        int32_t mValue;
        int32_t mSteps;
        int32_t mIndex;
    } steps[] = {{0, 36, 18}, {kMin, 36, 0}, {kMax, 36, 35}, {kMax - 1, 36, 35},
                 {5, 1, 0},   {-4, 2, 0},    {1, 2, 1},      {kMin + 1, 4, 0}};
    for (const auto& test : steps)
        EXPECT_EQ(DM_ValueToStepIndex(test.mValue, test.mSteps), test.mIndex)
            << test.mValue << " in " << test.mSteps;

    const int64_t kHuge = std::numeric_limits<int64_t>::max();
    const struct
    {
        int32_t mValue;
        // The addend is wider than the value and the result, so it must not be narrowed before the
        // sum is formed. kMax plus (kMin - kMax) is exactly kMin, while an addend first clamped to
        // int32 would give kMax + kMin, which is -1.
        int64_t mAddend;
        int32_t mSum;
    } sums[] = {{1, 2, 3},
                {kMax, 1, kMax},
                {kMin, -1, kMin},
                {0, kHuge, kMax},
                {-5, -kHuge - 1, kMin},
                {kMax, int64_t{kMin} - kMax, kMin},
                {kMin, int64_t{kMax} * 2 + 1, kMax}};
    // Adding in 64 bits and clamping afterwards is not enough either: -5 plus the lowest int64
    // would itself overflow, and the expected result is kMin.
    for (const auto& test : sums)
        EXPECT_EQ(DM_SaturatingAdd(test.mValue, test.mAddend), test.mSum)
            << test.mValue << " + " << test.mAddend;
}

TEST_F(DM_ConsoleConversions, RackSlotsAreNamedByRackAndPosition)
{
    // Slots count from 1 with 25 to a rack, so the rack is (slot - 1) / 25 + 1 and the position is
    // (slot - 1) % 25 + 1. Slot 26 gives 25 / 25 + 1 = 2 and 25 % 25 + 1 = 1.
    const struct
    {
        int32_t mSlot;
        const char* mName;
    } cases[] = {{1, "PI 1-1"}, {25, "PI 1-25"}, {26, "PI 2-1"}, {76, "PI 4-1"}, {100, "PI 4-25"}};
    for (const auto& test : cases)
        EXPECT_STREQ(DM_GetRackSlotName(test.mSlot).c_str(), test.mName) << test.mSlot;
    // One below and one above the valid slots 1..100: each is reported and gets an empty name
    // rather than a made-up rack.
    for (int32_t slot : {0, 101})
    {
        EXPECT_STREQ(DM_GetRackSlotName(slot).c_str(), "") << slot;
        EXPECT_THAT(mMark.Since(),
                    HasSubstr("'inNthRackSlot >= 1 && inNthRackSlot <= cMaxNumberRackEffects'"));
    }
    EXPECT_EQ(DM_GetCardIndexOfChannel(15), 1);
    // A negative channel falls on card 0, so the result is not a negative index.
    EXPECT_EQ(DM_GetCardIndexOfChannel(-1), 0);
}

TEST_F(DM_ConsoleConversions, PickOffPointsDependOnTheStripKind)
{
    const struct
    {
        EStripType mType;
        bool mInside;
        // Read from the left, the character's index is the point: "100110" accepts points 0, 3 and
        // 4 and refuses 1, 2 and 5.
        const char* mValid; // one flag per point 0..5
    } cases[] = {
        {eStripType_Input_MicLine, false, "111000"}, {eStripType_Input_FXReturn, true, "101000"},
        {eStripType_Output_Aux, true, "100110"},     {eStripType_Output_LCR, false, "000001"},
        {eStripType_Output_ZK, false, "000001"},     {eStripType_Output_Matrix, true, "100110"},
    };
    for (const auto& test : cases)
        for (int32_t point = 0; point < 6; ++point)
            EXPECT_EQ(
                DM_IsPickOffValidForStripType(DM_StripType(test.mType, 0), point, test.mInside),
                test.mValid[point] == '1')
                << test.mType << " point " << point;
    EXPECT_EQ(mMark.Since(), "");
    // A VCA is refused with a report, whereas an unsuitable point on the strips above is refused
    // silently.
    EXPECT_FALSE(DM_IsPickOffValidForStripType(DM_StripType(eStripType_VCA, 0), 0, true));
    EXPECT_THAT(mMark.Since(), HasSubstr("'false' failed"));
}

TEST_F(DM_ConsoleConversions, StageHubWordsHaveTheirDefaultsAndDecodings)
{
    // ElementsAre compares length as well as order, so the twelve module entries and five hub
    // cards are part of the expectation, trailing zeros included.
    DM_StageModules modules;
    modules.InitStandAloneDefaults();
    EXPECT_THAT(modules.mCards, testing::ElementsAre(1, 1, 1, 1, 1, 1, 2, 0, 0, 0, 0, 0));
    DM_StageHubCards hubCards;
    hubCards.InitDefaults();
    EXPECT_THAT(hubCards.mCards, testing::ElementsAre(7, 7, 7, 8, 0));

    // The low digit alone does not decide the slot: 0x21 gives 1 but 0xA1 gives 3.
    const struct
    {
        uint32_t mRaw;
        uint32_t mSlot;
    } slots[] = {{0xA1, 3}, {0xD0, 3}, {0xE9, 3}, {0x1E, 3}, {0x2F, 5},
                 {0x29, 3}, {0x28, 2}, {0x21, 1}, {0x20, 0}, {0xFF, 5}};
    for (const auto& test : slots)
        EXPECT_EQ(DM_StageHubSlotFromPeripheralValue(test.mRaw), test.mSlot) << test.mRaw;

    SBrel48SlotConnections connections;
    connections.mSlots[0] = 6;
    connections.mSlots[3] = 1;
    // The word starts with bits already set to show that the call adds to it: 0xF0 becomes 0xF7,
    // not 0x07. A caller must therefore initialise the word first.
    uint32_t word = 0xF0;
    DM_StageHubSummaryWord(connections, word);
    EXPECT_EQ(word, 0xF7u);
}

// The left number sits in the upper 16 bits and the right in the lower. Numbers run to 24, and a
// refused side is stored as 0 while the other side is kept: 25 and 2 leave just 2. Zero may stand
// on both sides without counting as shared; for 3 and 3 the left side keeps the number.
TEST_F(DM_ConsoleConversions, AGraphicEQAssignmentRefusesBadAndSharedNumbers)
{
    const struct
    {
        int32_t mLeft;
        int32_t mRight;
        uint32_t mValue;
        const char* mReport;
    } cases[] = {
        {3, 4, 0x00030004, nullptr},
        {0, 0, 0, nullptr},
        {0, 5, 5, nullptr},
        {3, 3, 0x00030000, "'inRightSideEQNum != inLeftSideEQNum' failed"},
        {25, 2, 2,
         "'inLeftSideEQNum >= 0 && inLeftSideEQNum <= CME_HWEnvironment::cMaxNumberGEQs' failed"},
        {24, -1, 0x00180000,
         "'inRightSideEQNum >= 0 && inRightSideEQNum <= CME_HWEnvironment::cMaxNumberGEQs' "
         "failed"},
    };
    for (const auto& test : cases)
    {
        const DM_31BandEQsAssigned assigned(test.mLeft, test.mRight);
        EXPECT_EQ(assigned.mValue, test.mValue) << test.mLeft << "," << test.mRight;
        const std::string reports = mMark.Since();
        if (test.mReport == nullptr)
            EXPECT_EQ(reports, "");
        else
            EXPECT_THAT(reports, HasSubstr(test.mReport));
        // Starts a fresh mark so that a report from this row cannot satisfy or spoil the next one.
        mMark = KtLog::Mark();
    }
    EXPECT_EQ(DM_31BandEQsAssigned(0x00130014u).GetLeftSideEQNum(), 19);
    EXPECT_EQ(DM_31BandEQsAssigned(0x00130014u).GetRightSideEQNum(), 20);
}

TEST_F(DM_ConsoleConversions, AnExternalSourceKnowsWhetherItIsNoneAndWhereItIsPickedOff)
{
    // Uses strip index 0 throughout, so the rows differ in strip type and pick-off point alone.
    const auto strip = [](EStripType inType, int32_t inPoint)
    {
        DM_ExternalSource source;
        source.InitFromStrip(DM_StripType(inType, 0).mValue, true, inPoint);
        return source;
    };
    DM_PatchBayIO input;
    input.SetFromNthInput(3);
    DM_ExternalSource raw;
    raw.InitFromRawInput(input.GetRaw());
    const struct
    {
        const char* mName;
        DM_ExternalSource mSource;
        // A source made from strip type None is none even though it carries pick-off point 1.
        bool mNone;
        // Points 0 and 5 lie outside the strip, while 1, 2 and 3 in these rows lie inside. The VCA
        // row has point 1 and is still not inside, so the strip type matters too.
        bool mInside;
    } cases[] = {
        {"cleared", DM_ExternalSource(), true, false},
        {"raw input", raw, false, false},
        {"no strip", strip(eStripType_None, 1), true, false},
        {"channel top", strip(eStripType_Input_MicLine, 0), false, false},
        {"channel insert", strip(eStripType_Input_MicLine, 1), false, true},
        {"FX return post", strip(eStripType_Input_FXReturn, 2), false, true},
        {"aux bottom", strip(eStripType_Output_Aux, 5), false, false},
        {"mains pre", strip(eStripType_Output_LCR, 3), false, true},
        {"VCA", strip(eStripType_VCA, 1), false, false},
    };
    for (const auto& test : cases)
    {
        EXPECT_EQ(test.mSource.IsNone(), test.mNone) << test.mName;
        EXPECT_EQ(test.mSource.IsTappedInsideStrip(), test.mInside) << test.mName;
    }
    // Asking about the VCA source is silent here, unlike the pick-off validity check, which
    // reports a VCA.
    EXPECT_EQ(mMark.Since(), "");
}

TEST_F(DM_ConsoleConversions, TenthsTravelAsFloatsTruncatedAndHeldInRange)
{
    // Being declared first, the world exists before the property and is destroyed after it.
    Kt::Kt_PropertyWorld world;
    DM_Property<int32_t> value;
    value.SetValue(-125);
    EXPECT_FLOAT_EQ(value.GetTenthsAsFloat(), -12.5f);
    // Scaling by ten cuts towards zero: -1.29 becomes -12.9 and then -12, where rounding down
    // would give -13. Converting NaN or an out-of-range float to an integer is undefined in C++,
    // so those cases need handling before the conversion.
    const struct
    {
        float mFloat;
        int32_t mTenths;
    } cases[] = {{1.29f, 12},
                 {-1.29f, -12},
                 {3e9f, kMax},
                 {-3e9f, kMin},
                 {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const auto& test : cases)
    {
        value.RequestFloatAsTenths(test.mFloat);
        EXPECT_EQ(value.GetValue(), test.mTenths) << test.mFloat;
    }
}
} // namespace
