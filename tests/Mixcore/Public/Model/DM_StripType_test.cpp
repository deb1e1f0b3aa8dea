// Strip types: validity, linear order, names, bus numbers, display order, strip sides.
#include "Mixcore/Public/Model/DM_StripType.h"

#include "tests/LSCmn/Kt_LogSupport.h"
#include "tests/Mixcore/Public/Kt_ConsoleModelFakes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using testing::HasSubstr;

namespace
{
using DM_StripTypeTest = KtLog::ReportTest<>;

DM_StripType Strip(EStripType inType, int32_t inIndex)
{
    return DM_StripType(inType, inIndex);
}

TEST_F(DM_StripTypeTest, TwelveBitFormsAreValidForExistingStripsOnly)
{
    struct Case
    {
        uint16_t mValue;
        bool mValid;
    };
    // The low byte is the index and the next four bits are the type. 0x015F is channel index 95,
    // the last of 96, and 0x0160 is one too many. Type None accepts an index, as in 0x0060. The
    // top four bits are ignored, so 0xF000 passes as None with index 0.
    const Case cases[] = {{0x015F, true},  {0x0160, false}, {0x0060, true},  {0x0702, true},
                          {0x0703, false}, {0x0900, false}, {0x0F00, false}, {0x0005, true},
                          {0x000F, true},  {0x020F, true},  {0x0210, false}, {0x030F, true},
                          {0x0310, false}, {0x0407, true},  {0x0408, false}, {0x0507, true},
                          {0x0607, true},  {0x0608, false}, {0x0807, true},  {0x0808, false},
                          {0xF000, true}};
    for (const Case& c : cases)
        EXPECT_EQ(DM_StripType::IsValid12Bits(c.mValue), c.mValid) << std::hex << c.mValue;

    // Starting from a real strip shows that both calls below replace the old value.
    DM_StripType strip = Strip(eStripType_VCA, 3);
    EXPECT_TRUE(strip.SetFrom12Bits(0x0005));
    EXPECT_EQ(strip.mValue, 0x0005);
    // None is decided by the type alone; the index 5 is kept in the value.
    EXPECT_TRUE(strip.IsNone());
    EXPECT_TRUE(strip.IsValid());
    // A refused value clears the strip to 0 instead of leaving the 0x0005 from before, so the
    // result has to be checked if the old strip is still needed.
    EXPECT_FALSE(strip.SetFrom12Bits(0x0160));
    EXPECT_EQ(strip.mValue, 0);
}

TEST_F(DM_StripTypeTest, EveryStripHasOneLinearIndex)
{
    // Indexed by type, with None as entry 0. The counts add up to 163, the size of the linear
    // range.
    const int32_t counts[] = {0, 96, 16, 16, 8, 8, 8, 3, 8};
    std::vector<int32_t> seen(cMaxNumberStrips, 0);
    for (int32_t type = 1; type <= 8; ++type)
    {
        for (int32_t index = 0; index < counts[type]; ++index)
        {
            const DM_StripType strip = Strip(static_cast<EStripType>(type), index);
            const int32_t linear = strip.GetLinearIndex();
            // These two checks must stop the test, since linear is used as an index into seen just
            // below.
            ASSERT_GE(linear, 0);
            ASSERT_LT(linear, cMaxNumberStrips);
            ++seen[linear];
            // The strip classes are plain ranges of the linear index, so the order of the types
            // cannot change without moving these limits too.
            EXPECT_EQ(strip.IsAnInput(), linear < cMaxNumberInputStrips);
            EXPECT_EQ(strip.IsAnAudio(), linear < cMaxNumberAudioStrips);
            EXPECT_EQ(strip.IsAnAudioMaster(),
                      linear >= cMaxNumberInputStrips && linear < cMaxNumberAudioStrips);
            if (strip.IsAnAudioMaster())
            {
                // The first aux, linear index 112, is audio master 0.
                EXPECT_EQ(strip.GetAudioMasterStripIndex(), linear - 112);
            }
        }
    }
    // There are as many slots as strips, so a one in every slot means that no index is shared and
    // none is skipped.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), cMaxNumberStrips);

    // The seven kinds before the VCAs take 155 places, and 155 + 7 = 162.
    EXPECT_EQ(Strip(eStripType_VCA, 7).GetLinearIndex(), 162);
    EXPECT_EQ(Strip(eStripType_Output_LCR, 0).GetLinearIndex(), 152);
    EXPECT_EQ(Strip(eStripType_Input_FXReturn, 0).GetLinearIndex(), 96);
    // The ZK strips start at 144, so the last is 151, and 151 - 112 = 39.
    EXPECT_EQ(Strip(eStripType_Output_ZK, 7).GetAudioMasterStripIndex(), 39);

    // A None strip reports but still hands back its index. The 4 is within the range of the
    // channels, so the number alone does not show the mistake; test for None before asking.
    EXPECT_EQ(Strip(eStripType_None, 4).GetLinearIndex(), 4);
    EXPECT_THAT(mMark.Since(),
                HasSubstr("'false' failed in Mixcore/Public/Model/DM_StripType.cpp("));
}

TEST_F(DM_StripTypeTest, NamesFollowTheTypeAndTheMainsSide)
{
    Kt::Kt_FakeStripConfiguration configuration;
    struct Case
    {
        DM_StripType mStrip;
        const char* mShortName;
    };
    // Names count from 1 while indexes count from 0, so FX return index 15 reads "FX 16". Mains
    // strips have words in place of numbers, and even None gets a number.
    const Case cases[] = {{Strip(eStripType_Input_MicLine, 0), "Ch 1"},
                          {Strip(eStripType_Input_FXReturn, 15), "FX 16"},
                          {Strip(eStripType_Output_Aux, 2), "Aux 3"},
                          {Strip(eStripType_Output_Group, 7), "Grp 8"},
                          {Strip(eStripType_Output_Matrix, 1), "Mtx 2"},
                          {Strip(eStripType_Output_ZK, 0), "ZK 1"},
                          {Strip(eStripType_VCA, 3), "VCA 4"},
                          {Strip(eStripType_None, 0), "None 1"},
                          {Strip(eStripType_Output_LCR, 0), "Left"},
                          {Strip(eStripType_Output_LCR, 1), "Right"},
                          {Strip(eStripType_Output_LCR, 2), "Mono"}};
    for (const Case& c : cases)
        EXPECT_STREQ(c.mStrip.GetShortName().c_str(), c.mShortName);
    // The same strip with the same value now has another name, because the third mains strip is
    // named after the configuration. A stored copy of the name would go stale.
    configuration.mLCR = true;
    EXPECT_STREQ(Strip(eStripType_Output_LCR, 2).GetShortName().c_str(), "Center");

    const char* longNames[] = {"None",   "Channel", "FX Return", "Aux", "Group",
                               "Matrix", "ZK",      "Mains",     "VCA"};
    for (int32_t type = 0; type <= 8; ++type)
        EXPECT_STREQ(DM_StripType::GetTypeName(static_cast<EStripType>(type), false).c_str(),
                     longNames[type]);
    // The short type name is a text of its own; single mains strips go by their side instead, as
    // above.
    EXPECT_STREQ(DM_StripType::GetTypeName(eStripType_Output_LCR, true).c_str(), "Mns");

    // Type 9 and side 3 are each one past the known values. Both give an empty name and one
    // report, and the count of two shows that the valid names reported nothing.
    EXPECT_TRUE(DM_StripType::GetTypeName(static_cast<EStripType>(9), false).IsEmpty());
    EXPECT_TRUE(DM_StripType::GetSideName(static_cast<ESide>(3)).IsEmpty());
    EXPECT_EQ(KtLog::Count(mMark.Since(), "'false' failed"), 2u);
}

TEST_F(DM_StripTypeTest, BusNumbersFollowTheBusMode)
{
    Kt::Kt_FakeStripConfiguration configuration;
    struct Case
    {
        int32_t mMode;
        int32_t mBus;
        uint16_t mResult; // 0: fails
    };
    // The mode sets how many buses exist: 8 in mode 0, 16 in mode 1 and 24 in mode 2. In mode 2
    // the buses from 16 up are groups, so bus 16 is 0x0400, the first group, and bus 23 is 0x0407,
    // the last.
    const Case cases[] = {{0, 7, 0x0307},  {0, 8, 0},  {1, 8, 0x0308}, {2, 8, 0x0308},
                          {1, 15, 0x030F}, {0, 16, 0}, {1, 16, 0},     {2, 16, 0x0400},
                          {2, 23, 0x0407}, {2, 24, 0}, {0, -1, 0},     {2, -1, 0}};
    for (const Case& c : cases)
    {
        configuration.mBusMode = c.mMode;
        // The strip starts as a VCA, so a value of 0 after a failure proves that it was cleared
        // and not merely left alone.
        DM_StripType strip = Strip(eStripType_VCA, 1);
        EXPECT_EQ(strip.SetToAuxOrVarGroup(c.mBus), c.mResult != 0) << c.mMode << " " << c.mBus;
        EXPECT_EQ(strip.mValue, c.mResult) << c.mMode << " " << c.mBus;
    }

    for (int32_t mode = 0; mode <= 2; ++mode)
    {
        configuration.mBusMode = mode;
        EXPECT_TRUE(Strip(eStripType_Output_Aux, 0).IsAnAuxOrVarGroup());
        // Groups count as buses of this kind only in mode 2, the same mode in which
        // SetToAuxOrVarGroup can return one.
        EXPECT_EQ(Strip(eStripType_Output_Group, 0).IsAnAuxOrVarGroup(), mode == 2);
        EXPECT_FALSE(Strip(eStripType_Output_Matrix, 0).IsAnAuxOrVarGroup());
    }
}

TEST_F(DM_StripTypeTest, DisplayOrderPutsMainsLastWithTheCentreBetweenLeftAndRight)
{
    // Takes its strips by value, so sorting leaves the caller's list alone, and returns raw words,
    // which show type and index together.
    auto sorted = [](std::vector<DM_StripType> inStrips)
    {
        std::sort(inStrips.begin(), inStrips.end(), DM_StripType::SortsBefore);
        std::vector<uint16_t> words;
        for (DM_StripType strip : inStrips)
            words.push_back(strip.mValue);
        return words;
    };
    // Index 2 is the centre and has to come between index 0 and index 1, so the mains cannot be
    // sorted by index.
    EXPECT_EQ(sorted({Strip(eStripType_Output_LCR, 1), Strip(eStripType_Output_LCR, 2),
                      Strip(eStripType_Output_LCR, 0)}),
              (std::vector<uint16_t>{0x0700, 0x0702, 0x0701}));
    // The types do not sort by number either: after the aux come ZK (6), matrix (5), group (4),
    // VCA (8) and mains (7). Within a type the index decides, as 0x0102 before 0x0105 shows.
    EXPECT_EQ(sorted({Strip(eStripType_Output_Group, 0), Strip(eStripType_Output_ZK, 0),
                      Strip(eStripType_VCA, 0), Strip(eStripType_Output_Matrix, 0),
                      Strip(eStripType_Output_LCR, 0), Strip(eStripType_Input_FXReturn, 1),
                      Strip(eStripType_Input_MicLine, 5), Strip(eStripType_Input_MicLine, 2),
                      Strip(eStripType_Output_Aux, 0), Strip(eStripType_None, 0)}),
              (std::vector<uint16_t>{0x0000, 0x0102, 0x0105, 0x0201, 0x0300, 0x0600, 0x0500, 0x0400,
                                     0x0800, 0x0700}));

    DM_StripType bad;
    // Written straight into the field, because type 9 has no entry in the priority table. The
    // comparison reports it and still returns an answer.
    bad.mValue = 0x0900;
    EXPECT_TRUE(DM_StripType::SortsBefore(Strip(eStripType_Output_LCR, 0), bad));
    EXPECT_THAT(mMark.Since(), HasSubstr("'leftType >= 0 && leftType < ARRAY_SIZE(priority) && "
                                         "rightType >= 0 && rightType < ARRAY_SIZE(priority)'"));
}

TEST_F(DM_StripTypeTest, StripSidesNameAudioMastersOnly)
{
    DM_StripTypeAndSide side;
    // Bit 15 marks the left side and the bits below it hold the strip, so a new object is None on
    // the left.
    EXPECT_EQ(side.mValue, 0x8000);
    EXPECT_TRUE(side.IsValid());
    EXPECT_TRUE(side.IsLeftSide());

    // Aux index 1 on the right is the plain strip value 0x0301; the left side of the same strip is
    // 0x8301.
    side.Set(Strip(eStripType_Output_Aux, 1), false);
    EXPECT_EQ(side.mValue, 0x0301);
    EXPECT_FALSE(side.IsLeftSide());

    EXPECT_TRUE(side.SetFromRaw(0x8301));
    // The side bit must not leak into the strip that is handed out.
    EXPECT_EQ(side.GetStripType(), Strip(eStripType_Output_Aux, 1));
    EXPECT_TRUE(side.IsLeftSide());

    // 0x0105 is an existing strip, but a channel and not an audio master. The refusal resets the
    // object to its default, not to the 0x8301 it held before.
    EXPECT_FALSE(side.SetFromRaw(0x0105));
    EXPECT_EQ(side.mValue, 0x8000);
    EXPECT_THAT(mMark.Since(), HasSubstr("'this->IsValid()' failed"));

    // Channel index 96 does not exist. Writing the field skips the check in SetFromRaw, so
    // GetStripType has to catch it and return None.
    side.mValue = 0x0160;
    EXPECT_TRUE(side.GetStripType().IsNone());
    EXPECT_THAT(mMark.Since(), HasSubstr("'stripType.SetFrom12Bits(patch)' failed"));
}
} // namespace
